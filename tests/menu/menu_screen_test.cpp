// The title screen as a player sees it, compared with the menu sheet it is cut from. Built twice:
// on the software Direct3D device and on OpenGL (the renderer ZYPHORA_RENDERER picks), so the
// menu is checked on whichever renderer the factory gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScriptedGame.h"
#include "key_bindings.h"
#include "menu_hint.h"
#include "prefs_file.h"
#include "replay.h"
#include "settings_file.h"
#include "sheet_compare.h"
#include "zyphora.h"

namespace {

// The title settled (frame 30) with "play" highlighted, and the options panel (frame 40).
struct Screens {
  Frame title, options;
  int exitCode = -1;
  Screens() {
    ScriptedGame game;
    game.onFrame = [&](unsigned long f) {
      if (f == 30) title = game.capture();
      if (f == 31) game.setInput({{VK_DOWN}});
      if (f == 32) game.setInput(Input::pointer(470, 470, false)); // out of the way
      if (f == 40) options = game.capture();
      if (f == 41) game.setInput(Input::closing());
    };
    exitCode = game.runMain();
  }
};

} // namespace

TEST(RENDERER_SUITE, TheStillBandAndTheItemsShowTheSheet) {
  const Frame sheet = readPicture("data/menu.tga");
  ASSERT_EQ(1024, sheet.width);
  const Screens screens;
  EXPECT_EQ(0, screens.exitCode);
  const Frame &title = screens.title;
  ASSERT_EQ(480, title.width);
  // Right of the mesh, between the title and the items, the background is the sheet itself.
  EXPECT_EQ(0, differingFromSheet(title, sheet, 421, 150, 479, 300, 421, 150));
  // "play" from the highlighted row of the sheet (117 below), the others from the plain one.
  EXPECT_EQ(0, differingFromSheet(title, sheet, 158, 310, 320, 337, 481, 10 + 117));
  EXPECT_EQ(0, differingFromSheet(title, sheet, 158, 340, 320, 366, 481, 40));
  EXPECT_EQ(0, differingFromSheet(title, sheet, 158, 394, 320, 424, 481, 94));
}

TEST(RENDERER_SUITE, TheOptionsPanelLightsEveryBarAndTheHighlightMoves) {
  const Frame sheet = readPicture("data/menu.tga");
  ASSERT_EQ(1024, sheet.width);
  const Screens screens;
  const Frame &options = screens.options;
  ASSERT_EQ(480, options.width);
  for (int i = 0; i < 10; i++) {
    const int x = 115 + 15 * i + 4;
    EXPECT_EQ(0xFFFFFFFFu, options.at(x, 179)) << "effect bar " << i;
    EXPECT_EQ(0xFFFFFFFFu, options.at(x, 221)) << "music bar " << i;
  }
  EXPECT_EQ(0, differingFromSheet(options, sheet, 158, 310, 320, 337, 481, 10)); // play, plain
  EXPECT_EQ(0,
            differingFromSheet(options, sheet, 158, 340, 320, 366, 481, 40 + 117)); // options, lit
}

namespace {

// The title settled with these keys bound (as if read from the settings file).
Frame titleWith(const KeyBindings &bindings) {
  writeKeyBindings(desktopSettings(), bindings);
  Frame title;
  ScriptedGame game;
  game.onFrame = [&](unsigned long f) {
    if (f == 30) title = game.capture();
    if (f == 31) game.setInput(Input::closing());
  };
  game.runMain();
  desktopSettings() = SettingsFile();
  return title;
}

// The bottom line reads `text`: each character's face is its glyph of the hint font, and no
// face-coloured pixel lies where the glyph has neither face nor shadow.
void expectBottomLine(const Frame &screen, const Frame &sheet, const std::string &text) {
  ASSERT_EQ(480, screen.width);
  const int left = (480 - int(text.size()) * HINT_FONT_ADVANCE) / 2, top = 469;
  const uint32_t face = sheet.at(HINT_FONT_CELL * 0 + 2, HINT_FONT_TOP + 1) & 0xFFFFFF; // A's top
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == ' ') continue;
    SCOPED_TRACE(std::string("character ") + std::to_string(i) + " '" + text[i] + "'");
    const char *glyph = strchr(HINT_FONT, text[i]);
    ASSERT_NE(nullptr, glyph);
    const int sx = HINT_FONT_CELL * int(glyph - HINT_FONT), x = left + HINT_FONT_ADVANCE * int(i);
    int inked = 0, stray = 0;
    for (int v = 0; v < HINT_FONT_BOTTOM - HINT_FONT_TOP; v++)
      for (int u = 0; u < HINT_FONT_ADVANCE; u++) {
        inked += sheet.alpha(sx + u, HINT_FONT_TOP + v) == 255;
        stray += sheet.alpha(sx + u, HINT_FONT_TOP + v) == 0 &&
                 (screen.at(x + u, top + v) & 0xFFFFFF) == face;
      }
    EXPECT_GT(inked, 4);
    EXPECT_EQ(0, stray);
    EXPECT_EQ(0, differingFromSheet(screen, sheet, x, top, x + HINT_FONT_ADVANCE,
                                    top + HINT_FONT_BOTTOM - HINT_FONT_TOP, sx, HINT_FONT_TOP));
  }
}

} // namespace

TEST(RENDERER_SUITE, TheBottomLineTellsTheKeysAsTheyAreBound) {
  const Frame sheet = readPicture("data/menu.tga");
  ASSERT_EQ(1024, sheet.width);
  expectBottomLine(titleWith(defaultKeyBindings()), sheet, hintLine(defaultKeyBindings()));
  // Space taken off fire, W S A D given to other keys: the line says so.
  KeyBindings moved = defaultKeyBindings();
  moved.keys[ACTION_FIRE][1] = K_VK_ERROR;
  for (int action : {ACTION_UP, ACTION_DOWN, ACTION_LEFT, ACTION_RIGHT})
    moved.keys[action][1] = EKeyboardLayout(K_VK_NUM0 + "8246"[action] - '0');
  const std::string line = hintLine(moved);
  EXPECT_EQ("MOVE: ARROWS NUM8/NUM4/NUM2/NUM6  FIRE: CTRL Z  PAUSE: P  LEAVE: ESC", line);
  expectBottomLine(titleWith(moved), sheet, line);
}

// The newest row of the table (here the second) blinks, its initials with its score, frame by
// frame: hidden 36 frames, shown 35. The first row's initials stay.
TEST(RENDERER_SUITE, TheNewestRowsInitialsBlinkWithItsScore) {
  const Frame sheet = readPicture("data/menu.tga");
  ASSERT_EQ(1024, sheet.width);
  ScriptedGame game;
  const sPreference table = {8, 8, {3000, 2000, 1000, 500, 250, 0}, {5, 4, 3, 2, 1, 0}};
  std::vector<unsigned char> prefs(PREFS_FILE_SIZE);
  encodePrefs(table, prefs.data());
  game.writePrefsFile(prefs);
  const std::string folder = game.userFolder() + "/zyphora/replays";
  std::filesystem::create_directories(folder);
  for (int row : {0, 1}) {
    sReplay replay;
    replay.gameVersion = "test";
    std::snprintf(replay.initials, sizeof replay.initials, "%s", row ? "ACE" : "AAA");
    replay.score = table.highscore[row];
    replay.level = table.level[row];
    replay.actions.assign(10, 0);
    std::ofstream(folder + "/replay-" + std::to_string(row) + ".zyr", std::ios::binary)
        << encodeReplay(replay);
  }
  // Lit when the glyph's opaque pixels are the sheet's, hidden when most of them are not.
  auto seen = [&](const Frame &f, int x, int y, int sx, int sy, int w, int h) {
    const int differing = differingFromSheet(f, sheet, x, y, x + w, y + h, sx, sy);
    return differing == 0 ? '#' : differing > 10 ? '-' : '?';
  };
  std::string initials, score, firstRow;
  game.onFrame = [&](unsigned long f) {
    if (f == 1) lastHighscore = 1; // as after a game that entered the second row
    if (f == 20 || f == 22) game.setInput({{VK_DOWN}}); // down to HIGH SCORES
    if (f == 21 || f == 23) game.setInput({});
    if (f >= 30 && f < 30 + 71) { // one whole cycle
      const Frame shot = game.capture();
      initials += seen(shot, 372, 166, 0, 660, 11, 16);      // the A of ACE, second row
      score += seen(shot, 248, 165, 491, 530, 15, 18);       // the first 0 of 002000
      firstRow += seen(shot, 372 + 11, 151, 0, 660, 11, 16); // the middle A of AAA
    }
    if (f == 30 + 71) game.setInput(Input::closing());
  };
  EXPECT_EQ(0, game.runMain());
  lastHighscore = -1;
  EXPECT_EQ(score, initials);
  EXPECT_EQ(36, std::count(initials.begin(), initials.end(), '-')) << initials;
  EXPECT_EQ(35, std::count(initials.begin(), initials.end(), '#')) << initials;
  EXPECT_EQ(std::string(71, '#'), firstRow);
}
