// vl_errors.h - every result code of the VELO engine, named once.
// Engine operations return an unsigned 32-bit result, 0 for success. Codes are grouped by
// area: 0x1000000n window, 0x2000000n device and drawing, 0x3000000n textures,
// 0x4000000n sprites.
#pragma once

#include <cstdint>

constexpr uint32_t VL_OK = 0;

// General
constexpr uint32_t VL_ERR_NOT_INITIALISED = 1;     // VL_Init has not been called
constexpr uint32_t VL_ERR_PLUGIN_REFUSED = 0x101;  // the plug-in registry refused a library
constexpr uint32_t VL_ERR_OUT_OF_MEMORY = 0x201;   // a buffer could not be allocated

// Font descriptions (CVL_TEXT::LoadFromXML): 1 also means a required element is missing.
constexpr uint32_t VL_ERR_XML_CONTENT = 1;
constexpr uint32_t VL_ERR_XML_FILE = 2;  // the XML file cannot be read or parsed

// Window (CVL_WINDOW)
constexpr uint32_t VL_ERR_REGISTER_CLASS = 0x10000001;  // RegisterClassExA failed
constexpr uint32_t VL_ERR_CREATE_WINDOW = 0x10000002;   // CreateWindowExA failed

// Device and drawing
constexpr uint32_t VL_ERR_NO_BACKEND = 0x20000001;  // the mode word names no back end
constexpr uint32_t VL_ERR_MODE_NOT_OFFERED =
    0x20000001;  // full-screen mode not offered (same code)
constexpr uint32_t VL_ERR_DESCRIBE_PIXEL_FORMAT = 0x20000002;
constexpr uint32_t VL_ERR_SET_PIXEL_FORMAT = 0x20000003;
constexpr uint32_t VL_ERR_DISPLAY_CHANGE = 0x20000004;  // switch to the full-screen mode failed
constexpr uint32_t VL_ERR_NO_POINT_PARAMETERS = 0x20000005;   // GL_ARB_point_parameters missing
constexpr uint32_t VL_ERR_NO_POINT_PARAMETERF = 0x20000006;   // no glPointParameterfARB
constexpr uint32_t VL_ERR_NO_POINT_PARAMETERFV = 0x20000007;  // no glPointParameterfvARB
constexpr uint32_t VL_ERR_CREATE_D3D = 0x20000008;            // Direct3DCreate9 returned nothing
constexpr uint32_t VL_ERR_ENUM_ADAPTER_MODES = 0x20000009;
constexpr uint32_t VL_ERR_CHECK_DEVICE_TYPE = 0x2000000A;
constexpr uint32_t VL_ERR_CHECK_DEPTH_FORMAT = 0x2000000B;
constexpr uint32_t VL_ERR_GET_DEVICE_CAPS = 0x2000000C;
constexpr uint32_t VL_ERR_CREATE_DEVICE = 0x2000000D;
constexpr uint32_t VL_ERR_LOCK_VERTEX_BUFFER = 0x2000000E;
constexpr uint32_t VL_ERR_DRAW_POINTS = 0x2000000F;
constexpr uint32_t VL_ERR_CREATE_VERTEX_BUFFER = 0x20000011;
constexpr uint32_t VL_ERR_NO_DEVICE = 0x20000012;  // no open device (closed, or never opened)

// Textures
constexpr uint32_t VL_ERR_CREATE_TEXTURE = 0x30000001;    // D3DXCreateTexture failed
constexpr uint32_t VL_ERR_IMAGE_NOT_LOADED = 0x30000002;  // no image-import plug-in loaded the file
constexpr uint32_t VL_ERR_IMAGE_FORMAT = 0x30000003;      // neither 24 nor 32 bits per pixel
constexpr uint32_t VL_ERR_NO_MEMORY_LOAD = 0x30000003;    // loading from memory is not available
constexpr uint32_t VL_ERR_LOCK_TEXTURE = 0x30000004;      // locking gave no memory
constexpr uint32_t VL_ERR_IMAGE_RECORD = 0x30000005;     // the importer handed back a damaged image
constexpr uint32_t VL_ERR_IMAGE_TOO_LARGE = 0x30000006;  // larger than a texture may be

// Sprites
constexpr uint32_t VL_ERR_SPRITE_FRAMES = 0x40000001;       // bad frame size or count
constexpr uint32_t VL_ERR_SPRITE_NO_TEXTURE = 0x40000002;   // the sprite has no texture
constexpr uint32_t VL_ERR_SPRITE_FRAME_INDEX = 0x40000003;  // frame index out of range
constexpr uint32_t VL_ERR_NO_SPRITE_OBJECT = 0x40000004;    // the device has no sprite object
