/*
 * Installs end-signal handling and a display-lost save of the preferences, then opens the display,
 * printing on standard error why it failed.
 */
#include "session.h"

#include <cstdio>

#include "KDisplay.h"
#include "KMiscTools.h"
#include "zyphora.h"

bool startDesktopSession() {
  KMiscTools::catchEndSignals(); // before the display opens
  KDisplay::onDisplayLost(saveLoadedPrefs);
  char reason[512];
  if (KDisplay::openRealDisplay(reason, sizeof reason)) return true;
  fprintf(stderr, "Zyphora needs a graphical desktop: no display could be opened (%s)\n", reason);
  return false;
}
