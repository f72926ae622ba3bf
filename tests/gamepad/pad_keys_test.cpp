// The gamepad's rule: its controls and keys from buttons, taps and the stick's dead zone.
#include <SDL.h>
#include <gtest/gtest.h>

#include "host_pad.h"
#include "host_vk.h"

namespace {

// Each SDL button index becomes one bit of a 32-bit mask, so SDL_CONTROLLER_BUTTON_A (index 0)
// gives 1 and a later index gives a higher bit.
uint32_t bit(SDL_GameControllerButton button) { return 1u << button; }

// The held mask gets the button's bit; the tapping mask gets the same bit only when asked, so a
// test can tell a fresh tap from a button that stays down.
PadState pressed(SDL_GameControllerButton button, bool tapping) {
  PadState pad{};
  pad.held = bit(button);
  pad.tapping = tapping ? bit(button) : 0;
  return pad;
}

// Builds the expected key set by setting each virtual-key code; a repeated code sets the same bit
// once.
PadKeys keys(std::initializer_list<int> codes) {
  PadKeys set;
  for (int code : codes) set.set(code);
  return set;
}

TEST(PadKeys, AnIdlePadHoldsNothing) { EXPECT_TRUE(padKeys(PadState{}).none()); }

// The arrows come from the held mask alone, so the tap flag does not matter: the cases mix true
// and false.
TEST(PadKeys, TheDpadHoldsTheArrows) {
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)), keys({VK_LEFT}));
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)), keys({VK_RIGHT}));
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_DPAD_UP, false)), keys({VK_UP}));
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)), keys({VK_DOWN}));
}

// The controls mask sets bit c for each control, the same layout padControls returns.
uint32_t controls(std::initializer_list<HostPadControl> list) {
  uint32_t bits = 0;
  for (HostPadControl c : list) bits |= 1u << c;
  return bits;
}

// Fire and pause are controls, never keyboard keys: no key a player binds stands for them.
TEST(PadKeys, SouthFiresWhileHeldAndTapsReturn) {
  // South gives its control whenever it is held, but gives Return only while its tap bit is set.
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_A, true)), keys({VK_RETURN}));
  EXPECT_TRUE(padKeys(pressed(SDL_CONTROLLER_BUTTON_A, false)).none()); // the tap is over
  EXPECT_EQ(padControls(pressed(SDL_CONTROLLER_BUTTON_A, true)), controls({HOST_PAD_SOUTH}));
  EXPECT_EQ(padControls(pressed(SDL_CONTROLLER_BUTTON_A, false)), controls({HOST_PAD_SOUTH}));
}

// Unlike South, Start gives its control only during the tap: once held without tapping, both
// results are empty.
TEST(PadKeys, StartPausesAndTapsReturnForTheTapOnly) {
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_START, true)), keys({VK_RETURN}));
  EXPECT_EQ(padControls(pressed(SDL_CONTROLLER_BUTTON_START, true)), controls({HOST_PAD_START}));
  EXPECT_TRUE(padKeys(pressed(SDL_CONTROLLER_BUTTON_START, false)).none());
  EXPECT_EQ(padControls(pressed(SDL_CONTROLLER_BUTTON_START, false)), 0u);
}

// A stick at 20000 (beyond the dead zone) adds right to the d-pad's up, in both the controls and
// the keys.
TEST(PadKeys, DirectionsAreControlsAndArrows) {
  PadState pad = pressed(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  pad.leftX = 20000;
  EXPECT_EQ(padControls(pad), controls({HOST_PAD_UP, HOST_PAD_RIGHT}));
  EXPECT_EQ(padKeys(pad), keys({VK_UP, VK_RIGHT}));
}

// Of all 256 codes, only Escape counts as held.
TEST(PadKeys, OnlyEscapeIsHeldInTheKeyState) {
  for (int key = 0; key < 256; key++) EXPECT_EQ(padKeyIsHeld(key), key == VK_ESCAPE) << key;
}

TEST(PadKeys, EastAndBackHoldEscape) {
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_B, true)), keys({VK_ESCAPE}));
  EXPECT_EQ(padKeys(pressed(SDL_CONTROLLER_BUTTON_BACK, false)), keys({VK_ESCAPE}));
}

TEST(PadKeys, OtherButtonsHoldNothing) {
  for (auto button : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_GUIDE,
                      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSTICK})
    EXPECT_TRUE(padKeys(pressed(button, true)).none() && !padControls(pressed(button, true)))
        << button;
}

// A tap bit without its held bit gives neither keys nor controls.
TEST(PadKeys, ATapNeedsItsButtonHeld) {
  PadState pad{};
  pad.tapping = bit(SDL_CONTROLLER_BUTTON_START) | bit(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(padKeys(pad).none());
  EXPECT_EQ(padControls(pad), 0u);
}

// Exactly PAD_DEAD_ZONE is still idle and one more moves. Negative Y is up, and the full-scale
// ends -32768 and 32767 map to left and down.
TEST(PadKeys, TheStickMovesOnlyBeyondTheDeadZone) {
  PadState pad{};
  pad.leftX = PAD_DEAD_ZONE;
  pad.leftY = -PAD_DEAD_ZONE;
  EXPECT_TRUE(padKeys(pad).none());
  pad.leftX = PAD_DEAD_ZONE + 1;
  EXPECT_EQ(padKeys(pad), keys({VK_RIGHT}));
  pad.leftY = -PAD_DEAD_ZONE - 1;
  EXPECT_EQ(padKeys(pad), keys({VK_RIGHT, VK_UP})); // diagonals hold two arrows
  pad.leftX = -32768;
  pad.leftY = 32767;
  EXPECT_EQ(padKeys(pad), keys({VK_LEFT, VK_DOWN}));
}

// The d-pad and the stick set the same key bit, so giving left twice still yields one arrow.
TEST(PadKeys, StickAndDpadTogetherHoldOneArrow) {
  PadState pad = pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  pad.leftX = -20000;
  EXPECT_EQ(padKeys(pad), keys({VK_LEFT}));
}

// Repeat holds for the codes from VK_LEFT to VK_DOWN inclusive, and for no other code below 256.
TEST(PadKeys, OnlyTheArrowsRepeat) {
  for (int key = 0; key < 256; key++)
    EXPECT_EQ(padKeyRepeats(key), key >= VK_LEFT && key <= VK_DOWN) << key;
}

} // namespace
