#ifndef ZY_DDRAW_BANDS_H
#define ZY_DDRAW_BANDS_H

// A scene's drawing deferred to its end and done in bands of rows at once, one band on the
// calling thread and one on each worker. Each band draws every recorded primitive in order,
// clipped to its rows (the rasteriser's pixels do not depend on the clip), so every pixel sees
// the same primitives in the same order as when each is drawn at once. The bands are cut where
// they get about the same work: each primitive's estimated pixels, plus a cost per row and per
// set-up, spread over the rows it spans.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "raster.h"

namespace zyddraw {

// Quad: two triangles for drawQuadFast (the fast rasteriser only).
enum class Primitive { Triangle, Quad, Line, Point };
typedef void (*TriangleDrawer)(const RasterState &, const Target &, const RasterVertex[3]);

// Draws one primitive (one, two, three or six vertices) at once.
void drawPrimitive(Primitive p, const RasterState &s, const Target &t, const RasterVertex *v,
                   TriangleDrawer triangle);

const int MAX_BANDS = 4;

class BandedDrawing {
public:
  explicit BandedDrawing(int bands); // 2 .. MAX_BANDS
  ~BandedDrawing();                  // draws what is pending, then stops the workers
  BandedDrawing(const BandedDrawing &) = delete;
  BandedDrawing &operator=(const BandedDrawing &) = delete;

  int bands() const { return (int)_workers.size() + 1; }
  // Records a primitive for a target of the given height.
  void add(Primitive p, const RasterState &s, const Target &t, int height, const RasterVertex *v,
           TriangleDrawer triangle);
  // Draws everything recorded, every band at once, and returns when all are done.
  void flush();
  // The first row of a band in the last flush (band bands() is past the end).
  int bandTop(int band) const { return _cuts[band]; }

private:
  struct Command {
    Primitive kind;
    uint32_t state; // index in _states
    Target target;
    TriangleDrawer triangle;
    RasterVertex v[6];
  };
  void cutBands();
  void drawBand(int band);
  void work(int band);

  std::vector<RasterState> _states;
  std::vector<Command> _commands;
  std::vector<float> _work;      // estimated work starting (+) and ending (-) at each row
  int _cuts[MAX_BANDS + 1] = {}; // band b draws rows _cuts[b] .. _cuts[b + 1]
  std::mutex _mutex;
  std::condition_variable _wake, _done;
  uint64_t _round = 0; // under _mutex: the flushes begun
  int _busy = 0;       // under _mutex: the workers still drawing this round
  bool _quit = false;  // under _mutex
  std::vector<std::thread> _workers;
};

// The processor time each band's thread has spent drawing so far, in seconds (for benchmarks:
// how evenly the bands share the work, and how much of a frame is not drawing at all).
void bandSeconds(double out[MAX_BANDS]);

// Draws what every device has recorded: before anything reads or changes pixels or texels.
void flushDeferredDrawing();

// The threads of scenes begun from now on: 1 draws each primitive at once, 2 to MAX_BANDS in as
// many bands at the end of the scene. By default one for each core, up to MAX_BANDS;
// ZYPHORA_RASTER_THREADS=1 .. 4 in the environment chooses; setRasterThreads(0) goes back to
// the default.
int rasterThreads();
void setRasterThreads(int threads);

} // namespace zyddraw

#endif
