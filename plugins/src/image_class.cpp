// image_class.cpp - the exported CKorPIC_IMAGE: forwards to the portable image operations
// (image_ops.cpp); CreateBitmap (Windows) is in bitmap_win32.cpp.
#include "KorPlugInC.h"
#include "image_ops.h"

CKorPIC_IMAGE::CKorPIC_IMAGE() {}
CKorPIC_IMAGE::~CKorPIC_IMAGE() {}

uint32_t CKorPIC_IMAGE::ChangeColorDepth(SKorIMAGE* image, int depth) {
  return KorImage_ChangeColorDepth(image, depth);
}
uint32_t CKorPIC_IMAGE::Resize(SKorIMAGE* image, uint32_t width, uint32_t height) {
  return KorImage_Resize(image, width, height);
}
uint32_t CKorPIC_IMAGE::VerticalFlip(SKorIMAGE* image) { return KorImage_VerticalFlip(image); }
uint32_t CKorPIC_IMAGE::HorizontalFlip(SKorIMAGE* image) { return KorImage_HorizontalFlip(image); }
