// gameStateDigest: one number for the whole state of a game, to tell two runs of it apart.
//
// FNV-1a over the values of the game's state, each as its little-endian bytes: the digest is
// the same on every processor, whatever its byte order, its structures' padding or the width of
// its size_t. Floats and doubles count by their bits: a replay must land on every bit.
#include <cstring>

#include "game.h"
#include "random.h"

namespace {

class Digest {
public:
  void add(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; i++) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
  }
  void add(bool v) { add(v ? 1u : 0u, 1); }
  void add(int32_t v) { add(static_cast<uint32_t>(v), 4); }
  void add(uint32_t v) { add(uint64_t{v}, 4); }
  void add(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    add(bits);
  }
  void add(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    add(bits, 8);
  }
  template <typename... T> void all(const T &...values) { (add(values), ...); }
  uint64_t value() const { return h; }

private:
  uint64_t h = 14695981039346656037ull;
};

// Every field of each kind of entry, in declaration order.
void add(Digest &d, const sShip &s) {
  d.all(s.x, s.y, s.rotation, s.speedX, s.speedY, s.rotIndex, s.destRotIndex, s.destrotation,
        s.shield, s.bulletPower, s.autofireTimer, s.speed, s.hit);
}
void add(Digest &d, const sBullet &b) {
  d.all(b.active, b.x, b.y, b.speedx, b.speedy, b.energy, b.angle, b.type);
}
void add(Digest &d, const KPoint &p) { d.all(p.x, p.y, p.coefx, p.coefy); }
void add(Digest &d, const sAlien &a) {
  d.all(a.alive, a.activeOnField, a.arrival, a.blink, a.type, a.blend, a.x, a.y, a.x1, a.y1, a.x2,
        a.y2);
  add(d, a.p1), add(d, a.p2), add(d, a.p3);
  d.all(a.rotation, a.rotationSpeed, a.dx, a.dy, a.speedx, a.speedy, a.lifePoints, a.appearX,
        a.appearY, a.timer, a.progression, a.scorePoints, a.autoRotate, a.width, a.height,
        a.canShoot, a.leftBorder, a.rightBorder, a.topBorder, a.bottomBorder, a.radius, a.white);
}
void add(Digest &d, const sBonus &b) { d.all(b.active, b.x, b.y, b.type, b.sine, b.white); }
void add(Digest &d, const sParticle &p) {
  d.all(p.x, p.y, p.alpha, p.speedx, p.speedy, p.x1, p.y1, p.x2, p.y2);
}
void add(Digest &d, const sFloatingScore &f) { d.all(f.x, f.y, f.alpha, f.score); }
void add(Digest &d, const sReactor &r) { d.all(r.x, r.y, r.alpha); }
void add(Digest &d, const sGameGridPoint &p) {
  d.all(p.x, p.y, p.cospower, p.light, p.sx, p.sy, p.dx, p.dy, p.fixed, p.gridType);
}

// Live entries only, each with its slot: a free slot's leftovers are not part of the game.
template <typename T, size_t N, typename Live>
void addLive(Digest &d, const T (&table)[N], Live live) {
  for (size_t i = 0; i < N; i++)
    if (live(table[i])) {
      d.add(static_cast<uint32_t>(i));
      add(d, table[i]);
    }
  d.add(static_cast<uint32_t>(N));
}

} // namespace

uint64_t gameStateDigest() {
  Digest d;
  add(d, myShip);
  auto shot = [](const sBullet &b) { return b.active; };
  auto fading = [](const auto &e) { return e.alpha > 0; };
  addLive(d, bulletShip, shot);
  addLive(d, bulletEnnemy, shot);
  addLive(d, allAliens, [](const sAlien &a) { return a.alive; });
  addLive(d, bonuses, [](const sBonus &b) { return b.active; });
  addLive(d, particles, fading);
  addLive(d, allFloatingScores, fading);
  addLive(d, reactors, fading);
  for (int i = 0; i < GAME_GRID_ROWS * GAME_GRID_COLUMNS; i++) add(d, gameGridForDeform[i]);
  d.all(gCurrentBackground, gLevel, gScore, gNextBonus, gNextBonusIncrement, gDifficulty,
        gBulletRatio, gAlienChoice, gSpeedScore, gShieldScore);
  d.all(gLevelTimer, gameRandState());
  return d.value();
}
