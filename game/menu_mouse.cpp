// The menu's mouse: read from the engine's input, and drawn from the menu sheet.
#include "menu_mouse.h"

#include "KGraphic.h"
#include "KInput.h"
#include "sheet_layout.h"

Mouse readMouse() {
  Mouse m;
  m.x = KInput::getMouseX();
  m.y = KInput::getMouseY();
  m.button = KInput::getLeftButtonState();
  return m;
}

void drawPointer(KGraphic *surface, const Mouse &m) {
  const Rect &r = menu::kPointer; // its tip lies 6 pixels in, both ways
  surface->blitAlphaRect(r.x1, r.y1, r.x2, r.y2, short(m.x - 6), short(m.y - 6), false, false);
}
