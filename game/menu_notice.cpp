// The title screen's notice that what the last games left could not be saved (the reasons are
// on standard error): a high score entered during a game, or the replay kept beside the table.
// One line in the sheet's small font under the menu items, shown until a later save succeeds.
#include "KGraphic.h"
#include "menu.h"
#include "menu_controls.h" // the sheet's small font
#include "replay_table.h"
#include "zyphora.h"

namespace {

constexpr short NOTICE_Y = 440; // between QUIT and the line of keys at the bottom

const char *notice() {
  const bool score = entryNotSaved(), replay = replayNotKept();
  if (score && replay) return "HIGH SCORE AND REPLAY NOT SAVED";
  if (score) return "HIGH SCORE NOT SAVED";
  if (replay) return "REPLAY NOT SAVED";
  return nullptr;
}

} // namespace

void drawSaveNotice(KGraphic *surface) {
  if (const char *text = notice()) drawText(surface, text, 0, NOTICE_Y, 480);
}
