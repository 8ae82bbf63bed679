// test_window.h - what the engine's device tests need of the system: their back ends, a window,
// the shipped image importer, and the few Direct3D 9 questions of the
// tests of both back ends. test_window_win32.cpp and test_window_x11.cpp implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "VELO.h"

// The back ends the tests run on: OpenGL and Direct3D 9 on Windows, OpenGL on Linux.
std::vector<uint32_t> DrawBackEnds();
// A visible window of that size at the top-left of the screen (VL_NO_WINDOW when none), and
// its end.
VL_WINDOW OpenTestWindow(int width, int height);
void CloseTestWindow(VL_WINDOW window);
// Lets the window system catch up with what was asked of it (messages handled, requests done).
void FlushTestDisplay();
// The shipped importer of PNG and JPEG images and the shipped PNG exporter; "" when the build
// has none.
std::string ShippedImageImporter();
std::string ShippedPngExporter();
// Draws one white point of the given pixel size at (x, y, z) on the open Direct3D 9 device,
// lighting and texture off.
void D3DDrawWhitePoint(float x, float y, float z, float size);
// Points are unlit XYZ|DIFFUSE vertices: Direct3D 9 lights them black until lighting is off;
// OpenGL draws them unlit already.
void MakePointsUnlit();
// Direct3D 9 only: never asked on OpenGL (a call there fails the test).
enum class D3DState { PointSprites, AlphaBlend, DepthWrites };
bool D3DRenderStateOn(D3DState state);
// References held on a Direct3D object besides the one the caller is about to take.
unsigned long D3DHolders(void* object);
// Takes and gives back one reference of a Direct3D object.
void D3DAddRef(void* object);
void D3DRelease(void* object);
// Samples that passed every test (the scissor's among them) while `draw` ran on the open
// Direct3D 9 frame: an occlusion query.
unsigned D3DSamplesDrawn(const std::function<void()>& draw);
// An OpenGL entry point of the current context (null when it has none).
void* GLEntryPoint(const char* name);
// Whether the build has the Direct3D 9 back end.
bool HasDirect3D9();
