/*
 * Keeps the game's keyboard bindings and reads the keyboard and pad into the frame's action bits.
 * Each action has KEY_SLOTS slots, with K_VK_ERROR marking an empty one. bindKey and clearKey edit
 * a table so that no key is given to two slots and no action loses its last key. Each pad control
 * is fixed and counts alongside the keys.
 */
#include "key_bindings.h"

#include "KInput.h"
#include "state.h" // the frame's action bits

// The flash bit is the one just above the action bits, so the action loop's bits never reach it.
static_assert((1 << ACTION_COUNT) == ACT_FLASH, "the flash key's bit follows the actions'");

namespace {

// The pad's control for each action: pads act directly, whatever the keyboard's keys.
const KPadControl padControls[ACTION_COUNT] = {
    K_PAD_UP,    // d-pad and stick up
    K_PAD_DOWN,  // d-pad and stick down
    K_PAD_LEFT,  // d-pad and stick left
    K_PAD_RIGHT, // d-pad and stick right
    K_PAD_SOUTH, // south button
    K_PAD_START, // Start, for the frame it is pressed in
};

const KeyBindings defaults = {{
    // by action, then slot
    {K_VK_UP, K_VK_W, K_VK_ERROR},
    {K_VK_DOWN, K_VK_S, K_VK_ERROR},
    {K_VK_LEFT, K_VK_A, K_VK_ERROR},
    {K_VK_RIGHT, K_VK_D, K_VK_ERROR},
    {K_VK_L_CONTROL, K_VK_SPACE, K_VK_Z},
    {K_VK_P, K_VK_ERROR, K_VK_ERROR},
}};

// The slot holding the key, or false.
bool findKey(const KeyBindings &bindings, EKeyboardLayout key, int &action, int &slot) {
  // action and slot are the loop counters themselves, so on a match they already hold the key's
  // place.
  for (action = 0; action < ACTION_COUNT; action++)
    for (slot = 0; slot < KEY_SLOTS; slot++)
      if (bindings.keys[action][slot] == key) return true;
  action = slot = -1;
  return false;
}

int keyCount(const KeyBindings &bindings, int action) {
  int count = 0;
  for (EKeyboardLayout key : bindings.keys[action]) count += key != K_VK_ERROR;
  return count;
}

} // namespace

KeyBindings gKeyBindings = defaults;

KeyBindings defaultKeyBindings() { return defaults; }

BindOutcome bindKey(KeyBindings &bindings, int action, int slot, EKeyboardLayout key) {
  // A refusal for a key that cannot be bound points at no other place.
  if (!isBindableKey(key)) return {BIND_REFUSED, -1, -1};
  int otherAction, otherSlot;
  if (!findKey(bindings, key, otherAction, otherSlot)) {
    bindings.keys[action][slot] = key;
    return {BIND_DONE, -1, -1};
  }
  if (otherAction == action && otherSlot == slot) return {BIND_UNCHANGED, -1, -1};
  const EKeyboardLayout given = bindings.keys[action][slot];
  // An empty slot has nothing to give back, so taking another action's only key would leave that
  // action without one; for example, binding Pause's only key P to an empty Fire slot is refused
  // with Pause's place.
  if (given == K_VK_ERROR && otherAction != action && keyCount(bindings, otherAction) == 1)
    return {BIND_REFUSED, otherAction, otherSlot};
  // Otherwise the two slots swap, and the other slot gets this slot's key, or is emptied if this
  // slot was empty.
  bindings.keys[otherAction][otherSlot] = given;
  bindings.keys[action][slot] = key;
  return {BIND_SWAPPED, otherAction, otherSlot};
}

bool clearKey(KeyBindings &bindings, int action, int slot) {
  EKeyboardLayout &key = bindings.keys[action][slot];
  // Emptying an empty slot succeeds; removing an action's last key is refused.
  if (key != K_VK_ERROR && keyCount(bindings, action) == 1) return false;
  key = K_VK_ERROR;
  return true;
}

bool actionPressed(const KeyBindings &bindings, int action) {
  for (EKeyboardLayout key : bindings.keys[action])
    if (key != K_VK_ERROR && KInput::isPressed(key)) return true;
  // The pad's control counts whatever the keys are.
  return KInput::isPadHeld(padControls[action]);
}

uint8_t readFrameActions(const KeyBindings &bindings) {
  uint8_t actions = 0;
  for (int action = 0; action < ACTION_COUNT; action++)
    if (actionPressed(bindings, action)) actions |= 1 << action;
  // U and Escape are fixed keys outside the bindings.
  if (KInput::isPressed(K_VK_U)) actions |= ACT_FLASH;
  if (KInput::isPressed(K_VK_ESCAPE)) actions |= ACT_ESCAPE;
  return actions;
}

void waitForActionRelease(const KeyBindings &bindings, int action) {
  while (actionPressed(bindings, action)) KInput::waitForInput();
}
