// KInput on the host: the key table, key codes, keys and mouse through scripted input,
// the pointer counter, and the KEvent builder.
#include <SDL.h>
#include <gtest/gtest.h>
#include <initializer_list>

#include "KInput.h"
#include "KWindow.h"
#include "host.h"
#include "host_testing.h"

namespace {

// Window procedure that ignores every message and returns 0, so the test window does nothing on
// its own.
long quietProc(HostWindow *, unsigned int, unsigned int, long) { return 0; }

// Builds one scripted input frame. Keys are stored in the given order and keyCount counts them, so
// held({'Z', 37}) gives keyCount 2 with 'Z' in slot 0. The pointer defaults to (0, 0) with the
// left button up.
HostInputFrame held(std::initializer_list<int> keys, int x = 0, int y = 0, bool left = false) {
  // Value-initialised, so unused key slots, counts and flags start at zero.
  HostInputFrame f{};
  for (int key : keys) f.keys[f.keyCount++] = key;
  f.mouseX = x;
  f.mouseY = y;
  f.leftButton = left;
  return f;
}

// Each test gets a reset host, a centred 480 by 480 window and KInput bound to it. TearDown
// destroys the window and resets again, so scripted input, hooks and clock settings never reach
// the next test.
class Input : public ::testing::Test {
protected:
  void SetUp() override {
    // The reset comes before the window is made, so nothing left by an earlier test reaches this
    // one.
    hostTestReset();
    window =
        hostCreateWindow({"input", 480, 480, 0, HOST_CENTERED, HOST_CENTERED, quietProc, nullptr});
    // Stops the test here, before initInput could be handed a null window.
    ASSERT_NE(window, nullptr);
    KInput::initInput(window);
  }
  void TearDown() override {
    hostDestroyWindow(window);
    hostTestReset();
  }
  // The frame is set before the pump, so this pump delivers it and KInput's state matches the
  // frame when play returns.
  void play(const HostInputFrame &frame) {
    hostTestSetInput(frame);
    hostPumpEvents();
  }
  HostWindow *window = nullptr;
};

// Row i of the 94-row table has toucheID i, and each named key's row holds the key code its
// messages carry. The pinned enum positions check where each block of rows starts.
TEST(KeyTable, HasEveryCodeInOrder) {
  for (int i = 0; i < 94; i++) EXPECT_EQ(KeyboardLayout[i].toucheID, i) << "row " << i;
  struct Row {
    EKeyboardLayout key;
    int code;
  };
  const Row named[] = {
      {K_VK_LEFT, 37},        {K_VK_UP, 38},         {K_VK_DOWN, 40},       {K_VK_RIGHT, 39},
      {K_VK_SPACE, 32},       {K_VK_L_SHIFT, 160},   {K_VK_R_SHIFT, 161},   {K_VK_RETURN, 13},
      {K_VK_R_CONTROL, 163},  {K_VK_L_CONTROL, 162}, {K_VK_BACK, 8},        {K_VK_TAB, 9},
      {K_VK_ESCAPE, 27},      {K_VK_MULTIPLY, 106},  {K_VK_ADD, 107},       {K_VK_SUBTRACT, 109},
      {K_VK_DECIMAL, 110},    {K_VK_DIVIDE, 111},    {K_VK_CLEAR, 12},      {K_VK_MENU, 18},
      {K_VK_LWIN, 91},        {K_VK_RWIN, 92},       {K_VK_NUMLOCK, 144},   {K_VK_SCROLL, 145},
      {K_VK_OEM_1, 186},      {K_VK_OEM_PLUS, 187},  {K_VK_OEM_COMMA, 188}, {K_VK_OEM_MINUS, 189},
      {K_VK_OEM_PERIOD, 190}, {K_VK_OEM_2, 191},     {K_VK_OEM_3, 192},     {K_VK_OEM_4, 219},
      {K_VK_OEM_5, 220},      {K_VK_OEM_6, 221},     {K_VK_OEM_7, 222},     {K_VK_ERROR, 9999}};
  for (const Row &row : named)
    EXPECT_EQ(KeyboardLayout[row.key].KeyCode, row.code) << "key " << row.key;
  // The blocks are contiguous: letters from 65 ('A'), digits from 48, F1 to F12 from 112 and
  // keypad digits from 96. So K_VK_A + 25 is Z with code 90.
  for (int i = 0; i < 26; i++) EXPECT_EQ(KeyboardLayout[K_VK_A + i].KeyCode, 65 + i);
  for (int i = 0; i < 10; i++) EXPECT_EQ(KeyboardLayout[K_VK_0 + i].KeyCode, 48 + i);
  for (int i = 0; i < 12; i++) EXPECT_EQ(KeyboardLayout[K_VK_F1 + i].KeyCode, 112 + i);
  for (int i = 0; i < 10; i++) EXPECT_EQ(KeyboardLayout[K_VK_NUM0 + i].KeyCode, 96 + i);
  EXPECT_EQ(K_VK_F12, 21);
  EXPECT_EQ(K_VK_Z, 50);
  EXPECT_EQ(K_VK_NUM9, 70);
  EXPECT_EQ(K_VK_OEM_7, 92);
}

// Maps a key code back to its row through the table, and codes without a row give K_VK_ERROR. For
// example 123 = 112 + 11 lands on F12.
TEST(KeyTable, GetQRXKeyFindsTheFirstRowOrNone) {
  EXPECT_EQ(KInput::getQRXKey(65), K_VK_A);
  EXPECT_EQ(KInput::getQRXKey(13), K_VK_RETURN);
  EXPECT_EQ(KInput::getQRXKey(123), K_VK_F12);
  EXPECT_EQ(KInput::getQRXKey(222), K_VK_OEM_7);
  EXPECT_EQ(KInput::getQRXKey(500), K_VK_ERROR);
  EXPECT_EQ(KInput::getQRXKey(9999), K_VK_ERROR);
  // Key messages carry the plain shift and control codes, which have no row.
  EXPECT_EQ(KInput::getQRXKey(16), K_VK_ERROR);
  EXPECT_EQ(KInput::getQRXKey(17), K_VK_ERROR);
}

// The frame holds 'Z' (code 90) and 37, which isPressed finds as K_VK_Z and K_VK_LEFT. Indices 94
// and -1 lie outside the table and answer false.
TEST_F(Input, IsPressedFollowsTheKeysThroughTheTable) {
  play(held({'Z', 37}));
  EXPECT_TRUE(KInput::isPressed(K_VK_Z));
  EXPECT_TRUE(KInput::isPressed(K_VK_LEFT));
  EXPECT_FALSE(KInput::isPressed(K_VK_RIGHT));
  EXPECT_FALSE(KInput::isPressed(K_VK_ERROR));
  EXPECT_FALSE(KInput::isPressed(static_cast<EKeyboardLayout>(94))); // outside the table
  EXPECT_FALSE(KInput::isPressed(static_cast<EKeyboardLayout>(-1)));
  // An empty frame releases every key, so Z reads as up again.
  play(held({}));
  EXPECT_FALSE(KInput::isPressed(K_VK_Z));
}

// Code 161 alone makes both shift queries true while control stays false. Each frame replaces the
// last, so the frame with 162 drops shift and makes both control queries true.
TEST_F(Input, EitherShiftOrControlAnswersForBothSides) {
  play(held({161})); // right shift
  EXPECT_TRUE(KInput::isPressed(K_VK_L_SHIFT));
  EXPECT_TRUE(KInput::isPressed(K_VK_R_SHIFT));
  EXPECT_FALSE(KInput::isPressed(K_VK_L_CONTROL));
  play(held({160}));
  EXPECT_TRUE(KInput::isPressed(K_VK_L_SHIFT));
  play(held({162}));
  EXPECT_FALSE(KInput::isPressed(K_VK_L_SHIFT));
  EXPECT_TRUE(KInput::isPressed(K_VK_L_CONTROL));
  EXPECT_TRUE(KInput::isPressed(K_VK_R_CONTROL));
}

// waitForKeyRelease waits through the host and checks the key after each wait. The hook releases P
// on the third wait, so exactly three waits happen and Q is still held afterwards.
TEST_F(Input, WaitForKeyReleaseReturnsOnceTheKeyIsUp) {
  play(held({'P', 'Q'}));
  struct Waits {
    int count = 0;
  } waits;
  // The lambda captures nothing, so it reaches the counter through the context pointer.
  hostTestSetWaitHook(
      [](void *context) {
        // The player lets go of P on the third look, and keeps Q.
        if (++static_cast<Waits *>(context)->count == 3) hostTestSetInput(held({'Q'}));
      },
      &waits);
  KInput::waitForKeyRelease(K_VK_P);
  EXPECT_EQ(waits.count, 3);
  EXPECT_FALSE(KInput::isPressed(K_VK_P));
  EXPECT_TRUE(KInput::isPressed(K_VK_Q));
  KInput::waitForKeyRelease(K_VK_A); // not held: returns at once
  EXPECT_EQ(waits.count, 3);
}

// The getters read the last pumped frame as given: coordinates outside the 480 by 480 window, such
// as -20 and 700, come back unchanged.
TEST_F(Input, MouseGettersReadThePointerAndButtonNow) {
  play(held({}, 100, 50, true));
  EXPECT_EQ(KInput::getMouseX(), 100);
  EXPECT_EQ(KInput::getMouseY(), 50);
  EXPECT_TRUE(KInput::getLeftButtonState());
  play(held({}, -20, 700, false));
  EXPECT_EQ(KInput::getMouseX(), -20);
  EXPECT_EQ(KInput::getMouseY(), 700);
  EXPECT_TRUE(KInput::getLeftButtonState()); // a press counts until its frame is complete
  // Completing the frame ends the press seen earlier, so the released button now reads as up.
  hostFrameReady();
  EXPECT_FALSE(KInput::getLeftButtonState());
}

// hidePointer and showPointer each change visibility in one call, whatever the display counter
// holds. After two hides the counter is below zero, yet one show makes the pointer visible. The
// next hostShowCursor(true) returning 1 shows that the show set the counter to 0.
TEST_F(Input, OneCallShowsOrHidesWhateverTheCounter) {
  KInput::hidePointer();
  KInput::hidePointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  KInput::showPointer(); // one call after two hides shows it
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(hostShowCursor(true), 1); // and leaves the counter at exactly 0
  hostShowCursor(true);
  // Two extra shows raise the counter to 2. The hide leaves it at -1, so the next
  // hostShowCursor(false) reports -2.
  KInput::hidePointer(); // one call after two extra shows hides it
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(hostShowCursor(false), -2);
  // Leaves the pointer visible for the tests that follow.
  KInput::showPointer();
}

// The pattern holds width 16, height 16, then 256 pixels row by row at index 2 + y * 16 + x. 'o'
// is opaque white, '#' opaque black and '.' zero, so pixel (1, 1) is '#' at index 19, giving
// 0xFF000000.
TEST(MousePattern, IsTheSixteenBySixteenArrow) {
  EXPECT_EQ(KInput::_mousePointerBuffer, KInput::mousePattern);
  EXPECT_EQ(KInput::mousePattern[0], 16u);
  EXPECT_EQ(KInput::mousePattern[1], 16u);
  const char *art[16] = {
      "oo..............", "o#o.............", "o##o............", "o###o...........",
      "o####o..........", "o#####o.........", "o######o........", "o#######o.......",
      "o########o......", "o#######o.......", "o#####oo........", "o#####o.........",
      "o##o#o..........", "o#o.o...........", "oo..............", "................"};
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      uint32_t want = art[y][x] == 'o' ? 0xFFFFFFFFu : art[y][x] == '#' ? 0xFF000000u : 0u;
      EXPECT_EQ(KInput::mousePattern[2 + y * 16 + x], want) << x << "," << y;
    }
}

// ---- KEvent builder --------------------------------------------------------------------------

class Events : public Input {};

// Key fields come from the message: wParam 'A' gives virtualKey and qrxKey K_VK_A, and bits 16 to
// 23 of lParam (0x1E) give character. The mouse fields come from the last pumped frame (7, 9), not
// from the message.
TEST_F(Events, KeyDownCarriesTheKeyTheEngineCodeAndTheScanCode) {
  play(held({}, 7, 9));
  KEvent e;
  buildKEvent(&e, WM_KEYDOWN, 'A', 1 | 0x1E << 16);
  EXPECT_EQ(e.type, K_EVENT_KEYDOWN);
  EXPECT_EQ(e.virtualKey, 'A');
  EXPECT_EQ(e.qrxKey, K_VK_A);
  EXPECT_EQ(e.character, 0x1E);
  EXPECT_EQ(e.mouseX, 7);
  EXPECT_EQ(e.mouseY, 9);
  EXPECT_EQ(e.nativeMessage, (int)WM_KEYDOWN);
  EXPECT_EQ(e.nativeData, 1 | 0x1E << 16);
  EXPECT_EQ(e.buttonIndex, 0);
  EXPECT_EQ(e.wheel, 0);
  EXPECT_EQ(e.key, K_VK_A);
  EXPECT_FALSE(e.repeat);
  buildKEvent(&e, WM_KEYDOWN, 'A', 1 | 0x1E << 16 | 1 << 30); // held: the auto-repeat
  EXPECT_TRUE(e.repeat);
}

// The full wParam 0x1BD stays in virtualKey while character keeps only its low byte 0xBD. lParam
// 0xC0010001 has bits 30 and 31 set, yet the key up still reads as no repeat.
TEST_F(Events, KeyUpCarriesTheLowByteOfTheKeyAndUnknownKeysGiveError) {
  KEvent e;
  buildKEvent(&e, WM_KEYUP, 0x1BD, (long)0xC0010001u);
  EXPECT_EQ(e.type, K_EVENT_KEYUP);
  EXPECT_EQ(e.virtualKey, 0x1BD);
  EXPECT_EQ(e.character, 0xBD);
  EXPECT_EQ(e.qrxKey, K_VK_ERROR);
  EXPECT_EQ(e.key, K_VK_ERROR);
  EXPECT_FALSE(e.repeat);                          // a release's previous-state bit is not a repeat
  // Codes 16 and 17 have no table row, so qrxKey is K_VK_ERROR, yet key folds them to the left
  // shift and left control. Bit 24 on the control message marks the right-hand key and still gives
  // the left one.
  buildKEvent(&e, WM_KEYDOWN, 16, 1 | 0x2A << 16); // shift
  EXPECT_EQ(e.qrxKey, K_VK_ERROR);
  EXPECT_EQ(e.key, K_VK_L_SHIFT);                          // either side, as the left one
  buildKEvent(&e, WM_KEYUP, 17, 1 | 0x1D << 16 | 1 << 24); // right control
  EXPECT_EQ(e.key, K_VK_L_CONTROL);
  // A character message with code 16 is not folded, so key stays K_VK_ERROR.
  buildKEvent(&e, WM_CHAR, 16, 1);
  EXPECT_EQ(e.key, K_VK_ERROR);
}

// Mouse messages map to move, down and up, with button 1 left, 2 right and 3 middle. Anything
// else, system keys included, is K_EVENT_OTHER. Every row clears virtualKey and character even
// though wParam is 'Q'.
TEST_F(Events, MouseButtonsCharactersAndOthers) {
  const struct {
    unsigned int message;
    int type, button;
  } rows[] = {{WM_MOUSEMOVE, K_EVENT_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, K_EVENT_MOUSEDOWN, 1},
              {WM_LBUTTONUP, K_EVENT_MOUSEUP, 1},   {WM_RBUTTONDOWN, K_EVENT_MOUSEDOWN, 2},
              {WM_RBUTTONUP, K_EVENT_MOUSEUP, 2},   {WM_MBUTTONDOWN, K_EVENT_MOUSEDOWN, 3},
              {WM_MBUTTONUP, K_EVENT_MOUSEUP, 3},   {WM_PAINT, K_EVENT_OTHER, 0},
              {WM_CLOSE, K_EVENT_OTHER, 0},         {WM_SYSKEYDOWN, K_EVENT_OTHER, 0}};
  for (const auto &row : rows) {
    KEvent e;
    // lParam packs x 5 and y 6, and it is kept only as nativeData.
    buildKEvent(&e, row.message, 'Q', 5 | 6 << 16); // a message's own position is not used
    EXPECT_EQ(e.type, row.type) << row.message;
    EXPECT_EQ(e.buttonIndex, row.button) << row.message;
    EXPECT_EQ(e.virtualKey, 0);
    EXPECT_EQ(e.character, 0);
    EXPECT_EQ(e.qrxKey, K_VK_ERROR);
    EXPECT_EQ(e.nativeData, 5 | 6 << 16);
  }
  KEvent e;
  // A character message puts wParam in character and leaves virtualKey at 0.
  buildKEvent(&e, WM_CHAR, 'q', 1);
  EXPECT_EQ(e.type, K_EVENT_CHAR);
  EXPECT_EQ(e.character, 'q');
  EXPECT_EQ(e.virtualKey, 0);
}

// The wheel delta is wParam's high word read as signed. (uint16_t)-240 is 0xFF10, shifted above
// MK_LBUTTON in the low word, and it comes back as -240. The value is also kept in
// _lastWheelValue.
TEST_F(Events, WheelTakesTheSignedHighWordAndStoresIt) {
  KEvent e;
  buildKEvent(&e, WM_MOUSEWHEEL, (unsigned)(uint16_t)-240 << 16 | MK_LBUTTON, 0);
  EXPECT_EQ(e.type, K_EVENT_WHEEL);
  EXPECT_EQ(e.wheel, -240);
  EXPECT_EQ(KInput::_lastWheelValue, -240);
  buildKEvent(&e, WM_MOUSEWHEEL, 120u << 16, 0);
  EXPECT_EQ(e.wheel, 120);
  EXPECT_EQ(KInput::_lastWheelValue, 120);
}

} // namespace
