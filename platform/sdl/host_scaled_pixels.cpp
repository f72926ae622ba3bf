// The scaled picture made on the processor in one pass (host_scale.h). Smooth scaling samples
// as a texture does: output point i of an axis shown at D points, from a texture of T texels,
// takes the texels either side of (i + 1/2) T / D - 1/2, clamped to the edges, weighted by the
// fraction; the texture being the picture enlarged m times with nearest pixels, texel j is
// picture pixel j / m. Everything is integer arithmetic: the same picture on every machine.
#include <algorithm>
#include <cstring>

#include "host_scale.h"

namespace {

// (256 - w) / 256 of p and w / 256 of q, channel by channel, red and blue side by side.
uint32_t mix(uint32_t p, uint32_t q, uint32_t w) {
  uint32_t rb = ((p & 0xFF00FFu) * (256 - w) + (q & 0xFF00FFu) * w + 0x800080u) >> 8;
  uint32_t g = ((p & 0x00FF00u) * (256 - w) + (q & 0x00FF00u) * w + 0x008000u) >> 8;
  return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// Two rows mixed point by point, the same weight throughout.
void mixRows(const uint32_t *a, const uint32_t *b, uint32_t *out, int points, uint32_t w) {
  for (int i = 0; i < points; i++) out[i] = mix(a[i], b[i], w);
}

void fillBlack(uint32_t *output, long pitch, int x, int y, int w, int h) {
  for (int row = y; row < y + h; row++)
    memset((uint8_t *)output + row * pitch + x * 4L, 0, (size_t)w * 4);
}

} // namespace

std::vector<HostPixelScaler::Tap> HostPixelScaler::taps(int size, int shown, int multiple,
                                                        bool smooth) {
  std::vector<Tap> taps((size_t)std::max(shown, 0));
  long texels = (long)size * multiple, twice = 2L * shown;
  for (int i = 0; i < shown; i++) {
    if (!smooth) {
      int p = (int)((long)i * size / shown);
      taps[i] = {p, p, 0};
      continue;
    }
    long at = (2L * i + 1) * texels - shown, first = 0, weight = 0; // sample point x 2D
    if (at > 0) {
      first = at / twice;
      weight = (at % twice * 256 + shown) / twice; // rounded to 1/256
      if (weight == 256) {
        first++;
        weight = 0;
      }
    }
    if (first >= texels - 1) { // clamped to the last texel
      first = texels - 1;
      weight = 0;
    }
    Tap t = {(int)(first / multiple), (int)((first + 1) / multiple), (int)weight};
    if (t.weight == 0 || t.to == t.from) t = {t.from, t.from, 0};
    taps[i] = t;
  }
  return taps;
}

// Picture row `row` scaled across to the shown width, made once a frame.
const uint32_t *HostPixelScaler::across(const uint32_t *picture, long pitch, int row) {
  std::vector<uint32_t> &out = _across[row & 1];
  if (_acrossRow[row & 1] == row) return out.data();
  _acrossRow[row & 1] = row;
  const uint32_t *in = (const uint32_t *)((const uint8_t *)picture + row * pitch);
  for (size_t x = 0; x < _columns.size(); x++) {
    const Tap &t = _columns[x];
    out[x] = t.weight ? mix(in[t.from], in[t.to], (uint32_t)t.weight) : in[t.from] & 0xFFFFFFu;
  }
  return out.data();
}

void HostPixelScaler::scale(const uint32_t *picture, long picturePitch, int pictureW, int pictureH,
                            uint32_t *output, long outputPitch, int outputW, int outputH) {
  if (pictureW != _pictureW || pictureH != _pictureH || outputW != _outputW ||
      outputH != _outputH || hostScaling() != _scaling) {
    _pictureW = pictureW, _pictureH = pictureH, _outputW = outputW, _outputH = outputH;
    _scaling = hostScaling();
    _shown = hostPictureRect(outputW, outputH, pictureW, pictureH, _scaling);
    bool smooth = !hostWholeMultiple(_shown, pictureW, pictureH);
    int multiple = smooth ? hostSharpMultiple(_shown, pictureW, pictureH) : 1;
    _columns = taps(pictureW, _shown.w, multiple, smooth);
    _rows = taps(pictureH, _shown.h, multiple, smooth);
    for (std::vector<uint32_t> &row : _across) row.assign(_columns.size(), 0);
  }
  const HostRect &s = _shown;
  fillBlack(output, outputPitch, 0, 0, outputW, s.y); // the bars
  fillBlack(output, outputPitch, 0, s.y + s.h, outputW, outputH - s.y - s.h);
  fillBlack(output, outputPitch, 0, s.y, s.x, s.h);
  fillBlack(output, outputPitch, s.x + s.w, s.y, outputW - s.x - s.w, s.h);
  _acrossRow[0] = _acrossRow[1] = -1; // a new picture
  for (int y = 0; y < s.h; y++) {
    const Tap &t = _rows[y];
    uint8_t *out = (uint8_t *)output + (s.y + y) * outputPitch + s.x * 4L;
    const uint32_t *a = across(picture, picturePitch, t.from);
    if (t.weight == 0)
      memcpy(out, a, (size_t)s.w * 4);
    else
      mixRows(a, across(picture, picturePitch, t.to), (uint32_t *)out, s.w, (uint32_t)t.weight);
  }
}
