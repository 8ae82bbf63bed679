// load_failure.cpp - the per-thread failure record and the reasons' texts, in one list.
#include "load_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "KorPIC_Results.h"
#include "file_path.h"
#include "vl_engine.h"
#include "vl_errors.h"

namespace {

// Keeps one record of the last failure for each thread and works out which reason goes into it.
// RecordFailure writes code, reason, file and detail together; RecordImageFailure chooses the
// reason first, opening the file again through FileFault when the image was not loaded. The
// exported calls read or clear only the calling thread's copy, so a program must ask on the thread
// that failed.
thread_local SVL_FAILURE lastFailure = {};

// Indexed by reason code, so the order must follow the VL_REASON_ values; an entry left out at the
// end would be a null pointer.
const char* const kReasonTexts[VL_REASON_COUNT] = {
    "",
    "the file is missing",
    "the file cannot be read",
    "the file is empty",
    "not a picture its plug-in can read",
    "no plug-in can read it",
    "no image plug-in is attached",
    "its plug-in handed back a damaged image",
    "not 24 or 32 bits per pixel",
    "larger than a texture may be",
    "not well-formed XML",
    "not a sky set (an element or attribute it needs is missing)",
    "no sound device",
    "not a sound track the audio library can decode",
    "the audio library failed",
};

void CopyCut(char* out, int size, const char* text) {
  // Going through %s keeps a percent sign in a path from being read as a format; a size of 8 keeps
  // 7 characters and the terminator.
  std::snprintf(out, static_cast<size_t>(size), "%s", text ? text : "");
}

}  // namespace

void vl::RecordFailure(uint32_t code, uint32_t reason, const char* file, const char* detail) {
  lastFailure.code = code;
  lastFailure.reason = reason;
  CopyCut(lastFailure.file, VL_FAILURE_FILE_CHARS, file);
  CopyCut(lastFailure.detail, VL_FAILURE_DETAIL_CHARS, detail);
}

uint32_t vl::FileFault(const char* nativePath, char* detail, int detailSize) {
  if (detailSize > 0) detail[0] = '\0';
  errno = 0;
  std::FILE* in = std::fopen(nativePath, "rb");
  if (!in) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return VL_REASON_FILE_MISSING;
    if (detailSize > 0 && error != 0) CopyCut(detail, detailSize, std::strerror(error));
    return VL_REASON_FILE_UNREADABLE;
  }
  // A folder opens on Linux but reads nothing: unreadable, as the error of the read says.
  const int first = std::fgetc(in);
  // errno is saved before fclose, which may change it. A first byte of 0xFF comes back as 255, not
  // EOF, so it counts as content.
  const int error = std::ferror(in) ? errno : 0;
  std::fclose(in);
  if (first != EOF) return VL_REASON_NONE;
  if (error == 0) return VL_REASON_FILE_EMPTY;
  if (detailSize > 0) CopyCut(detail, detailSize, std::strerror(error));
  return VL_REASON_FILE_UNREADABLE;
}

void vl::RecordImageFailure(uint32_t code, const char* file, uint32_t registryResult) {
  char detail[VL_FAILURE_DETAIL_CHARS];
  if (code == VL_ERR_IMAGE_NOT_LOADED) {
    const uint32_t fault = FileFault(NativePath(file).c_str(), detail, sizeof detail);
    // What the file itself shows outranks the registry's result, which is looked at only for a
    // file that opens and has bytes.
    if (fault != VL_REASON_NONE) return RecordFailure(code, fault, file, detail);
    if (registryResult == KORPIC_ERR_UNSUPPORTED) {
      const bool none = vlEngine.imageImporters.count <= 0;
      return RecordFailure(code, none ? VL_REASON_NO_IMAGE_PLUGINS : VL_REASON_NO_PLUGIN_FOR_FILE,
                           file);
    }
    return RecordFailure(code, VL_REASON_NOT_A_PICTURE, file);
  }
  switch (code) {
    case VL_ERR_IMAGE_FORMAT:
      return RecordFailure(code, VL_REASON_IMAGE_DEPTH, file);
    case VL_ERR_IMAGE_RECORD:
      return RecordFailure(code, VL_REASON_DAMAGED_IMAGE, file);
    case VL_ERR_IMAGE_TOO_LARGE:
      return RecordFailure(code, VL_REASON_IMAGE_TOO_LARGE, file);
    default:
      // The thread's earlier record stays as it was.
      return;  // a device's failure: no file of its own to blame
  }
}

extern "C" {

VELO_API void VL_GetLastFailure(SVL_FAILURE* failure) {
  if (failure) *failure = lastFailure;
}

VELO_API void VL_ClearLastFailure() { lastFailure = SVL_FAILURE{}; }

VELO_API const char* VL_GetFailureText(uint32_t reason) {
  return reason < VL_REASON_COUNT ? kReasonTexts[reason] : "";
}

}  // extern "C"
