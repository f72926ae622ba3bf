// The initials of a game that entered the high-score table: up to three capitals, typed on the
// keyboard (Backspace takes one back) or picked with Up and Down on the arrows or a pad (South
// or Right takes the picked one). Return, or Start on a pad, ends the entry; so does the third
// letter taken with South. Escape leaves it without initials.
#ifndef ZYPHORA_INITIALS_H
#define ZYPHORA_INITIALS_H

#include <string>

// The entry as it stands, apart from the devices and the drawing.
struct sInitialsEntry {
  char letters[4] = ""; // taken so far
  char picked = 0;      // the capital being picked with Up and Down, 0 for none
  bool done = false;
};
void typeInitial(sInitialsEntry &entry, char capital);
void pickInitial(sInitialsEntry &entry, int step); // +1 Up (A, B, ...), -1 Down (Z, Y, ...)
void takePickedInitial(sInitialsEntry &entry);     // South: the third one ends the entry
void eraseInitial(sInitialsEntry &entry);
void finishInitials(sInitialsEntry &entry); // Return or Start: a picked capital is taken first

// Asks on the game's window until the entry ends or the window closes; "" when left.
std::string askInitials();

#endif
