// A player for whole recorded games: it reads the game's state between two frames and picks the
// next frame's keys, as a player at the keyboard would, with no help from the test. Fire is
// always held; of the nine moves (standing still and the eight directions) it takes the one
// that keeps the ship farthest from the shots and aliens of the next frames, turned towards the
// nearest alien and over a bonus when one lies near.
//
// What it picks depends on the processor's floating point only in how it plays: a game it played
// is kept as the keys of each frame (a replay), never played again through it.
#ifndef AUTOPILOT_H
#define AUTOPILOT_H

#include "ScriptedGame.h"

// The keys for the next frame of the game as it stands.
Input autopilotInput();

#endif
