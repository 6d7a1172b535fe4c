// The orchard's sounds: a bright pop for a caught apple, a sparkle for a
// golden one, a dull knock for a stone, a squelch for a fruit that lands,
// the menu blip and online beep the title screen plays, and the instruments
// of its folk-ish song (woody drums, a plucked bass, a whistle, a mandolin).
#include <cmath>

#include "orchard_assets.h"

namespace orchard_assets {
namespace {

using gen::AddNoise;
using gen::AddVoice;
using gen::Finish;
using gen::Rng;
using gen::Samples;
using gen::Silence;
using gen::Voice;

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

Samples Pop() {
    Samples s = Silence(0.25f);
    Voice v;
    v.freq = Note(3);
    v.harmonics = 3;
    v.tilt = 2;
    v.glide = 0.8f;
    v.decay = 0.06f;
    v.length = 0.2f;
    v.attack = 0.001f;
    AddVoice(s, 0, v);
    Finish(s);
    return s;
}

Samples Sparkle() {
    Samples s = Silence(0.6f);
    Voice bell;
    bell.harmonics = 2;
    bell.fmIndex = 1.2f;
    bell.fmRatio = 4;
    bell.decay = 0.15f;
    bell.length = 0.3f;
    const int steps[4] = {12, 16, 19, 24};
    for (int i = 0; i < 4; ++i) {
        bell.freq = Note(steps[i]);
        AddVoice(s, 0.06f * i, bell);
    }
    Finish(s);
    return s;
}

Samples Knock() {
    Samples s = Silence(0.3f);
    Voice v;
    v.freq = 110;
    v.harmonics = 3;
    v.glide = -0.6f;
    v.decay = 0.05f;
    v.length = 0.25f;
    v.attack = 0.001f;
    AddVoice(s, 0, v);
    Rng rng(21);
    AddNoise(s, 0, 0.08f, 0.7f, 0.02f, 0.7f, rng);
    Finish(s);
    return s;
}

Samples Squelch() {
    Samples s = Silence(0.35f);
    Rng rng(22);
    AddNoise(s, 0, 0.25f, 0.8f, 0.07f, 0.85f, rng);
    Voice v;
    v.freq = 180;
    v.glide = -1.2f;
    v.decay = 0.08f;
    v.length = 0.2f;
    v.amp = 0.5f;
    AddVoice(s, 0, v);
    Finish(s, 0.7f);
    return s;
}

Samples Blip() {
    Samples s = Silence(0.08f);
    Voice v;
    v.freq = Note(7);
    v.harmonics = 2;
    v.decay = 0.03f;
    v.length = 0.075f;
    v.attack = 0.002f;
    AddVoice(s, 0, v);
    Finish(s, 0.8f);
    return s;
}

Samples Beep() {
    Samples s = Silence(0.25f);
    Voice v;
    v.harmonics = 5;
    v.tilt = 1.2f;
    v.decay = 0.2f;
    v.length = 0.1f;
    v.freq = Note(-2);
    AddVoice(s, 0, v);
    v.freq = Note(5);
    AddVoice(s, 0.12f, v);
    Finish(s, 0.6f);
    return s;
}

// Drum n (1 kick, 2 snare, 3 closed hat, 4 open hat, 5 clap, 6 low tom,
// 7 high tom, 8 woodblock) of a kit of the given depth and length.
Samples Drum(int kit, int n) {
    const float depth = 45.0f + 8.0f * kit, length = 0.7f + 0.15f * kit;
    Rng rng(static_cast<std::uint64_t>(500 + kit * 10 + n));
    Samples s;
    Voice v;
    v.attack = 0.001f;
    switch (n) {
        case 1:
            v.freq = depth * 2.5f;
            v.glide = -1.7f;
            v.decay = 0.1f * length;
            v.length = 0.3f;
            AddVoice(s, 0, v);
            break;
        case 2:
            v.freq = 200;
            v.decay = 0.04f * length;
            v.length = 0.2f;
            v.amp = 0.5f;
            AddVoice(s, 0, v);
            AddNoise(s, 0, 0.25f, 0.8f, 0.06f * length, 0.3f, rng);
            break;
        case 3: AddNoise(s, 0, 0.06f, 0.9f, 0.015f * length, 0.1f, rng); break;
        case 4: AddNoise(s, 0, 0.35f, 0.9f, 0.1f * length, 0.1f, rng); break;
        case 5:
            for (int i = 0; i < 3; ++i) AddNoise(s, i * 0.01f, 0.02f, 0.8f, 0.005f, 0.4f, rng);
            AddNoise(s, 0.03f, 0.15f, 0.7f, 0.04f, 0.4f, rng);
            break;
        case 6:
        case 7:
            v.freq = depth * (n == 6 ? 2.0f : 3.0f);
            v.glide = -0.3f;
            v.harmonics = 2;
            v.decay = 0.12f * length;
            v.length = 0.35f;
            AddVoice(s, 0, v);
            break;
        default:
            v.freq = 900.0f + 60 * kit;
            v.harmonics = 3;
            v.decay = 0.025f;
            v.length = 0.12f;
            AddVoice(s, 0, v);
            break;
    }
    Finish(s, n == 3 || n == 4 || n == 8 ? 0.5f : 0.8f);
    return s;
}

constexpr float kC3 = 130.81f, kC4 = 261.63f;

// Pitched instruments are recorded at C (bass C3, lead C5, accompaniment C4):
// the sequencer transposes them by their playback rate.
Samples Pitched(float freq, int harmonics, float tilt, float decay, float length, float vibrato) {
    Samples s;
    Voice v;
    v.freq = freq;
    v.harmonics = harmonics;
    v.tilt = tilt;
    v.decay = decay;
    v.length = length;
    v.attack = 0.004f;
    v.vibratoDepth = vibrato;
    v.vibratoRate = 6;
    AddVoice(s, 0, v);
    Finish(s, 0.8f);
    return s;
}

}  // namespace

std::vector<NamedSound> MakeEffects() {
    return {{"002.wav", Pop()},   {"003.wav", Sparkle()}, {"004.wav", Knock()},
            {"005.wav", Squelch()}, {"098.wav", Blip()},  {"099.wav", Beep()}};
}

std::vector<NamedSound> MakeInstruments() {
    std::vector<NamedSound> out;
    for (int kit = 1; kit <= 4; ++kit)
        for (int n = 1; n <= 8; ++n)
            out.push_back({"music/d" + std::to_string(kit) + "-" + std::to_string(n) + ".wav", Drum(kit, n)});
    out.push_back({"music/bass01.wav", Pitched(kC3, 7, 1.4f, 0.25f, 0.6f, 0)});
    out.push_back({"music/bass02.wav", Pitched(kC3, 4, 2.0f, 0.35f, 0.7f, 0)});
    out.push_back({"music/lead01.wav", Pitched(kC4 * 2, 3, 2.2f, 0.5f, 1.0f, 0.01f)});   // a whistle
    out.push_back({"music/lead02.wav", Pitched(kC4 * 2, 4, 1.6f, 0.25f, 0.8f, 0)});      // a mandolin
    out.push_back({"music/accompany01.wav", Pitched(kC4, 6, 1.7f, 0.3f, 0.8f, 0)});
    out.push_back({"music/accompany02.wav", Pitched(kC4, 3, 2.0f, 0.45f, 0.9f, 0.004f)});
    return out;
}

}  // namespace orchard_assets
