#pragma once
// The music sequencer. This game starts no song, so the game plays without music.

void LoadInstruments();  // the music samples, from the game folder
void MusicFrame();       // one step of the sequencer, once per frame
