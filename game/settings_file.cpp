/*
 * Keeps INI-like settings as a map of section names to key/value maps, filled by load, read
 * through typed getters and written back by save. Both load and save first read the file with
 * readPlayerFile, asking for one byte more than MAX_BYTES, so that an oversized file can be told
 * apart and left alone. complain records every message in told, so each distinct problem is
 * printed once per object. desktopSettings builds the shared object on first use, clearing stale
 * temporaries before loading it.
 */
#include "settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "KMiscTools.h"
#include "safe_file.h"

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF files parse like LF ones;
// all-blank text gives an empty string. Example: "  a b \r" becomes "a b".
std::string trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

constexpr size_t SHOWN_VALUE = 40; // a value is echoed in messages up to this many bytes
const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// A value as a message shows it: cut, so that a hostile file cannot flood the terminal.
std::string shown(const std::string &value) {
  // Example: a 50-byte value shows as its first 40 bytes followed by "...".
  return value.size() <= SHOWN_VALUE ? value : value.substr(0, SHOWN_VALUE) + "...";
}

// Something is there that a save must not replace: what cannot be read, or more than we read.
bool untouchable(FileRead read, const std::string &bytes) {
  return read == FileRead::UNREADABLE || bytes.size() > SettingsFile::MAX_BYTES;
}

} // namespace

void SettingsFile::complain(const std::string &what) const {
  if (!told.insert(what).second) return; // said once
  fprintf(stderr, "zyphora: settings: %s\n", what.c_str());
}

void SettingsFile::load(const std::string &path) {
  sections.clear();
  std::string bytes;
  const FileRead read = readPlayerFile(path.c_str(), bytes, MAX_BYTES + 1);
  if (read == FileRead::ABSENT) return;
  if (untouchable(read, bytes)) {
    complain(path + " cannot be read: using the defaults; it is left as it is");
    return;
  }
  if (bytes.compare(0, 3, BYTE_ORDER_MARK) == 0) bytes.erase(0, 3); // as some editors save
  std::istringstream lines(bytes);
  std::string line, section;
  for (int number = 1; std::getline(lines, line); number++) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const size_t equals = line.find('=');
    // A header needs at least one character between the brackets: "[]" is no header, has no '='
    // and so counts as damage. A bracketed line is a header even when it contains '='.
    const bool header = line.front() == '[' && line.back() == ']' && line.size() > 2;
    std::string key = equals == std::string::npos ? "" : trimmed(line.substr(0, equals));
    if (header) {
      section = trimmed(line.substr(1, line.size() - 2));
    } else if (!key.empty() && !section.empty() && line.find('\0') == std::string::npos) {
      // A key seen again later in the same section overwrites the earlier value; a value may be
      // empty, as in "key =".
      sections[section][key] = trimmed(line.substr(equals + 1));
    } else {
      // The line number counts every line read, blank and comment lines included; everything
      // parsed so far is dropped.
      complain(path + " is damaged at line " + std::to_string(number) + ": using the defaults");
      sections.clear();
      return;
    }
  }
}

bool SettingsFile::save(const std::string &path) const {
  if (path.empty()) {
    complain("no settings folder can be made: the settings are not saved");
    return false;
  }
  std::string present;
  // An absent file does not stop the save; only an unreadable or oversized one does.
  if (untouchable(readPlayerFile(path.c_str(), present, MAX_BYTES + 1), present)) {
    complain(path + " is there but cannot be read: it is left as it is, and the settings are "
                    "not saved");
    return false;
  }
  // The text is rebuilt from the map alone, so the old file's comments and layout are not kept;
  // std::map order puts sections and keys in name order.
  std::string text = "# Zyphora's desktop settings, rewritten by the game.\n";
  for (const auto &[name, values] : sections) {
    text += "\n[" + name + "]\n";
    for (const auto &[key, value] : values) text += key + " = " + value + "\n";
  }
  if (writePlayerFile(path.c_str(), text)) return true;
  complain("cannot save " + path + ": " + strerror(errno));
  return false;
}

const std::string *SettingsFile::find(const std::string &section, const std::string &key) const {
  const auto s = sections.find(section);
  if (s == sections.end()) return nullptr;
  const auto v = s->second.find(key);
  return v == s->second.end() ? nullptr : &v->second;
}

std::string SettingsFile::getString(const std::string &section, const std::string &key,
                                    const std::string &fallback) const {
  const std::string *value = find(section, key);
  return value ? *value : fallback;
}

long SettingsFile::getInt(const std::string &section, const std::string &key, long fallback,
                          long low, long high) const {
  const std::string *value = find(section, key);
  if (!value) return fallback;
  char *end = nullptr;
  errno = 0;
  // strtol skips leading blanks and takes a sign; trailing characters, an empty value or overflow
  // (errno set) fail the test below. Example: "12px" stops at 'p', so *end is not zero and the
  // fallback is used.
  const long number = strtol(value->c_str(), &end, 10);
  if (errno == 0 && end != value->c_str() && *end == 0 && number >= low && number <= high)
    return number;
  complain("[" + section + "] " + shown(key) + " = " + shown(*value) + " is not a number from " +
           std::to_string(low) + " to " + std::to_string(high) + ": using " +
           std::to_string(fallback));
  return fallback;
}

bool SettingsFile::getBool(const std::string &section, const std::string &key,
                           bool fallback) const {
  const std::string *value = find(section, key);
  if (!value) return fallback;
  // Only the exact lower-case words count: "True" or "1" is reported and gives the fallback.
  if (*value == "true") return true;
  if (*value == "false") return false;
  complain("[" + section + "] " + shown(key) + " = " + shown(*value) +
           " is neither true nor false: using " + (fallback ? "true" : "false"));
  return fallback;
}

void SettingsFile::set(const std::string &section, const std::string &key,
                       const std::string &value) {
  sections[section][key] = value;
}

void SettingsFile::setInt(const std::string &section, const std::string &key, long value) {
  set(section, key, std::to_string(value));
}

void SettingsFile::setBool(const std::string &section, const std::string &key, bool value) {
  set(section, key, value ? "true" : "false");
}

std::string settingsFilePath() {
  const std::string folder = KMiscTools::getConfigFolder();
  return folder.empty() ? "" : folder + "/zyphora.ini";
}

SettingsFile &desktopSettings() {
  static SettingsFile settings = [] {
    SettingsFile loaded;
    const std::string path = settingsFilePath();
    if (!path.empty()) removeStaleTemporaries(path);
    loaded.load(path);
    return loaded;
  }();
  return settings;
}

// The path is worked out again, so when no folder can be made the path is empty and save reports
// it.
bool saveDesktopSettings() { return desktopSettings().save(settingsFilePath()); }
