/*
 * Maps the settings file's [display] section to the host display. At launch, applyDisplaySettings
 * reads the file, lets launch options override it, passes scaling and opening size to KDisplay and
 * records whether the run began in full screen. At close, rememberDisplaySettings rereads the
 * desktop settings, stores the window's size and saves, using that record from launch.
 */
#include "display_settings.h"

#include <cstdio>

#include "KWindow.h"
#include "options.h"
#include "settings_file.h"

namespace {

const char SECTION[] = "display";
// Window sizes worth keeping: from a quarter of the picture to a very large desktop.
const long MIN_SIZE = 120, MAX_SIZE = 16384;

bool startedFullscreen; // the run's window opened in full screen

} // namespace

DisplaySettings readDisplaySettings(const SettingsFile &file) {
  DisplaySettings display;
  display.fullscreen = file.getBool(SECTION, "fullscreen", display.fullscreen);
  display.width = (int)file.getInt(SECTION, "width", 0, MIN_SIZE, MAX_SIZE);
  display.height = (int)file.getInt(SECTION, "height", 0, MIN_SIZE, MAX_SIZE);
  // A size needs both halves: a width of 960 without a height becomes 0 x 0.
  if (display.width == 0 || display.height == 0) display.width = display.height = 0;
  std::string name = file.getString(SECTION, "scale", KDisplay::scalingName(display.scaling));
  if (!KDisplay::scalingNamed(name.c_str(), &display.scaling))
    fprintf(stderr,
            "zyphora: settings: [display] scale = %s is neither sharp nor integer: sharp used\n",
            name.c_str());
  return display;
}

void writeDisplaySettings(SettingsFile &file, const DisplaySettings &display) {
  file.setBool(SECTION, "fullscreen", display.fullscreen);
  // A 0 x 0 size leaves any stored width and height in the file as they were.
  if (display.width > 0 && display.height > 0) {
    file.setInt(SECTION, "width", display.width);
    file.setInt(SECTION, "height", display.height);
  }
  file.set(SECTION, "scale", KDisplay::scalingName(display.scaling));
}

void applyDisplaySettings(LaunchOptions &options, const SettingsFile &file) {
  DisplaySettings display = readDisplaySettings(file);
  // A window choice made on the command line wins over the file.
  if (!options.windowChosen) options.windowed = !display.fullscreen;
  if (options.scale) KDisplay::scalingNamed(options.scale, &display.scaling);
  KDisplay::setScaling(display.scaling);
  KDisplay::setOpeningSize(display.width, display.height);
  startedFullscreen = !options.windowed;
}

void rememberDisplaySettings(KWindow *window) {
  bool fullscreen = false;
  int width = 0, height = 0;
  if (!KDisplay::windowState(window, &fullscreen, &width, &height)) return;
  DisplaySettings display = readDisplaySettings(desktopSettings());
  // With the file saying false and an option starting full screen, a window still full screen at
  // close keeps false written.
  if (fullscreen != startedFullscreen) display.fullscreen = fullscreen;
  display.width = width;
  display.height = height;
  writeDisplaySettings(desktopSettings(), display);
  saveDesktopSettings(); // a failure is told by the settings file
}
