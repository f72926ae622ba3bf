/*
 * Runs the viewer around a replay. watchOn sets the mark, loads the menu picture it is drawn on
 * and starts key taps. viewerGoesOn runs before each frame and decides whether to go on, pause or
 * change speed. watchOff stops the taps, restores the normal frame rate and frees the picture. The
 * screen's mark points into the viewer's string, so the viewer must outlive the watching.
 */
#include "replay_viewer.h"

#include <cstdio>

#include "KGraphic.h"
#include "KInput.h"
#include "KQRX.h"
#include "KWindow.h"
#include "assets.h"
#include "key_taps.h"
#include "menu_controls.h" // the sheet's small font
#include "zyphora.h"

namespace {

constexpr int NORMAL_RATE = 60, FAST_RATE = 4 * NORMAL_RATE;

// Bottom left, just above the level-time gauge (y 468), which it leaves in sight.
void drawMark(const sGameScreen &screen) {
  const int width = textWidth(screen.mark);
  // The translucent box frames the text with a 4-pixel margin on the left and stops at y 466.
  screen.surf_menu->drawRect(4, 444, 12 + width, 466, 0, 0, 0, 0.6f);
  drawText(screen.surf_menu, screen.mark, 8, 448, width);
}

// Start on a pad went down since the last look (the pause's first look still sees the press
// that paused: it does not count twice).
bool startPressed(sReplayViewer &viewer) {
  const bool held = KInput::isPadHeld(K_PAD_START);
  // Only a change from up to down counts, so holding Start pauses once.
  const bool pressed = held && !viewer.startHeld;
  viewer.startHeld = held;
  return pressed;
}

bool tapped(EKeyboardLayout wanted) {
  bool found = false;
  // Every pending tap is taken, so other keys tapped during a pause are dropped.
  for (EKeyboardLayout key : takeKeyTaps()) found |= key == wanted;
  return found;
}

// Shows the frame as it stands, with PAUSE, until P or Start again (or the window closes).
void pause(sReplayViewer &viewer, sGameScreen &screen) {
  KGraphic *still = KQRX::createKGraphic();
  // The frame is grabbed once, then redrawn with the pause sprite each time round, since every
  // pass flips the back buffer.
  still->grabBackBuffer(nullptr);
  while (!gameWindow->isQuit()) {
    const bool start = startPressed(viewer);
    if (tapped(K_VK_P) || start) break;
    gameWindow->setDefaultWorldView();
    still->blitRect(0, 0, 480, 480, 0, 0, false, false);
    const Rect &pause = sprites::kPause;
    screen.surf_sprites->blitAlphaRect(pause.x1, pause.y1, pause.x2, pause.y2, 222, 200, false,
                                       false);
    gameWindow->flipBackBuffer(true, true);
  }
  delete still;
}

// A pad control merely held counts as news, so a demo ends as long as one is held.
bool padHeld() {
  for (KPadControl c : {K_PAD_UP, K_PAD_DOWN, K_PAD_LEFT, K_PAD_RIGHT, K_PAD_SOUTH, K_PAD_START})
    if (KInput::isPadHeld(c)) return true;
  return false;
}

} // namespace

void startInputWatch(sInputWatch &watch) {
  for (int key = 0; key < K_VK_ERROR; key++)
    watch.held[key] = KInput::isPressed(static_cast<EKeyboardLayout>(key));
  watch.x = KInput::getMouseX();
  watch.y = KInput::getMouseY();
  watch.button = KInput::getLeftButtonState();
}

// A key counts when newly down, the button when newly pressed, and the pointer when it has moved
// at all.
bool inputSince(sInputWatch &watch) {
  bool news = padHeld();
  for (int key = 0; key < K_VK_ERROR; key++) {
    const bool down = KInput::isPressed(static_cast<EKeyboardLayout>(key));
    news |= down && !watch.held[key];
    watch.held[key] = down;
  }
  const short x = KInput::getMouseX(), y = KInput::getMouseY();
  const bool button = KInput::getLeftButtonState();
  news |= x != watch.x || y != watch.y || (button && !watch.button);
  watch.x = x, watch.y = y, watch.button = button;
  return news;
}

void watchOn(sReplayViewer &viewer, sGameScreen &screen, const sReplay &replay, bool demo) {
  viewer.demo = demo;
  char text[48];
  if (demo)
    snprintf(text, sizeof text, "DEMO %s %06d", replay.initials, replay.score);
  else
    snprintf(text, sizeof text, "REPLAY %s %06d", replay.initials, replay.score);
  viewer.mark = text;
  screen.surf_menu = loadGamePicture("data\\menu.tga");
  screen.mark = viewer.mark.c_str();
  screen.overlay = drawMark;
  startInputWatch(viewer.input);
  // A Start already held at the outset counts only after it is released and pressed again.
  viewer.startHeld = KInput::isPadHeld(K_PAD_START);
  startKeyTaps();
}

bool viewerGoesOn(sReplayViewer &viewer, sGameScreen &screen) {
  const std::vector<EKeyboardLayout> taps = takeKeyTaps();
  // A demo ends on anything new from the devices or any tapped key.
  if (viewer.demo) return !inputSince(viewer.input) && taps.empty();
  bool leave = false, pauseNow = startPressed(viewer);
  // Space taps are ignored, as Space is held for speed. Any other tap leaves, and leaving
  // outweighs a pause seen in the same look.
  for (EKeyboardLayout key : taps) {
    if (key == K_VK_P)
      pauseNow = true;
    else if (key != K_VK_SPACE)
      leave = true;
  }
  if (leave) return false;
  if (pauseNow) pause(viewer, screen);
  const bool fast = KInput::isPressed(K_VK_SPACE) || KInput::isPadHeld(K_PAD_SOUTH);
  // The frame rate is set only when the fast state flips, not every frame.
  if (fast != viewer.fast) gameWindow->setMaxFrameRate(fast ? FAST_RATE : NORMAL_RATE);
  viewer.fast = fast;
  return true;
}

void watchOff(sReplayViewer &viewer, sGameScreen &screen) {
  stopKeyTaps();
  // A replay left while fast would otherwise keep the fourfold rate.
  if (viewer.fast) gameWindow->setMaxFrameRate(NORMAL_RATE);
  screen.overlay = nullptr;
  delete screen.surf_menu;
  screen.surf_menu = nullptr;
}
