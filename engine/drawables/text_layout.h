// Layout of printed text: formatting into the bounded text buffer and the pen moves of line
// feed, carriage return, tab, space and glyphs. Portable; the OpenGL half of CVL_TEXT::Print
// turns the moves into translations and display-list calls.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace vl {

// Size of Print's text buffer, terminating NUL included; longer texts are cut.
constexpr size_t kTextBufferSize = 2048;

// printf-style formatting, cut to fit the buffer (size includes the NUL); an encoding error
// gives an empty text.
void FormatText(char* buffer, size_t size, const char* format, va_list args);

// Receives the pen moves of one text.
class TextPen {
 public:
  virtual ~TextPen() = default;
  virtual void StartLine(int line) = 0;        // back to the text's left edge, on line `line`
  virtual void Advance(int pixels) = 0;        // move right
  virtual void Glyph(unsigned char code) = 0;  // draw a glyph at the pen, which then moves on
};

// Walks the text byte by byte: line feed starts the next line, carriage return goes back to
// the start of the current one, tab moves by 2 x lineHeight, space by lineHeight / 4; every
// other code is a glyph.
void LayOutText(const char* text, int lineHeight, TextPen& pen);

}  // namespace vl
