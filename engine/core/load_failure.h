// load_failure.h - writing this thread's failure record (vl_failure.h), and what a file that
// did not load shows of itself (internal).
#pragma once

#include <cstdint>

#include "vl_failure.h"

namespace vl {

// Sets this thread's record: code, reason, the file as the caller named it (cut to fit) and an
// optional detail (cut to fit).
void RecordFailure(uint32_t code, uint32_t reason, const char* file, const char* detail = nullptr);

// What opening the file (its native path) shows: VL_REASON_FILE_MISSING, _FILE_UNREADABLE (with
// the system's text in detail) or _FILE_EMPTY; VL_REASON_NONE when it opens and has bytes.
uint32_t FileFault(const char* nativePath, char* detail, int detailSize);

// A texture file that did not load: the reason the file shows, else the one the code names
// (the registry's result for VL_ERR_IMAGE_NOT_LOADED says whether a plug-in was there to read it).
void RecordImageFailure(uint32_t code, const char* file, uint32_t registryResult);

}  // namespace vl
