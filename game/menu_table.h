// The high-score table's games, watched from the title menu. While HIGH SCORES is lit, Right
// enters the table and lights its first row; Up and Down pick a row; Return watches the row's
// game (a row without one does nothing); Escape or Left leaves the table for the menu's keys.
// Watching ends back on the table, on the same row.
#ifndef ZYPHORA_MENU_TABLE_H
#define ZYPHORA_MENU_TABLE_H

class KGraphic;
struct KEvent;

// The menu's key callback asks first: true when the table took the event.
bool tableTakeEvent(const KEvent *event, bool highScoresLit);
// The lit row's band, under the table's text, while the table is entered.
void displayTableRow(KGraphic *surface);
// The row whose game Return asked to watch (once), -1 for none.
int takeWatchRequest();
// Leaves the table (a game starts, the menu comes back afresh).
void leaveTable();

#endif
