// The ship: steering, borders, autofire, turns, shots and the exhaust.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KSound.h"
#include "game.h"
#include "ksound_stub.h"
#include "recording_graphic.h"
#include "zyphora.h"

namespace {

// Each test starts by clearing the shared ship, shots and exhaust globals. The shot sound is
// created only once, and its play count is zeroed so every test counts its own plays from 0.
void startShip() {
  myShip = sShip{};
  resetShip();
  resetBullets();
  resetReactor();
  if (!snd_shipshot) snd_shipshot = new KSound(); // the stub's: it counts its plays
  resetSoundPlays();
}

// The fifth flag is always false here, so only the four directions steer.
sShipKeys keys(bool left, bool right, bool up, bool down) { return {left, right, up, down, false}; }

// Frames turnShip needs to bring heading `from` to heading `to`.
int turnFrames(int from, int to) {
  // The rotation is set to match `from`, because turnShip works from the angle as well as the
  // index.
  myShip.rotIndex = from;
  myShip.rotation = (float)(from * 45);
  myShip.destRotIndex = to;
  int frames = 0;
  // The 100-frame cap ends the loop if a turn never arrives; the caller then sees 100 frames
  // rather than a hang.
  while (myShip.rotIndex != to && frames < 100) {
    turnShip();
    frames++;
  }
  return frames;
}

// Headings are eighths numbered clockwise from up: 0 up, 2 right, 3 down-right, 4 down, 5
// down-left, 7 up-left. From x 225, one frame to the right moves the ship by 2, to 227.
TEST(ShipSteering, RightWinsOverLeftAndDownOverUp) {
  startShip();
  steerShip(keys(true, true, false, false));
  moveShip();
  EXPECT_FLOAT_EQ(myShip.x, 227);
  EXPECT_EQ(myShip.destRotIndex, 2);

  steerShip(keys(false, false, true, true));
  moveShip();
  EXPECT_FLOAT_EQ(myShip.y, 322);
  EXPECT_EQ(myShip.destRotIndex, 4);

  steerShip(keys(true, false, true, false));
  EXPECT_EQ(myShip.destRotIndex, 7);
  steerShip(keys(false, true, false, true));
  EXPECT_EQ(myShip.destRotIndex, 3);
}

// With no key held the speeds drop to 0 and x stays at 225, but the last heading (5) is kept.
TEST(ShipSteering, NoKeyStopsTheShipAndKeepsItsHeading) {
  startShip();
  steerShip(keys(true, false, false, true));
  ASSERT_EQ(myShip.destRotIndex, 5);
  steerShip(keys(false, false, false, false));
  moveShip();
  EXPECT_EQ(myShip.destRotIndex, 5);
  EXPECT_FLOAT_EQ(myShip.speedX, 0);
  EXPECT_FLOAT_EQ(myShip.speedY, 0);
  EXPECT_FLOAT_EQ(myShip.x, 225);
}

// A step of 2 from x 1 would reach -1 and from y 447 would reach 449; both are clamped, and the
// next frame stays at 0 and 448.
TEST(ShipSteering, BordersHoldTheShipAt0And448) {
  startShip();
  myShip.x = 1;
  myShip.y = 447;
  steerShip(keys(true, false, false, true));
  moveShip();
  EXPECT_FLOAT_EQ(myShip.x, 0);
  EXPECT_FLOAT_EQ(myShip.y, 448);
  moveShip();
  EXPECT_FLOAT_EQ(myShip.x, 0);
  EXPECT_FLOAT_EQ(myShip.y, 448);
}

// Frame numbers, from 0, on which a held fire key fires over `frames` frames.
std::vector<int> heldFireFrames(int32_t autofireTimer, int frames) {
  // The timer starts at 0, so frame 0 fires. With an autofireTimer of 15, shots come every 16
  // frames: 0, 16, 32, 48 within 49 frames.
  int32_t timer = 0;
  std::vector<int> shots;
  for (int f = 0; f < frames; f++)
    if (shipCanFire(true, timer, autofireTimer)) shots.push_back(f);
  return shots;
}

TEST(ShipFire, HeldKeyFiresEvery16FramesAtTheStartAndEvery6AtTheMinimum) {
  EXPECT_EQ(heldFireFrames(15, 49), (std::vector<int>{0, 16, 32, 48}));
  EXPECT_EQ(heldFireFrames(5, 19), (std::vector<int>{0, 6, 12, 18}));
}

// An idle call leaves the timer at 0. After a shot the timer runs on whether the key is up or
// down, so the 15 tapped frames fire nothing and frame 16 fires.
TEST(ShipFire, FirstPressFiresAtOnceAndTappingIsNoFaster) {
  int32_t timer = 0;
  EXPECT_FALSE(shipCanFire(false, timer, 15));
  EXPECT_EQ(timer, 0);
  EXPECT_TRUE(shipCanFire(true, timer, 15));
  int shots = 0;
  for (int f = 1; f < 16; f++) shots += shipCanFire(f % 2 == 0, timer, 15); // tapping
  EXPECT_EQ(shots, 0);
  EXPECT_TRUE(shipCanFire(true, timer, 15)); // 16 frames after the first
}

// A quarter turn sweeps 15 degrees a frame (15 to 75) with rotIndex still 0. The sixth frame lands
// on 90 and only then sets index 2.
TEST(ShipTurn, QuarterTurnsSweep15DegreesAFrame) {
  startShip();
  myShip.rotIndex = 0;
  myShip.rotation = 0;
  myShip.destRotIndex = 2;
  for (int f = 1; f <= 5; f++) {
    turnShip();
    EXPECT_FLOAT_EQ(myShip.rotation, 15.0f * f);
    EXPECT_EQ(myShip.rotIndex, 0);
  }
  turnShip();
  EXPECT_FLOAT_EQ(myShip.rotation, 90);
  EXPECT_EQ(myShip.rotIndex, 2);

  // Counter-clockwise the arrival is seen one frame later.
  EXPECT_EQ(turnFrames(2, 0), 7);
  EXPECT_FLOAT_EQ(myShip.rotation, 0);
}

// Up to up-left (0 to 7) snaps to 315 in one frame, but the way back takes three.
TEST(ShipTurn, UpToUpLeftAtOnceAndBackInThreeFrames) {
  startShip();
  EXPECT_EQ(turnFrames(0, 7), 1);
  EXPECT_FLOAT_EQ(myShip.rotation, 315);
  EXPECT_EQ(turnFrames(7, 0), 3);
  EXPECT_FLOAT_EQ(myShip.rotation, 0);
}

// Each of these pairs arrives in a single frame and lands exactly on 45 times the target index.
TEST(ShipTurn, SingleFrameTurns) {
  startShip();
  const int pairs[][2] = {{0, 5}, {0, 6}, {0, 7}, {1, 6}, {1, 7}, {2, 7}, {5, 0}, {5, 1}, {7, 2}};
  for (const auto &p : pairs) {
    EXPECT_EQ(turnFrames(p[0], p[1]), 1) << p[0] << " -> " << p[1];
    EXPECT_FLOAT_EQ(myShip.rotation, 45.0f * p[1]) << p[0] << " -> " << p[1];
  }
}

// From 6, one -15 step gives 255, and from 7 it gives 300. From 4 to 0, the sweep of 180 to 360 is
// 12 steps and ends at 0. From 7 to 1, the sweep of 315 to 405 is 6 steps and ends at 45.
TEST(ShipTurn, OppositeHeadingsTurnByTheTable) {
  startShip();
  // 6 -> 2 and 7 -> 3 go counter-clockwise, 4 -> 0 clockwise through 360.
  myShip.rotIndex = 6, myShip.rotation = 270, myShip.destRotIndex = 2;
  turnShip();
  EXPECT_FLOAT_EQ(myShip.rotation, 255);
  myShip.rotIndex = 7, myShip.rotation = 315, myShip.destRotIndex = 3;
  turnShip();
  EXPECT_FLOAT_EQ(myShip.rotation, 300);
  EXPECT_EQ(turnFrames(4, 0), 12);
  EXPECT_FLOAT_EQ(myShip.rotation, 0);
  // 7 -> 1 clockwise: through 360 to 405, then 45.
  EXPECT_EQ(turnFrames(7, 1), 6);
  EXPECT_FLOAT_EQ(myShip.rotation, 45);
}

// All 64 pairs, including staying put, arrive within 13 frames on their exact angle.
TEST(ShipTurn, EveryTurnEndsOnItsExactAngle) {
  startShip();
  for (int from = 0; from < 8; from++)
    for (int to = 0; to < 8; to++) {
      int frames = turnFrames(from, to);
      EXPECT_LE(frames, 13) << from << " -> " << to;
      EXPECT_FLOAT_EQ(myShip.rotation, 45.0f * to) << from << " -> " << to;
    }
}

// The entry for s to d sits at s*8+d. `steps` counts clockwise eighths: under 4 turns clockwise
// (+0.1), over 4 counter-clockwise. A half turn goes clockwise from 0 to 5 and counter-clockwise
// from 6 or 7, e.g. 6 to 2: steps 4, s 6, so -0.1.
TEST(ShipTurn, DepTableFollowsTheShortWay) {
  for (int s = 0; s < 8; s++)
    for (int d = 0; d < 8; d++) {
      const sDepTable &e = depTable[s * 8 + d];
      EXPECT_EQ(e.sourceRot, s);
      EXPECT_EQ(e.destRot, d);
      int steps = (d - s + 8) % 8;
      float expected = steps == 0  ? 0
                       : steps < 4 ? 0.1f
                       : steps > 4 ? -0.1f
                       : s <= 5    ? 0.1f
                                   : -0.1f;
      EXPECT_FLOAT_EQ(e.speed, expected) << s << " -> " << d;
    }
}

// A shot starts 16 right and 16 down of the given corner, moves 7 a frame along the heading, and
// gets angle 360 minus the heading (360 for up, 270 for right). Heading up also shifts x left by 1
// (115), and each shot plays the sound once.
TEST(ShipShots, AShotLeavesAlongTheHeadingFromTheShipsMiddle) {
  startShip();
  myShip.rotIndex = 0;
  addShipBullet(100, 200, 0);
  const sBullet &up = bulletShip[0];
  EXPECT_TRUE(up.active);
  EXPECT_FLOAT_EQ(up.x, 115); // +16, nudged left by 1
  EXPECT_FLOAT_EQ(up.y, 216);
  EXPECT_NEAR(up.speedx, 0, 0.01);
  EXPECT_NEAR(up.speedy, -7, 0.0001);
  EXPECT_FLOAT_EQ(up.angle, 360);

  myShip.rotIndex = 2;
  addShipBullet(100, 200, 90);
  const sBullet &right = bulletShip[1];
  EXPECT_FLOAT_EQ(right.x, 116);
  EXPECT_FLOAT_EQ(right.y, 213);
  EXPECT_FLOAT_EQ(right.speedx, 7);
  EXPECT_FLOAT_EQ(right.speedy, 7 * (float)std::sin((double)((90 - 90) / 57.32484f)));
  EXPECT_FLOAT_EQ(right.angle, 270);

  myShip.rotIndex = 1;
  addShipBullet(100, 200, 45);
  EXPECT_FLOAT_EQ(bulletShip[2].x, 115);
  EXPECT_FLOAT_EQ(bulletShip[2].y, 214);
  EXPECT_EQ(soundPlays(snd_shipshot), 3);
}

// There are 100 shot slots. When all are active, firing changes no slot and plays no sound.
TEST(ShipShots, WithAHundredShotsFiringMakesNoShotAndNoSound) {
  startShip();
  for (int i = 0; i < 100; i++) addShipBullet(200, 200, 0);
  EXPECT_EQ(soundPlays(snd_shipshot), 100);
  sBullet before[100];
  std::copy(bulletShip, bulletShip + 100, before);
  addShipBullet(10, 10, 90);
  EXPECT_EQ(soundPlays(snd_shipshot), 100);
  for (int i = 0; i < 100; i++) EXPECT_FLOAT_EQ(bulletShip[i].x, before[i].x);
  // A freed slot is the next one taken, from index 0.
  bulletShip[37].active = false;
  // The free slot is found by searching from index 0, so slot 37 is taken.
  addShipBullet(10, 10, 90);
  EXPECT_TRUE(bulletShip[37].active);
  EXPECT_FLOAT_EQ(bulletShip[37].x, 25); // 10 + 16, nudged left for heading up
}

// The shot moves from -5 to -12, past the -10 limit, so it is freed, yet it is still drawn at -12
// in the same call; the next call draws nothing.
TEST(ShipShots, ShotsMoveAndAreDrawnAlsoOnTheFrameTheyLeave) {
  startShip();
  RecordingGraphic sheet;
  bulletShip[0] = {true, 100, -5, 0, -7, 0, 360, 0};
  doShipBullet(&sheet);
  EXPECT_FALSE(bulletShip[0].active); // -12 is past -10
  auto blits = sheet.callsNamed("blitAlphaRectFx");
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].args, (std::vector<float>{176, 238, 181, 246, 100, -12, 360, 1, 1, 0, 0}));
  sheet.clear();
  doShipBullet(&sheet);
  EXPECT_TRUE(sheet.calls.empty());
}

TEST(ShipExhaust, OneParticlePerFrameFadingOver20Frames) {
  startShip();
  RecordingGraphic sheet;
  myShip.rotIndex = 4;
  // One particle spawns a frame and fades over 20 frames, so after 30 frames 19 or 20 remain. For
  // heading down it spawns at the ship's x + 12 and y + 13.
  for (int f = 0; f < 30; f++) doReactor(&sheet);
  int alive = 0;
  for (const sReactor &r : reactors) alive += r.alpha > 0;
  EXPECT_GE(alive, 19);
  EXPECT_LE(alive, 20);
  EXPECT_FLOAT_EQ(reactors[0].x, 237); // heading down: x + 12, y + 13
  EXPECT_FLOAT_EQ(reactors[0].y, 333);

  sheet.clear();
  std::vector<int> drawn; // the particles alive before this frame, plus the one it spawns
  bool spawned = false;
  // A spawn takes the lowest free slot, so the expected draws are every live slot plus the first
  // dead one, in slot order. Coordinates are truncated through short.
  for (int i = 0; i < 100; i++) {
    if (reactors[i].alpha > 0)
      drawn.push_back(i);
    else if (!spawned)
      drawn.push_back(i), spawned = true;
  }
  std::sort(drawn.begin(), drawn.end());
  doReactor(&sheet);
  auto blits = sheet.callsNamed("blitAlphaRectFx");
  ASSERT_EQ(blits.size(), drawn.size());
  for (size_t k = 0; k < drawn.size(); k++) {
    const sReactor &r = reactors[drawn[k]];
    EXPECT_EQ(blits[k].args, (std::vector<float>{211, 305, 219, 313, (float)(short)r.x,
                                                 (float)(short)r.y, 0, 1, r.alpha, 0, 0}));
  }
  // The particles are drawn with additive blending, and normal blending is restored after the last
  // one.
  EXPECT_EQ(sheet.calls.front().name, "setAlphaMode");
  EXPECT_EQ(sheet.calls.front().args[0], K_ALPHA_ADD);
  EXPECT_EQ(sheet.calls.back().name, "setAlphaMode");
  EXPECT_EQ(sheet.calls.back().args[0], K_ALPHA_NORMAL);
}

// One frame spawns a particle; the reset must leave no slot with a positive alpha.
TEST(ShipExhaust, ResetFreesEveryParticle) {
  RecordingGraphic sheet;
  doReactor(&sheet);
  resetReactor();
  for (const sReactor &r : reactors) EXPECT_LE(r.alpha, 0);
}

} // namespace
