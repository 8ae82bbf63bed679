// Font descriptions, glyph metrics and text layout: the portable half of CVL_TEXT.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_description.h"
#include "font_metrics.h"
#include "text_layout.h"

using namespace vl;

namespace {

// Checks three steps that need no device: XML text is parsed into a FontDescription,
// BuildFontMetrics turns that and the texture's alpha into advances, rectangles and a line height,
// and LayOutText walks a string and drives a TextPen. The parser tests pass XML from memory
// through this helper, while the metrics tests fill a description directly and paint their own
// alpha images, so a failure points to one step. The quad functions and FormatText are checked on
// their own.
uint32_t Parse(const std::string& xml, FontDescription& out) {
  return ParseFontDescription(xml.data(), xml.size(), out);
}

// keyAttr is joined directly to the tag name, so it has to bring its own leading space, as in "
// key='65'"; an empty string gives a character without a key.
std::string Character(const char* keyAttr, const char* body) {
  return std::string("<character") + keyAttr + ">" + body + "</character>";
}

// The four children a character must have; the refusal cases below leave out one of them at a
// time.
const char* kRect = "<x>1</x><y>2</y><width>3</width><height>4</height>";

}  // namespace

// The second character has no key and deliberately untidy numbers: trailing letters, a leading
// blank, a negative width and plain text. Such values are accepted as they read, so code that uses
// the metrics has to cope with negative and zero sizes.
TEST(FontDescription, ReadsMetricsAndGlyphsInOrder) {
  FontDescription d;
  ASSERT_EQ(Parse("<fontMetrics file='font.png' mode='AUTO' method='BYALPHA' minvalue='128'>"
                  "<character key='65'><x>16</x><y>32</y><width>8</width><height>12</height>"
                  "<disp>5</disp></character>"
                  "<character><x>7x</x><y> 3</y><width>-2</width><height>abc</height></character>"
                  "<character key='200'>" +
                      std::string(kRect) +
                      "</character>"
                      "</fontMetrics>",
                  d),
            VL_OK);
  EXPECT_EQ(d.imageFile, "font.png");
  EXPECT_TRUE(d.measureByAlpha);
  EXPECT_EQ(d.inkThreshold, 128);
  ASSERT_EQ(d.glyphs.size(), 3u);
  EXPECT_EQ(d.glyphs[0].code, 65);
  EXPECT_EQ(d.glyphs[0].x, 16);
  EXPECT_EQ(d.glyphs[0].y, 32);
  EXPECT_EQ(d.glyphs[0].width, 8);
  EXPECT_EQ(d.glyphs[0].height, 12);
  // A character without key takes the previous code; the values are read as atoi reads them.
  EXPECT_EQ(d.glyphs[1].code, 65);
  EXPECT_EQ(d.glyphs[1].x, 7);
  EXPECT_EQ(d.glyphs[1].y, 3);
  EXPECT_EQ(d.glyphs[1].width, -2);
  EXPECT_EQ(d.glyphs[1].height, 0);
  EXPECT_EQ(d.glyphs[2].code, 200);
}

TEST(FontDescription, FirstCharacterWithoutKeyIsCodeZero) {
  FontDescription d;
  ASSERT_EQ(
      Parse("<fontMetrics file='f.png' mode='FILE'>" + Character("", kRect) + "</fontMetrics>", d),
      VL_OK);
  ASSERT_EQ(d.glyphs.size(), 1u);
  EXPECT_EQ(d.glyphs[0].code, 0);
}

// Measuring needs the exact, case-sensitive pair AUTO and BYALPHA. In any other combination listed
// here minvalue is ignored too, and the threshold stays at 255 even where 128 or 9 was given.
TEST(FontDescription, MeasuringFollowsModeMethodAndMinvalue) {
  struct Case {
    const char* attrs;
    bool measure;
    int threshold;
  };
  const Case cases[] = {
      {"mode='AUTO' method='BYALPHA'", true, 255},               // minvalue missing
      {"mode='AUTO' method='BYALPHA' minvalue='0'", true, 255},  // 0 behaves as 255
      {"mode='AUTO' method='BYALPHA' minvalue='1'", true, 1},
      {"mode='AUTO' method='BYALPHA' minvalue='128'", true, 128},
      {"mode='AUTO' method='BYWIDTH' minvalue='128'", false, 255},
      {"mode='AUTO'", false, 255},  // no method: nothing measured
      {"mode='auto' method='BYALPHA'", false, 255},
      {"mode='FIXED' method='BYALPHA' minvalue='9'", false, 255},
  };
  for (const Case& c : cases) {
    FontDescription d;
    ASSERT_EQ(Parse(std::string("<fontMetrics file='f.png' ") + c.attrs + ">" +
                        Character(" key='1'", kRect) + "</fontMetrics>",
                    d),
              VL_OK)
        << c.attrs;
    EXPECT_EQ(d.measureByAlpha, c.measure) << c.attrs;
    EXPECT_EQ(d.inkThreshold, c.threshold) << c.attrs;
  }
}

// Two kinds of refusal are kept apart: XML_FILE when there is no well-formed document to read,
// XML_CONTENT when the document parses but says something unusable. Keys must lie in 0 to 255, and
// one too long for an int has to be refused as well, not wrapped into that range.
TEST(FontDescription, RefusesIncompleteOrOutOfRangeDescriptions) {
  const std::string good = Character(" key='65'", kRect);
  struct Case {
    std::string xml;
    uint32_t result;
  };
  const Case cases[] = {
      {"<font file='f.png' mode='AUTO'>" + good + "</font>", VL_ERR_XML_CONTENT},
      {"<fontMetrics mode='AUTO'>" + good + "</fontMetrics>", VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png'>" + good + "</fontMetrics>", VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'><glyph/></fontMetrics>", VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" + Character(" key='256'", kRect) + "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" + Character(" key='-1'", kRect) + "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" + Character(" key='99999999999999'", kRect) +
           "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" + good +
           Character("", "<y>1</y><width>1</width><height>1</height>") + "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" +
           Character("", "<x>1</x><width>1</width><height>1</height>") + "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" +
           Character("", "<x>1</x><y>1</y><height>1</height>") + "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" +
           Character("", "<x>1</x><y>1</y><width>1</width>") + "</fontMetrics>",
       VL_ERR_XML_CONTENT},
      {"<fontMetrics file='f.png' mode='AUTO'>" + good, VL_ERR_XML_FILE},  // not well-formed
      {"", VL_ERR_XML_FILE},
  };
  for (const Case& c : cases) {
    FontDescription d;
    EXPECT_EQ(Parse(c.xml, d), c.result) << c.xml;
  }
  // A path that cannot be opened and a null path give the same result as malformed text.
  FontDescription d;
  EXPECT_EQ(ReadFontDescription("no/such/font.xml", d), VL_ERR_XML_FILE);
  EXPECT_EQ(ReadFontDescription(nullptr, d), VL_ERR_XML_FILE);
}

TEST(FontDescription, ReadDecimalMatchesAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    int value;
  };
  // Values beyond the int range stop at its ends. The lowest int is written as -2147483647 - 1
  // because 2147483648 does not fit an int, so its negation would have a wider type.
  const Case cases[] = {{"42", 42},
                        {"  -7z", -7},
                        {"+3", 3},
                        {"x1", 0},
                        {"", 0},
                        {nullptr, 0},
                        {"2147483647", 2147483647},
                        {"99999999999", 2147483647},
                        {"-2147483648", -2147483647 - 1},
                        {"-99999999999", -2147483647 - 1}};
  // The null case needs a substitute text, since streaming a null char pointer is undefined.
  for (const Case& c : cases)
    EXPECT_EQ(ReadDecimal(c.text), c.value) << (c.text ? c.text : "(null)");
}

// A texture of transparent texels with ink painted in rectangles.
struct InkImage {
  uint32_t width, height;
  std::vector<uint8_t> rgba;
  InkImage(uint32_t w, uint32_t h) : width(w), height(h), rgba(w * h * 4, 0) {}
  void Paint(int x0, int y0, int x1, int y1, uint8_t alpha) {  // inclusive corners
    // Only the alpha byte is written, as measuring looks at nothing else. In an image 64 wide,
    // (10, 3) is texel 3 * 64 + 10 = 202, and its alpha is byte 202 * 4 + 3 = 811. The corners are
    // not checked against the image, so they must lie inside it.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) rgba[(y * width + x) * 4 + 3] = alpha;
  }
};

// Skips the parser, so a threshold arrives exactly as given, without the replacement of 0 by 255
// that parsing does.
FontDescription ByAlpha(int threshold, std::vector<FontGlyphSpec> glyphs) {
  FontDescription d;
  d.measureByAlpha = true;
  d.inkThreshold = threshold;
  d.glyphs = std::move(glyphs);
  return d;
}

TEST(FontMetrics, ByAlphaAdvanceIsInkWidthPlusOneAndLeadInOne) {
  InkImage image(64, 32);
  image.Paint(10, 3, 17, 12, 255);  // glyph 'A': ink in columns 10..17, rows 3..12
  image.Paint(40, 5, 40, 25, 200);  // glyph 'B': one column, rows 5..25
  FontMetrics m;
  BuildFontMetrics(ByAlpha(255, {{'A', 0, 0, 32, 32}, {'B', 32, 0, 16, 32}, {'C', 48, 0, 16, 16}}),
                   image.rgba.data(), image.width, image.height, m);
  // Columns 10 to 17 are 8 texels of ink, plus 1 makes 9.
  EXPECT_EQ(m.glyphWidth['A'], 9);  // with the lead-in of 1 the pen moves 10
  EXPECT_FLOAT_EQ(m.glyphs['A'].disp, 1.0f);
  EXPECT_EQ(m.glyphWidth['B'], 1);  // alpha 200 is below 255: no ink
  EXPECT_FLOAT_EQ(m.glyphs['B'].disp, 0.0f);
  EXPECT_EQ(m.glyphWidth['C'], 1);
  // The height is the last ink row minus the first, not a count of rows. If the ink of 'B'
  // counted, its rows 5 to 25 would raise the result to at least 20.
  EXPECT_EQ(m.lineHeight, 12 - 3);  // only 'A' has ink
  // The rectangle drawn stays the one from the file.
  EXPECT_FLOAT_EQ(m.glyphs['A'].left, 0.0f);
  EXPECT_FLOAT_EQ(m.glyphs['A'].right, 32.0f);
  EXPECT_FLOAT_EQ(m.glyphs['B'].right, 48.0f);
  EXPECT_FLOAT_EQ(m.glyphs['B'].bottom, 32.0f);
}

TEST(FontMetrics, ThresholdCountsAlphaFromMinvalueUp) {
  InkImage image(32, 16);
  image.Paint(2, 0, 2, 9, 128);
  image.Paint(6, 0, 6, 5, 127);
  struct Case {
    int threshold;
    int advance;
    int lineHeight;
  };
  // At 128 only column 2 has ink: one column plus 1 gives 2, and rows 0 to 9 give 9. At 127 column
  // 6 joins in, so the ink spans columns 2 to 6, five texels plus 1, which is 6. At 129 and 255
  // nothing counts, leaving the advance of 1 and no height. At 1 the fully clear texels still do
  // not count.
  const Case cases[] = {{128, 2, 9}, {127, 6 - 2 + 2, 9}, {129, 1, 0}, {255, 1, 0}, {1, 6, 9}};
  for (const Case& c : cases) {
    FontMetrics m;
    BuildFontMetrics(ByAlpha(c.threshold, {{'x', 0, 0, 16, 16}}), image.rgba.data(), image.width,
                     image.height, m);
    EXPECT_EQ(m.glyphWidth['x'], c.advance) << c.threshold;
    EXPECT_EQ(m.lineHeight, c.lineHeight) << c.threshold;
  }
}

TEST(FontMetrics, UnmeasuredGlyphsKeepFileWidthsAndLaterDefinitionWins) {
  FontDescription d;
  d.glyphs = {{'a', 0, 0, 5, 9}, {'b', 5, 0, 7, 9}, {'a', 12, 0, 4, 9}};
  FontMetrics m;
  // A null image of size 0 is allowed here because nothing is measured by alpha.
  BuildFontMetrics(d, nullptr, 0, 0, m);
  EXPECT_EQ(m.glyphWidth['a'], 4);
  EXPECT_FLOAT_EQ(m.glyphs['a'].left, 12.0f);
  EXPECT_EQ(m.glyphWidth['b'], 7);
  EXPECT_EQ(m.lineHeight, 0);
  // An undefined code moves the pen by 0, unlike a measured glyph without ink, which still moves
  // it by 1.
  EXPECT_EQ(m.glyphWidth['c'], 0);  // undefined: no move, nothing drawn
  EXPECT_FLOAT_EQ(m.glyphs['c'].right, 0.0f);
}

TEST(FontMetrics, RectanglesOutsideTheTextureAreScannedOnlyWhereTheyOverlap) {
  InkImage image(16, 16);
  image.Paint(14, 14, 15, 15, 255);
  FontMetrics m;
  // The first rectangle runs past the image and finds its ink in columns 14 and 15; the second
  // ends at -10 and never touches it. The right edge of the third would be 4000000000, more than a
  // 32-bit int can hold.
  BuildFontMetrics(ByAlpha(255, {{1, 8, 8, 1000, 1000},
                                 {2, -50, -50, 40, 40},
                                 {3, 2000000000, 2000000000, 2000000000, 5}}),
                   image.rgba.data(), image.width, image.height, m);
  EXPECT_EQ(m.glyphWidth[1], 15 - 14 + 2);
  EXPECT_EQ(m.glyphWidth[2], 1);
  // Edges beyond 2^30 are held there: this rectangle reads as zero texels wide, without ink.
  EXPECT_EQ(m.glyphWidth[3], 2);
}

TEST(FontMetrics, GridCellsOfA256Image) {
  // 65 is 4 * 16 + 1 in a grid of 16 x 16 cells. The cell covers texels 16 to 31, and s1 stops at
  // 31 instead of 32, the edge where the neighbouring cell begins.
  GlyphQuad a = GridGlyphQuad('A', 256, 256);  // row 4, column 1
  EXPECT_FLOAT_EQ(a.width, 16.0f);
  EXPECT_FLOAT_EQ(a.height, 16.0f);
  EXPECT_FLOAT_EQ(a.advance, 16.0f);
  EXPECT_FLOAT_EQ(a.s0, 16.0f / 256);
  EXPECT_FLOAT_EQ(a.s1, 31.0f / 256);
  EXPECT_FLOAT_EQ(a.t0, 64.0f / 256);
  EXPECT_FLOAT_EQ(a.t1, 79.0f / 256);
  // A 256 x 128 image: cells 16 x 8, the quad stays square.
  GlyphQuad last = GridGlyphQuad(255, 256, 128);
  EXPECT_FLOAT_EQ(last.height, 16.0f);
  EXPECT_FLOAT_EQ(last.t0, 120.0f / 128);
  EXPECT_FLOAT_EQ(last.t1, 127.0f / 128);
}

TEST(FontMetrics, RectQuadsClampAtTheTextureEdge) {
  // The right edge gives 80 / 64 = 1.25 and the bottom 40 / 32 = 1.25; both are held at 1. The
  // size is not cut along with them: 80 - 32 = 48 and 40 - 16 = 24, and the advance is the 9
  // passed in.
  GlyphQuad q = RectGlyphQuad(FontGlyph{32, 16, 80, 40, 1}, 9, 64, 32);
  EXPECT_FLOAT_EQ(q.s0, 0.5f);
  EXPECT_FLOAT_EQ(q.t0, 0.5f);
  EXPECT_FLOAT_EQ(q.s1, 1.0f);
  EXPECT_FLOAT_EQ(q.t1, 1.0f);
  EXPECT_FLOAT_EQ(q.width, 48.0f);
  EXPECT_FLOAT_EQ(q.height, 24.0f);
  EXPECT_FLOAT_EQ(q.advance, 9.0f);
}

// Follows the pen as Print's OpenGL half does: glyphs move by a fixed advance of 10.
struct RecordingPen : TextPen {
  float x = 0, y = 0;
  int lineHeight;
  std::vector<std::string> marks;  // "c@x,y" for each glyph
  explicit RecordingPen(int lh) : lineHeight(lh) {}
  // The position is computed from the line number, not added up, so starting the same line again
  // returns the pen to its beginning.
  void StartLine(int line) override {
    x = 0;
    y = static_cast<float>(lineHeight * line);
  }
  void Advance(int pixels) override { x += pixels; }
  void Glyph(unsigned char code) override {
    // The mark is taken before the pen moves, so it holds the place where the glyph is drawn.
    marks.push_back(std::string(1, static_cast<char>(code)) + "@" +
                    std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)));
    x += 10;
  }
};

TEST(TextLayout, ControlCharactersMoveThePen) {
  struct Case {
    const char* text;
    int lineHeight;
    std::vector<std::string> marks;
  };
  const Case cases[] = {
      {"AB", 16, {"A@0,0", "B@10,0"}},
      {"A\nB\nC", 16, {"A@0,0", "B@0,16", "C@0,32"}},
      {"AB\rC", 16, {"A@0,0", "B@10,0", "C@0,0"}},  // carriage return overprints
      {"A\n\rB", 16, {"A@0,0", "B@0,16"}},
      {"A\tB", 16, {"A@0,0", "B@42,0"}},              // tab 2 x 16
      {"A B", 16, {"A@0,0", "B@14,0"}},               // space 16 / 4
      {"A B", 7, {"A@0,0", "B@11,0"}},                // 7 / 4 truncates to 1
      {"A\nB\t C", 0, {"A@0,0", "B@0,0", "C@10,0"}},  // unmeasured fonts: one line
      {"\xC4\xFF", 16, {"\xC4@0,0", "\xFF@10,0"}},    // high codes are glyphs too
  };
  for (const Case& c : cases) {
    // The pen and the layout get the same line height: the pen uses it for the line positions, the
    // layout for the width of tabs and spaces.
    RecordingPen pen(c.lineHeight);
    LayOutText(c.text, c.lineHeight, pen);
    EXPECT_EQ(pen.marks, c.marks) << c.text;
  }
}

// FormatText takes a va_list, so a variadic wrapper is needed to call it with plain arguments.
static void Format(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatText(buffer, size, format, args);
  va_end(args);
}

TEST(TextLayout, FormatCutsLongTextsToTheBuffer) {
  // The 16 extra bytes filled with 'X' make an overrun visible: the terminator belongs at index
  // kTextBufferSize - 1, and the byte after it must still be 'X'.
  std::vector<char> buffer(kTextBufferSize + 16, 'X');
  const std::string longText(3000, 'a');
  Format(buffer.data(), kTextBufferSize, "%s%d", longText.c_str(), 5);
  EXPECT_EQ(std::strlen(buffer.data()), kTextBufferSize - 1);
  EXPECT_EQ(buffer[kTextBufferSize], 'X');  // nothing written past the buffer
  // The buffer still holds the long text, so this also shows that a short one is terminated
  // properly and no leftover follows it.
  Format(buffer.data(), kTextBufferSize, "%d fps", 61);
  EXPECT_STREQ(buffer.data(), "61 fps");
}
