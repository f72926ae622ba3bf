// The menu's mouse as its panels read it once a frame, the test of the pointer against a
// rectangle, and the pointer's picture.
#ifndef ZYPHORA_MENU_MOUSE_H
#define ZYPHORA_MENU_MOUSE_H

class KGraphic;

struct Mouse {
  short x = 0, y = 0;
  bool button = false; // the left button, held
  bool click = false;  // pressed since the last frame (set by the panel that tracks it)
  bool moved = false;  // moved since the last frame (likewise)
};

Mouse readMouse(); // position and button now; no click, no move

// The rectangle of w x h pixels from (x, y), its left and top edges in, its right and bottom
// edges out.
inline bool inside(const Mouse &m, int x, int y, int w, int h) {
  return x <= m.x && m.x < x + w && y <= m.y && m.y < y + h;
}

// The pointer, its tip at the mouse.
void drawPointer(KGraphic *surface, const Mouse &m);

#endif
