// gl_draw_state.h - the GL state that every drawing of the OpenGL back end starts from, and the
// screen-space pass of 2D mode and of text (internal).
#pragma once

#include "vl_engine.h"

#include <GL/gl.h>

namespace gl_state {

// The attribute groups a drawing pushes before it sets its state, and pops when it is done.
constexpr GLbitfield kDrawAttributes = GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                                       GL_FOG_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT |
                                       GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_STENCIL_BUFFER_BIT |
                                       GL_SCISSOR_BIT | GL_POINT_BIT;

// Sets every state the engine's drawing relies on besides what each drawable sets itself:
// filled polygons, no culling, alpha, stencil or scissor test, no fog, lighting or colour
// material, no generated texture coordinates, all colour channels, texture times colour, white.
void SetCommonDrawState();

// 2D mode's state, kept for the whole pass: no lighting or depth test, texturing on (each sprite
// sets its own on top of the common state).
void Set2DState();

// A screen of width x height pixels, origin top-left, y down, z from -1 to zFar, with the
// model-view at (x, y): both matrices are pushed.
void BeginScreenPass(double width, double height, double zFar, float x, float y);
// Ends it: blending and texturing off and the depth test on, whatever they were; the matrices
// popped, model-view selected; lighting and culling on again where they were on before.
void EndScreenPass(bool cullFaceWasOn, bool lightingWasOn);

}  // namespace gl_state
