#ifndef KLITTLEENDIAN_H
#define KLITTLEENDIAN_H

// Little-endian numbers in byte buffers, the same on a big-endian processor: the files the game
// reads and writes (preferences, TGA, BMP, WAV, screenshots) and DirectSound's PCM samples are
// little-endian by definition. Byte by byte, never through a pointer cast or a memcpy of an int.

#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t *p) {
  return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16;
}

inline void putLe16(uint8_t *p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putLe32(uint8_t *p, uint32_t v) {
  putLe16(p, static_cast<uint16_t>(v));
  putLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

// Rewrites `count` 16-bit samples in the processor's own order as little-endian ones, in place
// (nothing changes on a little-endian processor).
inline void samplesToLe16(void *samples, size_t count) {
  uint8_t *p = static_cast<uint8_t *>(samples);
  for (size_t i = 0; i < count; i++, p += 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    putLe16(p, v);
  }
}

#endif
