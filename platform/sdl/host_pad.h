#ifndef ZY_HOST_PAD_H
#define ZY_HOST_PAD_H

// Gamepads: a pad drives the game's actions directly, and the menus through key messages.
//  - Controls (hostPadHeld): a direction from the d-pad or the left stick past the dead zone,
//    South, and Start. Start is only tapped: held from the press until the button is released
//    or the next frame is complete, so a Start press that starts a game never also pauses it.
//  - Keys: the arrows (repeated while held), and Return tapped by South and by Start (the
//    menus confirm with it), reach the windows as key messages only: the key state is left
//    alone, so the player's keyboard bindings never see a pad. East and Back hold Escape as
//    a key, state included (it leaves a game or a panel; nobody can bind it).

#include <bitset>
#include <cstdint>

#include "host.h"

// One pad as its buttons and stick stand now. Buttons are bits by SDL_GameControllerButton.
struct PadState {
  uint32_t held;    // buttons down
  uint32_t tapping; // buttons pressed during the current frame and still down
  int leftX, leftY; // left stick, -32768..32767, y growing downwards
};

// A set of Windows virtual-key codes (bit k = key k).
typedef std::bitset<256> PadKeys;

// The stick moves in a direction beyond this distance from the centre (about 30 %).
constexpr int PAD_DEAD_ZONE = 10000;
// A held direction repeats its key-down message after the delay, then once a period.
constexpr uint32_t PAD_REPEAT_DELAY_MS = 400, PAD_REPEAT_PERIOD_MS = 100;

// The controls the pad holds now, a bit by HostPadControl.
uint32_t padControls(const PadState &pad);
// The keys the pad holds down now.
PadKeys padKeys(const PadState &pad);
// The keys that repeat while a pad holds them: the arrows.
bool padKeyRepeats(int virtualKey);
// The keys a pad holds in the key state too (Escape); the others are messages only.
bool padKeyIsHeld(int virtualKey);

#endif
