// image_codecs.h - PNG and JPEG files to and from SKorIMAGE records through Debian's libpng and
// libjpeg-turbo: what the Linux image plug-ins (ImagePngJpeg.dii, PngExport.die) do, kept apart
// from their exports so the fuzz targets and tests call the same code.
//
// Decoding follows the rule of the Windows plug-ins: a file with alpha (an alpha channel or a
// transparent palette entry or colour) becomes a 32-bit image (red, green, blue, alpha), any other
// a 24-bit one; rows top first; the buffer from the shared runtime's ::operator new. A file that
// declares more than image_limits.h allows is refused before any pixel buffer is allocated, and a
// damaged, truncated or lying file (a header that promises more than its data holds) is refused.
// On refusal the record is left untouched and nothing is left allocated.
#ifndef KOR_IMAGE_CODECS_H
#define KOR_IMAGE_CODECS_H

#include <stdio.h>

#include "KorPlugInContract.h"

// A PNG file from its start.
bool KorPng_Read(FILE* file, SKorIMAGE* image);
// A JPEG file from its start (baseline, progressive or arithmetic; always 24 bits).
bool KorJpeg_Read(FILE* file, SKorIMAGE* image);
// A PNG or JPEG file, told apart by its first bytes, not by its name.
bool KorImage_Read(FILE* file, SKorIMAGE* image);

// Whether KorPng_Write takes the record: pixels, a size within the limits and a depth of 8, 24
// or 32 bits.
bool KorPng_Writable(const SKorIMAGE& image);
// Writes an 8-bit (expanded through its palette), 24-bit or 32-bit image as an 8-bit RGB or RGBA
// PNG; a record that is not KorPng_Writable is refused.
bool KorPng_Write(const SKorIMAGE& image, FILE* file);

#endif  // KOR_IMAGE_CODECS_H
