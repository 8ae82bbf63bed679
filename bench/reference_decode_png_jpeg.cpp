// reference_decode_png_jpeg.cpp - the Linux reference's images decoded to RGBA with libpng and
// libjpeg, as the system's libraries decode them (no importer of ours in between).
#include <png.h>
#include <stdio.h>

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "reference_decode.h"

namespace {

// Turns an image file into RGBA bytes, top row first, and picks the decoder by the file's first
// eight bytes, not by its name. DecodePngOrJpeg opens and closes the stream; the two decoders only
// read from it and answer false on failure. What does not carry the PNG signature goes to the JPEG
// path, where errors come back by a jump and not as a return value.
bool DecodePng(FILE* in, std::vector<unsigned char>& rgba, unsigned& w, unsigned& h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, in)) return false;
  // Set between the two calls: PNG_IMAGE_SIZE and the read below both go by this format, so the
  // buffer holds four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  w = image.width;
  h = image.height;
  return true;
}

struct JpegError {
  // Stays the first member: JpegFailed casts the jpeg_error_mgr pointer back to the whole
  // JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegFailed(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool DecodeJpeg(FILE* in, std::vector<unsigned char>& rgba, unsigned& w, unsigned& h) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  // libjpeg's own error_exit ends the process; this one returns to the setjmp below.
  error.manager.error_exit = JpegFailed;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, in);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  w = info.output_width;
  h = info.output_height;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &rgba[static_cast<size_t>(info.output_scanline) * w * 4];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodePngOrJpeg(const std::string& file, std::vector<unsigned char>& rgba, unsigned& w,
                     unsigned& h) {
  FILE* in = fopen(file.c_str(), "rb");
  if (!in) return false;
  unsigned char magic[8] = {};
  const bool png = fread(magic, 1, 8, in) == 8 && png_sig_cmp(magic, 0, 8) == 0;
  // The signature test moved the stream; both decoders start from byte 0.
  rewind(in);
  const bool ok = png ? DecodePng(in, rgba, w, h) : DecodeJpeg(in, rgba, w, h);
  fclose(in);
  return ok;
}
