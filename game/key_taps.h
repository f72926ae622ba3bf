// The keys that go down while a screen of the game's own runs (the initials, a replay being
// watched), taken from the window's key messages: a tap quicker than a frame, pressed and
// released between two looks at the keyboard, still counts; a key's auto-repeat does not, and
// neither does a key already held when the taps start.
#ifndef ZYPHORA_KEY_TAPS_H
#define ZYPHORA_KEY_TAPS_H

#include <vector>

#include "KInput.h"

// Takes the window's key messages (none noted yet) / gives them back to no one.
void startKeyTaps();
void stopKeyTaps();
// The keys gone down since the last call, oldest first.
std::vector<EKeyboardLayout> takeKeyTaps();

#endif
