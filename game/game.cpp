// doGame: one game, from the fade-in to game over, pause included. Every frame runs the
// game's areas in a fixed order; nothing moves by elapsed time, only by frames.
#include "game.h"

#include <cstdio>
#include <ctime>

#include "KGraphic.h"
#include "KQRX.h"
#include "KSound.h"
#include "KWindow.h"
#include "aliens.h" // playSound
#include "assets.h"
#include "initials.h"
#include "key_bindings.h"
#include "options.h" // gameVersion
#include "replay_table.h"
#include "replay_viewer.h"

sReplay gGameRecord;

namespace {

// The replay being played instead of the player, and its next frame; null while the player plays.
const sReplay *playback = nullptr;
size_t playbackFrame = 0;

// Blink counter of the pause label; it keeps counting from one pause to the next.
int32_t tpause = 0;

// The pause key was pressed: freeze on a copy of the back buffer (the background mesh just
// drawn) until it is pressed again or the window is closing. Each wait for the key's release
// pumps events.
void pauseGame(KGraphic *surf_sprites) {
  waitForActionRelease(gKeyBindings, ACTION_PAUSE);
  KGraphic *surf_back = KQRX::createKGraphic();
  surf_back->grabBackBuffer(nullptr);
  while (!actionPressed(gKeyBindings, ACTION_PAUSE) && !gameWindow->isQuit()) {
    gameWindow->setDefaultWorldView();
    surf_back->blitRect(0, 0, 480, 480, 0, 0, false, false);
    tpause += 1;
    if (tpause > 30) { // the label shows 31 frames out of every 61
      if (tpause > 60) tpause = 0;
      const Rect &r = sprites::kPause;
      surf_sprites->blitAlphaRect(r.x1, r.y1, r.x2, r.y2, 222, 200, false, false);
    }
    gameWindow->flipBackBuffer(true, true);
  }
  delete surf_back;
  waitForActionRelease(gKeyBindings, ACTION_PAUSE);
}

// The game-over sequence, run every frame once the shield is gone: the picture shrinks in
// over about 100 frames, then after 200 still frames screen and music fade out together.
void runGameOver(KGraphic *surf_sprites, float &gameoverfade, float &gameoverTimer) {
  gameoverfade += 0.01f;
  if (gameoverfade > 1.0f) gameoverfade = 1.0f;
  const Rect &r = sprites::kGameOver;
  surf_sprites->blitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, 149, 200, 0, 1.0f + (1 - gameoverfade) * 20,
                                gameoverfade, false, false);
  if (gameoverfade < 1.0f) return;
  gameoverTimer += 0.005f;
  if (gameoverTimer > 2.0f) gameoverTimer = 2.0f;
  if (gameoverTimer > 1.0f) {
    float g = 2.0f - gameoverTimer;
    gameWindow->setGamma(g);
    if (snd_music) snd_music->setVolume((int)(g * 100));
  }
}

// This frame's actions: the replay's next frame, or the player's devices (the player's pause
// runs here, and the actions are read once it is over), recorded.
uint8_t takeFrameActions(KGraphic *surf_sprites) {
  if (playback) return playback->actions[playbackFrame++];
  const bool pause = actionPressed(gKeyBindings, ACTION_PAUSE);
  if (pause) pauseGame(surf_sprites);
  uint8_t actions = readFrameActions(gKeyBindings) & ~(1 << ACTION_PAUSE);
  if (pause) actions |= 1 << ACTION_PAUSE;
  gGameRecord.actions.push_back(actions);
  return actions;
}

void beginGame(sGameScreen &screen) {
  loadGamePictures(screen);
  playSound(snd_welcomegame);
  resetGame();
  gameWindow->displayMouse(false); // the ship flies by the keys: no pointer over the playfield
}

void endGame(sGameScreen &screen) {
  // Whichever way the game ends, the screen gets its full brightness back.
  gameWindow->setGamma(1.0f);
  gameWindow->displayMouse(true);
  freeGamePictures(screen);
}

} // namespace

void resetGame() {
  resetShip();
  resetBullets();
  initGameGrid();
  gNextBonus = 100;
  gNextBonusIncrement = 50;
  gCurrentBackground = 0;
  resetAliens(); // also the bonuses and the floating scores; the particles live on
  resetReactor();
  gLevelTimer = 100;
  gLevel = 1;
  gScore = 0;
  gDifficulty = 160;
  gBulletRatio = 200;
  gAlienChoice = 0;
}

void loadGamePictures(sGameScreen &screen) {
  surf_backgrounds[0] = loadGamePicture("data\\background1.tga");
  surf_backgrounds[0]->allowTextureWrap(true);
  surf_backgrounds[1] = loadGamePicture("data\\background2.tga");
  surf_backgrounds[1]->allowTextureWrap(true);
  screen.surf_sprites = loadGamePicture("data\\sprites.tga");
  screen.surf_sprites->setTextureQuality(true);
}

void freeGamePictures(sGameScreen &screen) {
  delete screen.surf_sprites;
  screen.surf_sprites = nullptr;
  delete surf_backgrounds[0];
  delete surf_backgrounds[1];
  surf_backgrounds[0] = nullptr;
  surf_backgrounds[1] = nullptr;
}

void playGameParts(KGraphic *surf_sprites) {
  doAliens(surf_sprites);
  doEnemyBullet(surf_sprites);
  addAlien();
  doShip(surf_sprites);
  doShipBullet(surf_sprites);
  doShipCollision();
  displayInterface(surf_sprites);
  displayScore(gScore, surf_sprites);
}

eGameFrameEnd gameFrame(sGameScreen &screen) {
  KGraphic *surf_sprites = screen.surf_sprites;
  gameWindow->setDefaultWorldView();
  displayGameGrid();
  gFrameActions = takeFrameActions(surf_sprites);

  playGameParts(surf_sprites);

  if (screen.fadeToWhite > 0) {
    screen.fadeToWhite -= 0.1f;
    surf_sprites->drawRect(0, 0, 480, 480, 0.4f, 0.9f, 1.0f, screen.fadeToWhite);
  }
  if (frameAction(ACT_ESCAPE)) return GAME_ABANDONED; // before the flip, no entry

  gLevelTimer -= 0.05f;
  if (gLevelTimer < 0) gLevelTimer = 0;
  displayLevelNumber(surf_sprites, gLevelTimer);

  if (myShip.shield > 0) {
    screen.gameoverfade = 0;
    screen.gameoverTimer = 0;
  } else {
    runGameOver(surf_sprites, screen.gameoverfade, screen.gameoverTimer);
  }

  if (screen.overlay) screen.overlay(screen);
  gameWindow->flipBackBuffer(true, true);
  return screen.gameoverTimer >= 2.0f ? GAME_OVER : GAME_GOES_ON;
}

void doGame() {
  gGameRecord = sReplay();
  gGameRecord.start = currentStart();
  sGameScreen screen;
  beginGame(screen);
  eGameFrameEnd end;
  do end = gameFrame(screen);
  while (end == GAME_GOES_ON && !gameWindow->isQuit());
  gGameRecord.gameVersion = gameVersion();
  gGameRecord.date = static_cast<int64_t>(time(nullptr));
  gGameRecord.score = gScore;
  gGameRecord.level = gLevel;
  gGameRecord.digest = gameStateDigest();
  // A score that only reaches the hidden sixth row is not shown: no initials, no replay.
  if (end == GAME_OVER && isHighscore() && lastHighscore >= 0) {
    const std::string initials = askInitials();
    snprintf(gGameRecord.initials, sizeof gGameRecord.initials, "%s", initials.c_str());
    keepReplay(gGameRecord, preferences);
  }
  endGame(screen);
}

sReplayEnd playReplay(const sReplay &replay, eReplayShow show) {
  const bool watching = show != REPLAY_CHECKED;
  const sReplayStart own = currentStart();
  restoreStart(replay.start);
  playback = &replay;
  playbackFrame = 0;
  sGameScreen screen;
  beginGame(screen);
  sReplayViewer viewer;
  if (watching) watchOn(viewer, screen, replay, show == REPLAY_DEMO);
  while (playbackFrame < replay.actions.size() && !gameWindow->isQuit()) {
    if (watching && !viewerGoesOn(viewer, screen)) break;
    if (gameFrame(screen) != GAME_GOES_ON) break;
  }
  const sReplayEnd end = {static_cast<uint32_t>(playbackFrame), gScore, gLevel, gameStateDigest()};
  playback = nullptr;
  if (watching) watchOff(viewer, screen);
  endGame(screen);
  restoreStart(own); // the player's next game starts as if the replay had not been watched
  return end;
}
