#ifndef KFRAMESEQUENCE_H
#define KFRAMESEQUENCE_H

// What both windows do the same way at every flip and for every message, written once. Each
// window holds one and keeps the members its renderer declares; the sequence reads them through
// references and asks the window, through the steps it was given, only for what its renderer
// does its own way (ending and beginning the drawing, the gamma overlay, the present, and the
// messages beyond close, destroy and the wheel).
//
// A flip: the engine's pointer, the end of the drawing, the gamma overlay below 1, the frame
// hook (hostFrameReady), the present, the default view again, every pending event, the frame
// pacing, the next frame's drawing begun, and the wait while another window is in front.
// With a frame rate set, the pacing keeps the game at that many steps a second of the clock
// (host.h): when the game falls a whole frame behind, the next frame's picture is dropped (no
// gamma overlay, no present, and the renderer told at the beginning of its drawing, so that it
// may skip it) rather than the game slowed down. With no frame rate, pictures may be dropped
// the same way, all but one in a fixed number of flips.
// A message: the full-screen key, the user callback, then the event callback (either may consume
// it), then close and destroy end the game as terminate does, the wheel is stored, and anything
// else goes to the window's own handling.

#include <cstdint>
#include <functional>

#include "KWindow.h"
#include "host.h"

class KFrameSequence {
public:
  // The window's own members that the sequence reads.
  struct Members {
    const bool &displayMouse;            // _displayQRXMouse: draw the engine's pointer
    const float &gamma;                  // _gamma: below 1 darkens every frame
    const bool &fullscreen;              // _fullscreen
    const ptkUserCallBack &userCallback; // _userCallback
    const ptkQRXCallBack &qrxCallback;   // _qrxCallback
  };
  // What the renderer does its own way; an empty step is skipped.
  struct Steps {
    std::function<void()> endDrawing; // the frame is drawn: before the gamma overlay
    std::function<void()> darken;     // the gamma overlay
    std::function<void()> present;    // the finished frame on screen
    // After the events (which may remake the device) and the pacing; shown false: the frame's
    // picture will be dropped, its drawing need not be done.
    std::function<void(bool shown)> beginDrawing;
    std::function<void(unsigned int messg, unsigned int wParam)> ownMessage;
  };

  KFrameSequence(KWindow &window, Members members, Steps steps);
  KFrameSequence(const KFrameSequence &) = delete;
  KFrameSequence &operator=(const KFrameSequence &) = delete;

  void flip(bool waitForBackWindow, bool restoreView);
  // Frames a second the flips are paced at; 0 or less: none, every flip returns at once.
  void setFrameRate(long framesPerSecond);
  // Unpaced, one flip in `flips` shows its picture, the others drop theirs (KWindow.h).
  void showOnePictureIn(long flips);
  // The window procedure's body; with no sequence (no window attached) only the wheel is kept.
  static long dispatch(KFrameSequence *sequence, HWND hWnd, unsigned int messg, unsigned int wParam,
                       long lParam);

private:
  bool offer(HWND hWnd, unsigned int messg, unsigned int wParam, long lParam);

  KWindow &_window;
  Members _members;
  Steps _steps;
  uint32_t _frameRate = 0;
  uint32_t _pictureStride = 1; // unpaced: one picture shown in this many flips
  uint32_t _unpacedFlips = 0;  // since the last picture shown unpaced
  HostPacer _pacer{};
  bool _showing = true; // the frame being drawn will be shown
};

#endif
