#pragma once
#include <vector>

#include "rng.h"

namespace gen {

// Small building blocks for the generated sounds. Times are in seconds,
// buffers are mono at kSampleRate.
using Samples = std::vector<float>;

Samples Silence(float seconds);

// Adds a voice starting at `start`: a sum of harmonics of `freq` (amplitude
// 1/n^tilt), shaped by a short attack and an exponential decay.
struct Voice {
    float freq = 440;
    float amp = 1;
    float attack = 0.004f;
    float decay = 0.3f;       // time for the level to fall to 1/e
    float length = 0.5f;      // the voice stops here (with a short fade)
    int harmonics = 1;
    float tilt = 1.5f;        // how fast the harmonics fade
    float glide = 0;          // pitch change in octaves over the voice's length
    float vibratoDepth = 0;   // in octaves
    float vibratoRate = 5;
    float fmIndex = 0;        // bell-like brightness (frequency modulation)
    float fmRatio = 2;
};
void AddVoice(Samples& out, float start, const Voice& v);

// Adds filtered noise: `colour` 0 is white, towards 1 is darker.
void AddNoise(Samples& out, float start, float length, float amp, float decay, float colour, Rng& rng);

// Fades both ends to zero (no clicks) and scales the peak to `peak`.
void Finish(Samples& s, float peak = 0.89f);

}  // namespace gen
