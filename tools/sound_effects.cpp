// The game's sound effects and the framework's chime. The game replays 002
// and 003 at rates from 0.7 to 1.3, so they are short and pitched mid-range.
#include <cmath>

#include "sounds.h"

namespace gen {
namespace {

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// 002: collecting a note, a bright two-step bell (a fifth, then the octave).
Samples NoteChime() {
    Samples s = Silence(0.5f);
    Voice bell;
    bell.harmonics = 3;
    bell.tilt = 2.0f;
    bell.fmIndex = 1.6f;
    bell.fmRatio = 3.5f;
    bell.decay = 0.16f;
    bell.length = 0.36f;
    bell.freq = Note(10);  // G5
    AddVoice(s, 0.0f, bell);
    bell.freq = Note(15);  // C6
    bell.decay = 0.22f;
    bell.length = 0.44f;
    AddVoice(s, 0.06f, bell);
    Voice sparkle = bell;
    sparkle.freq = Note(27);
    sparkle.amp = 0.25f;
    sparkle.fmIndex = 0;
    sparkle.decay = 0.08f;
    AddVoice(s, 0.06f, sparkle);
    Finish(s);
    return s;
}

// 003: hitting a bouncer, a springy "boing": a rising tone whose pitch wobbles
// like a struck spring and settles.
Samples Boing() {
    Samples s = Silence(0.45f);
    Voice spring;
    spring.freq = 170;
    spring.harmonics = 4;
    spring.tilt = 1.4f;
    spring.decay = 0.18f;
    spring.length = 0.42f;
    spring.glide = 1.3f;
    spring.vibratoDepth = 0.22f;
    spring.vibratoRate = 16;
    AddVoice(s, 0.0f, spring);
    Rng rng(3);
    AddNoise(s, 0.0f, 0.03f, 0.3f, 0.01f, 0.6f, rng);  // the thump of contact
    Finish(s);
    return s;
}

// 098: the menu's blip, short and round so it stays pleasant at rate 2.
Samples Blip() {
    Samples s = Silence(0.09f);
    Voice v;
    v.freq = Note(3);  // C5
    v.harmonics = 3;
    v.tilt = 2.2f;
    v.decay = 0.04f;
    v.length = 0.085f;
    v.glide = 0.5f;
    v.attack = 0.002f;
    AddVoice(s, 0.0f, v);
    Finish(s, 0.8f);
    return s;
}

// 099: an online beep, two soft square-ish tones like a modem's hello.
Samples OnlineBeep() {
    Samples s = Silence(0.3f);
    Voice v;
    v.harmonics = 7;
    v.tilt = 1.0f;
    v.decay = 0.5f;
    v.length = 0.11f;
    v.freq = Note(14);
    v.amp = 0.6f;
    AddVoice(s, 0.0f, v);
    v.freq = Note(19);
    v.length = 0.15f;
    AddVoice(s, 0.13f, v);
    Finish(s, 0.75f);
    return s;
}

// badgeget: the start-up chime, a rising major arpeggio of soft bells ending
// on a held chord; about 1.6 seconds.
Samples StartupChime() {
    Samples s = Silence(1.65f);
    const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Voice bell;
        bell.freq = Note(steps[i]);
        bell.harmonics = 3;
        bell.tilt = 2.0f;
        bell.fmIndex = 0.9f;
        bell.fmRatio = 2.0f;
        bell.attack = 0.006f;
        bell.decay = 0.45f;
        bell.length = 1.6f - i * 0.1f;
        bell.amp = 0.7f;
        AddVoice(s, i * 0.1f, bell);
        Voice pad = bell;
        pad.fmIndex = 0;
        pad.freq = Note(steps[i] - 12);
        pad.amp = 0.25f;
        pad.attack = 0.08f;
        pad.decay = 0.6f;
        AddVoice(s, i * 0.1f, pad);
    }
    Finish(s, 0.85f);
    return s;
}

}  // namespace

std::vector<NamedSound> MakeSoundEffects() {
    return {{"290/002.wav", NoteChime()},
            {"290/003.wav", Boing()},
            {"290/098.wav", Blip()},
            {"290/099.wav", OnlineBeep()},
            {"Common/badgeget.wav", StartupChime()}};
}

}  // namespace gen
