// Banded drawing at the end of the scene, and the devices' threading mode.

#include "bands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zyddraw {

namespace {

// Devices with recorded drawing; only the thread that drives the devices touches it.
std::vector<BandedDrawing *> gPending;

int defaultThreads() {
  const char *forced = std::getenv("ZYPHORA_RASTER_THREADS");
  int n = forced ? std::atoi(forced) : 0;
  if (n >= 1 && n <= MAX_BANDS) return n;
  return std::min<int>(MAX_BANDS, std::max(1u, std::thread::hardware_concurrency()));
}

int gThreads = defaultThreads();

// Each band's drawing time, in nanoseconds of its thread's processor time.
std::atomic<uint64_t> gBandNanoseconds[MAX_BANDS];

uint64_t threadNanoseconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

int verticesOf(Primitive p) {
  return p == Primitive::Quad ? 6 : p == Primitive::Triangle ? 3 : p == Primitive::Line ? 2 : 1;
}

// The estimated cost of drawing, in pixels: of each row a primitive spans (finding and starting
// its span), and of each band it falls in (its set-up).
const float ROW_COST = 6, SETUP_COST = 60;

// A primitive's estimated pixels and the rows it spans within the clip rectangle.
float pixelsOf(Primitive p, const RasterState &s, const RasterVertex *v, int *y0, int *y1) {
  int n = verticesOf(p);
  float top = v[0].y, bottom = v[0].y, left = v[0].x, right = v[0].x;
  for (int i = 1; i < n; i++) {
    top = std::min(top, v[i].y);
    bottom = std::max(bottom, v[i].y);
    left = std::min(left, v[i].x);
    right = std::max(right, v[i].x);
  }
  // Positions beyond the guard band draw nothing; far ones are clipped anyway.
  const float limit = 1.0e6f;
  if (!(top > -limit && bottom < limit && left > -limit && right < limit)) {
    *y0 = *y1 = 0;
    return 0;
  }
  *y0 = std::max(s.clip.y0, (int)std::floor(top));
  *y1 = std::min(s.clip.y1, (int)std::ceil(bottom) + 1);
  float width = std::min<float>(right, (float)s.clip.x1) - std::max<float>(left, (float)s.clip.x0);
  if (width <= 0 || *y0 >= *y1) return 0;
  if (p == Primitive::Line || p == Primitive::Point) return std::max(width, (float)(*y1 - *y0));
  auto area = [](const RasterVertex *t) {
    return std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) -
                     (t[1].y - t[0].y) * (t[2].x - t[0].x)) /
           2;
  };
  float pixels = p == Primitive::Quad ? area(v) + area(v + 3) : area(v);
  // The clip's share of the box.
  float box = (right - left) * (bottom - top);
  return box > 0 ? pixels * std::min(1.0f, width * (float)(*y1 - *y0) / box) : 0;
}

} // namespace

void drawPrimitive(Primitive p, const RasterState &s, const Target &t, const RasterVertex *v,
                   TriangleDrawer triangle) {
  switch (p) {
  case Primitive::Triangle: triangle(s, t, v); break;
  case Primitive::Quad: drawQuadFast(s, t, v, v + 3); break;
  case Primitive::Line: drawLine(s, t, v[0], v[1]); break;
  case Primitive::Point: drawPoint(s, t, v[0]); break;
  }
}

BandedDrawing::BandedDrawing(int bands) {
  for (int b = 1; b < std::min(std::max(bands, 2), MAX_BANDS); b++)
    _workers.emplace_back([this, b] { work(b); });
}

BandedDrawing::~BandedDrawing() {
  flush();
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _quit = true;
  }
  _wake.notify_all();
  for (std::thread &w : _workers) w.join();
}

void BandedDrawing::add(Primitive p, const RasterState &s, const Target &t, int height,
                        const RasterVertex *v, TriangleDrawer triangle) {
  if (_commands.empty()) gPending.push_back(this);
  // Consecutive primitives mostly share their state: it is stored once.
  if (_states.empty() || std::memcmp(&_states.back(), &s, sizeof s) != 0) _states.push_back(s);
  Command c{p, (uint32_t)_states.size() - 1, t, triangle, {}};
  int n = verticesOf(p);
  std::copy(v, v + n, c.v);
  _commands.push_back(c);
  // Its work, spread evenly over its rows.
  if ((int)_work.size() < height + 1) _work.resize(height + 1, 0.0f);
  int y0, y1;
  float pixels = pixelsOf(p, s, v, &y0, &y1);
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height);
  if (y0 >= y1) return;
  float perRow = (pixels + SETUP_COST) / (float)(y1 - y0) + ROW_COST;
  _work[y0] += perRow;
  _work[y1] -= perRow;
}

void BandedDrawing::cutBands() {
  int height = (int)_work.size() - 1, n = bands();
  std::vector<float> rows(height);
  float total = 0, level = 0;
  for (int y = 0; y < height; y++) {
    level += _work[y];
    rows[y] = std::max(level, 0.0f);
    total += rows[y];
  }
  // Band b ends at the first row where the work so far reaches b / n of the whole.
  _cuts[0] = 0;
  float sum = 0;
  int y = 0;
  for (int b = 1; b < n; b++) {
    float goal = total * (float)b / (float)n;
    while (y < height && sum + rows[y] <= goal) sum += rows[y++];
    _cuts[b] = y;
  }
  _cuts[n] = 1 << 30; // the last band takes every row below
  std::fill(_work.begin(), _work.end(), 0.0f);
}

void BandedDrawing::flush() {
  if (_commands.empty()) return;
  cutBands();
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _round++;
    _busy = (int)_workers.size();
  }
  _wake.notify_all();
  drawBand(0);
  {
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [this] { return _busy == 0; });
  }
  _commands.clear();
  _states.clear();
  gPending.erase(std::remove(gPending.begin(), gPending.end(), this), gPending.end());
}

void BandedDrawing::drawBand(int band) {
  const int top = _cuts[band], bottom = _cuts[band + 1];
  if (top >= bottom) return;
  uint64_t start = threadNanoseconds();
  for (const Command &c : _commands) {
    RasterState s = _states[c.state];
    s.clip.y0 = std::max(s.clip.y0, top);
    s.clip.y1 = std::min(s.clip.y1, bottom);
    if (s.clip.y0 < s.clip.y1) drawPrimitive(c.kind, s, c.target, c.v, c.triangle);
  }
  gBandNanoseconds[band].fetch_add(threadNanoseconds() - start, std::memory_order_relaxed);
}

void BandedDrawing::work(int band) {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _round != seen || _quit; });
    if (_quit) return;
    seen = _round;
    lock.unlock();
    drawBand(band);
    lock.lock();
    if (--_busy == 0) _done.notify_one();
  }
}

void flushDeferredDrawing() {
  while (!gPending.empty()) gPending.back()->flush();
}

void bandSeconds(double out[MAX_BANDS]) {
  for (int b = 0; b < MAX_BANDS; b++)
    out[b] = (double)gBandNanoseconds[b].load(std::memory_order_relaxed) * 1e-9;
}

int rasterThreads() { return gThreads; }

void setRasterThreads(int threads) {
  gThreads = threads <= 0 ? defaultThreads() : std::min(threads, MAX_BANDS);
}

} // namespace zyddraw
