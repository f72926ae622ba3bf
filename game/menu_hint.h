// The title menu's bottom line: what the keys do, told from the player's own bindings, in the
// menu sheet's hint font ("MOVE: ARROWS WASD  FIRE: CTRL SPACE Z  PAUSE: P  LEAVE: ESC").
#ifndef ZYPHORA_MENU_HINT_H
#define ZYPHORA_MENU_HINT_H

#include <string>

#include "key_bindings.h"
#include "sheet_layout.h"

class KGraphic;

// The hint font: character i of HINT_FONT is the cell of HINT_FONT_CELL columns from
// x = HINT_FONT_CELL * i, on rows HINT_FONT_TOP to HINT_FONT_BOTTOM; text advances
// HINT_FONT_ADVANCE columns a character (the cell's last column is clear).
constexpr const char *HINT_FONT = menu::kHintChars;
constexpr int HINT_FONT_CELL = menu::kHintCell, HINT_FONT_ADVANCE = HINT_FONT_CELL - 1,
              HINT_FONT_TOP = menu::kHintRowTop, HINT_FONT_BOTTOM = menu::kHintRowBottom;
// The longest line that fits across the screen.
constexpr int HINT_MAX_CHARS = 78;

// The line for these bindings. Flying keys are told by sets of four (up, left, down, right),
// each set whose four slots are filled: "ARROWS" for the arrows, "WASD" for single characters.
// Too long a line keeps each action's first keys only.
std::string hintLine(const KeyBindings &bindings);
// The line, centred at the bottom of the screen.
void drawHint(KGraphic *surface, const KeyBindings &bindings);

#endif
