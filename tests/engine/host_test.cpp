// The SDL host on the dummy video driver: windows, messages, key state, clock and test hooks.
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "host.h"
#include "host_testing.h"
#include "test_files.h"

namespace {

struct Message {
  unsigned int message;
  unsigned int wParam;
  long lParam;
};

// Each test's messages are collected here, in arrival order, from every window whose procedure is
// recordingProc. SetUp empties the list, so a test sees only its own messages.
std::vector<Message> received;

// Appends each call and returns 0. It ignores the window argument, so the messages of a second
// window land in the same list as the fixture window's.
long recordingProc(HostWindow *, unsigned int message, unsigned int wParam, long lParam) {
  received.push_back({message, wParam, lParam});
  return 0;
}

// Each test gets a fresh visible 480 x 480 centred window that records its messages and carries
// &marker as user data.
class Host : public ::testing::Test {
protected:
  void SetUp() override {
    // The reset runs before the window exists and again after it is gone. This keeps scripted
    // input, clock steps, hooks and the focus hold from passing between tests.
    hostTestReset();
    received.clear();
    window = hostCreateWindow(
        {"Host test", 480, 480, 0, HOST_CENTERED, HOST_CENTERED, recordingProc, &marker});
    // SDL_GetError is streamed so a failed creation reports SDL's reason.
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    hostDestroyWindow(window);
    hostTestReset();
  }
  // Filters received by message code and keeps arrival order, so index 0 is the earliest such
  // message.
  std::vector<Message> messagesOf(unsigned int message) {
    std::vector<Message> out;
    for (const Message &m : received)
      if (m.message == message) out.push_back(m);
    return out;
  }
  // Value-initialised, so fields not set here, such as closeRequest, start at zero or false. Keys
  // are stored in the order given, with keyCount ending at their number.
  HostInputFrame frame(std::initializer_list<int> keys, int x = 0, int y = 0, bool left = false) {
    HostInputFrame f{};
    for (int key : keys) f.keys[f.keyCount++] = key;
    f.mouseX = x;
    f.mouseY = y;
    f.leftButton = left;
    return f;
  }
  // Only its address matters: it is the window's user data that hostUserData must return.
  int marker = 0;
  HostWindow *window = nullptr;
};

TEST_F(Host, WindowHasTheAskedDrawableSizeTitleAndObject) {
  int w = 0, h = 0;
  SDL_GetWindowSize(hostSDLWindow(window), &w, &h);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 480);
  EXPECT_STREQ(SDL_GetWindowTitle(hostSDLWindow(window)), "Host test");
  hostSetTitle(window, "Zyphora");
  EXPECT_STREQ(SDL_GetWindowTitle(hostSDLWindow(window)), "Zyphora");
  EXPECT_EQ(hostUserData(window), &marker);
  EXPECT_TRUE(hostWindowExists(window));
  // A new visible window reports focus; the hidden one in the next test does not.
  EXPECT_TRUE(hostHasFocus(window));
}

TEST_F(Host, DestroyingSendsDestroyFirstAndForgetsTheWindow) {
  HostWindow *other =
      hostCreateWindow({"other", 16, 16, SDL_WINDOW_HIDDEN, 30, 30, recordingProc, nullptr});
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(hostHasFocus(other)); // hidden windows are never in front
  hostDestroyWindow(other);
  // Creating either window recorded nothing, and destroying sends WM_DESTROY alone, so the list
  // holds exactly one message.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, (unsigned)WM_DESTROY);
  EXPECT_FALSE(hostWindowExists(other));
  // The pointer now names a forgotten window: sending to it returns 0 and reaches no procedure, so
  // the count stays at one.
  EXPECT_EQ(hostSendMessage(other, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(Host, ScriptedKeysArriveAsWindowsKeyMessages) {
  // The frame holds 'A' and right shift (161); nothing changes until hostPumpEvents reads it.
  hostTestSetInput(frame({'A', 161}));
  EXPECT_FALSE(hostKeyDown('A')); // delivered by the next pump, like real events
  hostPumpEvents();
  auto downs = messagesOf(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, (unsigned)'A');
  // The key lParam packs the repeat count in bits 0 to 15, the scan code in bits 16 to 23, the
  // extended flag in bit 24, and the previous state and transition in bits 30 and 31.
  EXPECT_EQ((downs[0].lParam >> 16) & 0xFF, 0x1E); // scan code of A
  EXPECT_EQ(downs[0].lParam & 0xFFFF, 1);          // repeat count
  EXPECT_EQ(downs[1].wParam, 16u);                 // right shift reports plain shift
  EXPECT_EQ((downs[1].lParam >> 16) & 0xFF, 0x36);
  EXPECT_TRUE(hostKeyDown('A'));
  // Holding only the right shift (161) makes the generic shift (16) read down, while the left one
  // (160) stays up.
  EXPECT_TRUE(hostKeyDown(161));
  EXPECT_FALSE(hostKeyDown(160));
  EXPECT_TRUE(hostKeyDown(16));

  // 'A' is missing from this frame and counts as released; shift, still held, sends no key-up.
  hostTestSetInput(frame({161}));
  hostPumpEvents();
  auto ups = messagesOf(WM_KEYUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam, (unsigned)'A');
  EXPECT_EQ((unsigned long)ups[0].lParam >> 30 & 3, 3u); // previous state and transition bits
  EXPECT_FALSE(hostKeyDown('A'));
  EXPECT_TRUE(hostKeyDown(16));
}

TEST_F(Host, ExtendedKeysCarryBit24AndReturnAlsoTypesACharacter) {
  // The first key is an extended one and gets bit 24; return (13) does not, and besides its
  // WM_KEYDOWN it sends one WM_CHAR of 13.
  hostTestSetInput(frame({38, 13}));
  hostPumpEvents();
  auto downs = messagesOf(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, 38u);
  EXPECT_EQ(downs[0].lParam >> 24 & 1, 1);
  EXPECT_EQ(downs[1].lParam >> 24 & 1, 0);
  auto chars = messagesOf(WM_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, 13u);
}

TEST_F(Host, ScriptedMouseMovesClicksAndCloses) {
  // The first frame moves the pointer; the second keeps the same place and presses the button, so
  // there is one WM_MOUSEMOVE and one WM_LBUTTONDOWN.
  hostTestSetInput(frame({}, 100, 50));
  hostPumpEvents();
  hostTestSetInput(frame({}, 100, 50, true));
  hostPumpEvents();
  int x, y;
  hostMousePosition(window, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_TRUE(hostLeftButtonDown());
  auto moves = messagesOf(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  // x goes in the low 16 bits and y in the high 16: 100 | 50 << 16 = 3276900.
  EXPECT_EQ(moves[0].lParam, 100 | 50 << 16);
  auto clicks = messagesOf(WM_LBUTTONDOWN);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].wParam & MK_LBUTTON, MK_LBUTTON);

  // The closing frame moves outside the window, releases the button and asks to close.
  HostInputFrame close = frame({}, -5, 600);
  close.closeRequest = true;
  hostTestSetInput(close);
  hostPumpEvents();
  hostMousePosition(window, &x, &y);
  EXPECT_EQ(x, -5); // beyond the window, as Windows reports it
  EXPECT_EQ(y, 600);
  EXPECT_TRUE(hostLeftButtonDown()); // pressed in this frame: held until the frame is complete
  hostFrameReady();
  EXPECT_FALSE(hostLeftButtonDown());
  EXPECT_EQ(messagesOf(WM_LBUTTONUP).size(), 1u);
  EXPECT_EQ(messagesOf(WM_CLOSE).size(), 1u);
  EXPECT_TRUE(hostWindowExists(window)); // closing is a request, not a destruction
}

TEST_F(Host, StoppingTheScriptReleasesEverything) {
  hostTestSetInput(frame({'Z'}, 3, 4, true));
  hostPumpEvents();
  // Stopping the script releases its keys and button at once, without a pump.
  hostTestStopInput();
  EXPECT_FALSE(hostKeyDown('Z'));
  EXPECT_FALSE(hostLeftButtonDown());
}

TEST_F(Host, WaitingForInputWithoutAHookReleasesTheScriptedKeys) {
  hostTestSetInput(frame({'P'}));
  hostPumpEvents();
  ASSERT_TRUE(hostKeyDown('P'));
  // With no input hook set, waiting drops the held scripted keys.
  hostWaitForInput();
  EXPECT_FALSE(hostKeyDown('P'));
}

TEST_F(Host, SteppedClockAdvancesPerFrameAndCallsTheHook) {
  // Each finished frame adds 16 ms to a clock starting at 1000. Reading the clock never moves it.
  hostTestSetClockStep(16, 1000);
  EXPECT_EQ(hostMilliseconds(), 1000u);
  EXPECT_EQ(hostMilliseconds(), 1000u);
  struct Seen {
    std::vector<unsigned long> frames;
    std::vector<uint32_t> times;
  } seen;
  // The hook runs before the step, so frames 0, 1 and 2 see 1000, 1016 and 1032; after three
  // frames the clock reads 1000 + 3 * 16 = 1048.
  hostTestSetFrameHook(
      [](void *context, unsigned long frame) {
        static_cast<Seen *>(context)->frames.push_back(frame);
        static_cast<Seen *>(context)->times.push_back(hostMilliseconds());
      },
      &seen);
  for (int i = 0; i < 3; i++) hostFrameReady();
  EXPECT_EQ(seen.frames, (std::vector<unsigned long>{0, 1, 2}));
  EXPECT_EQ(seen.times, (std::vector<uint32_t>{1000, 1016, 1032}));
  EXPECT_EQ(hostMilliseconds(), 1048u);
  EXPECT_EQ(hostTestFrameCount(), 3u);
  hostTestAdvanceClock(2);
  EXPECT_EQ(hostMilliseconds(), 1050u);
  HostPacer pacer{};
  // At 50 frames a second a frame lasts 20 ms, so the second call moves the clock from 1050 to
  // 1070.
  EXPECT_TRUE(hostPaceFrame(pacer, 50)); // a run starts now, without a wait
  EXPECT_EQ(hostMilliseconds(), 1050u);
  EXPECT_TRUE(hostPaceFrame(pacer, 50)); // the stepped clock jumps to the next deadline
  EXPECT_EQ(hostMilliseconds(), 1070u);
  hostTestSetPresentCost(30); // a picture shown costs its time, a dropped one does not
  // A dropped frame costs only the 16 ms step: 1070 + 16 = 1086. A shown one adds the 30 ms cost
  // too: 1086 + 46 = 1132. The three plain hostFrameReady calls count as shown, which makes four
  // pictures in five frames.
  hostFrameReady(false);
  EXPECT_EQ(hostMilliseconds(), 1086u);
  hostFrameReady(true);
  EXPECT_EQ(hostMilliseconds(), 1132u);
  EXPECT_EQ(hostTestPicturesShown(), 4u);
  EXPECT_EQ(hostTestFrameCount(), 5u);
}

TEST_F(Host, FramePacingWaitsForTheDeadlineUnlessSwitchedOff) {
  HostPacer pacer{};
  uint32_t start = hostMilliseconds();
  hostPaceFrame(pacer, 50); // the run starts: its next deadline is 20 ms on
  hostPaceFrame(pacer, 50);
  EXPECT_GE(hostMilliseconds() - start, 19u); // whole milliseconds cut
  // On the real clock, ten frames at 1 a second would take about nine seconds if pacing waited.
  hostTestSetNoFrameWait(true);
  HostPacer unpaced{};
  start = hostMilliseconds();
  for (int i = 0; i < 10; i++) EXPECT_TRUE(hostPaceFrame(unpaced, 1));
  EXPECT_LT(hostMilliseconds() - start, 500u);
}

// The pacing's decisions, on a counter of 1000 units a second.
struct Paced {
  // shown is the pacer's verdict on drawing this frame; until is the counter value to wait for,
  // which equals now when no wait is due.
  bool shown;
  uint64_t until;
};
// A frequency of 1000 makes counter units milliseconds.
Paced decide(HostPacer &pacer, uint64_t now, uint32_t rate = 60) {
  Paced p;
  p.shown = hostPacerDecide(pacer, now, 1000, rate, &p.until);
  return p;
}

TEST(HostPacer, DeadlinesAdvanceByExactlyOneFrame) {
  HostPacer pacer{};
  EXPECT_EQ(decide(pacer, 5000).until, 5000u); // the run starts
  uint64_t until = 0;
  for (int frame = 1; frame <= 120; frame++) {
    // Each call comes 1 ms after the previous frame's deadline. Frame n is due at 5000 + n * 1000
    // / 60, so frame 1 is at 5016, frame 3 at 5050 and frame 120 at 7000.
    Paced p = decide(pacer, 5000 + (uint64_t)(frame - 1) * 1000 / 60 + 1);
    EXPECT_TRUE(p.shown);
    until = p.until;
    if (frame == 1) {
      EXPECT_EQ(until, 5016u);
    } else if (frame == 3) {
      EXPECT_EQ(until, 5050u);
    }
  }
  EXPECT_EQ(until, 7000u); // 120 frames in two seconds: 60.0 a second, not 62.5
  // The next deadline after 7010 at 30 a second is 7010 + 1000 / 30 = 7043.
  EXPECT_EQ(decide(pacer, 7010, 30).until, 7010u); // a new rate starts a new run
  EXPECT_EQ(decide(pacer, 7011, 30).until, 7043u);
}

TEST(HostPacer, AFrameBehindDropsPicturesButNeverMoreThanThreeInARow) {
  HostPacer pacer{};
  // Frame k is due at k * 1000 / 60: 16, 33, 50, 66, 83, 100, 116, 133, 150, 166.
  decide(pacer, 0);
  // 116 ms late with frame 1 due at 16: frames up to 7 are due already.
  std::vector<bool> shown;
  for (int i = 0; i < 7; i++) {
    Paced p = decide(pacer, 116);
    shown.push_back(p.shown);
    EXPECT_EQ(p.until, 116u); // late frames never wait
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, false, false, true}));
  // Caught up: frame 8 waits for its deadline, shown.
  Paced p = decide(pacer, 117);
  EXPECT_TRUE(p.shown);
  EXPECT_EQ(p.until, 133u);
  // Frame 9 (due at 150) just late, frame 10 not yet due: shown at once.
  p = decide(pacer, 155);
  EXPECT_TRUE(p.shown);
  EXPECT_EQ(p.until, 155u);
}

TEST(HostPacer, AfterAStallTheGameCatchesUpEightFramesNotAllItMissed) {
  HostPacer pacer{};
  decide(pacer, 0);
  // The run starts at 0; frame 1 waits until 16.
  decide(pacer, 10); // frame 1, due at 16
  // Ten seconds later, steps taken at once until one waits for its deadline.
  int quick = 0;
  std::vector<bool> shown;
  // The loop counts steps that return until == now, meaning no wait. It records a step as shown
  // when the pacer's dropped count is zero after it.
  for (uint64_t now = 10000; decide(pacer, now).until == now; now++) {
    quick++;
    shown.push_back(pacer.dropped == 0);
  }
  EXPECT_GE(quick, HOST_MOST_FRAMES_BEHIND);
  EXPECT_LE(quick, HOST_MOST_FRAMES_BEHIND + 1);
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, false, false, false, true, true}));
  // Less than eight frames behind owes every frame.
  HostPacer behind{};
  decide(behind, 0);
  // At 16 + 116 + 1 = 133, frames 1 to 8 are due, and this first late step drops its picture.
  EXPECT_FALSE(decide(behind, 16 + 7 * 1000 / 60 + 1).shown);
  for (int frame = 2; frame <= 8; frame++) decide(behind, 134);
  // After seven more steps for frames 2 to 8, the next waits for frame 9 at 150, so no frame was
  // skipped.
  EXPECT_EQ(decide(behind, 134).until, 150u);
}

TEST_F(Host, PointerCounterBehavesLikeShowCursor) {
  // hostShowCursor returns the counter after its change, so the value before this call is one
  // less. Each false lowers the counter by one and each true raises it by one.
  int base = hostShowCursor(true) - 1;
  EXPECT_EQ(hostShowCursor(false), base);
  EXPECT_EQ(hostShowCursor(false), base - 1);
  EXPECT_EQ(hostShowCursor(true), base);
}

// Real devices: SDL events as the video driver would queue them.
class HostEvents : public Host {
protected:
  // Pushed events carry this ID so the host routes them to the fixture window.
  uint32_t id() { return SDL_GetWindowID(hostSDLWindow(window)); }
  void key(SDL_Scancode code, bool down) {
    // Zero-initialised: only the type, window and scancode are set.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id();
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  void windowEvent(uint8_t kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id();
    e.window.event = kind;
    SDL_PushEvent(&e);
  }
};

TEST_F(HostEvents, KeysBecomeKeyMessagesWithGenericModifierCodes) {
  key(SDL_SCANCODE_RSHIFT, true);
  key(SDL_SCANCODE_RETURN, true);
  key(SDL_SCANCODE_LALT, true);
  hostPumpEvents();
  // Right shift sets both its own code (161) and the generic 16; left alt reads as 18.
  EXPECT_TRUE(hostKeyDown(161));
  EXPECT_TRUE(hostKeyDown(16));
  EXPECT_TRUE(hostKeyDown(13));
  EXPECT_TRUE(hostKeyDown(18));
  auto downs = messagesOf(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, 16u);
  EXPECT_EQ((downs[0].lParam >> 16) & 0xFF, 0x36);
  EXPECT_EQ(downs[1].wParam, 13u);
  ASSERT_EQ(messagesOf(WM_CHAR).size(), 1u);
  EXPECT_EQ(messagesOf(WM_CHAR)[0].wParam, 13u);
  auto sys = messagesOf(WM_SYSKEYDOWN); // alt goes the system-key way, as on Windows
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].wParam, 18u);
  key(SDL_SCANCODE_RSHIFT, false);
  // Return is not released, so it stays down after the pump.
  key(SDL_SCANCODE_LALT, false);
  hostPumpEvents();
  EXPECT_FALSE(hostKeyDown(16));
  EXPECT_FALSE(hostKeyDown(18));
  EXPECT_TRUE(hostKeyDown(13));
}

TEST_F(HostEvents, TextBecomesLatin1Characters) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = id();
  // The text is UTF-8. Code points up to 0xFF become one WM_CHAR each, so the accented e arrives
  // as 0xE9.
  snprintf(e.text.text, sizeof e.text.text, "a\xC3\xA9\xE2\x82\xAC"); // a, e acute, euro sign
  SDL_PushEvent(&e);
  hostPumpEvents();
  auto chars = messagesOf(WM_CHAR);
  ASSERT_EQ(chars.size(), 2u); // the euro sign has no 8-bit code
  EXPECT_EQ(chars[0].wParam, (unsigned)'a');
  EXPECT_EQ(chars[1].wParam, 0xE9u);
}

TEST_F(HostEvents, MouseMotionButtonsAndWheel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id();
  e.motion.x = 321;
  e.motion.y = 45;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id();
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 321;
  e.button.y = 45;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = id();
  e.wheel.y = -1;
  SDL_PushEvent(&e);
  hostPumpEvents();
  int x, y;
  hostMousePosition(window, &x, &y);
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 45);
  ASSERT_EQ(messagesOf(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(messagesOf(WM_MOUSEMOVE)[0].lParam, 321 | 45 << 16);
  ASSERT_EQ(messagesOf(WM_RBUTTONDOWN).size(), 1u);
  // A right press does not touch the left button state.
  EXPECT_FALSE(hostLeftButtonDown());
  auto wheel = messagesOf(WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  // The wheel delta sits in the high word of wParam, 120 per notch, so y = -1 gives -120.
  EXPECT_EQ((int16_t)(wheel[0].wParam >> 16), -120);
}

TEST_F(HostEvents, FocusChangesAreIgnoredWhileATestHoldsTheFocus) {
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // the reset holds the focus
  hostPumpEvents();
  EXPECT_TRUE(hostHasFocus(window));
  EXPECT_TRUE(messagesOf(WM_ACTIVATEAPP).empty());
}

TEST_F(HostEvents, WindowEventsAndQuit) {
  // With the hold released, real focus events take effect.
  hostTestSetFocusHeld(false);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_EXPOSED);
  hostPumpEvents();
  EXPECT_FALSE(hostHasFocus(window));
  ASSERT_EQ(messagesOf(WM_ACTIVATEAPP).size(), 1u);
  // wParam 0 reports the application deactivated; the later one carries 1 for activated.
  EXPECT_EQ(messagesOf(WM_ACTIVATEAPP)[0].wParam, 0u);
  EXPECT_EQ(messagesOf(WM_PAINT).size(), 1u);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Handles the three queued events: focus gained, the close button and SDL_QUIT.
  hostWaitEvents(0);
  EXPECT_TRUE(hostHasFocus(window));
  EXPECT_EQ(messagesOf(WM_ACTIVATEAPP).back().wParam, 1u);
  EXPECT_EQ(messagesOf(WM_CLOSE).size(), 2u); // the close button, then the interrupt
}

TEST_F(HostEvents, ARunningScriptIgnoresTheRealDevices) {
  // An empty frame still starts a script, and while it runs the pushed SDL key is ignored.
  hostTestSetInput(HostInputFrame{});
  key(SDL_SCANCODE_A, true);
  hostPumpEvents();
  EXPECT_FALSE(hostKeyDown('A'));
  EXPECT_TRUE(messagesOf(WM_KEYDOWN).empty());
}

TEST(HostPointer, HiddenBeforeAnyWindowStaysHiddenInTheNewWindow) {
  int counter = hostShowCursor(false);
  while (counter >= 0) counter = hostShowCursor(false);
  HostWindow *w =
      hostCreateWindow({"pointer", 32, 32, 0, HOST_CENTERED, HOST_CENTERED, nullptr, nullptr});
  ASSERT_NE(w, nullptr);
  // A window made after the hiding starts with SDL's cursor hidden.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  while (counter < 0) counter = hostShowCursor(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  hostDestroyWindow(w);
}

TEST_F(Host, MessageBoxesAreRecordedByTheHandler) {
  std::vector<std::string> boxes;
  hostTestSetMessageBoxHandler(
      [](void *context, const char *title, const char *text) {
        static_cast<std::vector<std::string> *>(context)->push_back(std::string(title) + "|" +
                                                                    text);
      },
      &boxes);
  // The first argument reaches the handler as the title, the second as the text.
  hostMessageBox("Could not create openGL Context", "OpenGl error");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Could not create openGL Context|OpenGl error");
}

TEST(HostFolders, ExecutablePathIsThisTestAndCutsToTheBuffer) {
  char path[4096];
  ASSERT_TRUE(hostExecutablePath(path, sizeof path));
  EXPECT_NE(std::string(path).find("engine_host_test"), std::string::npos);
  char tiny[8];
  // A short buffer is not a failure: it receives the first 7 characters and the terminator.
  ASSERT_TRUE(hostExecutablePath(tiny, sizeof tiny));
  EXPECT_EQ(std::string(tiny), std::string(path).substr(0, 7));
}

TEST(HostFolders, UserFolderFollowsXdgDataHomeAndIsCreated) {
  TempFolder temp("zyhost");
  std::string data = temp.file("deep/data");
  // Points the data home at a folder that need not exist yet.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  char folder[260];
  ASSERT_TRUE(hostUserFolder(folder, sizeof folder));
  EXPECT_EQ(std::string(folder), data + "/zyphora");
  // Opening a file inside shows hostUserFolder created the folder, missing parents included.
  SDL_RWops *probe = SDL_RWFromFile((data + "/zyphora/probe").c_str(), "wb");
  EXPECT_NE(probe, nullptr);
  if (probe) SDL_RWclose(probe);
  char small[10];
  // Unlike the executable path, a buffer too small for the folder makes the call fail.
  EXPECT_FALSE(hostUserFolder(small, sizeof small)); // never a cut folder name
  // Unset so that later tests see the environment without it.
  unsetenv("XDG_DATA_HOME");
}

} // namespace
