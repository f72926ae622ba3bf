// The RGB device: render and texture-stage state, transforms, scenes, clears, and primitives
// handed to the rasteriser in screen space.

#include <cstring>
#include <memory>
#include <string>

#include "bands.h"
#include "device.h"

namespace zyddraw {

namespace {

// Read when a Device is constructed (into _fast), so a change reaches only devices made
// afterwards.
bool gFastRasteriser = true;

const D3DMATRIX kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Row vector times matrix.
void transform(const D3DMATRIX &m, float x, float y, float z, float out[4]) {
  // The row vector (x, y, z, 1) times m; out[3] is the w that toScreen divides by.
  out[0] = x * m._11 + y * m._21 + z * m._31 + m._41;
  out[1] = x * m._12 + y * m._22 + z * m._32 + m._42;
  out[2] = x * m._13 + y * m._23 + z * m._33 + m._43;
  out[3] = x * m._14 + y * m._24 + z * m._34 + m._44;
}

D3DMATRIX multiply(const D3DMATRIX &a, const D3DMATRIX &b) {
  // Treats each matrix's sixteen fields as a row-major array of floats starting at _11; r = a x b,
  // so with row vectors v x (world x view x projection) applies the world matrix first.
  const float *pa = &a._11, *pb = &b._11;
  D3DMATRIX r;
  float *pr = &r._11;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      float sum = 0;
      for (int k = 0; k < 4; k++) sum += pa[i * 4 + k] * pb[k * 4 + j];
      pr[i * 4 + j] = sum;
    }
  return r;
}

// What a texture-stage operation makes of its two arguments.
Combine combineOf(DWORD op, DWORD arg1, DWORD arg2) {
  // Any argument other than the texture, the current colour included, means the diffuse colour:
  // stage 0 is the only stage, so the current colour there is the diffuse one.
  auto select = [](DWORD arg) {
    return arg == D3DTA_TEXTURE ? Combine::Texture : Combine::Diffuse;
  };
  switch (op) {
  case D3DTOP_SELECTARG1: return select(arg1);
  case D3DTOP_SELECTARG2: return select(arg2);
  case D3DTOP_MODULATE:
    // Modulate only when exactly one argument is the texture; the defaults (texture, current) give
    // Modulate, while texture with texture gives Texture and two non-texture arguments give
    // Diffuse.
    return (arg1 == D3DTA_TEXTURE) != (arg2 == D3DTA_TEXTURE) ? Combine::Modulate : select(arg1);
  default: // a disabled stage passes the diffuse colour on
    return Combine::Diffuse;
  }
}

class Device final : public IDirect3DDevice7 {
public:
  // Holds a reference on the render target for its whole life, swapped by SetRenderTarget and
  // dropped in the destructor.
  explicit Device(Surface *target) : _target(target) {
    _target->AddRef();
    for (D3DMATRIX &m : _transforms) m = kIdentity;
    // The viewport covers the whole target with depth 0 to 1, and each transform starts as the
    // identity, so until the renderer sets them a vertex's x, y and z are used as clip coordinates
    // with w = 1.
    _viewport = {0, 0, (DWORD)target->width(), (DWORD)target->height(), 0.0f, 1.0f};
    // The defaults of Direct3D 7.
    _render[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    _render[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    _render[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    _render[D3DRENDERSTATE_LIGHTING] = 1;
    _render[D3DRENDERSTATE_COLORVERTEX] = 1;
    _render[D3DRENDERSTATE_CLIPPING] = 1;
    _render[D3DRENDERSTATE_LASTPIXEL] = 1;
    _stage[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    _stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    _stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    _stage[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    _stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    _stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // D3DTSS_ADDRESS stands for both axes here and in SetTextureStageState; rasterState reads only
    // ADDRESSU and ADDRESSV.
    _stage[D3DTSS_ADDRESS] = _stage[D3DTSS_ADDRESSU] = _stage[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    _stage[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    _stage[D3DTSS_MINFILTER] = D3DTFN_POINT;
  }
  ~Device() override {
    // Draws what this device has recorded before its target's reference is let go.
    if (_bands) _bands->flush();
    if (_texture) _texture->Release();
    _target->Release();
  }

  DWORD AddRef() override { return ++_refs; }
  DWORD Release() override {
    DWORD left = --_refs;
    // Deletes the device when the count reaches zero; the count returned is what is left.
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetRenderTarget(IDirectDrawSurface7 *target, DWORD) override {
    Surface *s = static_cast<Surface *>(target);
    if (!s || s->layout() == Layout::ARGB4444) return DDERR_INVALIDPARAMS;
    // Every device's recorded drawing goes to its old target before the target changes.
    flushDeferredDrawing();
    // AddRef before Release, so setting the current target again never drops its count to zero on
    // the way.
    s->AddRef();
    _target->Release();
    _target = s;
    return D3D_OK;
  }

  HRESULT SetViewport(D3DVIEWPORT7 *vp) override {
    // The sums are taken in long long so that a huge dwX plus dwWidth cannot wrap round in 32 bits
    // and pass the check; an empty viewport is refused.
    if (!vp || vp->dwWidth == 0 || vp->dwHeight == 0 ||
        (long long)vp->dwX + vp->dwWidth > (long long)_target->width() ||
        (long long)vp->dwY + vp->dwHeight > (long long)_target->height())
      return DDERR_INVALIDPARAMS;
    _viewport = *vp;
    return D3D_OK;
  }
  HRESULT GetViewport(D3DVIEWPORT7 *vp) override {
    if (!vp) return DDERR_INVALIDPARAMS;
    *vp = _viewport;
    return D3D_OK;
  }

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *m) override {
    if (!m || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
      return DDERR_INVALIDPARAMS;
    // World, view and projection sit at 0, 1 and 2; the product is rebuilt at the next
    // DrawPrimitive.
    _transforms[state - 1] = *m;
    _projectionStale = true;
    return D3D_OK;
  }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *m) override {
    if (!m || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION)
      return DDERR_INVALIDPARAMS;
    *m = _transforms[state - 1];
    return D3D_OK;
  }

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    // Any state below 256 is stored and read back, but only those that rasterState and toScreen
    // read change the drawing.
    if ((unsigned)state >= kRenderStates) return DDERR_INVALIDPARAMS;
    _render[state] = value;
    return D3D_OK;
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD *value) override {
    if ((unsigned)state >= kRenderStates || !value) return DDERR_INVALIDPARAMS;
    *value = _render[state];
    return D3D_OK;
  }

  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override {
    // Only stage 0 exists.
    if (stage != 0 || (unsigned)state >= kStageStates) return DDERR_INVALIDPARAMS;
    _stage[state] = value;
    if (state == D3DTSS_ADDRESS) _stage[D3DTSS_ADDRESSU] = _stage[D3DTSS_ADDRESSV] = value;
    return D3D_OK;
  }
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD *value) override {
    if (stage != 0 || (unsigned)state >= kStageStates || !value) return DDERR_INVALIDPARAMS;
    *value = _stage[state];
    return D3D_OK;
  }

  HRESULT SetTexture(DWORD stage, IDirectDrawSurface7 *texture) override {
    if (stage != 0) return DDERR_INVALIDPARAMS;
    Surface *s = static_cast<Surface *>(texture);
    // AddRef before Release, so binding the bound texture again keeps it alive; null unbinds it.
    if (s) s->AddRef();
    if (_texture) _texture->Release();
    _texture = s;
    return D3D_OK;
  }
  HRESULT GetTexture(DWORD stage, IDirectDrawSurface7 **texture) override {
    if (stage != 0 || !texture) return DDERR_INVALIDPARAMS;
    // The caller receives its own reference, which it must release.
    if (_texture) _texture->AddRef();
    *texture = _texture;
    return D3D_OK;
  }

  HRESULT BeginScene() override {
    if (_inScene) return D3DERR_SCENE_IN_SCENE;
    _inScene = true;
    // The threading mode of this scene; the worker thread lives while the mode lasts.
    int threads = rasterThreads();
    if (threads == 1)
      _bands.reset();
    else if (!_bands || _bands->bands() != threads)
      _bands.reset(new BandedDrawing(threads));
    return D3D_OK;
  }
  HRESULT EndScene() override {
    if (!_inScene) return D3DERR_SCENE_NOT_IN_SCENE;
    _inScene = false;
    // Ending the scene ends the drop too, and the scene recorded in bands is drawn now.
    _dropped = nullptr;
    if (_bands) _bands->flush();
    return D3D_OK;
  }

  HRESULT Clear(DWORD count, D3DRECT *rects, DWORD flags, D3DCOLOR color, D3DVALUE,
                DWORD) override {
    // Only the render target is cleared; depth and stencil values are ignored. Unlike
    // DrawPrimitive, a clear needs no scene.
    if (!(flags & D3DCLEAR_TARGET)) return D3D_OK;
    if (_target->lost()) return DDERR_SURFACELOST;
    if (_target == _dropped) return D3D_OK;
    // Recorded primitives reach the pixels first, so a clear lands after what was drawn before it,
    // as it would without bands.
    flushDeferredDrawing();
    ClipRect vp = viewportRect();
    D3DRECT whole = {vp.x0, vp.y0, vp.x1, vp.y1};
    // No rectangles means the whole viewport.
    if (count == 0 || !rects) {
      rects = &whole;
      count = 1;
    }
    Target t = _target->target();
    int bpp = bytesPerPixel(t.layout);
    uint8_t stored[4];
    fromARGB(t.layout, stored, color); // the colour in the target's format, written as is
    for (DWORD i = 0; i < count; i++) {
      const D3DRECT &r = rects[i];
      // Each rectangle is cut to the viewport: {-10, -10, 50, 50} in a viewport of 0, 0, 640, 480
      // fills from 0, 0 to 50, 50.
      fillRows(t.pixels, t.pitch, bpp, stored, std::max(r.x1, (long)vp.x0),
               std::max(r.y1, (long)vp.y0), std::min(r.x2, (long)vp.x1),
               std::min(r.y2, (long)vp.y1));
    }
    return D3D_OK;
  }

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void *vertices, DWORD count,
                        DWORD) override {
    // Only pre-lit vertices are accepted; a null array passes when count is 0 and draws nothing.
    if (fvf != D3DFVF_LVERTEX || (!vertices && count)) return DDERR_INVALIDPARAMS;
    if (!_inScene) return D3DERR_SCENE_NOT_IN_SCENE;
    if (_target->lost()) return DDERR_SURFACELOST;
    if (_target == _dropped) return D3D_OK;
    const D3DLVERTEX *in = static_cast<const D3DLVERTEX *>(vertices);
    // The screen-space buffers grow to the largest call and are reused, never shrunk.
    if (count > _screen.size()) {
      _screen.resize(count);
      _inside.resize(count);
    }
    if (_projectionStale) { // the product of the three, made once for many primitives
      _projection = multiply(multiply(_transforms[0], _transforms[1]), _transforms[2]);
      _projectionStale = false;
    }
    const D3DMATRIX &m = _projection;
    // Vertices are projected once each, before the primitives are assembled from them.
    for (DWORD i = 0; i < count; i++) _inside[i] = toScreen(m, in[i], &_screen[i]);
    RasterState s = rasterState();
    Target t = _target->target();
    switch (type) {
    case D3DPT_POINTLIST:
      for (DWORD i = 0; i < count; i++)
        if (_inside[i]) draw(Primitive::Point, s, t, &_screen[i]);
      break;
    case D3DPT_LINELIST:
      // Pairs of vertices; an odd last vertex is ignored, and a line with either end outside the
      // depth range is dropped whole.
      for (DWORD i = 0; i + 1 < count; i += 2)
        if (_inside[i] && _inside[i + 1]) draw(Primitive::Line, s, t, &_screen[i]);
      break;
    case D3DPT_TRIANGLELIST:
      // A quad as two triangles sharing a diagonal (a b c, a c d), as the engine draws shapes.
      if (count == 6 && sameVertex(in[0], in[3]) && sameVertex(in[2], in[4])) {
        quad(s, t, 0, 1, 2, 3, 4, 5);
        break;
      }
      for (DWORD i = 0; i + 2 < count; i += 3) triangle(s, t, i, i + 1, i + 2);
      break;
    case D3DPT_TRIANGLESTRIP:
      // Every other triangle of a strip runs the other way round; reordering keeps one winding.
      if (count == 4) { // a quad, as the engine draws sprites
        // Triangles 0 1 2 and 2 1 3: the second strip triangle with its first two vertices
        // swapped, so both wind the same way.
        quad(s, t, 0, 1, 2, 2, 1, 3);
        break;
      }
      for (DWORD i = 0; i + 2 < count; i++)
        if (i % 2 == 0)
          triangle(s, t, i, i + 1, i + 2);
        else
          triangle(s, t, i + 1, i, i + 2);
      break;
    default: return DDERR_INVALIDPARAMS;
    }
    return D3D_OK;
  }

  void dropScene() {
    // Remembers the present target: after a SetRenderTarget to another surface in the same scene,
    // drawing to that surface goes on.
    if (_inScene) _dropped = _target;
  }

  HRESULT PreLoad(IDirectDrawSurface7 *texture) override {
    Surface *s = static_cast<Surface *>(texture);
    if (!s) return DDERR_INVALIDPARAMS;
    // Fails with a lost surface whenever the surface yields no texture.
    return s->texture() ? D3D_OK : DDERR_SURFACELOST;
  }

private:
  static const unsigned kRenderStates = 256, kStageStates = 32;

  ClipRect viewportRect() const {
    // Right and bottom are the first column and row past the viewport: 0, 0, 640, 480 gives {0, 0,
    // 640, 480}.
    return {(int)_viewport.dwX, (int)_viewport.dwY, (int)(_viewport.dwX + _viewport.dwWidth),
            (int)(_viewport.dwY + _viewport.dwHeight)};
  }

  // Projects a vertex to the viewport; false when clipping is on and it lies outside the depth
  // range or behind the eye (the renderer's vertices never do: its projection is orthographic).
  bool toScreen(const D3DMATRIX &m, const D3DLVERTEX &v, RasterVertex *out) const {
    float c[4];
    transform(m, v.x, v.y, v.z, c);
    // Also false for NaN, which fails every comparison.
    if (!(c[3] > 0.0f)) return false;
    float x = c[0] / c[3], y = c[1] / c[3], z = c[2] / c[3];
    // Only depth is checked here; x and y beyond the viewport are left for the rasteriser to clip
    // to s.clip.
    if (_render[D3DRENDERSTATE_CLIPPING] && !(z >= 0.0f && z <= 1.0f)) return false;
    // Normalised x of -1 .. 1 spans the viewport's width and y is flipped: x = 0, y = 1 in a
    // 640-wide viewport at 0, 0 lands at (320, 0).
    out->x = (float)_viewport.dwX + (x + 1.0f) * 0.5f * (float)_viewport.dwWidth;
    out->y = (float)_viewport.dwY + (1.0f - y) * 0.5f * (float)_viewport.dwHeight;
    // Diffuse channels as 0 .. 255 floats; the specular colour is not carried.
    out->a = (float)(v.color >> 24);
    out->r = (float)((v.color >> 16) & 255);
    out->g = (float)((v.color >> 8) & 255);
    out->b = (float)(v.color & 255);
    out->u = v.tu;
    out->v = v.tv;
    return true;
  }

  RasterState rasterState() {
    // A snapshot per DrawPrimitive call, which the banded drawer copies and stores again only when
    // it differs from the last one.
    RasterState s;
    s.texture = _texture ? _texture->texture() : nullptr;
    // Bilinear filtering follows the magnification filter alone.
    s.bilinear = _stage[D3DTSS_MAGFILTER] == D3DTFG_LINEAR;
    s.wrapU = _stage[D3DTSS_ADDRESSU] == D3DTADDRESS_WRAP;
    s.wrapV = _stage[D3DTSS_ADDRESSV] == D3DTADDRESS_WRAP;
    s.colour =
        combineOf(_stage[D3DTSS_COLOROP], _stage[D3DTSS_COLORARG1], _stage[D3DTSS_COLORARG2]);
    s.alpha = combineOf(_stage[D3DTSS_ALPHAOP], _stage[D3DTSS_ALPHAARG1], _stage[D3DTSS_ALPHAARG2]);
    s.blend = _render[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    s.lastPixel = _render[D3DRENDERSTATE_LASTPIXEL] != 0;
    s.srcBlend = (D3DBLEND)_render[D3DRENDERSTATE_SRCBLEND];
    s.destBlend = (D3DBLEND)_render[D3DRENDERSTATE_DESTBLEND];
    s.clip = viewportRect();
    return s;
  }

  static bool sameVertex(const D3DLVERTEX &a, const D3DLVERTEX &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  // False when a vertex was dropped or the culling mode drops the triangle.
  bool visible(DWORD i0, DWORD i1, DWORD i2) const {
    if (!(_inside[i0] && _inside[i1] && _inside[i2])) return false;
    const RasterVertex &a = _screen[i0], &b = _screen[i1], &c = _screen[i2];
    // Clockwise on screen (y downward) has a positive cross product.
    float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    DWORD cull = _render[D3DRENDERSTATE_CULLMODE];
    return !((cull == D3DCULL_CW && cross > 0) || (cull == D3DCULL_CCW && cross < 0));
  }

  void triangle(const RasterState &s, const Target &t, DWORD i0, DWORD i1, DWORD i2) {
    if (!visible(i0, i1, i2)) return;
    // Copied into a contiguous array because draw, and add after it, read the vertices in a row,
    // while the indices of a strip or list need not be consecutive.
    RasterVertex v[3] = {_screen[i0], _screen[i1], _screen[i2]};
    draw(Primitive::Triangle, s, t, v);
  }

  // Two triangles, handed to the fast rasteriser together when both are drawn: it draws them
  // as one rectangle where they make one.
  void quad(const RasterState &s, const Target &t, DWORD i0, DWORD i1, DWORD i2, DWORD j0, DWORD j1,
            DWORD j2) {
    // With the reference rasteriser, or when either half is not drawn, the halves go as separate
    // triangles in the same order.
    if (!_fast || !visible(i0, i1, i2) || !visible(j0, j1, j2)) {
      triangle(s, t, i0, i1, i2);
      triangle(s, t, j0, j1, j2);
      return;
    }
    RasterVertex v[6] = {_screen[i0], _screen[i1], _screen[i2],
                         _screen[j0], _screen[j1], _screen[j2]};
    draw(Primitive::Quad, s, t, v);
  }

  // Now, or at the end of the scene in bands.
  void draw(Primitive p, const RasterState &s, const Target &t, const RasterVertex *v) {
    // With bands, the primitive is recorded along with the target's height, over which its work is
    // estimated.
    TriangleDrawer triangle = _fast ? drawTriangleFast : drawTriangleReference;
    if (_bands)
      _bands->add(p, s, t, _target->height(), v, triangle);
    else
      drawPrimitive(p, s, t, v, triangle);
  }

  // Starts at 1: whoever creates the device holds the first reference.
  DWORD _refs = 1;
  Surface *_target;
  Surface *_texture = nullptr;
  D3DVIEWPORT7 _viewport;
  D3DMATRIX _transforms[3];
  D3DMATRIX _projection; // world x view x projection, unless stale
  bool _projectionStale = true;
  DWORD _render[kRenderStates] = {};
  DWORD _stage[kStageStates] = {};
  bool _inScene = false;
  // Compared by pointer with _target; null outside a dropped scene.
  const Surface *_dropped = nullptr; // the target whose drawing this scene discards
  bool _fast = gFastRasteriser;
  std::vector<RasterVertex> _screen;
  // One flag per entry of _screen: whether that vertex was projected.
  std::vector<char> _inside;
  std::unique_ptr<BandedDrawing> _bands; // null: each primitive drawn at once
};

} // namespace

// Returns the device with one reference, taking its own on the target.
IDirect3DDevice7 *makeDevice(Surface *target) { return new Device(target); }

} // namespace zyddraw

void zyDDrawDropScene(IDirect3DDevice7 *device) {
  // Null is ignored; the pointer must be a device made by makeDevice.
  if (device) static_cast<zyddraw::Device *>(device)->dropScene();
}

void zyDDrawUseFastRasteriser(bool fast) { zyddraw::gFastRasteriser = fast; }

void zyDDrawSetRasterThreads(int threads) { zyddraw::setRasterThreads(threads); }

unsigned long long zyDDrawPixelsDrawn() { return zyddraw::pixelsDrawn(); }

void zyDDrawBandSeconds(double seconds[4]) {
  // Ties the hook's four seconds to the number of bands.
  static_assert(zyddraw::MAX_BANDS == 4, "the hook's array");
  zyddraw::bandSeconds(seconds);
}

bool zyDDrawUsePixels(const char *arithmetic) {
  using zyddraw::PixelOps;
  const std::string name = arithmetic ? arithmetic : "";
  // Null, like an empty name, tries AVX2, then SSE2, then portable, and the first accepted one is
  // used; an unknown name returns false and changes nothing.
  if (name.empty())
    return zyddraw::usePixelOps(PixelOps::Avx2) || zyddraw::usePixelOps(PixelOps::Sse2) ||
           zyddraw::usePixelOps(PixelOps::Portable);
  return (name == "avx2" && zyddraw::usePixelOps(PixelOps::Avx2)) ||
         (name == "sse2" && zyddraw::usePixelOps(PixelOps::Sse2)) ||
         (name == "portable" && zyddraw::usePixelOps(PixelOps::Portable));
}
