/*
 * Converts the preference record to and from a little-endian byte image with one 4-byte field
 * each, in the order fieldPointers lists them (sfx, zik, the scores, then the levels). The record
 * is read and written through the player-file helpers. decodePrefs starts from the record's own
 * encoding, so a short file leaves the later fields as they were. enterScore inserts a score into
 * the table, which it keeps sorted from highest to lowest.
 */
#include "prefs_file.h"

#include <cstdio>
#include <cstring>

#include "KLittleEndian.h"
#include "KMiscTools.h"

namespace {

// The record's fields in file order.
constexpr size_t PREFS_FIELDS = PREFS_FILE_SIZE / 4;

// The number of pointers filled here must equal PREFS_FIELDS, the size of the caller's array.
void fieldPointers(sPreference &prefs, int32_t *fields[PREFS_FIELDS]) {
  size_t n = 0;
  fields[n++] = &prefs.sfx;
  fields[n++] = &prefs.zik;
  for (int32_t &score : prefs.highscore) fields[n++] = &score;
  for (int32_t &level : prefs.level) fields[n++] = &level;
}

} // namespace

void encodePrefs(const sPreference &prefs, unsigned char bytes[PREFS_FILE_SIZE]) {
  int32_t *fields[PREFS_FIELDS];
  // The const_cast is there only to reuse the field list; the fields are only read through these
  // pointers.
  fieldPointers(const_cast<sPreference &>(prefs), fields);
  for (size_t f = 0; f < PREFS_FIELDS; f++)
    putLe32(bytes + f * 4, static_cast<uint32_t>(*fields[f]));
}

void decodePrefs(const unsigned char *bytes, size_t size, sPreference &prefs) {
  unsigned char image[PREFS_FILE_SIZE];
  encodePrefs(prefs, image);
  // The image is seeded with the current values and then overlaid with at most PREFS_FILE_SIZE
  // bytes: with a 10-byte file, sfx and zik are replaced, and the first score takes its two low
  // bytes from the file and keeps its two high bytes.
  memcpy(image, bytes, size < PREFS_FILE_SIZE ? size : PREFS_FILE_SIZE);

  int32_t *fields[PREFS_FIELDS];
  fieldPointers(prefs, fields);
  for (size_t f = 0; f < PREFS_FIELDS; f++) *fields[f] = static_cast<int32_t>(le32(image + f * 4));
}

std::string prefsFilePath() {
  const std::string folder = KMiscTools::getUserDataFolder();
  // makeFilePath("") is the program folder, with its separator.
  return (folder.empty() ? std::string(KMiscTools::makeFilePath("")) : folder + "/") + "zyphor.prf";
}

int enterScore(sPreference &prefs, int32_t score, int32_t level) {
  // The last row is never shown; a score below it is refused, and a score equal to it is entered.
  constexpr int SHOWN_ROWS = HIGHSCORE_ROWS - 1, LAST = HIGHSCORE_ROWS - 1;
  if (score < prefs.highscore[LAST]) return -1;
  int row = 0;
  while (row < SHOWN_ROWS && !(score > prefs.highscore[row])) row++; // an equal score goes below
  // The shift pushes each row down one place and drops the old last row.
  for (int i = LAST; i > row; i--) {
    prefs.highscore[i] = prefs.highscore[i - 1];
    prefs.level[i] = prefs.level[i - 1];
  }
  prefs.highscore[row] = score;
  prefs.level[row] = level;
  return row;
}

FileRead readPrefsFile(const char *path, sPreference &prefs) {
  std::string bytes;
  const FileRead read = readPlayerFile(path, bytes, PREFS_FILE_SIZE);
  // Only a successful read decodes; any other result leaves prefs untouched.
  if (read == FileRead::READ)
    decodePrefs(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), prefs);
  return read;
}

bool writePrefsFile(const char *path, const sPreference &prefs) {
  unsigned char bytes[PREFS_FILE_SIZE];
  encodePrefs(prefs, bytes);
  return writePlayerFile(path, std::string(reinterpret_cast<const char *>(bytes), sizeof bytes));
}
