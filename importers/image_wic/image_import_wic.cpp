// image_import_wic.cpp - image-import plug-in (ImageWIC.dii): PNG, JPEG, BMP, GIF and TIFF
// through the Windows Imaging Component. The first frame of the file becomes a 32-bit image
// (red, green, blue, alpha) when the file has alpha, else a 24-bit one; rows top first.
// Limits: see image_limits.h; larger, damaged or truncated files make Execute return false.
#include <new>
#include <string.h>

#include "KorPlugInContract.h"
#include "image_limits.h"
#include "jpeg_header.h"
#include "plugin_entry_points.h"
#include "png_header.h"
#include "wic_common.h"

namespace {

// Five patterns: the registry keeps five extensions per plug-in and routes by the last three
// letters of a path, so "*.jpeg" and "*.tiff" could never be chosen.
const char kFilter[] =
    "PNG image|*.png|JPEG image|*.jpg|Windows bitmap|*.bmp|GIF image|*.gif|TIFF image|*.tif";

bool IsIndexed(const WICPixelFormatGUID& format) {
  return IsEqualGUID(format, GUID_WICPixelFormat1bppIndexed) ||
         IsEqualGUID(format, GUID_WICPixelFormat2bppIndexed) ||
         IsEqualGUID(format, GUID_WICPixelFormat4bppIndexed) ||
         IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed);
}

// Whether the frame carries alpha: a palette with a transparent entry, or a format with an
// alpha channel.
bool HasAlpha(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame,
              const WICPixelFormatGUID& format) {
  // The formats the PNG and JPEG decoders give for our files, answered without asking the
  // component registry (each question reads the registry several times).
  if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) return false;
  if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA)) return true;
  BOOL alpha = FALSE;
  if (IsIndexed(format)) {
    ComRef<IWICPalette> palette;
    if (SUCCEEDED(factory->CreatePalette(palette.Out())) &&
        SUCCEEDED(frame->CopyPalette(palette.get())))
      palette->HasAlpha(&alpha);
    return alpha != FALSE;
  }
  ComRef<IWICComponentInfo> info;
  ComRef<IWICPixelFormatInfo2> pixelInfo;
  if (SUCCEEDED(factory->CreateComponentInfo(format, info.Out())) &&
      SUCCEEDED(info->QueryInterface(IID_IWICPixelFormatInfo2,
                                     reinterpret_cast<void**>(pixelInfo.Out()))))
    pixelInfo->SupportsTransparency(&alpha);
  return alpha != FALSE;
}

// Decodes the first frame into `image` (its fields set only on success).
bool Decode(const char* path, SKorIMAGE* image) {
  // PNG and JPEG headers are checked before WIC sees the file, so the decoder is never asked to
  // hold more than the limit either (a JPEG declaring 60000 x 60000 brings down Wine's decoder
  // while it is being set up).
  uint32_t declaredWidth = 0, declaredHeight = 0;
  if ((ReadPngHeaderSize(path, &declaredWidth, &declaredHeight) ||
       ReadJpegHeaderSize(path, &declaredWidth, &declaredHeight)) &&
      !KorImageSizeAccepted(declaredWidth, declaredHeight))
    return false;

  ComScope com;
  ComRef<IWICImagingFactory> factory;
  if (!com.usable() || !CreateWicFactory(factory)) return false;
  const std::wstring wide = WidePath(path);
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  if (wide.empty() ||
      FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())))
    return false;
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || !KorImageSizeAccepted(width, height)) return false;
  WICPixelFormatGUID format;
  if (FAILED(frame->GetPixelFormat(&format))) format = GUID_WICPixelFormatUndefined;  // converted
  const bool alpha = HasAlpha(factory.get(), frame.get(), format);

  // A JPEG's blue-green-red rows are copied as they are; every other format is converted to
  // blue-green-red-alpha (a converter found in the component registry, and an extra copy).
  const bool threeBytes = IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
  ComRef<IWICBitmapSource> source;
  if (threeBytes) {
    frame->AddRef();
    *source.Out() = frame.get();
  } else if (FAILED(
                 WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), source.Out()))) {
    return false;
  }
  const size_t pixels = static_cast<size_t>(width) * height;
  const size_t stride = threeBytes ? 3 : 4;
  unsigned char* decoded =
      static_cast<unsigned char*>(::operator new(pixels* stride, std::nothrow));
  if (decoded == nullptr) return false;
  if (FAILED(source->CopyPixels(nullptr, static_cast<UINT>(width * stride),
                                static_cast<UINT>(pixels * stride), decoded))) {
    ::operator delete(decoded);
    return false;
  }

  // Blue-green-red(-alpha) to red-green-blue(-alpha), in place: the output is never larger.
  const int bytes = alpha ? 4 : 3;
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* from = decoded + i * stride;
    unsigned char* to = decoded + i * bytes;
    const unsigned char b = from[0], g = from[1], r = from[2], a = stride == 4 ? from[3] : 0xFF;
    to[0] = r;
    to[1] = g;
    to[2] = b;
    if (alpha) to[3] = a;
  }
  image->data = decoded;  // the holder releases it with ::operator delete
  image->width = static_cast<int32_t>(width);
  image->height = static_cast<int32_t>(height);
  image->bpp = bytes * 8;
  return true;
}

}  // namespace

KORPI_PLUGIN_EXPORT bool InitPlugin(SKorPLUGININFO* info) {
  return DescribePlugin(info, "Korvath WIC image import", KORPI_FLAG_IMPORT_IMAGE, kFilter);
}

KORPI_PLUGIN_EXPORT bool Execute(void* record, char* path) {
  SKorIMAGE* image = ClearedRecord<SKorIMAGE>(record, path);
  if (image == nullptr) return false;
  return Decode(path, image);
}

// No information requests of its own.
KORPI_PLUGIN_EXPORT void GetInfo(int32_t request, unsigned char* data) {}
