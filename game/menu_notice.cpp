// The title screen's notice that a high score entered during the last game could not be saved
// (the reason is on standard error): one line in the sheet's small font under the menu items,
// shown until a later save succeeds.
#include <cstring>

#include "KGraphic.h"
#include "menu.h"
#include "menu_controls.h"
#include "zyphora.h"

namespace {

const char NOTICE[] = "HIGH SCORE NOT SAVED";
constexpr short NOTICE_Y = 440;            // between QUIT and the line of keys at the bottom
constexpr int ADVANCE = KEY_FONT_CELL - 1; // neighbouring glyphs touch, as in the controls panel

} // namespace

void drawSaveNotice(KGraphic *surface) {
  if (!entryNotSaved()) return;
  short pen = short((480 - ADVANCE * int(strlen(NOTICE))) / 2);
  for (const char *c = NOTICE; *c; c++, pen += ADVANCE) {
    const char *glyph = *c == ' ' ? nullptr : strchr(KEY_FONT, *c);
    if (!glyph) continue;
    const float left = float(KEY_FONT_CELL * (glyph - KEY_FONT));
    surface->blitAlphaRect(left, KEY_FONT_TOP, left + KEY_FONT_CELL, KEY_FONT_BOTTOM, pen, NOTICE_Y,
                           false, false);
  }
}
