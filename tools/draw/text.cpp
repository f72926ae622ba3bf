/*
 * Turns strings into coverage masks in two ways. Outline text is rendered glyph by glyph through
 * FreeType onto an oversized canvas, then cropped to its ink. The Fit variants render again with a
 * narrower horizontal scale until the text fits a width. Bitmap text comes from two tables of '#'
 * and '.' rows, which glyphMask parses for pixelText and hintGlyph. One FreeType library is made
 * on first use and kept; each render opens and closes its own face.
 */
#include "draw/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

// Paths are built on the ZYART_FONT_DIR macro. Any other value falls through to an empty path,
// which makes FT_New_Face fail and render throw.
static const char *fontFile(Face face) {
  switch (face) {
  case Face::Bold: return ZYART_FONT_DIR "/DejaVuSans-Bold.ttf";
  case Face::Condensed: return ZYART_FONT_DIR "/DejaVuSansCondensed-Bold.ttf";
  case Face::Mono: return ZYART_FONT_DIR "/DejaVuSansMono-Bold.ttf";
  }
  return "";
}

namespace {
// One FreeType library for the run; faces are opened per call (there are few calls).
struct FreeType {
  FT_Library lib = nullptr;
  // If the library fails to start, this throws, so freetype() never hands out a null library.
  FreeType() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType did not start");
  }
  ~FreeType() { FT_Done_FreeType(lib); }
};
FreeType &freetype() {
  // Created on the first call and destroyed at program exit.
  static FreeType ft;
  return ft;
}
} // namespace

// Renders at 64 pixels per em scaled by `scale`, onto a generous canvas, then crops to the ink.
static Lettering render(Face face, float pixelsPerEm, float xScale, float spacing,
                        const std::string &text) {
  FT_Face f;
  if (FT_New_Face(freetype().lib, fontFile(face), 0, &f))
    throw std::runtime_error(std::string("missing font ") + fontFile(face));
  // The size is in 26.6 fixed point at 72 dpi, so one point is one pixel. For example, 104 / 0.729
  // ≈ 142.7 pixels per em becomes 9132.
  FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(pixelsPerEm * 64)), 72, 72);
  // A 16.16 matrix that scales x only; 0.5 narrows the glyphs to half width.
  FT_Matrix m{FT_Fixed(std::lround(xScale * 65536)), 0, 0, 0x10000};
  FT_Set_Transform(f, &m, nullptr);

  // Leaves 1.2 em for each character plus two spare ems and 8 pixels of margin. Height is two ems
  // plus 8; ink beyond these bounds is clipped below.
  int W = int(pixelsPerEm * (text.size() + 2) * 1.2f) + 8, H = int(pixelsPerEm * 2) + 8;
  Mask canvas{W, H, std::vector<float>(size_t(W) * H, 0.f)};
  float pen = 4;
  // A baseline at 1.4 em leaves room for ascenders above it and descenders below it.
  int base = int(pixelsPerEm * 1.4f);
  for (unsigned char ch : text) {
    // A character that fails to load is skipped and does not move the pen.
    if (FT_Load_Char(f, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) continue;
    FT_GlyphSlot g = f->glyph;
    int ox = int(std::lround(pen)) + g->bitmap_left, oy = base - g->bitmap_top;
    for (unsigned y = 0; y < g->bitmap.rows; ++y)
      for (unsigned x = 0; x < g->bitmap.width; ++x) {
        int tx = ox + int(x), ty = oy + int(y);
        if (tx < 0 || ty < 0 || tx >= W || ty >= H) continue;
        float &v = canvas.v[ty * W + tx];
        // Coverage adds up and is capped at 1, so glyphs that overlap under negative spacing never
        // exceed full ink.
        v = std::min(1.f, v + g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.f);
      }
    // The advance is in 26.6 units, so dividing by 64 gives pixels; spacing is added after each
    // glyph.
    pen += g->advance.x / 64.f + spacing;
  }
  FT_Done_Face(f);

  // Finds the box of pixels above 0.02 coverage. Fainter fringes are left out of the box and
  // zeroed inside it.
  int x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (canvas.v[y * W + x] > 0.02f) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  // With no ink at all, the result is an empty mask with baseline 0.
  if (x1 < 0) return {};
  // Baseline is the count of rows above it: with base 200 and the topmost ink at row 56, it is
  // 144.
  Lettering out{{x1 - x0 + 1, y1 - y0 + 1, {}}, base - y0};
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      out.ink.v.push_back(canvas.v[y * W + x] > 0.02f ? canvas.v[y * W + x] : 0.f);
  return out;
}

// The capital H of DejaVu is 0.729 em tall.
static Lettering lettering(Face face, float capHeight, const std::string &text, float xScale,
                           float spacing) {
  // Converts cap height to pixels per em; for example, a cap height of 11 gives about 15.09.
  return render(face, capHeight / 0.729f, xScale, spacing, text);
}

Mask textMask(Face face, float capHeight, const std::string &text, float xScale, float spacing) {
  return lettering(face, capHeight, text, xScale, spacing).ink;
}

Lettering letteringFit(Face face, float capHeight, const std::string &text, int maxWidth,
                       float spacing) {
  float xs = 1;
  Lettering l = lettering(face, capHeight, text, xs, spacing);
  // Each pass narrows by the ratio maxWidth / width, clamped to between 0.5 and 0.98, so every
  // step shrinks by at least 2% and at most half. Spacing shrinks in step. For width 400 and
  // maxWidth 300, xs becomes 0.75. Once xs is 0.3 or less the loop stops, even if the text is
  // still too wide.
  while (l.ink.w > maxWidth && xs > 0.3f) {
    xs *= std::max(0.5f, std::min(0.98f, float(maxWidth) / l.ink.w));
    l = lettering(face, capHeight, text, xs, spacing * xs);
  }
  return l;
}

Mask textMaskFit(Face face, float capHeight, const std::string &text, int maxWidth, float spacing) {
  return letteringFit(face, capHeight, text, maxWidth, spacing).ink;
}

// Five rows per glyph, '#' for ink.
static const std::map<char, const char *> &pixelGlyphs() {
  static const std::map<char, const char *> g = {
      {'A', ".#.|#.#|###|#.#|#.#"},
      {'B', "##.|#.#|##.|#.#|##."},
      {'C', ".##|#..|#..|#..|.##"},
      {'D', "##.|#.#|#.#|#.#|##."},
      {'E', "###|#..|##.|#..|###"},
      {'F', "###|#..|##.|#..|#.."},
      {'G', ".##|#..|#.#|#.#|.##"},
      {'H', "#.#|#.#|###|#.#|#.#"},
      {'I', "#|#|#|#|#"},
      {'J', "..#|..#|..#|#.#|.#."},
      {'K', "#.#|#.#|##.|#.#|#.#"},
      {'L', "#..|#..|#..|#..|###"},
      {'M', "#...#|##.##|#.#.#|#...#|#...#"},
      {'N', "#..#|##.#|#.##|#..#|#..#"},
      {'O', ".#.|#.#|#.#|#.#|.#."},
      {'P', "##.|#.#|##.|#..|#.."},
      {'Q', ".#.|#.#|#.#|##.|.##"},
      {'R', "##.|#.#|##.|#.#|#.#"},
      {'S', ".##|#..|.#.|..#|##."},
      {'T', "###|.#.|.#.|.#.|.#."},
      {'U', "#.#|#.#|#.#|#.#|###"},
      {'V', "#.#|#.#|#.#|#.#|.#."},
      {'W', "#...#|#...#|#.#.#|##.##|#...#"},
      {'X', "#.#|#.#|.#.|#.#|#.#"},
      {'Y', "#.#|#.#|.#.|.#.|.#."},
      {'Z', "###|..#|.#.|#..|###"},
      {'0', "###|#.#|#.#|#.#|###"},
      {'1', ".#|##|.#|.#|.#"},
      {'2', "##.|..#|.#.|#..|###"},
      {'3', "##.|..#|.#.|..#|##."},
      {'4', "#.#|#.#|###|..#|..#"},
      {'5', "###|#..|##.|..#|##."},
      {'6', ".##|#..|###|#.#|###"},
      {'7', "###|..#|.#.|.#.|.#."},
      {'8', "###|#.#|###|#.#|###"},
      {'9', "###|#.#|###|..#|##."},
      {'-', "..|..|##|..|.."},
      {'.', ".|.|.|.|#"},
      {' ', "..|..|..|..|.."},
  };
  return g;
}

// One glyph's rows ('|' between them, '#' for ink) as a mask.
static Mask glyphMask(const std::string &glyph) {
  // Rows are split at '|'. The first row sets the width; shorter rows are padded with blanks and
  // longer ones cut.
  std::vector<std::string> rows(1);
  for (char c : glyph) {
    if (c == '|')
      rows.emplace_back();
    else
      rows.back().push_back(c);
  }
  Mask m{int(rows[0].size()), int(rows.size()), {}};
  for (const std::string &row : rows)
    for (int x = 0; x < m.w; ++x) m.v.push_back(x < int(row.size()) && row[x] == '#' ? 1.f : 0.f);
  return m;
}

Mask pixelText(const std::string &text) {
  std::vector<Mask> glyphs;
  // Starting at -1 puts one blank column between glyphs and none at the end: "A1" is 3+1 + 2+1 - 1
  // = 6 wide.
  int w = -1;
  for (char ch : text) {
    auto it = pixelGlyphs().find(ch);
    // Characters with no glyph are skipped entirely and take no space.
    if (it == pixelGlyphs().end()) continue;
    glyphs.push_back(glyphMask(it->second));
    w += glyphs.back().w + 1;
  }
  // Empty or all-unknown text gives a 0 × 5 mask.
  Mask m{std::max(w, 0), 5, std::vector<float>(size_t(std::max(w, 0)) * 5, 0.f)};
  int pen = 0;
  for (const Mask &g : glyphs) {
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < g.w; ++x) m.v[size_t(y) * m.w + pen + x] = g.v[size_t(y) * g.w + x];
    pen += g.w + 1;
  }
  return m;
}

// Seven rows per glyph, five columns, '#' for ink.
static const std::map<char, const char *> &hintGlyphs() {
  static const std::map<char, const char *> g = {
      {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
      {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
      {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
      {'D', "####.|#...#|#...#|#...#|#...#|#...#|####."},
      {'E', "#####|#....|#....|####.|#....|#....|#####"},
      {'F', "#####|#....|#....|####.|#....|#....|#...."},
      {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
      {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
      {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
      {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
      {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
      {'L', "#....|#....|#....|#....|#....|#....|#####"},
      {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
      {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
      {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
      {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
      {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
      {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
      {'S', ".####|#....|#....|.###.|....#|....#|####."},
      {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
      {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
      {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
      {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
      {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
      {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
      {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
      {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
      {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
      {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
      {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
      {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
      {'5', "#####|#....|####.|....#|....#|#...#|.###."},
      {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
      {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
      {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
      {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
      {';', ".....|..##.|..##.|.....|..##.|..##.|.#..."},
      {'=', ".....|.....|#####|.....|#####|.....|....."},
      {',', ".....|.....|.....|.....|..##.|..##.|.#..."},
      {'-', ".....|.....|.....|#####|.....|.....|....."},
      {'.', ".....|.....|.....|.....|.....|.##..|.##.."},
      {'/', "....#|....#|...#.|..#..|.#...|#....|#...."},
      {'`', ".#...|..#..|...#.|.....|.....|.....|....."},
      {'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###."},
      {'\\', "#....|#....|.#...|..#..|...#.|....#|....#"},
      {']', ".###.|...#.|...#.|...#.|...#.|...#.|.###."},
      {'\'', "..#..|..#..|.#...|.....|.....|.....|....."},
      {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|....."},
      {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
      {':', ".....|.##..|.##..|.....|.##..|.##..|....."},
  };
  return g;
}

Mask hintGlyph(char ch) {
  auto it = hintGlyphs().find(ch);
  // Unknown characters give a default, empty mask.
  return it == hintGlyphs().end() ? Mask{} : glyphMask(it->second);
}
