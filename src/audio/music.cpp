#include "audio/music.h"

// No song is ever started in this game: loading instruments and stepping the
// sequencer have nothing to do until the sequencer is built.
void LoadInstruments() {}
void MusicFrame() {}
