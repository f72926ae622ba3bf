// The title menu: the sliding title, the four items, their keys, and the games it starts.
#include "menu.h"
#include "KGraphic.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KSound.h"
#include "assets.h"
#include "menu_controls.h"
#include "menu_hint.h"
#include "menu_table.h"
#include "random.h"
#include "replay_run.h" // readReplayFile
#include "replay_table.h"
#include "replay_viewer.h" // sInputWatch
#include "zyphora.h"

KGraphic *loadMenuSheet() { return loadGamePicture("data\\menu.tga"); }

namespace {

enum { ITEM_PLAY = 0, ITEM_OPTIONS = 1, ITEM_HIGHSCORES = 2, ITEM_QUIT = 3 };

// The title slides in again with its scroll sound; the chime comes at the end of the slide.
void startSlideIn(MenuScreen &screen) {
  snd_ching->setVolume(50);
  snd_scroll->playSample();
  screen.fader = 0;
  screen.chingPlayed = false;
}

// Two strips of the sheet slide in from opposite sides; positions are truncated toward zero.
void drawTitle(MenuScreen &screen) {
  const short leftX = static_cast<short>((1 - screen.fader) * -480);
  const short rightX = static_cast<short>(480 - screen.fader * 480);
  const Rect &top = menu::kTitleTop, &bottom = menu::kTitleBottom;
  screen.surf_bg->blitAlphaRect(top.x1, top.y1, top.x2, top.y2, leftX, 0, false, false);
  screen.surf_bg->blitAlphaRect(bottom.x1, bottom.y1, bottom.x2, bottom.y2, rightX, 99, false,
                                false);
}

void advanceTitle(MenuScreen &screen) {
  screen.fader += 0.05;
  if (screen.fader <= 1.0f) return;
  screen.fader = 1.0f;
  if (!screen.chingPlayed) {
    snd_ching->playSample();
    snd_scroll->stopSample();
    screen.chingPlayed = true;
  }
}

// The music waits for the chime, and starts again whenever it is found stopped.
void keepMusicGoing(const MenuScreen &screen) {
  if (screen.chingPlayed && !snd_ching->isPlaying() && !snd_music->isPlaying())
    snd_music->playStream(true);
}

void drawItems(KGraphic *surf_bg) {
  for (const sMenu &item : menus) {
    const int32_t shift = MENU_HIGHLIGHT_OFFSET * item.active;
    surf_bg->blitAlphaRect(item.x1, item.y1 + shift, item.x2, item.y2 + shift, item.dx, item.dy,
                           false, false);
  }
}

// After a game the menu is set up afresh: sheet, keys, title and menu music. The sheet is loaded
// without smooth filtering this time; the grid and the highlighted item carry on.
void rebuildAfterGame(MenuScreen &screen) {
  delete screen.surf_bg;
  screen.surf_bg = loadMenuSheet();
  gameWindow->setQRXCallBack(patCallBack);
  startSlideIn(screen);
  screen.fadeToWhite = 0;
  delete snd_music;
  snd_music = new KSound();
  snd_music->loadStream(KMiscTools::makeFilePath("data\\audio\\menu.ogg"));
  gValidated = false;
  screen.fadeToWhiteSpeed = 0;
}

// The light-blue fade that leads into a game; at its end the game runs.
void fadeIntoGame(MenuScreen &screen) {
  if (screen.fadeToWhiteSpeed <= 0) return;
  screen.surf_bg->drawRect(0, 0, 480, 480, 0.4f, 0.9f, 1.0f, screen.fadeToWhite);
  screen.fadeToWhite += screen.fadeToWhiteSpeed;
  if (screen.fadeToWhite <= 1.0f) return;
  gameWindow->setQRXCallBack(nullptr);
  leaveTable();
  doGame();
  rebuildAfterGame(screen);
}

// The game of the table's row Return picked, watched; the menu comes back on the table.
void watchRequestedGame(MenuScreen &screen) {
  const int row = takeWatchRequest();
  if (row < 0) return;
  sReplay replay;
  std::string why;
  const std::string path = keptReplays(preferences).path[row];
  if (path.empty() || !readReplayFile(path.c_str(), replay, why)) return;
  gameWindow->setQRXCallBack(nullptr);
  playReplay(replay, REPLAY_WATCHED);
  rebuildAfterGame(screen);
}

// After about 30 seconds on the title without a key, a button, a pad control or a motion of
// the pointer, the best game of the table that has a replay plays as a demo.
constexpr int DEMO_IDLE_FRAMES = 30 * 60;
sInputWatch idleWatch;
int idleFrames = 0;

void showDemoWhenIdle(MenuScreen &screen) {
  const bool busy = controlsPanelShown() || gValidated || screen.fadeToWhiteSpeed > 0;
  if (inputSince(idleWatch) || busy) idleFrames = 0;
  if (busy || ++idleFrames < DEMO_IDLE_FRAMES) return;
  idleFrames = 0;
  sReplay replay;
  std::string why;
  for (const std::string &path : keptReplays(preferences).path)
    if (!path.empty() && readReplayFile(path.c_str(), replay, why)) {
      gameWindow->setQRXCallBack(nullptr);
      playReplay(replay, REPLAY_DEMO);
      rebuildAfterGame(screen);
      startInputWatch(idleWatch); // what ended the demo is not new to the menu
      return;
    }
}

// A confirmed item acts once the frame is shown: play starts the fade, quit ends the menu.
void actOnConfirmedItem(MenuScreen &screen) {
  if (!gValidated || screen.fadeToWhiteSpeed != 0) return;
  if (gMenuActive == ITEM_PLAY) screen.fadeToWhiteSpeed = 0.025f;
  if (gMenuActive == ITEM_QUIT) gameWindow->terminate();
}

} // namespace

void menuFrame(MenuScreen &screen) {
  gameWindow->setDefaultWorldView();
  gameSrand(KMiscTools::getMilliseconds());
  const Rect &back = menu::kBackground;
  screen.surf_bg->blitRect(back.x1, back.y1, back.x2, back.y2, 0, 0, false, false);
  displayGrid(screen.surf_bg);
  drawTitle(screen);
  advanceTitle(screen);
  keepMusicGoing(screen);
  drawItems(screen.surf_bg);
  if (gMenuActive == ITEM_OPTIONS) displayOptions(screen.surf_bg);
  if (gMenuActive == ITEM_HIGHSCORES) {
    displayTableRow(screen.surf_bg);
    displayHighscore(screen.surf_bg);
    displayTableInitials(screen.surf_bg);
  }
  drawHint(screen.surf_bg, gKeyBindings); // the keys as they are bound now
  drawSaveNotice(screen.surf_bg);
  fadeIntoGame(screen);
  gameWindow->flipBackBuffer(false, true);
  actOnConfirmedItem(screen);
  watchRequestedGame(screen);
  showDemoWhenIdle(screen);
}

void doMenu() {
  loadPrefs();
  loadControls();
  gValidated = false;
  MenuScreen screen;
  screen.surf_bg = loadMenuSheet();
  screen.surf_bg->setTextureQuality(true);
  initGrid();
  gameWindow->setQRXCallBack(patCallBack);
  startSlideIn(screen);

  do { menuFrame(screen); } while (!gameWindow->isQuit());

  gameWindow->setQRXCallBack(nullptr);
  delete screen.surf_bg;
  savePrefs();
}

bool patCallBack(KEvent *keventPtr) {
  if (controlsTakeEvent(keventPtr)) return true; // the controls panel's keys are its own
  if (gValidated) return true;                   // after a confirmation every event is ignored
  if (tableTakeEvent(keventPtr, gMenuActive == ITEM_HIGHSCORES)) return true;
  if (keventPtr->type == K_EVENT_KEYDOWN) {
    switch (keventPtr->qrxKey) {
    case K_VK_UP:
      gMenuActive -= 1;
      snd_menu->playSample();
      break;
    case K_VK_DOWN:
      gMenuActive += 1;
      snd_menu->playSample();
      break;
    case K_VK_ESCAPE:
      // Escape leaves the options for "play", lit at once; only Return then starts a game. A key
      // message, so a tap quicker than a frame is not lost.
      if (gMenuActive == ITEM_OPTIONS) gMenuActive = ITEM_PLAY;
      break;
    case K_VK_RETURN:
      // The options and the table have no action of their own: confirming them leaves the
      // keys working, so the menu cannot be stuck on either.
      if (gMenuActive == ITEM_PLAY || gMenuActive == ITEM_QUIT) gValidated = true;
      snd_validated->playSample();
      break;
    default: break;
    }
  }
  if (gMenuActive < 0) gMenuActive = MENU_ITEMS - 1;
  if (gMenuActive >= MENU_ITEMS) gMenuActive = 0;
  highlightMenuItem(gMenuActive);
  return true;
}
