// The artwork's rectangles are the ones the game cuts: its tables of alien kinds, digit fonts
// and menu items hold the same rectangles as the sheets the generator draws.
#include <gtest/gtest.h>

#include <cstring>

#include "aliens.h"
#include "menu.h"
#include "menu_controls.h"
#include "menu_hint.h"
#include "sheets/layout.h"

// Each alien kind's rectangle must equal the sprite sheet's rectangle at the same index, so both
// tables have to list the kinds in the same order.
TEST(GameRectangles, AlienKindsCutTheAliensPictures) {
  for (int k = 0; k < ALIEN_KINDS; ++k) {
    SCOPED_TRACE("kind " + std::to_string(k));
    const Rect &art = sprites::kAliens[k];
    const sAlienKind &game = alienKinds[k];
    EXPECT_EQ(game.x1, art.x1);
    EXPECT_EQ(game.y1, art.y1);
    EXPECT_EQ(game.x2, art.x2);
    EXPECT_EQ(game.y2, art.y2);
  }
}

// Compares ten glyphs by letter and horizontal span only; the template accepts any game glyph type
// that has letter, x1 and x2.
template <typename GameGlyph> void expectSameFont(const GameGlyph (&game)[10], const Glyph *art) {
  for (int i = 0; i < 10; ++i) {
    // The trace names the sheet's letter, so a mismatch points to the sheet's entry.
    SCOPED_TRACE(std::string("glyph ") + art[i].letter);
    EXPECT_EQ(game[i].letter, art[i].letter);
    EXPECT_EQ(game[i].x1, art[i].x1);
    EXPECT_EQ(game[i].x2, art[i].x2);
  }
}

TEST(GameRectangles, DigitFontsCutTheSheetsGlyphs) {
  // The game's score font matches the sheet's score digits, and the floating-number font matches
  // the float digits.
  expectSameFont(numbers, sprites::kScoreDigits);
  expectSameFont(anumbers, sprites::kFloatDigits);
}

TEST(GameRectangles, MenuItemsAndTheirHighlightsCutTheSheetsWords) {
  // A highlighted item is cut at its plain rectangle moved by this offset, so both tables must
  // agree on it.
  EXPECT_EQ(MENU_HIGHLIGHT_OFFSET, menu::kHighlightShift);
  for (int i = 0; i < MENU_ITEMS; ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const Rect &art = menu::kItems[i];
    EXPECT_EQ(menus[i].x1, art.x1);
    EXPECT_EQ(menus[i].y1, art.y1);
    EXPECT_EQ(menus[i].x2, art.x2);
    EXPECT_EQ(menus[i].y2, art.y2);
  }
}

TEST(GameRectangles, ControlsPanelCutsItsLabelsAndKeyFontFromTheSheet) {
  using namespace menu;
  // The order of this list must follow controlsArt's indices: the labels, then the six actions,
  // then defaults and back, each plain before lit.
  const Rect art[ART_COUNT] = {kLabelControls,    kLabelControlsLit, kActionLabels[0],
                               kActionLabels[1],  kActionLabels[2],  kActionLabels[3],
                               kActionLabels[4],  kActionLabels[5],  kLabelDefaults,
                               kLabelDefaultsLit, kLabelBack,        kLabelBackLit};
  for (int i = 0; i < ART_COUNT; ++i) {
    SCOPED_TRACE("picture " + std::to_string(i));
    EXPECT_EQ(controlsArt[i].x1, art[i].x1);
    EXPECT_EQ(controlsArt[i].y1, art[i].y1);
    EXPECT_EQ(controlsArt[i].x2, art[i].x2);
    EXPECT_EQ(controlsArt[i].y2, art[i].y2);
  }
  EXPECT_EQ(KEY_FONT_TOP, kKeyRowTop);
  EXPECT_EQ(KEY_FONT_BOTTOM, kKeyRowBottom);
  // An assertion, so a length mismatch stops the test before the loop reads past either font.
  ASSERT_EQ(std::string(KEY_FONT).size(), size_t(kKeyGlyphs));
  for (int i = 0; i < kKeyGlyphs; ++i) {
    SCOPED_TRACE(std::string("glyph ") + kKeyFont[i].letter);
    EXPECT_EQ(KEY_FONT[i], kKeyFont[i].letter);
    // Key cells are evenly spaced: glyph i spans from KEY_FONT_CELL*i up to where glyph i+1
    // starts.
    EXPECT_EQ(KEY_FONT_CELL * i, kKeyFont[i].x1);
    EXPECT_EQ(KEY_FONT_CELL * (i + 1), kKeyFont[i].x2);
  }
}

// The bottom line's font: the same characters in the same cells, and every key name drawable.
TEST(GameRectangles, TheHintLineCutsItsFontFromTheSheet) {
  using namespace menu;
  // Comparing as strings checks the characters, their order and the count together.
  EXPECT_EQ(std::string(HINT_FONT), std::string(kHintChars));
  EXPECT_EQ(HINT_FONT_CELL, kHintCell);
  EXPECT_EQ(HINT_FONT_TOP, kHintRowTop);
  EXPECT_EQ(HINT_FONT_BOTTOM, kHintRowBottom);
  EXPECT_LT(HINT_FONT_ADVANCE, HINT_FONT_CELL); // the cell's clear column is overdrawn
  // Every character of the key font must exist in the hint font, so any key name can be written on
  // the hint line; a failure prints the missing character.
  for (const char *c = KEY_FONT; *c; ++c) EXPECT_NE(nullptr, strchr(HINT_FONT, *c)) << *c;
}
