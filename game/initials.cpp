/*
 * Runs the high-score initials screen. askInitials loads the menu sheet and restores full
 * brightness; then, each frame, it draws the entry and applies the input to an sInitialsEntry
 * until the entry is done or the window closes. Typed keys come from the key-tap queue. The pad is
 * read once a frame, and a control acts only on the frame it goes from released to held. Every
 * input path ends in the same public editing functions. The letters stay a NUL-terminated string,
 * so strlen gives how many are taken.
 */
#include "initials.h"

#include <cstring>

#include "KGraphic.h"
#include "KInput.h"
#include "KWindow.h"
#include "assets.h"
#include "key_taps.h"
#include "menu_controls.h" // the sheet's small font
#include "zyphora.h"

namespace {

size_t taken(const sInitialsEntry &entry) { return strlen(entry.letters); }

void take(sInitialsEntry &entry, char capital) {
  const size_t n = taken(entry);
  // letters holds four chars, so after three capitals the fourth stays 0 and ends the string; a
  // fourth capital is dropped, but the pick is still cleared.
  if (n < 3) entry.letters[n] = capital;
  entry.picked = 0;
}

// The entry's controls: the keys as they are tapped (key_taps.h); the pad read once a frame,
// its controls counting as they go down.
enum Control { C_UP, C_DOWN, C_TAKE, C_ERASE, C_FINISH, C_LEAVE, C_COUNT };

void act(sInitialsEntry &entry, Control control, bool &left) {
  switch (control) {
  case C_UP: pickInitial(entry, +1); break;
  case C_DOWN: pickInitial(entry, -1); break;
  case C_TAKE: takePickedInitial(entry); break;
  case C_ERASE: eraseInitial(entry); break;
  case C_FINISH: finishInitials(entry); break;
  // Leaving sets done too, so the loop stops, and left makes askInitials return "" whatever was
  // taken.
  case C_LEAVE: left = entry.done = true; break;
  case C_COUNT: break;
  }
}

void actOnKey(sInitialsEntry &entry, EKeyboardLayout key, bool &left) {
  // The key's offset from K_VK_A gives the capital; for example, K_VK_A + 2 types 'C'.
  if (key >= K_VK_A && key <= K_VK_Z)
    return typeInitial(entry, static_cast<char>('A' + key - K_VK_A));
  switch (key) {
  case K_VK_UP: return act(entry, C_UP, left);
  case K_VK_DOWN: return act(entry, C_DOWN, left);
  case K_VK_RIGHT: return act(entry, C_TAKE, left);
  case K_VK_BACK: return act(entry, C_ERASE, left);
  case K_VK_RETURN: return act(entry, C_FINISH, left);
  case K_VK_ESCAPE: return act(entry, C_LEAVE, left);
  default: return;
  }
}

struct PadControls {
  bool held[C_COUNT] = {};
};

PadControls readPad() {
  PadControls pad;
  pad.held[C_UP] = KInput::isPadHeld(K_PAD_UP);
  pad.held[C_DOWN] = KInput::isPadHeld(K_PAD_DOWN);
  pad.held[C_TAKE] = KInput::isPadHeld(K_PAD_SOUTH) || KInput::isPadHeld(K_PAD_RIGHT);
  pad.held[C_ERASE] = KInput::isPadHeld(K_PAD_LEFT);
  pad.held[C_FINISH] = KInput::isPadHeld(K_PAD_START);
  return pad;
}

// Acts on the keys that went down since the last frame, then on the pad's new controls.
void apply(sInitialsEntry &entry, const PadControls &now, const PadControls &before, bool &left) {
  for (EKeyboardLayout key : takeKeyTaps())
    if (!entry.done) actOnKey(entry, key, left);
  for (int c = 0; c < C_COUNT && !entry.done; c++)
    if (now.held[c] && !before.held[c]) act(entry, static_cast<Control>(c), left);
}

void draw(KGraphic *sheet, const sInitialsEntry &entry, int frame) {
  gameWindow->setDefaultWorldView();
  sheet->drawRect(0, 0, 480, 480, 0, 0, 0.1f, 1);
  drawText(sheet, "NEW HIGH SCORE", 0, 150, 480);
  drawText(sheet, "YOUR INITIALS", 0, 180, 480);
  char shown[4] = "---";
  std::memcpy(shown, entry.letters, taken(entry));
  const size_t n = taken(entry);
  // The next free place shows the capital being picked; otherwise it blinks every 20 frames, blank
  // for frames 0 to 19 and '-' for frames 20 to 39.
  if (n < 3) shown[n] = entry.picked ? entry.picked : (frame / 20 % 2 ? '-' : ' ');
  char spaced[6] = {shown[0], ' ', shown[1], ' ', shown[2], 0};
  drawText(sheet, spaced, 0, 230, 480);
  drawText(sheet, "TYPE THEM OR PICK WITH UP DOWN RIGHT", 0, 300, 480);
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
  // Only a picked third letter ends the entry; a typed third letter waits for Return.
  if (taken(entry) == 3) entry.done = true;
}

void eraseInitial(sInitialsEntry &entry) {
  // Backspace first cancels a pick, and only then removes the last taken letter; on an empty entry
  // it does nothing.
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
  // Started before the first frame and compared from the start, so input held over from the game
  // is not acted on.
  startKeyTaps();                 // keys still held from the game do not count
  PadControls before = readPad(); // and neither do the pad's
  for (int frame = 0; !entry.done && !gameWindow->isQuit(); frame++) {
    draw(sheet, entry, frame);
    const PadControls now = readPad();
    apply(entry, now, before, left);
    before = now;
  }
  stopKeyTaps();
  delete sheet;
  return left ? "" : entry.letters;
}
