// Showing a picture through an SDL renderer at the window's size, as the scaling says: sharp
// scaling draws the picture at a whole multiple with nearest pixels into a stage texture, then
// the stage smoothly reduced to the size shown. And whether a renderer works on the processor.
#include <SDL.h>

#include <cctype>
#include <cstring>

#include <string>

#include "host_scale.h"

namespace {

// Rasterisers on the processor, by their OpenGL driver strings (lower case).
const char *const softwareVendors[] = {
    "microsoft corporation", // the Windows GDI renderer
};
const char *const softwareRenderers[] = {
    "gdi generic",         // the Windows GDI renderer
    "llvmpipe",            // Mesa, on the processor with LLVM
    "softpipe",            // Mesa's reference software renderer
    "software rasterizer", // Mesa's classic swrast
    "swrast",
};

// The string holds one of the names, whatever the case.
template <size_t N> bool names(const char *string, const char *const (&names)[N]) {
  std::string lower = string ? string : "";
  for (char &c : lower) c = (char)tolower((unsigned char)c);
  for (const char *name : names)
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

// The stage texture of the size asked for, made or remade; null when the renderer cannot draw
// into textures.
SDL_Texture *stageOfSize(SDL_Renderer *renderer, SDL_Texture **stage, int w, int h) {
  int haveW = 0, haveH = 0;
  if (*stage && SDL_QueryTexture(*stage, nullptr, nullptr, &haveW, &haveH) == 0 && haveW == w &&
      haveH == h)
    return *stage;
  if (*stage) SDL_DestroyTexture(*stage);
  *stage = nullptr;
  if (SDL_RenderTargetSupported(renderer))
    *stage = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
  return *stage;
}

// The picture enlarged to multiple x its size in the stage, with nearest pixels; the texture
// to reduce from (the picture itself when no stage can be had).
SDL_Texture *enlarged(SDL_Renderer *renderer, SDL_Texture *picture, int pictureW, int pictureH,
                      int multiple, SDL_Texture **stage) {
  SDL_Texture *target = stageOfSize(renderer, stage, pictureW * multiple, pictureH * multiple);
  if (!target || SDL_SetRenderTarget(renderer, target) != 0) return picture;
  SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer, picture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  return target;
}

} // namespace

void hostRenderScaled(SDL_Renderer *renderer, SDL_Texture *picture, int pictureW, int pictureH,
                      SDL_Texture **stage) {
  int outputW = pictureW, outputH = pictureH;
  SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
  HostRect shown = hostPictureRect(outputW, outputH, pictureW, pictureH, hostScaling());
  int multiple = hostSharpMultiple(shown, pictureW, pictureH);
  SDL_Texture *from = picture;
  if (hostWholeMultiple(shown, pictureW, pictureH)) {
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
  } else {
    if (multiple > 1) from = enlarged(renderer, picture, pictureW, pictureH, multiple, stage);
    SDL_SetTextureScaleMode(from, SDL_ScaleModeLinear);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer); // the bars
  SDL_Rect to = {shown.x, shown.y, shown.w, shown.h};
  SDL_RenderCopy(renderer, from, nullptr, &to);
}

bool hostIsSoftwareGL(const char *vendor, const char *renderer) {
  return names(vendor, softwareVendors) || names(renderer, softwareRenderers);
}

bool hostRendererOnProcessor(SDL_Renderer *renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
    return true;
  if (!info.name || strncmp(info.name, "opengl", 6) != 0) return false;
  // A new OpenGL renderer's context is current: SDL makes it so as it makes the renderer.
  if (!SDL_GL_GetCurrentContext()) return false;
  typedef const unsigned char *(*GetString)(unsigned int);
  GetString getString = (GetString)SDL_GL_GetProcAddress("glGetString");
  const unsigned int GL_VENDOR = 0x1F00, GL_RENDERER = 0x1F01;
  return getString &&
         hostIsSoftwareGL((const char *)getString(GL_VENDOR), (const char *)getString(GL_RENDERER));
}
