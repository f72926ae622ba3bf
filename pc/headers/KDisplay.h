#ifndef KDISPLAY_H
#define KDISPLAY_H

// The desktop around the game's window: the display it needs, how a resizable window shows the
// game's fixed-size picture, the size it opens at, and the size and state the player left it in.
// The game keeps these choices in its settings; the engine passes them to the platform.

#include <cstddef>

class KWindow;

// How a window larger than the picture shows it (centred on black either way):
enum KScaling {
  K_SCALE_SHARP,   // any size: enlarged with nearest pixels, then reduced smoothly (the default)
  K_SCALE_INTEGER, // the largest whole multiple that fits, with nearest pixels
};

class KDisplay {
public:
  // With no video driver asked for by name, opens a display that shows something: false, with
  // the reason, when none opens. Called once at start-up, before any window.
  static bool openRealDisplay(char *reason, size_t size);
  // `save` runs when the display goes away under the program, before it ends with status 1.
  static void onDisplayLost(void (*save)());

  // The scaling every window made from now on shows its picture with (sharp until set).
  static void setScaling(KScaling scaling);
  // "sharp" or "integer"; the scaling of a name, false for any other name.
  static const char *scalingName(KScaling scaling);
  static bool scalingNamed(const char *name, KScaling *scaling);
  // The size windows open at when it fits the desktop; 0 x 0 lets the desktop's size choose.
  static void setOpeningSize(int width, int height);
  // What the window shows now: full screen or not, and its windowed size (the size it goes back
  // to from full screen). False when the window cannot tell.
  static bool windowState(KWindow *window, bool *fullscreen, int *windowedW, int *windowedH);
};

#endif
