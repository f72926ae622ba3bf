// The title menu's bottom line, from the bindings the game plays with.
#include "menu_hint.h"

#include <algorithm>
#include <cstring>

#include "KGraphic.h"

namespace {

constexpr short HINT_Y = 469; // ink on rows 470..477
// The flying keys are listed in this order, so up, left, down and right bound to W, A, S and D
// read "WASD".
const int flyingOrder[4] = {ACTION_UP, ACTION_LEFT, ACTION_DOWN, ACTION_RIGHT}; // as in "WASD"
const EKeyboardLayout arrows[4] = {K_VK_UP, K_VK_LEFT, K_VK_DOWN, K_VK_RIGHT};

// One set of four flying keys: "ARROWS", "WASD", or the names apart ("NUM8/NUM4/NUM2/NUM6").
std::string flyingSet(const EKeyboardLayout keys[4]) {
  // Only the four arrows bound in flyingOrder's order give "ARROWS"; the arrows in any other order
  // fall through to their names.
  if (std::equal(keys, keys + 4, arrows)) return "ARROWS";
  bool single = true;
  // single stays true only when each of the four shown names is one character long.
  for (int i = 0; i < 4; i++) single = single && strlen(keyShownName(keys[i])) == 1;
  std::string set;
  // When single, the names run together ("WASD"); otherwise a slash goes before every name after
  // the first.
  for (int i = 0; i < 4; i++) set += (i && !single ? "/" : "") + std::string(keyShownName(keys[i]));
  return set;
}

void append(std::string &list, const std::string &item) {
  if (!list.empty()) list += ' ';
  list += item;
}

// The flying keys: every complete slot's set, or (none complete) each direction's first key.
std::string flyingKeys(const KeyBindings &bindings, bool firstOnly) {
  std::string list;
  // With firstOnly, the loop stops as soon as one complete slot has been listed.
  for (int slot = 0; slot < KEY_SLOTS && !(firstOnly && !list.empty()); slot++) {
    EKeyboardLayout keys[4];
    bool complete = true;
    for (int i = 0; i < 4; i++) {
      keys[i] = bindings.keys[flyingOrder[i]][slot];
      // A slot is complete only when none of its four directions is K_VK_ERROR.
      complete = complete && keys[i] != K_VK_ERROR;
    }
    if (complete) append(list, flyingSet(keys));
  }
  if (!list.empty()) return list;
  EKeyboardLayout first[4] = {K_VK_ERROR, K_VK_ERROR, K_VK_ERROR, K_VK_ERROR};
  // Slots are scanned from the last down, each bound key overwriting the last one found, so the
  // lowest bound slot wins; a direction bound nowhere stays K_VK_ERROR.
  for (int i = 0; i < 4; i++)
    for (int slot = KEY_SLOTS - 1; slot >= 0; slot--)
      if (bindings.keys[flyingOrder[i]][slot] != K_VK_ERROR)
        first[i] = bindings.keys[flyingOrder[i]][slot];
  return flyingSet(first);
}

std::string actionKeys(const KeyBindings &bindings, int action, bool firstOnly) {
  std::string list;
  // Each bound slot's name is added in slot order, separated by spaces; an action bound to nothing
  // gives an empty string.
  for (EKeyboardLayout key : bindings.keys[action])
    if (key != K_VK_ERROR && !(firstOnly && !list.empty())) append(list, keyShownName(key));
  return list;
}

std::string line(const KeyBindings &bindings, bool firstOnly) {
  return "MOVE: " + flyingKeys(bindings, firstOnly) +
         "  FIRE: " + actionKeys(bindings, ACTION_FIRE, firstOnly) +
         "  PAUSE: " + actionKeys(bindings, ACTION_PAUSE, firstOnly) + "  LEAVE: ESC";
}

} // namespace

std::string hintLine(const KeyBindings &bindings) {
  const std::string full = line(bindings, false);
  // The shortened line is used whenever the full one is over HINT_MAX_CHARS, and its own length is
  // not checked again.
  return full.size() <= size_t(HINT_MAX_CHARS) ? full : line(bindings, true);
}

void drawHint(KGraphic *surface, const KeyBindings &bindings) {
  const std::string text = hintLine(bindings);
  // Centres the text on 480 columns: with an advance of 6, a 70-character line starts at (480 -
  // 420) / 2 = 30.
  short pen = short((480 - int(text.size()) * HINT_FONT_ADVANCE) / 2);
  for (char c : text) {
    const char *glyph = c == ' ' ? nullptr : strchr(HINT_FONT, c);
    if (glyph) {
      // A glyph's index in HINT_FONT times the cell width gives its left column on the sheet.
      const float left = float(HINT_FONT_CELL * (glyph - HINT_FONT));
      surface->blitAlphaRect(left, HINT_FONT_TOP, left + HINT_FONT_CELL, HINT_FONT_BOTTOM, pen,
                             HINT_Y, false, false);
    }
    pen = short(pen + HINT_FONT_ADVANCE);
  }
}
