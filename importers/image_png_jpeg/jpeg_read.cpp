// jpeg_read.cpp - JPEG files into 24-bit SKorIMAGE records through libjpeg-turbo. Grey and
// colour files come out as red, green, blue; files libjpeg cannot turn into RGB (CMYK) are
// refused. libjpeg's messages are dropped (the plug-ins show and log nothing), and its errors end
// the decode through longjmp. Its warnings do too: libjpeg warns of a file whose data is damaged
// or ends early and would go on to fill the missing rows with grey, so a truncated or lying file
// would load as a picture that is not the file's.
#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <jpeglib.h>

#include <new>

#include "image_codecs.h"
#include "image_limits.h"

namespace {

// Beyond what the largest accepted progressive image needs (coefficients at 4:4:4 and no
// subsampling: 6 bytes per pixel): a request for more is an error, never a larger allocation.
const long kMaxDecoderMemory = 512l * 1024 * 1024;
// Progressive files with more scans than this are damaged or hostile: each scan re-reads every
// coefficient, so a small file of many empty scans would take minutes.
const int kMaxScans = 500;

struct JpegErrors {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void OnError(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
// Level -1 is a warning: damaged data, ended as an error. Other levels are traces.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}
void OnOutput(j_common_ptr) {}
void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) OnError(info);
}

// What one decode holds; the caller releases it whichever way the decode ends.
struct JpegDecode {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  unsigned char* pixels = nullptr;
};

// The decode itself. An error of libjpeg comes back here through setjmp; nothing of this frame
// is used after that, and all that was allocated is in `d`.
bool Decode(JpegDecode* d, FILE* file) {
  if (setjmp(d->errors.jump)) return false;
  jpeg_create_decompress(&d->info);
  d->info.mem->max_memory_to_use = kMaxDecoderMemory;
  d->progress.progress_monitor = OnProgress;
  d->info.progress = &d->progress;
  jpeg_stdio_src(&d->info, file);
  if (jpeg_read_header(&d->info, TRUE) != JPEG_HEADER_OK) return false;
  if (!KorImageSizeAccepted(d->info.image_width, d->info.image_height)) return false;
  d->info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d->info);
  if (d->info.output_components != 3 || d->info.output_width != d->info.image_width ||
      d->info.output_height != d->info.image_height)
    return false;

  const size_t stride = static_cast<size_t>(d->info.output_width) * 3;
  d->pixels =
      static_cast<unsigned char*>(::operator new(stride * d->info.output_height, std::nothrow));
  if (d->pixels == nullptr) return false;
  while (d->info.output_scanline < d->info.output_height) {
    JSAMPROW row = d->pixels + d->info.output_scanline * stride;
    if (jpeg_read_scanlines(&d->info, &row, 1) != 1) return false;
  }
  return true;
}

}  // namespace

bool KorJpeg_Read(FILE* file, SKorIMAGE* image) {
  if (file == nullptr || image == nullptr) return false;
  JpegDecode d;
  memset(&d.info, 0, sizeof d.info);  // jpeg_destroy_decompress is safe before its create
  memset(&d.progress, 0, sizeof d.progress);
  d.info.err = jpeg_std_error(&d.errors.manager);
  d.errors.manager.error_exit = OnError;
  d.errors.manager.emit_message = OnMessage;
  d.errors.manager.output_message = OnOutput;
  const bool decoded = Decode(&d, file);
  const int32_t width = static_cast<int32_t>(d.info.output_width);
  const int32_t height = static_cast<int32_t>(d.info.output_height);
  jpeg_destroy_decompress(&d.info);
  if (!decoded) {
    ::operator delete(d.pixels);
    return false;
  }
  image->data = d.pixels;  // the holder releases it with ::operator delete
  image->width = width;
  image->height = height;
  image->bpp = 24;
  return true;
}
