// image_export_png.cpp - image-export plug-in (PngWIC.die): writes an SKorIMAGE as a PNG file
// through the Windows Imaging Component. 24-bit images become RGB PNGs, 32-bit ones RGBA, 8-bit
// ones are expanded through their palette to RGB; 15- and 16-bit images are refused.
#include <new>
#include <string.h>

#include "KorPlugInContract.h"
#include "image_limits.h"
#include "plugin_entry_points.h"
#include "wic_common.h"

namespace {

// The pixels in the blue-green-red(-alpha) order of WIC's formats; `bytes` is 3 or 4.
unsigned char* ToWicOrder(const SKorIMAGE& image, int* bytes) {
  *bytes = image.bpp == 32 ? 4 : 3;
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  unsigned char* out = static_cast<unsigned char*>(::operator new(pixels** bytes, std::nothrow));
  if (out == nullptr) return nullptr;
  for (size_t i = 0; i < pixels; ++i) {
    unsigned char* to = out + i * *bytes;
    const unsigned char* rgb =
        image.bpp == 8 ? image.palette + 3 * image.data[i] : image.data + i * *bytes;
    to[0] = rgb[2];
    to[1] = rgb[1];
    to[2] = rgb[0];
    if (*bytes == 4) to[3] = rgb[3];
  }
  return out;
}

bool Encode(const SKorIMAGE& image, const char* path) {
  if (image.data == nullptr ||
      !KorImageSizeAccepted(image.width > 0 ? image.width : 0, image.height > 0 ? image.height : 0))
    return false;
  if (image.bpp != 8 && image.bpp != 24 && image.bpp != 32) return false;

  ComScope com;
  ComRef<IWICImagingFactory> factory;
  if (!com.usable() || !CreateWicFactory(factory)) return false;
  int bytes = 0;
  unsigned char* pixels = ToWicOrder(image, &bytes);
  if (pixels == nullptr) return false;

  const std::wstring wide = WidePath(path);
  WICPixelFormatGUID format =
      bytes == 4 ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  const WICPixelFormatGUID wanted = format;
  const UINT stride = static_cast<UINT>(image.width) * bytes;
  bool opened = false, written = false;
  {  // the stream is closed before a failed file is removed
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    opened = !wide.empty() && SUCCEEDED(factory->CreateStream(stream.Out())) &&
             SUCCEEDED(stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE));
    written = opened &&
              SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) &&
              SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
              SUCCEEDED(encoder->CreateNewFrame(frame.Out(), nullptr)) &&
              SUCCEEDED(frame->Initialize(nullptr)) &&
              SUCCEEDED(frame->SetSize(static_cast<UINT>(image.width),
                                       static_cast<UINT>(image.height))) &&
              SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, wanted) &&
              SUCCEEDED(frame->WritePixels(static_cast<UINT>(image.height), stride,
                                           stride * static_cast<UINT>(image.height), pixels)) &&
              SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  }
  ::operator delete(pixels);
  if (opened && !written) DeleteFileW(wide.c_str());  // no half-written file is left
  return written;
}

}  // namespace

KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
  return DescribePlugin(info, "Korvath WIC PNG export", KORPI_FLAG_EXPORT_IMAGE, "PNG image|*.png");
}

KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  const SKorIMAGE* image = static_cast<const SKorIMAGE*>(record);
  return image != nullptr && path != nullptr && Encode(*image, path);
}

// No information requests of its own.
KORPI_PLUGIN_EXPORT void GetInfo(int32_t request, unsigned char* data) {}
