#ifndef ZY_HOST_SCALE_H
#define ZY_HOST_SCALE_H

// Scaled windows. The program draws a picture of a fixed size: the drawable size its window
// was asked for. A window opened with SDL_WINDOW_RESIZABLE may take any size (and desktop
// full screen); it shows the picture centred on black at the largest size that fits, as the
// scaling says:
//  - sharp (the default): any size; the picture is enlarged with nearest pixels to the first
//    whole multiple at or above that size, then reduced smoothly to it, so pixels stay crisp
//    and all of one width;
//  - integer: the largest whole multiple that fits, with nearest pixels.
// A window smaller than the picture either way shows it shrunk to fit, smoothly, in both.
// The pointer is reported in picture pixels, so the program never sees the window's size.

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct HostWindow;

enum HostScaling {
  HOST_SCALE_SHARP,
  HOST_SCALE_INTEGER,
};

// ---- the arithmetic -------------------------------------------------------------------------

struct HostRect {
  int x, y, w, h;
};

// Where a pictureW x pictureH picture shows in a windowW x windowH area (y downward).
// Empty when either size is not positive.
HostRect hostPictureRect(int windowW, int windowH, int pictureW, int pictureH, HostScaling scaling);
// The whole multiple of the picture that is shown reduced to `shown`: the first at or above
// its size, 1 when it is no larger than the picture. Equal to the shown size: nothing to reduce.
int hostSharpMultiple(const HostRect &shown, int pictureW, int pictureH);
// The picture is shown at a whole multiple of its size (nearest pixel only, no smoothing).
bool hostWholeMultiple(const HostRect &shown, int pictureW, int pictureH);
// A window point in picture pixels, through the rectangle the picture shows in; points on
// the black bars fall outside 0 .. size - 1.
void hostWindowToPicture(const HostRect &shown, int pictureW, int pictureH, int x, int y, int *px,
                         int *py);
// A picture pixel in window points: the middle of the points that map back to it.
void hostPictureToWindow(const HostRect &shown, int pictureW, int pictureH, int px, int py, int *x,
                         int *y);
// The whole multiple a scaled window opens at: the largest whose picture, with room for the
// window's frame (a title bar, borders), fits in the desktop's work area (the screen less its
// panels); at least 1.
int hostOpeningScale(int workW, int workH, int pictureW, int pictureH);

// ---- the player's choices -------------------------------------------------------------------

// The scaling every scaled window shows its picture with (sharp until set).
void hostSetScaling(HostScaling scaling);
HostScaling hostScaling();
// "sharp" or "integer"; the name's scaling, false for any other name.
const char *hostScalingName(HostScaling scaling);
bool hostScalingNamed(const char *name, HostScaling *scaling);
// The size scaled windows open at when it fits the desktop (the player's last window); 0 x 0
// chooses a whole multiple from the desktop.
void hostSetOpeningSize(int width, int height);

// ---- host windows ---------------------------------------------------------------------------

// The picture size of a window made by the host (the size it was asked for); false for any
// other window.
bool hostPictureSize(SDL_Window *window, int *w, int *h);
// Desktop full screen on or off (never a display-mode change); leaving it gives a host
// window back the size it had before.
bool hostSetDesktopFullscreen(SDL_Window *window, bool fullscreen);
// The message is a press of F11 or of Alt+Enter (not a key repeat): the keys that toggle full
// screen. Both windows check their key messages with it; the messages go on to the program.
bool hostIsFullscreenToggle(unsigned int message, unsigned int wParam, long lParam);
// What a host window shows now: full screen or not, and its windowed size (the size it goes
// back to when in full screen). False for any other window.
bool hostWindowState(SDL_Window *window, bool *fullscreen, int *windowedW, int *windowedH);

// Draws a pictureW x pictureH texture over the renderer's whole output as the scaling says,
// on black (the caller presents). *stage holds the enlarged picture between frames: made and
// remade here, owned by the caller, who destroys it before the renderer.
void hostRenderScaled(SDL_Renderer *renderer, SDL_Texture *picture, int pictureW, int pictureH,
                      SDL_Texture **stage);

// OpenGL's driver strings name a rasteriser working on the processor (Mesa's, or the Windows
// GDI one): no graphics hardware behind it.
bool hostIsSoftwareGL(const char *vendor, const char *renderer);
// The renderer, just made, draws on the processor: SDL's software renderer, or OpenGL on a
// software rasteriser (asked through the context SDL has made current for it).
bool hostRendererOnProcessor(SDL_Renderer *renderer);

// ---- on the processor -----------------------------------------------------------------------

// The picture scaled as hostRenderScaled shows it, made on the processor in one pass from the
// picture straight to the output, for displays whose renderer would work on the processor
// anyway (and there through a picture many times larger: the enlarged stage). Each output
// point mixes the two picture columns and two rows that the enlargement and the smooth
// reduction would mix, with their weights to 1/256; each picture row is scaled across once.
// The weights are worked out again only when a size changes.
class HostPixelScaler {
public:
  // Draws a pictureW x pictureH picture over the whole outputW x outputH output, centred on
  // black, as the scaling says. Both are 32-bit X R G B pixels (the X byte is not read, and is
  // written 0); pitches are in bytes.
  void scale(const uint32_t *picture, long picturePitch, int pictureW, int pictureH,
             uint32_t *output, long outputPitch, int outputW, int outputH);

  // Where output point i of an axis takes its colour: (256 - weight) / 256 of picture pixel
  // `from` and weight / 256 of pixel `to`.
  struct Tap {
    int from, to, weight;
  };
  // The taps of the `shown` points one axis of a picture of `size` pixels is shown at: smooth,
  // enlarged first to `multiple` x its size with nearest pixels (1: not enlarged), then reduced
  // smoothly; not smooth, nearest pixels only (the shown size is itself a whole multiple).
  static std::vector<Tap> taps(int size, int shown, int multiple, bool smooth);

private:
  const uint32_t *across(const uint32_t *picture, long pitch, int row);

  int _pictureW = 0, _pictureH = 0, _outputW = 0, _outputH = 0;
  HostScaling _scaling = HOST_SCALE_SHARP;
  HostRect _shown{};
  std::vector<Tap> _columns, _rows;
  std::vector<uint32_t> _across[2]; // two picture rows scaled across, by the row's parity
  int _acrossRow[2] = {-1, -1};
};

#endif
