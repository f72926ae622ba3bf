/*
 * Turns the command line into one run: help, version and refused options print their text and exit
 * at once with 0, 0 or 2. Play, replay and check runs start a desktop session, find the data
 * folder and apply the display settings. A missing data folder ends the run with 2 for a check and
 * 1 otherwise. The window and renderer choices then go to the replay checker, the replay viewer or
 * the main game, whose result is the exit code.
 */
#include "launch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KDataFolder.h"
#include "KMiscTools.h"
#include "display_settings.h"
#include "options.h"
#include "replay_run.h"
#include "session.h"
#include "settings_file.h"
#include "zyphora.h"

Erenderer chosenRenderer(const char *option) {
  // The option wins over the environment; only the exact lowercase "opengl" picks OpenGL, so
  // "OpenGL", an unknown name or none gives K_DIRECTX.
  const char *name = option ? option : getenv("ZYPHORA_RENDERER");
  return name && strcmp(name, "opengl") == 0 ? K_OPENGL : K_DIRECTX;
}

std::string missingDataMessage(const KDataSearch &search) {
  std::string text = "Zyphora cannot find its data (data/menu.tga). It looked in:\n";
  for (const char *folder : search.looked)
    if (folder[0]) text += std::string("  ") + folder + "\n"; // empty: not looked in
  text += "Reinstall the game, or run it from the folder it was built in.";
  return text;
}

int launchZyphora(int argc, char **argv) {
  LaunchOptions options = parseOptions(argc, argv);
  switch (options.action) {
  case LaunchOptions::HELP: fputs(usageText(), stdout); return 0;
  case LaunchOptions::VERSION: fputs(versionText(), stdout); return 0;
  case LaunchOptions::REFUSE: fputs(refusalText(options).c_str(), stderr); return 2;
  case LaunchOptions::PLAY:
  case LaunchOptions::REPLAY:
  case LaunchOptions::VERIFY: break;
  }
  // A check shows nothing: without a renderer asked for by name, the software one, off screen.
  const bool verify = options.action == LaunchOptions::VERIFY;
  if (verify && chosenRenderer(options.renderer) == K_DIRECTX)
    setenv("SDL_VIDEODRIVER", "dummy", 1);

  if (!startDesktopSession()) return 1;
  KDataSearch search = findDataFolder();
  if (search.found < 0) {
    // On standard error too: a player who started it from a terminal reads it there.
    const std::string message = missingDataMessage(search);
    fprintf(stderr, "zyphora: %s\n", message.c_str());
    if (!verify) KMiscTools::messageBox("Zyphora", message.c_str());
    return verify ? 2 : 1;
  }
  applyDisplaySettings(options, desktopSettings());
  EntryChoices choices;
  choices.windowed = options.windowed;
  choices.renderer = chosenRenderer(options.renderer);
  if (verify) return verifyReplayFile(options.replayFile, choices);
  if (options.action == LaunchOptions::REPLAY) return watchReplayFile(options.replayFile, choices);
  return zyphoraMain(choices);
}
