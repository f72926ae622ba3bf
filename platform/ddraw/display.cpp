// The screen behind the primary surface: an SDL window, its full-screen mode, and presenting
// scaled to the window as host_scale.h says: through an SDL renderer and a streaming texture
// where the renderer has graphics hardware behind it; else scaled here, on the processor, in
// one pass straight into the window's surface (a renderer on the processor would go through a
// stage many times the picture's size).

#include <SDL.h>

#include <vector>

#include "host_scale.h"
#include "objects.h"

namespace zyddraw {

namespace {
Layout gDisplayLayout = Layout::XRGB8888;

Layout layoutOfDepth(int bits) {
  return bits == 16 ? Layout::RGB565 : bits == 15 ? Layout::XRGB1555 : Layout::XRGB8888;
}

Uint32 sdlFormatOf(Layout l) {
  switch (l) {
  case Layout::RGB565: return SDL_PIXELFORMAT_RGB565;
  case Layout::XRGB1555: return SDL_PIXELFORMAT_RGB555;
  case Layout::ARGB4444: return SDL_PIXELFORMAT_ARGB4444;
  case Layout::ARGB8888:
  case Layout::XRGB8888: break;
  }
  return SDL_PIXELFORMAT_RGB888;
}
} // namespace

struct Display {
  SDL_Window *window = nullptr;
  bool fullscreen = false;
  int modeWidth = 0, modeHeight = 0;
  Layout modeLayout = Layout::XRGB8888;
  SDL_Renderer *renderer = nullptr;
  bool ownsRenderer = false;
  SDL_Texture *texture = nullptr;
  SDL_Texture *stage = nullptr; // the picture enlarged, for sharp scaling
  int textureWidth = 0, textureHeight = 0;
  Layout textureLayout = Layout::XRGB8888;
  bool onProcessor = false; // scaled here into the window's surface, without a renderer
  HostPixelScaler scaler;
  std::vector<uint32_t> converted; // a 15- or 16-bit picture as X R G B
  std::vector<uint32_t> scaled;    // the scaled picture for a display that is not 32-bit

  void dropRenderer() {
    if (texture) SDL_DestroyTexture(texture);
    if (stage) SDL_DestroyTexture(stage);
    if (renderer && ownsRenderer) SDL_DestroyRenderer(renderer);
    texture = nullptr;
    stage = nullptr;
    renderer = nullptr;
    ownsRenderer = false;
    onProcessor = false;
  }
  ~Display() { dropRenderer(); }
};

std::shared_ptr<Display> makeDisplay() { return std::make_shared<Display>(); }

void setDisplayWindow(Display &d, SDL_Window *window, bool fullscreen) {
  if (window != d.window) d.dropRenderer();
  d.window = window;
  d.fullscreen = fullscreen;
}

SDL_Window *displayWindow(const Display &d) { return d.window; }
bool displayFullScreen(const Display &d) { return d.fullscreen; }

bool setDisplayMode(Display &d, int width, int height, int bits) {
  if (width <= 0 || height <= 0 || !(bits == 15 || bits == 16 || bits == 24 || bits == 32))
    return false;
  d.modeWidth = width;
  d.modeHeight = height;
  d.modeLayout = layoutOfDepth(bits);
  // The mode is the program's: the desktop keeps its own, and the mode's picture is shown
  // scaled on it.
  if (d.window) hostSetDesktopFullscreen(d.window, true);
  return true;
}

void restoreDisplayMode(Display &d) {
  d.modeWidth = d.modeHeight = 0;
  if (d.window) hostSetDesktopFullscreen(d.window, false);
}

void primaryShape(const Display &d, int *width, int *height, Layout *layout) {
  if (d.fullscreen && d.modeWidth > 0) {
    *width = d.modeWidth;
    *height = d.modeHeight;
    *layout = d.modeLayout;
    return;
  }
  // The client area of a host window is its picture, whatever size the window has now.
  *width = 640;
  *height = 480;
  if (d.window && !hostPictureSize(d.window, width, height))
    SDL_GetWindowSize(d.window, width, height);
  *layout = gDisplayLayout;
}

namespace {

// The window's own renderer if it has one; else a new one, unless it would draw on the
// processor: the picture is then scaled here.
void choosePresentation(Display &d) {
  d.renderer = SDL_GetRenderer(d.window);
  d.ownsRenderer = d.renderer == nullptr;
  if (d.renderer) return;
  d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  if (d.renderer && !hostRendererOnProcessor(d.renderer)) return;
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  d.renderer = nullptr;
  d.ownsRenderer = false;
  d.onProcessor = true;
  // The window's surface in the display's own memory (on X11, shared with the server), not
  // through a texture of yet another renderer; a setting of the player's own wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

void presentThroughRenderer(Display &d, const uint8_t *pixels, long pitch, int width, int height,
                            Layout layout) {
  if (!d.texture || d.textureWidth != width || d.textureHeight != height ||
      d.textureLayout != layout) {
    if (d.texture) SDL_DestroyTexture(d.texture);
    d.texture = SDL_CreateTexture(d.renderer, sdlFormatOf(layout), SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
    d.textureWidth = width;
    d.textureHeight = height;
    d.textureLayout = layout;
    if (!d.texture) return;
  }
  SDL_UpdateTexture(d.texture, nullptr, pixels, (int)pitch);
  hostRenderScaled(d.renderer, d.texture, width, height, &d.stage);
  SDL_RenderPresent(d.renderer);
}

bool isXRGB(const SDL_PixelFormat *f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
}

// The picture as X R G B: itself, or a 15- or 16-bit one converted.
const uint32_t *xrgbPixels(Display &d, const uint8_t *pixels, long *pitch, int width, int height,
                           Layout layout) {
  if (layout == Layout::XRGB8888 || layout == Layout::ARGB8888) return (const uint32_t *)pixels;
  d.converted.resize((size_t)width * height);
  SDL_ConvertPixels(width, height, sdlFormatOf(layout), pixels, (int)*pitch, SDL_PIXELFORMAT_RGB888,
                    d.converted.data(), width * 4);
  *pitch = width * 4L;
  return d.converted.data();
}

// Scaled straight into the window's surface; through a buffer converted to it when the display
// is not 32-bit.
void presentOnProcessor(Display &d, const uint8_t *pixels, long pitch, int width, int height,
                        Layout layout) {
  SDL_Surface *surface = SDL_GetWindowSurface(d.window);
  if (!surface) return;
  const uint32_t *picture = xrgbPixels(d, pixels, &pitch, width, height, layout);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (isXRGB(surface->format)) {
    d.scaler.scale(picture, pitch, width, height, (uint32_t *)surface->pixels, surface->pitch,
                   surface->w, surface->h);
  } else {
    d.scaled.resize((size_t)surface->w * surface->h);
    d.scaler.scale(picture, pitch, width, height, d.scaled.data(), surface->w * 4L, surface->w,
                   surface->h);
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, d.scaled.data(),
                      surface->w * 4, surface->format->format, surface->pixels, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(d.window);
}

} // namespace

void present(Display &d, const uint8_t *pixels, long pitch, int width, int height, Layout layout) {
  if (!d.window) return;
  if (!d.renderer && !d.onProcessor) choosePresentation(d);
  if (d.onProcessor)
    presentOnProcessor(d, pixels, pitch, width, height, layout);
  else if (d.renderer)
    presentThroughRenderer(d, pixels, pitch, width, height, layout);
}

Layout displayLayout() { return gDisplayLayout; }

} // namespace zyddraw

void zyDDrawSetDisplayDepth(int bits) { zyddraw::gDisplayLayout = zyddraw::layoutOfDepth(bits); }
