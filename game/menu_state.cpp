// The title menu's globals: its items, the highlight and the volume steps.
#include "menu.h"
#include "zyphora.h"

bool gValidated = false;
int32_t gMenuActive = 0;
int32_t gVolumeMusic = 0; // set from the preferences when the menu starts
int32_t gVolumeSFX = 0;

namespace {
// Item i of the menu sheet, drawn at (dx, dy).
sMenu item(int i, int32_t dx, int32_t dy, int32_t active) {
  const Rect &r = menu::kItems[i];
  return {r.x1, r.y1, r.x2, r.y2, dx, dy, active};
}
} // namespace

sMenu menus[MENU_ITEMS] = {
    item(0, 158, 310, 1), // play
    item(1, 158, 337, 0), // options (its panel shows while highlighted)
    item(2, 158, 366, 0), // high scores (the table shows while highlighted)
    item(3, 158, 394, 0), // quit
};

// The item's picture is lit exactly when it is the one Return would confirm.
void highlightMenuItem(int32_t item) {
  gMenuActive = item;
  for (int i = 0; i < MENU_ITEMS; i++) menus[i].active = i == item ? 1 : 0;
}
