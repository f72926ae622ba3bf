// Where every picture lies on the sheets of data/: left, top, right, bottom (right and bottom
// excluded). The one place these numbers are written: the game cuts its pictures here, zyart
// paints them here, and the art tests check the committed sheets against them.
#ifndef ZYPHORA_SHEET_LAYOUT_H
#define ZYPHORA_SHEET_LAYOUT_H

struct Rect {
  int x1, y1, x2, y2;
  constexpr int w() const { return x2 - x1; }
  constexpr int h() const { return y2 - y1; }
};

// A glyph strip of a font: a column range on rows shared by the whole font.
struct Glyph {
  char letter;
  int x1, x2;
};

namespace menu {
const int kSize = 1024;
inline constexpr Rect kBackground = {0, 0, 480, 480};    // rippled by the menu mesh
inline constexpr Rect kTitleTop = {0, 481, 480, 580};    // slides in from the left, drawn at y 0
inline constexpr Rect kTitleBottom = {0, 580, 480, 622}; // slides in from the right, drawn at y 99
const int kHighlightShift = 117; // highlighted item pictures lie this much lower
inline constexpr Rect kItems[4] = {
    {481, 10, 643, 40},  // "PLAY"
    {481, 37, 643, 67},  // "OPTIONS"
    {481, 66, 643, 96},  // "HIGH SCORES"
    {481, 94, 643, 124}, // "QUIT"
};
// Items' own rows: the strips above overlap by a few rows, each word stays inside its band.
inline constexpr Rect kItemInk[4] = {
    {481, 12, 643, 37},
    {481, 41, 643, 65},
    {481, 69, 643, 93},
    {481, 97, 643, 122},
};
// Option labels, drawn turned a quarter counter-clockwise (270 degrees) on screen.
inline constexpr Rect kLabelEffects = {512, 248, 533, 453};
inline constexpr Rect kLabelMusic = {534, 248, 552, 460};
inline constexpr Rect kLabelReset = {551, 248, 571,
                                     492}; // its first column is also the music label's last
inline constexpr Rect kLabelResetLit = {572, 248, 598, 492};
const int kScoreRowTop = 530, kScoreRowBottom = 548; // high-score font rows
inline constexpr Glyph kScoreFont[11] = {
    {'0', 491, 506}, {'1', 506, 521}, {'2', 520, 535}, {'3', 535, 550},
    {'4', 550, 565}, {'5', 565, 580}, {'6', 580, 595}, {'7', 595, 610},
    {'8', 610, 625}, {'9', 625, 640}, {'.', 483, 488},
};
inline constexpr Rect kPointer = {598, 599, 630,
                                  636}; // drawn at the mouse minus (6, 6): the tip is there
// The controls panel: its label on the options panel (plain, and lit under the pointer), the
// names of the six actions, its two buttons, and a small font for key names and hints.
inline constexpr Rect kLabelControls = {660, 10, 820, 36};
inline constexpr Rect kLabelControlsLit = {660, 40, 820, 66};
inline constexpr Rect kActionLabels[6] = {
    {660, 70, 780, 96},   // "UP"
    {660, 96, 780, 122},  // "DOWN"
    {660, 122, 780, 148}, // "LEFT"
    {660, 148, 780, 174}, // "RIGHT"
    {660, 174, 780, 200}, // "FIRE"
    {660, 200, 780, 226}, // "PAUSE"
};
inline constexpr Rect kLabelDefaults = {660, 240, 820, 266};
inline constexpr Rect kLabelDefaultsLit = {660, 270, 820, 296};
inline constexpr Rect kLabelBack = {830, 240, 940, 266};
inline constexpr Rect kLabelBackLit = {830, 270, 940, 296};
// Key-name font: character i of kKeyChars is the cell of kKeyCell columns from x = kKeyCell * i.
const int kKeyRowTop = 660, kKeyRowBottom = 676, kKeyCell = 12;
#define ZYPHORA_KEY_CHARS "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789;=,-./`[\\]'*+"
inline constexpr char kKeyChars[] = ZYPHORA_KEY_CHARS;
const int kKeyGlyphs = sizeof kKeyChars - 1;
// The same font as glyph strips, for code that walks a glyph table.
struct KeyFont {
  Glyph glyphs[kKeyGlyphs];
};
constexpr KeyFont keyFont() {
  KeyFont font{};
  for (int i = 0; i < kKeyGlyphs; ++i)
    font.glyphs[i] = {kKeyChars[i], kKeyCell * i, kKeyCell * (i + 1)};
  return font;
}
inline constexpr KeyFont kKeyFontTable = keyFont();
inline constexpr const Glyph (&kKeyFont)[kKeyGlyphs] = kKeyFontTable.glyphs;
// The hint font of the menu's bottom line: 5 x 7 pixel capitals with a shadow one pixel down and
// right, in cells of kHintCell columns from x = kHintCell * i; the cells' last column and their
// top and bottom rows stay clear. Its characters are the key font's, then ':'.
const int kHintRowTop = 690, kHintRowBottom = 700, kHintCell = 7;
inline constexpr char kHintChars[] = ZYPHORA_KEY_CHARS ":";
const int kHintGlyphs = sizeof kHintChars - 1;
} // namespace menu

namespace sprites {
const int kSize = 512;
// The alien kinds 0 to 11; kinds 9 and 10 share a picture. Kinds 6 to 11 face up.
inline constexpr Rect kAliens[12] = {
    {0, 0, 77, 74},       {0, 83, 77, 161},     {0, 166, 77, 243}, {182, 0, 228, 47},
    {182, 83, 228, 130},  {182, 166, 228, 213}, {228, 0, 274, 46}, {228, 83, 274, 129},
    {228, 166, 274, 212}, {274, 1, 307, 36},    {274, 1, 307, 36}, {274, 167, 307, 202},
};
const int kParticleOffset = 20,
          kParticleSize = 3; // explosion particles sample this patch of an alien
inline constexpr Rect kShip = {161, 254, 196, 287}; // points up
inline constexpr Rect kShipShot = {176, 238, 181, 246};
inline constexpr Rect kExhaust = {211, 305, 219, 313};
inline constexpr Rect kAlienShots[3] = {
    {315, 269, 327, 281}, {315, 289, 327, 301}, {315, 309, 327, 321}};
inline constexpr Rect kBonuses[4] = {
    {221, 238, 242, 257}, // fire power
    {250, 238, 271, 257}, // speed
    {279, 238, 300, 257}, // shield
    {308, 238, 329, 257}, // smart bomb
};
inline constexpr Rect kLabelFirePower = {9, 364, 54, 371};
inline constexpr Rect kLabelSpeed = {9, 383, 53, 392};
inline constexpr Rect kLabelShield = {9, 393, 54, 401};
inline constexpr Rect kBombFlash = {254, 284, 270, 301};
const int kScoreRowTop = 255, kScoreRowBottom = 273; // score digits; drawn overlapping by one pixel
inline constexpr Glyph kScoreDigits[10] = {
    {'0', 0, 12},  {'1', 13, 20}, {'2', 22, 35},  {'3', 36, 48},   {'4', 49, 63},
    {'5', 64, 76}, {'6', 77, 91}, {'7', 92, 105}, {'8', 106, 118}, {'9', 120, 132},
};
const int kFloatRowTop = 338, kFloatRowBottom = 349; // floating score digits
inline constexpr Glyph kFloatDigits[10] = {
    {'0', 6, 12},  {'1', 12, 16}, {'2', 16, 22}, {'3', 23, 29}, {'4', 30, 37},
    {'5', 37, 43}, {'6', 44, 50}, {'7', 51, 57}, {'8', 58, 64}, {'9', 65, 71},
};
inline constexpr Rect kShieldFrame = {0, 278, 64, 301};
inline constexpr Rect kShieldPip = {64, 278, 76, 301};
inline constexpr Rect kTimeFrame = {0, 304, 164, 315};
inline constexpr Rect kTimeBar = {0, 319, 164, 325}; // cut from the left by the time left
inline constexpr Rect kLevel = {84, 280, 142, 299};
inline constexpr Rect kGameOver = {146, 343, 327, 376};
inline constexpr Rect kPause = {16, 405, 52, 412};
} // namespace sprites

const int kBackgroundSize = 512; // both game backgrounds, tiling
const int kIconSize = 64;

#endif
