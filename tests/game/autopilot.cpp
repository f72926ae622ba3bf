#include "autopilot.h"

#include <cmath>

#include "state.h"

namespace {

struct Move {
  int dx, dy;
  int heading; // the ship's heading index it asks for (0 up, 2 right), -1: kept
};
// Standing still, then the eight directions in the heading's order.
const Move MOVES[9] = {{0, 0, -1}, {0, -1, 0}, {1, -1, 1}, {1, 0, 2},  {1, 1, 3},
                       {0, 1, 4},  {-1, 1, 5}, {-1, 0, 6}, {-1, -1, 7}};

const int HORIZON = 28;           // frames looked ahead
const double SAFE_DISTANCE = 150; // from the alien aimed at

double clampField(double v) { return v < 0 ? 0 : v > 448 ? 448 : v; }

// How close the shots and aliens come to the ship if it keeps `move` for the next frames: the
// nearer in time, the worse.
double danger(const Move &move) {
  double x = myShip.x, y = myShip.y, cost = 0;
  for (int t = 1; t <= HORIZON; t++) {
    x = clampField(x + move.dx * myShip.speed);
    y = clampField(y + move.dy * myShip.speed);
    const double cx = x + 17.5, cy = y + 15.5; // the middle of the ship's hit box
    for (const sBullet &b : bulletEnnemy) {
      if (!b.active) continue;
      const double bx = b.x + 5.5 + b.speedx * t, by = b.y + 5.5 + b.speedy * t;
      if (std::fabs(bx - cx) < 20 && std::fabs(by - cy) < 20) cost += 1000.0 / t;
    }
    for (const sAlien &a : allAliens) {
      if (!a.alive) continue;
      const double d = std::hypot(a.x + a.width / 2 - cx, a.y + a.height / 2 - cy);
      if (d < a.radius + 40) cost += 400.0 / t;
    }
  }
  // Corners and walls leave no way out.
  const double edge = std::fmin(std::fmin(x, 448 - x), std::fmin(y, 448 - y));
  if (edge < 40) cost += (40 - edge) * 2;
  return cost;
}

const sAlien *nearestAlien() {
  const sAlien *nearest = nullptr;
  double best = 1e9;
  for (const sAlien &a : allAliens) {
    if (!a.alive || a.arrival < 1.0f) continue;
    const double d =
        std::hypot(a.x + a.width / 2 - myShip.x - 15, a.y + a.height / 2 - myShip.y - 15);
    if (d < best) best = d, nearest = &a;
  }
  return nearest;
}

const sBonus *nearestBonus() {
  const sBonus *nearest = nullptr;
  double best = 160;
  for (const sBonus &b : bonuses) {
    if (!b.active) continue;
    const double d = std::hypot(b.x + 10 - myShip.x - 15, b.y + 9 - myShip.y - 15);
    if (d < best) best = d, nearest = &b;
  }
  return nearest;
}

// The heading index (0 up, clockwise by 45 degrees) from the ship towards a point.
int headingTowards(double x, double y) {
  const double degrees = std::atan2(x - myShip.x - 15, -(y - myShip.y - 15)) * 180 / M_PI;
  return static_cast<int>(std::lround((degrees < 0 ? degrees + 360 : degrees) / 45)) % 8;
}

// What the move does for the attack: facing the alien aimed at from a safe distance, or
// reaching a bonus, or the middle of the field while nothing is there.
double aim(const Move &move) {
  const double x = clampField(myShip.x + move.dx * myShip.speed * 8);
  const double y = clampField(myShip.y + move.dy * myShip.speed * 8);
  double cost = 0;
  if (const sBonus *b = nearestBonus()) cost += std::hypot(b->x - x, b->y - y);
  const sAlien *target = nearestAlien();
  if (!target) return cost + std::hypot(225 - x, 300 - y) * 0.5;
  const double tx = target->x + target->width / 2, ty = target->y + target->height / 2;
  const int facing = move.heading < 0 ? myShip.destRotIndex : move.heading;
  if (facing != headingTowards(tx, ty)) cost += 60;
  cost += std::fabs(std::hypot(tx - x - 15, ty - y - 15) - SAFE_DISTANCE) * 0.3;
  return cost;
}

} // namespace

Input autopilotInput() {
  const Move *best = &MOVES[0];
  double bestCost = 1e18;
  for (const Move &move : MOVES) {
    const double cost = danger(move) + aim(move);
    if (cost < bestCost) bestCost = cost, best = &move;
  }
  Input in;
  if (best->dx < 0) in.keys.push_back(VK_LEFT);
  if (best->dx > 0) in.keys.push_back(VK_RIGHT);
  if (best->dy < 0) in.keys.push_back(VK_UP);
  if (best->dy > 0) in.keys.push_back(VK_DOWN);
  in.keys.push_back(VK_SPACE);
  return in;
}
