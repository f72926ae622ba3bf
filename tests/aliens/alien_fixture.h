// A clean game state for the alien tests: empty tables, the values a new game starts with (the
// game's own resetGame), and the game's generator seeded.
#ifndef ALIEN_FIXTURE_H
#define ALIEN_FIXTURE_H

#include <gtest/gtest.h>

#include "KSound.h"
#include "aliens.h"
#include "game.h"
#include "recording_graphic.h"

class AlienTest : public ::testing::Test {
protected:
  RecordingGraphic sheet;

  void SetUp() override {
    for (sAlien &a : allAliens) a = sAlien{};
    for (sBonus &b : bonuses) b = sBonus{};
    for (sParticle &p : particles) p = sParticle{};
    for (sFloatingScore &f : allFloatingScores) f = sFloatingScore{};
    for (sBullet &b : bulletShip) b = sBullet{};
    for (sBullet &b : bulletEnnemy) b = sBullet{};
    myShip = sShip{};
    resetGame(); // a new game's values; the particles live on, so they were cleared above
    gShieldScore = 50;
    gameSrand(12345);
  }

  void TearDown() override {
    delete snd_music; // a level 9 started the in-game music
    snd_music = nullptr;
  }

  // An arrived alien of `type` whose centre is (cx, cy), with the kind's values.
  sAlien &placeAlien(int index, int32_t type, float cx, float cy) {
    sAlien &a = allAliens[index];
    a = sAlien{};
    a.alive = true;
    a.arrival = 1.0f;
    a.type = type;
    setKindConstants(a);
    a.x = cx - a.width / 2;
    a.y = cy - a.height / 2;
    a.blend = 1.0f;
    a.radius = a.width / 2 * 0.9;
    return a;
  }

  sBullet &placeShipShot(int index, float x, float y) {
    sBullet &b = bulletShip[index];
    b = sBullet{};
    b.active = true;
    b.x = x;
    b.y = y;
    return b;
  }

  static int aliveCount() {
    int n = 0;
    for (const sAlien &a : allAliens) n += a.alive;
    return n;
  }
  static int particleCount() {
    int n = 0;
    for (const sParticle &p : particles) n += p.alpha > 0;
    return n;
  }
  static int floatingCount() {
    int n = 0;
    for (const sFloatingScore &f : allFloatingScores) n += f.alpha > 0;
    return n;
  }
  static int bonusCount() {
    int n = 0;
    for (const sBonus &b : bonuses) n += b.active;
    return n;
  }
  // A shot chance only when a draw is exactly 0 (1 in 32768); the draws are still made.
  static void rarelyShoot() { gBulletRatio = 1 << 30; }
};

#endif
