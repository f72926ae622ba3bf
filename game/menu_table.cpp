/*
 * Holds the high-score table's key state between the menu's key callback and its drawing.
 * tableTakeEvent moves litRow and records watchRequest, displayTableRow draws the band for litRow,
 * takeWatchRequest hands a request over once and clears it, and leaveTable clears both.
 */
#include "menu_table.h"

#include "KGraphic.h"
#include "KSound.h"
#include "KWindow.h"
#include "replay_table.h"

namespace {

int litRow = -1;       // -1: the table is not entered
int watchRequest = -1; // the row Return asked for

} // namespace

bool tableTakeEvent(const KEvent *event, bool highScoresLit) {
  // Only key presses made while HIGH SCORES is lit reach the table; anything else goes back to the
  // menu.
  if (event->type != K_EVENT_KEYDOWN || !highScoresLit) return false;
  if (litRow < 0) {
    if (event->qrxKey != K_VK_RIGHT) return false;
    litRow = 0;
  } else {
    switch (event->qrxKey) {
    // Adding SHOWN_TABLE_ROWS - 1 before the modulo wraps Up from row 0 to the last row without a
    // negative remainder.
    case K_VK_UP: litRow = (litRow + SHOWN_TABLE_ROWS - 1) % SHOWN_TABLE_ROWS; break;
    case K_VK_DOWN: litRow = (litRow + 1) % SHOWN_TABLE_ROWS; break;
    // Return plays no sound, and the row stays lit for when watching ends.
    case K_VK_RETURN: watchRequest = litRow; return true;
    case K_VK_ESCAPE:
    case K_VK_LEFT: litRow = -1; break;
    default: return true; // the menu's other keys wait until the table is left
    }
  }
  if (snd_menu) snd_menu->playSample();
  return true;
}

void displayTableRow(KGraphic *surface) {
  if (litRow < 0) return;
  // The band lines up with displayHighscore's rows, which are drawn 15 pixels apart from y = 150.
  const float y = 150.0f + 15 * litRow;
  surface->drawRect(140, y, 420, y + 16, 0.4f, 0.9f, 1.0f, 0.25f);
}

int takeWatchRequest() {
  const int row = watchRequest;
  watchRequest = -1;
  return row;
}

void leaveTable() { litRow = watchRequest = -1; }
