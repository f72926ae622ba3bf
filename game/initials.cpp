#include "initials.h"

#include <cstring>

#include "KGraphic.h"
#include "KInput.h"
#include "KWindow.h"
#include "assets.h"
#include "menu_controls.h" // the sheet's small font
#include "zyphora.h"

namespace {

size_t taken(const sInitialsEntry &entry) { return strlen(entry.letters); }

void take(sInitialsEntry &entry, char capital) {
  const size_t n = taken(entry);
  if (n < 3) entry.letters[n] = capital;
  entry.picked = 0;
}

// The controls read a frame: held now, and which of them went down since the last frame.
enum Control { C_UP, C_DOWN, C_TAKE, C_ERASE, C_FINISH, C_LEAVE, C_COUNT };
struct Controls {
  bool held[C_COUNT] = {};
  bool letters[26] = {};
};

Controls readControls() {
  Controls c;
  c.held[C_UP] = KInput::isPressed(K_VK_UP) || KInput::isPadHeld(K_PAD_UP);
  c.held[C_DOWN] = KInput::isPressed(K_VK_DOWN) || KInput::isPadHeld(K_PAD_DOWN);
  c.held[C_TAKE] = KInput::isPressed(K_VK_RIGHT) || KInput::isPadHeld(K_PAD_SOUTH) ||
                   KInput::isPadHeld(K_PAD_RIGHT);
  c.held[C_ERASE] = KInput::isPressed(K_VK_BACK) || KInput::isPadHeld(K_PAD_LEFT);
  c.held[C_FINISH] = KInput::isPressed(K_VK_RETURN) || KInput::isPadHeld(K_PAD_START);
  c.held[C_LEAVE] = KInput::isPressed(K_VK_ESCAPE);
  for (int i = 0; i < 26; i++)
    c.letters[i] = KInput::isPressed(static_cast<EKeyboardLayout>(K_VK_A + i));
  return c;
}

// Acts on what went down this frame.
void apply(sInitialsEntry &entry, const Controls &now, const Controls &before, bool &left) {
  auto pressed = [&](Control c) { return now.held[c] && !before.held[c]; };
  for (int i = 0; i < 26; i++)
    if (now.letters[i] && !before.letters[i]) typeInitial(entry, static_cast<char>('A' + i));
  if (pressed(C_UP)) pickInitial(entry, +1);
  if (pressed(C_DOWN)) pickInitial(entry, -1);
  if (pressed(C_TAKE)) takePickedInitial(entry);
  if (pressed(C_ERASE)) eraseInitial(entry);
  if (pressed(C_FINISH)) finishInitials(entry);
  if (pressed(C_LEAVE)) left = entry.done = true;
}

void draw(KGraphic *sheet, const sInitialsEntry &entry, int frame) {
  gameWindow->setDefaultWorldView();
  sheet->drawRect(0, 0, 480, 480, 0, 0, 0.1f, 1);
  drawText(sheet, "NEW HIGH SCORE", 0, 150, 480);
  drawText(sheet, "YOUR INITIALS", 0, 180, 480);
  char shown[4] = "---";
  std::memcpy(shown, entry.letters, taken(entry));
  const size_t n = taken(entry);
  if (n < 3) shown[n] = entry.picked ? entry.picked : (frame / 20 % 2 ? '-' : ' ');
  char spaced[6] = {shown[0], ' ', shown[1], ' ', shown[2], 0};
  drawText(sheet, spaced, 0, 230, 480);
  drawText(sheet, "TYPE - OR UP DOWN RIGHT", 0, 300, 480);
  drawText(sheet, "RETURN WHEN DONE", 0, 320, 480);
  gameWindow->flipBackBuffer(true, true);
}

} // namespace

void typeInitial(sInitialsEntry &entry, char capital) { take(entry, capital); }

void pickInitial(sInitialsEntry &entry, int step) {
  if (taken(entry) == 3) return;
  if (!entry.picked)
    entry.picked = step > 0 ? 'A' : 'Z';
  else
    entry.picked = static_cast<char>('A' + (entry.picked - 'A' + 26 + step) % 26);
}

void takePickedInitial(sInitialsEntry &entry) {
  if (!entry.picked) return;
  take(entry, entry.picked);
  if (taken(entry) == 3) entry.done = true;
}

void eraseInitial(sInitialsEntry &entry) {
  if (entry.picked)
    entry.picked = 0;
  else if (const size_t n = taken(entry))
    entry.letters[n - 1] = 0;
}

void finishInitials(sInitialsEntry &entry) {
  if (entry.picked) take(entry, entry.picked);
  entry.done = true;
}

std::string askInitials() {
  KGraphic *sheet = loadGamePicture("data\\menu.tga");
  gameWindow->setGamma(1.0f); // the game over has faded the screen out
  sInitialsEntry entry;
  bool left = false;
  Controls before = readControls(); // keys still held from the game do not count
  for (int frame = 0; !entry.done && !gameWindow->isQuit(); frame++) {
    draw(sheet, entry, frame);
    const Controls now = readControls();
    apply(entry, now, before, left);
    before = now;
  }
  delete sheet;
  return left ? "" : entry.letters;
}
