#include "key_taps.h"

#include "KWindow.h"
#include "zyphora.h"

namespace {

std::vector<EKeyboardLayout> taps;

bool noteKeyDown(KEvent *event) {
  const bool repeat = (event->nativeData >> 30) & 1; // the key was already down
  if (event->type == K_EVENT_KEYDOWN && !repeat) taps.push_back(event->qrxKey);
  return true;
}

} // namespace

void startKeyTaps() {
  taps.clear();
  gameWindow->setQRXCallBack(noteKeyDown);
}

void stopKeyTaps() {
  gameWindow->setQRXCallBack(nullptr); // the game's own screens run without one
  taps.clear();
}

std::vector<EKeyboardLayout> takeKeyTaps() {
  std::vector<EKeyboardLayout> taken;
  taken.swap(taps);
  return taken;
}
