// Layout of printed text; see text_layout.h.
#include "text_layout.h"

#include <cstdio>

namespace vl {

void FormatText(char* buffer, size_t size, const char* format, va_list args) {
  if (!buffer || size == 0) return;
  // A failed conversion may leave the buffer without a terminator, so it is emptied here.
  if (!format || std::vsnprintf(buffer, size, format, args) < 0) buffer[0] = '\0';
}

void LayOutText(const char* text, int lineHeight, TextPen& pen) {
  // The first line gets no StartLine call of its own, so the pen must already stand at its start.
  int line = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    switch (*c) {
      case '\n':
        pen.StartLine(++line);
        break;
      case '\r':
        pen.StartLine(line);
        break;
      case '\t':
        pen.Advance(2 * lineHeight);
        break;
      case ' ':
        // Integer division drops the remainder: a lineHeight of 18 moves 4 pixels, one of 3 none.
        pen.Advance(lineHeight / 4);
        break;
      default:
        pen.Glyph(*c);
        break;
    }
  }
}

}  // namespace vl
