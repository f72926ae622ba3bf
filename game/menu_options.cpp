// The options panel (menu item 1): the two volume bar rows and the high-score reset, worked
// with the mouse while the panel shows.
#include <algorithm>

#include "KGraphic.h"
#include "KInput.h"
#include "KSound.h"
#include "menu.h"
#include "menu_controls.h"
#include "menu_mouse.h"
#include "zyphora.h"

namespace {

constexpr int VOLUME_BARS = 10;
constexpr int BAR_LEFT = 115, BAR_STEP = 15, BAR_WIDTH = 8;

// A label of the panel: a vertical strip of the sheet drawn turned on its side.
struct PanelLabel {
  Rect picture;
  short destX, destY;
};
const PanelLabel sfxLabel = {menu::kLabelEffects, 200, 60};
const PanelLabel musicLabel = {menu::kLabelMusic, 205, 100};
const PanelLabel resetLabel = {menu::kLabelReset, 217, 125};
const PanelLabel resetLabelLit = {menu::kLabelResetLit, 214, 125}; // under the pointer

// The reset is a deliberate act: the button held on its label for a second while the label
// fills from the left; it acts once, then waits for the button to be let go.
constexpr int RESET_HOLD_FRAMES = 60;
constexpr short RESET_LEFT = 108, RESET_RIGHT = 346, RESET_TOP = 236, RESET_BOTTOM = 258;
int resetHeld = 0; // frames the button has been held there; past RESET_HOLD_FRAMES: done

void drawLabel(KGraphic *surface, const PanelLabel &label) {
  const Rect &r = label.picture;
  surface->blitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, label.destX, label.destY, 270, 1.0f, 1.0f, false,
                           false);
}

// One row of ten bars; a held button over bar i sets the volume to i.
// A bar answers from 10 rows above it to 16 below its top, and on its right edge column too.
void volumeBars(KGraphic *surface, const Mouse &m, int top, int32_t &volume, bool clickSound) {
  for (int i = 0; i < VOLUME_BARS; i++) {
    const int left = BAR_LEFT + BAR_STEP * i;
    surface->drawRect(left, top, left + BAR_WIDTH, top + 10, 1, 1, 1, volume >= i ? 1.0f : 0.5f);
    if (m.button && inside(m, left, top - 10, BAR_WIDTH + 1, 27)) {
      if (clickSound && i != volume) snd_menu->playSample();
      volume = i;
    }
  }
}

// The reset's label under the pointer: lit, filling while the button is held, full once done.
void resetButton(KGraphic *surface, const Mouse &m) {
  // Both of its right and bottom edges answer.
  if (!inside(m, RESET_LEFT, RESET_TOP + 1, RESET_RIGHT - RESET_LEFT + 1,
              RESET_BOTTOM - RESET_TOP)) {
    resetHeld = 0;
    return;
  }
  resetHeld = m.button ? std::min(resetHeld + 1, RESET_HOLD_FRAMES + 1) : 0;
  if (resetHeld > 0) {
    const float filled = float(std::min(resetHeld, RESET_HOLD_FRAMES)) / RESET_HOLD_FRAMES;
    surface->drawRect(RESET_LEFT, RESET_TOP + 1, RESET_LEFT + (RESET_RIGHT - RESET_LEFT) * filled,
                      RESET_BOTTOM, 1, 0.45f, 0.1f, 0.55f);
  }
  drawLabel(surface, resetLabelLit);
  if (resetHeld != RESET_HOLD_FRAMES) return;
  resetHighscores();
  snd_validated->playSample();
}

} // namespace

void displayOptions(KGraphic *surface) {
  if (controlsPanelShown()) return displayControls(surface); // it takes the panel's place
  const Mouse m = readMouse();
  KInput::wakePointer(); // the panel is worked with the mouse: its pointer never rests here

  surface->drawRect(100, 145, 390, 265, 0, 0, 0, 0.1f);
  drawLabel(surface, sfxLabel);
  drawLabel(surface, musicLabel);
  drawLabel(surface, resetLabel);

  volumeBars(surface, m, 174, gVolumeSFX, true);
  volumeBars(surface, m, 216, gVolumeMusic, false);

  resetButton(surface, m);

  offerControls(surface);
  drawPointer(surface, m);
  KSound::setGlobalVolumes(gVolumeMusic * 10, gVolumeSFX * 10); // streams first, then samples
}
