// The pictures and sounds the game needs, loaded from its data folder. One that does not load is
// named on standard error with the reason, once per file; the game goes on without it.
#ifndef ZYPHORA_ASSETS_H
#define ZYPHORA_ASSETS_H

class KGraphic;
class KSound;

// A new picture of "data\..." (hi-def, with alpha); blank when the file does not load.
KGraphic *loadGamePicture(const char *dataPath);
// Loads "data\audio\..." into `sound`; a sound that does not load stays silent.
void loadGameSample(KSound *sound, const char *dataPath, int volume, short copies);

#endif
