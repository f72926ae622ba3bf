// The gamepad's rule: a pad's buttons and left stick as the controls and keys they stand for.
#include <SDL.h>

#include "host_pad.h"
#include "host_vk.h"

namespace {

struct ButtonRule {
  SDL_GameControllerButton button;
  int control;    // the control it holds, -1 none
  bool tapped;    // the control lasts as long as the tap
  uint8_t held;   // key down while the button is down (0: none)
  uint8_t tapKey; // key tapped by a press (0: none)
};

const ButtonRule buttonRules[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, HOST_PAD_LEFT, false, VK_LEFT, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, HOST_PAD_RIGHT, false, VK_RIGHT, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, HOST_PAD_UP, false, VK_UP, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, HOST_PAD_DOWN, false, VK_DOWN, 0},
    {SDL_CONTROLLER_BUTTON_A, HOST_PAD_SOUTH, false, 0, VK_RETURN}, // fires; confirms in menus
    {SDL_CONTROLLER_BUTTON_B, -1, false, VK_ESCAPE, 0},             // east: back
    {SDL_CONTROLLER_BUTTON_BACK, -1, false, VK_ESCAPE, 0},
    {SDL_CONTROLLER_BUTTON_START, HOST_PAD_START, true, 0, VK_RETURN}, // pauses; confirms
};

bool has(uint32_t buttons, SDL_GameControllerButton button) { return buttons >> button & 1; }

// The stick's directions, as control bits.
uint32_t stickControls(const PadState &pad) {
  uint32_t controls = 0;
  if (pad.leftX < -PAD_DEAD_ZONE) controls |= 1u << HOST_PAD_LEFT;
  if (pad.leftX > PAD_DEAD_ZONE) controls |= 1u << HOST_PAD_RIGHT;
  if (pad.leftY < -PAD_DEAD_ZONE) controls |= 1u << HOST_PAD_UP;
  if (pad.leftY > PAD_DEAD_ZONE) controls |= 1u << HOST_PAD_DOWN;
  return controls;
}

} // namespace

uint32_t padControls(const PadState &pad) {
  uint32_t controls = stickControls(pad);
  for (const ButtonRule &b : buttonRules)
    if (b.control >= 0 && has(pad.held, b.button) && (!b.tapped || has(pad.tapping, b.button)))
      controls |= 1u << b.control;
  return controls;
}

PadKeys padKeys(const PadState &pad) {
  PadKeys keys;
  for (const ButtonRule &b : buttonRules) {
    if (!has(pad.held, b.button)) continue;
    if (b.held) keys.set(b.held);
    if (b.tapKey && has(pad.tapping, b.button)) keys.set(b.tapKey);
  }
  const uint32_t stick = stickControls(pad);
  const uint8_t arrows[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}; // by HostPadControl
  for (int control = HOST_PAD_UP; control <= HOST_PAD_RIGHT; control++)
    if (stick >> control & 1) keys.set(arrows[control]);
  return keys;
}

bool padKeyRepeats(int virtualKey) { return virtualKey >= VK_LEFT && virtualKey <= VK_DOWN; }

bool padKeyIsHeld(int virtualKey) { return virtualKey == VK_ESCAPE; }
