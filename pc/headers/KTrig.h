#ifndef KTRIG_H
#define KTRIG_H

// The game's trigonometry, the same bits on every processor. The C library's sin, cos and acos
// differ in their last bit from one processor (and one glibc variant) to the next, and the game
// steps its aliens, shots and particles from them: a replay recorded on one machine must play
// the same on every other. These are fdlibm's algorithms in plain IEEE double arithmetic
// (never contracted into fused multiply-adds, see CMakeLists.txt), within 1 ulp of the true
// value and nearly always equal to glibc's.
namespace ktrig {

// Radians. Beyond 2^20 pi/2 (about 1.6 million) the argument is reduced exactly modulo the
// double nearest 2 pi, which is deterministic but no longer close to the true sine.
double sin(double x);
double cos(double x);
// In [0, pi]; NaN outside [-1, 1].
double acos(double x);

} // namespace ktrig

#endif
