// vl_failure.h - why the latest load of this thread failed: the file and the reason. A result
// code says which call failed; this record says which file of it and why, for the caller to
// show (the scene's log, the hack's message). The engine keeps one record per thread, written
// where a file is found missing, unreadable or undecodable, and where no plug-in is there to
// read it; the outer calls that pass such a failure on leave the record as the inner one wrote it.
#pragma once

#include <cstdint>

#include "vl_api.h"

// Reasons, each with its text (VL_GetFailureText).
enum VL_FAILURE_REASON : uint32_t {
  VL_REASON_NONE = 0,
  VL_REASON_FILE_MISSING,        // "the file is missing"
  VL_REASON_FILE_UNREADABLE,     // "the file cannot be read"
  VL_REASON_FILE_EMPTY,          // "the file is empty"
  VL_REASON_NOT_A_PICTURE,       // "not a picture its plug-in can read"
  VL_REASON_NO_PLUGIN_FOR_FILE,  // "no plug-in can read it"
  VL_REASON_NO_IMAGE_PLUGINS,    // "no image plug-in is attached"
  VL_REASON_DAMAGED_IMAGE,       // "its plug-in handed back a damaged image"
  VL_REASON_IMAGE_DEPTH,         // "not 24 or 32 bits per pixel"
  VL_REASON_IMAGE_TOO_LARGE,     // "larger than a texture may be"
  VL_REASON_NOT_XML,             // "not well-formed XML"
  VL_REASON_NOT_A_SKY_SET,       // "not a sky set (an element or attribute it needs is missing)"
  VL_REASON_NO_SOUND_DEVICE,     // "no sound device"
  VL_REASON_NOT_AUDIO,           // "not a sound track the audio library can decode"
  VL_REASON_SOUND_FAILED,        // "the audio library failed"
  VL_REASON_COUNT
};

constexpr int VL_FAILURE_FILE_CHARS = 260;    // the file as the caller named it, NUL included
constexpr int VL_FAILURE_DETAIL_CHARS = 128;  // the system's own words, NUL included

struct SVL_FAILURE {
  uint32_t code;                         // the result the failing call returned
  uint32_t reason;                       // VL_FAILURE_REASON; VL_REASON_NONE when nothing failed
  char file[VL_FAILURE_FILE_CHARS];      // empty when the failure concerns no file
  char detail[VL_FAILURE_DETAIL_CHARS];  // e.g. the system's text of the error; may be empty
};

extern "C" {
// Copies this thread's latest failure into failure (reason VL_REASON_NONE when there is none).
VELO_API void VL_GetLastFailure(SVL_FAILURE* failure);
// Forgets this thread's latest failure (before a step whose failure the caller will show).
VELO_API void VL_ClearLastFailure();
// The reason's text; "" for VL_REASON_NONE and unknown values. Static storage.
VELO_API const char* VL_GetFailureText(uint32_t reason);
}
