// What outlives a game, taken at a game's start and put back to replay it.
#include <algorithm>
#include <iterator>

#include "random.h"
#include "replay.h"

sReplayStart currentStart() {
  sReplayStart start;
  start.seed = gameRandState();
  start.upTimer = upTimer;
  start.speedScore = gSpeedScore;
  start.shieldScore = gShieldScore;
  start.flashDown = gFlashKeyDown;
  // Slots are scanned upward and only those with alpha above 0 are kept. This gives the rising
  // list of live particles that readStart demands.
  for (size_t i = 0; i < MAX_PARTICLES; i++)
    if (particles[i].alpha > 0)
      start.particles.emplace_back(static_cast<uint16_t>(i), particles[i]);
  return start;
}

void restoreStart(const sReplayStart &start) {
  gameSrand(start.seed);
  upTimer = start.upTimer;
  gSpeedScore = start.speedScore;
  gShieldScore = start.shieldScore;
  gFlashKeyDown = start.flashDown;
  // Every slot is reset to a default sParticle first, so no particle of the current game survives
  // outside the list. Out-of-range slots are skipped.
  std::fill(std::begin(particles), std::end(particles), sParticle{});
  for (const auto &[slot, particle] : start.particles)
    if (slot < MAX_PARTICLES) particles[slot] = particle;
}
