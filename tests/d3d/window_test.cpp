// The Direct3D window: contexts and device, view transform, gamma, full screen. The frame cap and
// the message dispatch are the window contract's (tests/contract).

#include <cmath>

#include "KGraphicD3D.h"
#include "d3d_fixture.h"
#include "matrices.h"

namespace {

// The fixture's window must be the one pictures draw to: KGraphicD3D's shared device, back buffer
// and screen width are checked against it, and the viewport spans the whole window.
TEST_F(D3DWindow, OpensWithTheSoftwareDeviceAndPublishesItToPictures) {
  ASSERT_NE(window->_lpD3DDevice, nullptr); // the hardware kinds were refused on the way
  EXPECT_EQ(KGraphicD3D::_d3d, window->_lpD3DDevice);
  EXPECT_EQ(KGraphicD3D::_backBuffer, window->_lpDDSBack);
  EXPECT_EQ(KGraphicD3D::_screenWidth, size);
  D3DVIEWPORT7 vp{};
  window->_lpD3DDevice->GetViewport(&vp);
  EXPECT_EQ(vp.dwWidth, (DWORD)size);
  // boxes() collects message-box texts, so an empty list means opening showed no message.
  EXPECT_TRUE(boxes().empty());
}

// Each picture shown costs 50 ms of the stepped clock: the game falls behind and drops pictures.
// A frame whose picture is dropped is neither drawn into the back buffer nor shown; the next
// shown one is both.
TEST_F(D3DWindow, ADroppedFrameIsNeitherDrawnNorShown) {
  hostTestSetNoFrameWait(false);
  hostTestSetClockStep(2, 1000);
  hostTestSetPresentCost(50);
  window->setMaxFrameRate(60);
  window->setGamma(0.5f); // and no overlay darkens a dropped frame
  KGraphicD3D g;
  int dropped = 0;
  for (int frame = 1; frame <= 40; frame++) {
    // Grey rises by 6 each frame, so a stale back buffer can be told apart; at frame 10, grey is
    // 60 and gamma 0.5 shows 30.
    uint32_t grey = (uint32_t)frame * 6, darkened = grey / 2;
    g.drawRect(0, 0, (float)size, (float)size, grey / 255.0f, grey / 255.0f, grey / 255.0f, 1);
    unsigned long pictures = hostTestPicturesShown();
    uint32_t before = shown(20, 20);
    window->flipBackBuffer(false, true);
    // Whether this flip presented is read from the count of pictures shown, not from the clock.
    if (hostTestPicturesShown() != pictures) {
      EXPECT_NEAR((double)(shown(20, 20) & 255), (double)darkened, 1) << frame;
    } else {
      dropped++;
      // A dropped frame leaves the screen as it was, and the target holds neither this frame's
      // grey nor its darkened grey, so the rectangle drawn for it was discarded.
      EXPECT_EQ(shown(20, 20), before) << frame;
      EXPECT_NE(pixel(20, 20) & 255, grey) << frame;
      EXPECT_NE(pixel(20, 20) & 255, darkened) << frame;
    }
  }
  // With each picture costing 50 ms against 60 frames a second, at least a quarter of the 40
  // frames must drop.
  EXPECT_GE(dropped, 10);
}

TEST_F(D3DWindow, GammaSettings) {
  // A negative gamma is stored as 0; a value above 1 is kept as given.
  window->setGamma(-1);
  EXPECT_EQ(window->_gamma, 0.0f);
  window->setGamma(1.5f);
  EXPECT_EQ(window->_gamma, 1.5f);
}

TEST_F(D3DWindow, GammaDarkensPresentedFramesAndZeroIsBlack) {
  KGraphicD3D g;
  const float gammas[] = {1.5f, 0.25f, -1.0f};
  // 1.5 still shows white, 0.25 gives 255 × 0.25 ≈ 0x40 in each channel, and -1, stored as 0,
  // gives black.
  const uint32_t expected[] = {0xFFFFFF, 0x404040, 0x000000};
  for (int i = 0; i < 3; i++) {
    window->setGamma(gammas[i]);
    g.drawRect(0, 0, (float)size, (float)size, 1, 1, 1, 1);
    window->flipBackBuffer(false, true);
    uint32_t p = shown(20, 20);
    // Compares blue, green and red, one byte at a time, each within 1.
    for (int c = 0; c < 24; c += 8)
      EXPECT_NEAR((double)((p >> c) & 255), (double)((expected[i] >> c) & 255), 1) << gammas[i];
  }
}

TEST_F(D3DWindow, GammaDarkensEvenAfterAnAdditivePicture) {
  KGraphicD3D g;
  g.setAlphaMode(K_ALPHA_ADD); // leaves source alpha + destination alpha in the device
  g.drawRect(0, 0, (float)size, (float)size, 1, 1, 1, 1);
  // At gamma 0, the shown pixel must be black even though the additive blend is still set in the
  // device.
  window->setGamma(0);
  window->flipBackBuffer(false, true);
  EXPECT_EQ(shown(5, 5), 0u);
}

TEST_F(D3DWindow, ClearColourPacksTruncatedChannels) {
  window->setClearColor(1, 0, 0, 1);
  // Channels are scaled by 255 and truncated, alpha in the top byte: 0.5 gives 127.5, stored as
  // 0x7F, and 0.25 gives 63.75, stored as 0x3F.
  EXPECT_EQ(window->_clearColor, 0xFFFF0000u);
  window->setClearColor(0.5f, 0.25f, 1, 0);
  EXPECT_EQ(window->_clearColor, 0x007F3FFFu);
  window->setWorldView(0, 0, 0, 1, true);
  // The last argument clears the target with the stored colour; the pixel reads without alpha.
  EXPECT_EQ(pixel(3, 3), 0x7F3FFFu);
}

TEST_F(D3DWindow, WorldViewShiftsUpAndTurnsCounterClockwiseAboutTheCentre) {
  KGraphicD3D g;
  // A y shift of 10 moves drawn points up: (50, 50) lands at (50, 40).
  window->setWorldView(0, 10, 0, 1, false);
  g.plotPixel(50, 50, 1, 1, 1, 1);
  EXPECT_EQ(pixel(50, 40), 0xFFFFFFu);
  EXPECT_EQ(pixel(50, 50), 0u);

  window->setWorldView(0, 0, 90, 1, true);
  g.plotPixel(130, 80, 1, 1, 1, 1);    // 50 right of the centre (80, 80) ...
  EXPECT_EQ(pixel(80, 30), 0xFFFFFFu); // ... lands 50 above it
  D3DMATRIX view;
  window->_lpD3DDevice->GetTransform(D3DTRANSFORMSTATE_VIEW, &view);
  double a = 90 * 6.28 / 360; // 89.95 degrees, not 90
  EXPECT_NEAR(view._11, std::cos(a), 1e-6);
  EXPECT_NEAR(view._12, std::sin(a), 1e-6);
  // 6.28 stands in for 2π, so the cosine is about 0.0008 rather than zero.
  EXPECT_GT(view._11, 0.0007f);
}

// Each helper writes its whole matrix, so after ortho, translate leaves _11 at 1 rather than
// composing.
TEST(Matrices, HelpersOverwriteTheirMatrix) {
  D3DMATRIX m;
  ortho(&m, 480, 480, -100, 100);
  EXPECT_FLOAT_EQ(m._11, 2.0f / 480);
  EXPECT_FLOAT_EQ(m._33, 1.0f / 200);
  // A depth range of -100 to 100 scales z by 1/200 and offsets it by 100/200 = 0.5.
  EXPECT_FLOAT_EQ(m._43, 0.5f);
  EXPECT_FLOAT_EQ(m._44, 1.0f);
  translate(&m, 1, 2, 3);
  EXPECT_EQ(m._11, 1.0f);
  EXPECT_EQ(m._43, 3.0f);
  scale(&m, 2, 3, 4);
  EXPECT_EQ(m._41, 0.0f);
  EXPECT_EQ(m._33, 4.0f);
  D3DMATRIX a, b;
  translate(&a, 5, 0, 0);
  scale(&b, 2, 2, 1);
  multiply(&m, a, b); // translate first, then scale
  // The translation of 5 is then scaled by 2, giving 10.
  EXPECT_EQ(m._41, 10.0f);
}

TEST_F(D3DWindow, ToggleToTheSameStateDoesNothingAndPicturesSurviveARealToggle) {
  IDirect3DDevice7 *before = window->_lpD3DDevice;
  // Asking for the windowed state already held keeps the same device.
  window->toggleFullScreen(false);
  EXPECT_EQ(window->_lpD3DDevice, before);

  uint32_t red = 0xFF0000FF; // red in the low byte
  std::vector<uint32_t> pixels(16 * 16, red);
  KGraphicD3D g;
  ASSERT_TRUE(g.makePictureFromArray(pixels.data(), 16, 16, true));
  window->toggleFullScreen(true);
  ASSERT_NE(window->_lpD3DDevice, nullptr);
  EXPECT_TRUE(window->_fullscreen);
  window->flipBackBuffer(false, true);
  g.blitRect(0, 0, 16, 16, 4, 4, false, false);
  EXPECT_EQ(pixel(5, 5), 0xF800u); // the full-screen mode is 16-bit (depth -1 becomes 16)
  window->toggleFullScreen(false);
  ASSERT_NE(window->_lpD3DDevice, nullptr);
  // Back at 32 bits, the picture still draws as full red; the following flip puts it on screen.
  window->flipBackBuffer(false, true);
  g.blitRect(0, 0, 16, 16, 4, 4, false, false);
  EXPECT_EQ(pixel(5, 5), 0xFF0000u);
  window->flipBackBuffer(false, true);
  EXPECT_EQ(shown(5, 5), 0xFF0000u);
}

TEST_F(D3DWindow, FullScreenWithDepthZeroUsesSixteenBits) {
  // Depth 0 and a false windowed flag open full screen.
  open(0, false);
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof d;
  window->_lpDDSBack->GetSurfaceDesc(&d);
  EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_TRUE(window->_fullscreen);
}

TEST_F(D3DWindow, RefusedFullScreenModeShowsBothMessages) {
  close();
  KWindowD3D w;
  hostTestSetMessageBoxHandler(
      [](void *, const char *, const char *text) { boxes().push_back(text); }, nullptr);
  boxes().clear();
  EXPECT_FALSE(w.createGameWindow(64, 64, 8, false, "eight bits"));
  ASSERT_EQ(boxes().size(), 2u);
  // Both texts appear, in this order, when the 8-bit mode is refused.
  EXPECT_EQ(boxes()[0], "Could not switch screen to 64x64 8 bits");
  EXPECT_EQ(boxes()[1], "can't create directX context for fullscreen, please reinstall direct X");
  // Removes the message-box handler installed above.
  hostTestReset();
}

TEST_F(D3DWindow, LostSurfacesAreRestoredAtTheFlip) {
  zyDDrawLoseSurface(window->_lpDDSPrimary);
  zyDDrawLoseSurface(window->_lpDDSBack);
  // The flip restores both lost surfaces, so IsLost reports DD_OK afterwards.
  window->flipBackBuffer(false, true);
  EXPECT_EQ(window->_lpDDSPrimary->IsLost(), DD_OK);
  EXPECT_EQ(window->_lpDDSBack->IsLost(), DD_OK);
}

TEST_F(D3DWindow, DrawingBeforeTheFirstFlipIsNotShown) {
  close();
  hostTestSetNoFrameWait(true);
  KWindowD3D w;
  ASSERT_TRUE(w.createGameWindow(32, 32, -1, true, "first"));
  KGraphicD3D g;
  g.drawRect(0, 0, 32, 32, 1, 1, 1, 1);
  // Before the first flip, drawing leaves the back buffer black; after it, the same rectangle
  // fills it white.
  EXPECT_EQ(read(w._lpDDSBack, 3, 3), 0u);
  w.flipBackBuffer(false, true);
  g.drawRect(0, 0, 32, 32, 1, 1, 1, 1);
  EXPECT_EQ(read(w._lpDDSBack, 3, 3), 0xFFFFFFu);
}

} // namespace
