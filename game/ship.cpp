// The player's ship: eight-way steering, the 15-degree-a-frame turn, autofire, the exhaust
// trail and the shots.

#include "KGraphic.h"
#include "KTrig.h"
#include "aliens.h" // playSound, screenCoord, DEGREES_PER_RADIAN
#include "game.h"
#include "key_bindings.h"

namespace {

// Draws the ship at its position, turned by 360 minus its heading (addShipBullet stores the same
// angle for shots); opacity serves the hit flash.
void drawShip(KGraphic *surf_sprites, float opacity) {
  const Rect &r = sprites::kShip;
  surf_sprites->blitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, screenCoord(myShip.x),
                                screenCoord(myShip.y), 360 - myShip.rotation, 1.0f, opacity, false,
                                false);
}

} // namespace

// Samples the actions recorded for this frame, whether they came from the devices or a replay.
sShipKeys readShipKeys() {
  sShipKeys keys;
  keys.left = frameAction(1 << ACTION_LEFT);
  keys.right = frameAction(1 << ACTION_RIGHT);
  keys.up = frameAction(1 << ACTION_UP);
  keys.down = frameAction(1 << ACTION_DOWN);
  keys.fire = frameAction(1 << ACTION_FIRE);
  return keys;
}

void steerShip(const sShipKeys &keys) {
  // Read in this order: Right wins over Left, Down over Up.
  myShip.speedX = 0;
  myShip.speedY = 0;
  if (keys.left) myShip.speedX = -myShip.speed;
  if (keys.right) myShip.speedX = myShip.speed;
  if (keys.up) myShip.speedY = -myShip.speed;
  if (keys.down) myShip.speedY = myShip.speed;

  // No direction key keeps the last heading.
  if (myShip.speedX < 0) {
    // Headings count clockwise from 0 up: left alone gives 6, left with up 7, left with down 5.
    myShip.destRotIndex = 6;
    if (myShip.speedY < 0) myShip.destRotIndex = 7;
    if (myShip.speedY > 0) myShip.destRotIndex = 5;
  } else if (myShip.speedX > 0) {
    myShip.destRotIndex = 2;
    if (myShip.speedY < 0) myShip.destRotIndex = 1;
    if (myShip.speedY > 0) myShip.destRotIndex = 3;
  } else {
    if (myShip.speedY > 0) myShip.destRotIndex = 4;
    if (myShip.speedY < 0) myShip.destRotIndex = 0;
  }
}

// A shot needs timer 0 and fire held; then timer counts every frame, held or not, until it passes
// autofireTimer and drops to 0. With autofireTimer 15 the timer runs 1 to 16, then 0, so a held
// key shoots every 16 frames.
bool shipCanFire(bool fireKey, int32_t &timer, int32_t autofireTimer) {
  if (timer == 0) {
    if (!fireKey) return false;
    timer = 1;
    return true;
  }
  timer += 1;
  if (timer > autofireTimer) timer = 0;
  return false;
}

// Each axis moves by its own speed and is clamped to 0..448.
void moveShip() {
  myShip.x += myShip.speedX;
  myShip.y += myShip.speedY;
  if (myShip.x < 0) myShip.x = 0;
  if (myShip.x > 448) myShip.x = 448;
  if (myShip.y < 0) myShip.y = 0;
  if (myShip.y > 448) myShip.y = 448;
}

// Turns the shown angle 15 degrees a frame toward destRotIndex, in the direction whose sign
// depTable gives for the pair; way stays 0 when the heading is already reached.
void turnShip() {
  float way = 0;
  if (myShip.rotIndex != myShip.destRotIndex) {
    for (const sDepTable &dep : depTable) {
      if (dep.sourceRot == myShip.rotIndex && dep.destRot == myShip.destRotIndex) {
        way = dep.speed;
        break;
      }
    }
  }
  myShip.destrotation = (float)(myShip.destRotIndex * 45);

  if (way > 0) {
    myShip.rotation += 15;
    // These clockwise turns cross the top, so the angle keeps rising past 360 instead of stopping
    // at the smaller destination angle.
    if ((myShip.rotIndex == 6 || myShip.rotIndex == 7) && myShip.destRotIndex == 1) {
      // Clockwise through up: the angle runs past 360 to 405 and wraps to 45.
      if (myShip.rotation >= 405) {
        myShip.rotation = 45;
        myShip.rotIndex = myShip.destRotIndex;
      }
    } else if (myShip.destRotIndex == 0 &&
               (myShip.rotIndex == 4 || myShip.rotIndex == 6 || myShip.rotIndex == 7)) {
      if (myShip.rotation >= 360) {
        myShip.rotation = 0;
        myShip.rotIndex = myShip.destRotIndex;
      }
    } else if (myShip.rotation >= myShip.destrotation) {
      myShip.rotation = myShip.destrotation;
      myShip.rotIndex = myShip.destRotIndex;
    }
  }
  if (way < 0) {
    myShip.rotation -= 15;
    // A counter-clockwise step stops at the destination angle; an angle below 0 is brought back
    // into 0..360.
    if (myShip.rotation < myShip.destrotation) {
      myShip.rotation = myShip.destrotation;
      myShip.rotIndex = myShip.destRotIndex;
    }
    if (myShip.rotation < 0) myShip.rotation += 360;
  }

  // A heading reached, or given up mid-turn, snaps to its exact angle.
  if (myShip.rotIndex == myShip.destRotIndex &&
      (int32_t)(myShip.rotation * 10 / 45) != myShip.rotIndex * 10)
    myShip.rotation = (float)(myShip.rotIndex * 45);
}

void doShip(KGraphic *surf_sprites) {
  // A destroyed ship (shield 0 or less) reads no keys and is neither moved, turned, fired nor
  // drawn.
  if (!surf_sprites || myShip.shield <= 0) return;

  sShipKeys keys = readShipKeys();
  steerShip(keys);
  // The shot uses the angle before this frame's turn and the position before this frame's move.
  if (shipCanFire(keys.fire, upTimer, myShip.autofireTimer))
    addShipBullet(myShip.x, myShip.y, myShip.rotation);
  moveShip();
  turnShip();

  doReactor(surf_sprites); // under the ship, which covers the newest particle
  // The ship is drawn with the surface's texture quality off, turned back on afterwards.
  surf_sprites->setTextureQuality(false);
  drawShip(surf_sprites, 1.0f);
  if (myShip.hit > 0) {
    surf_sprites->setAlphaMode(K_ALPHA_ADD);
    // A second, additive copy at half the hit value brightens the ship while the flash fades.
    drawShip(surf_sprites, myShip.hit / 2);
    surf_sprites->setAlphaMode(K_ALPHA_NORMAL);
  }
  surf_sprites->setTextureQuality(true);
}

void doReactor(KGraphic *surface) {
  // Starts at most one exhaust particle a frame, in the first free slot; with every slot in use
  // none starts.
  for (sReactor &r : reactors) {
    if (r.alpha > 0) continue;
    r.alpha = 1.0f;
    switch (myShip.rotIndex) { // the nozzle's place for each heading
    case 1:
    case 2:
    case 3:
      r.x = myShip.x + 13;
      r.y = myShip.y + 13;
      break;
    case 4:
      r.x = myShip.x + 12;
      r.y = myShip.y + 13;
      break;
    case 5:
    case 6:
      r.x = myShip.x + 12;
      r.y = myShip.y + 12;
      break;
    case 7:
      r.x = myShip.x + 13;
      r.y = myShip.y + 10;
      break;
    default:
      r.x = myShip.x + 13;
      r.y = myShip.y + 12;
      break;
    }
    break;
  }

  const Rect &exhaust = sprites::kExhaust;
  surface->setAlphaMode(K_ALPHA_ADD);
  for (sReactor &r : reactors) {
    if (r.alpha <= 0) continue;
    // Each particle fades by 0.05 before it is drawn, so a new one first shows at 0.95 and lasts
    // about 20 frames.
    r.alpha -= 0.05f;
    surface->blitAlphaRectFx(exhaust.x1, exhaust.y1, exhaust.x2, exhaust.y2, screenCoord(r.x),
                             screenCoord(r.y), 0, 1.0f, r.alpha, false, false);
  }
  surface->setAlphaMode(K_ALPHA_NORMAL);
}

void addShipBullet(float x, float y, float angle) {
  x += 16;
  y += 16;
  // Headings count from up while sine and cosine count from the x axis, hence the 90-degree shift;
  // y grows downward. Example: angle 0 gives a of -90 degrees and speed (0, -7), straight up.
  float a = (angle - 90) / DEGREES_PER_RADIAN;
  float speedx = 7 * (float)ktrig::cos((double)a);
  float speedy = 7 * (float)ktrig::sin((double)a);

  // Takes the first inactive slot; with all slots live the shot and its sound are dropped.
  for (sBullet &b : bulletShip) {
    if (b.active) continue;
    b.active = true;
    b.x = x;
    b.y = y;
    b.speedx = speedx;
    b.speedy = speedy;
    b.angle = 360 - angle;
    playSound(snd_shipshot);
    if (myShip.rotIndex == 0) {
      b.x -= 1;
    } else if (myShip.rotIndex == 1) {
      b.x -= 1;
      b.y -= 2;
    } else {
      b.y -= 3;
    }
    return;
  }
}

void doShipBullet(KGraphic *surf_sprites) {
  for (sBullet &b : bulletShip) {
    if (!b.active) continue;
    b.x += b.speedx;
    b.y += b.speedy;
    // A shot is retired once it leaves the box from -10 to 480 on either axis.
    if (b.x < -10 || b.y < -10 || b.x > 480 || b.y > 480) b.active = false;
    // Drawn also on the frame it leaves.
    const Rect &r = sprites::kShipShot;
    // Without a surface, shots still move and retire; only the drawing is skipped.
    if (surf_sprites)
      surf_sprites->blitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, screenCoord(b.x), screenCoord(b.y),
                                    b.angle, 1.0f, 1.0f, false, false);
  }
}

// The starting ship: facing up at (225, 320), with the starting shield, speed, fire rate and shot
// power.
void resetShip() {
  myShip.x = 225;
  myShip.y = 320;
  myShip.rotation = 0;
  myShip.destrotation = 0;
  myShip.rotIndex = 0;
  myShip.destRotIndex = 0;
  myShip.autofireTimer = 15;
  myShip.bulletPower = 1.0f;
  myShip.shield = 10;
  myShip.speed = 2.0f;
  myShip.hit = 0;
}

void resetBullets() {
  for (sBullet &b : bulletShip) b.active = false;
  for (sBullet &b : bulletEnnemy) b.active = false;
}

void resetReactor() {
  for (sReactor &r : reactors) r.alpha = 0;
}
