// Instruments for the music sequencer: four drum kits of eight sounds, and
// bass, lead and accompaniment samples. Pitched samples are recorded at a
// base note (the sequencer transposes by changing the playback rate) and fade
// out on their own, so a note cut short or left to ring never clicks.
#include <cmath>
#include <string>

#include "sounds.h"

namespace gen {
namespace {

// One kit's character: how deep, how bright, how long.
struct Kit {
    float kickFreq;
    float kickDrop;   // octaves the kick falls
    float snareTone;
    float noiseColour;
    float length;     // multiplies every decay
    float brightness; // harmonics of the tonal parts
};

Samples Drum(const Kit& k, int n, std::uint64_t seed) {
    Rng rng(seed);
    Samples s;
    Voice v;
    switch (n) {
        case 1:  // kick: a thud that drops from a punchy start to the kit's depth
            v.freq = k.kickFreq * 2.5f;
            v.glide = -k.kickDrop;
            v.decay = 0.12f * k.length;
            v.length = 0.35f;
            v.attack = 0.001f;
            AddVoice(s, 0, v);
            AddNoise(s, 0, 0.02f, 0.3f, 0.004f, 0.3f, rng);
            break;
        case 2:  // snare
            v.freq = k.snareTone;
            v.glide = -0.3f;
            v.decay = 0.05f * k.length;
            v.length = 0.25f;
            v.attack = 0.001f;
            v.amp = 0.6f;
            AddVoice(s, 0, v);
            AddNoise(s, 0, 0.3f, 0.9f, 0.07f * k.length, k.noiseColour, rng);
            break;
        case 3:  // closed hat
            AddNoise(s, 0, 0.08f, 1.0f, 0.018f * k.length, 0.0f, rng);
            break;
        case 4:  // open hat
            AddNoise(s, 0, 0.4f, 1.0f, 0.12f * k.length, 0.0f, rng);
            break;
        case 5:  // clap: three quick bursts and a tail
            for (int i = 0; i < 3; ++i) AddNoise(s, i * 0.011f, 0.02f, 0.8f, 0.006f, k.noiseColour * 0.6f, rng);
            AddNoise(s, 0.033f, 0.2f, 0.8f, 0.05f * k.length, k.noiseColour * 0.6f, rng);
            break;
        case 6:  // low tom
        case 7:  // high tom
            v.freq = n == 6 ? k.kickFreq * 2.2f : k.kickFreq * 3.3f;
            v.glide = -0.4f;
            v.harmonics = 2;
            v.decay = 0.14f * k.length;
            v.length = 0.4f;
            v.attack = 0.001f;
            AddVoice(s, 0, v);
            AddNoise(s, 0, 0.03f, 0.2f, 0.01f, 0.5f, rng);
            break;
        default:  // 8: a woodblock, the kit's bright accent
            v.freq = 800 + 120 * k.brightness;
            v.harmonics = static_cast<int>(k.brightness);
            v.tilt = 1.2f;
            v.decay = 0.03f * k.length;
            v.length = 0.15f;
            v.attack = 0.0005f;
            AddVoice(s, 0, v);
            break;
    }
    // Drums sit a little below the tunes; hats and woodblock lower still.
    Finish(s, n == 3 || n == 4 || n == 8 ? 0.55f : 0.8f);
    return s;
}

constexpr float kC3 = 130.81f;
constexpr float kC4 = 261.63f;

Samples Bass(int n) {
    Samples s;
    Voice v;
    v.freq = kC3;
    v.attack = 0.005f;
    v.length = 0.7f;
    // Enough upper harmonics that the bass still carries on small speakers,
    // with a sine an octave down for weight.
    Voice sub;
    sub.freq = kC3 / 2;
    sub.attack = 0.005f;
    sub.length = 0.7f;
    if (n == 1) {  // round, plucked
        v.harmonics = 8;
        v.tilt = 1.5f;
        v.decay = 0.3f;
        sub.amp = 0.5f;
        sub.decay = 0.35f;
    } else {  // a brighter, buzzier synth bass
        v.harmonics = 10;
        v.tilt = 1.1f;
        v.decay = 0.22f;
        sub.amp = 0.6f;
        sub.decay = 0.25f;
    }
    AddVoice(s, 0, sub);
    AddVoice(s, 0, v);
    Finish(s);
    return s;
}

// The lead plays up to three and a half times faster than recorded, so its
// harmonics stop low enough that they stay below what the mixer can play.
Samples Lead(int n) {
    Samples s;
    Voice v;
    v.freq = kC4 * 2;
    v.length = 1.2f;
    if (n == 1) {  // a soft ocarina with a little vibrato
        v.harmonics = 5;
        v.tilt = 1.8f;
        v.attack = 0.012f;
        v.decay = 0.6f;
        v.vibratoDepth = 0.008f;
        v.vibratoRate = 5.5f;
    } else {  // a glassy bell
        v.harmonics = 2;
        v.tilt = 2.0f;
        v.fmIndex = 0.9f;
        v.fmRatio = 3.0f;
        v.attack = 0.003f;
        v.decay = 0.35f;
    }
    AddVoice(s, 0, v);
    Finish(s, 0.8f);
    return s;
}

Samples Accompany(int n) {
    Samples s;
    Voice v;
    v.freq = kC4;
    v.length = 0.8f;
    v.attack = 0.003f;
    if (n == 1) {  // a plucked harp, with a softer octave above
        v.harmonics = 6;
        v.tilt = 1.8f;
        v.decay = 0.28f;
        Voice up = v;
        up.freq = kC4 * 2;
        up.amp = 0.3f;
        AddVoice(s, 0, up);
    } else {  // a soft electric piano
        v.harmonics = 2;
        v.tilt = 2.0f;
        v.fmIndex = 0.8f;
        v.fmRatio = 1.0f;
        v.decay = 0.4f;
    }
    AddVoice(s, 0, v);
    Finish(s, 0.8f);
    return s;
}

}  // namespace

std::vector<NamedSound> MakeMusicSamples() {
    const Kit kits[4] = {
        {55, 1.6f, 190, 0.25f, 1.0f, 3},   // 1: warm and round
        {48, 2.2f, 220, 0.05f, 0.7f, 5},   // 2: tight electro
        {62, 1.2f, 170, 0.55f, 1.3f, 2},   // 3: soft, dusty
        {58, 1.8f, 240, 0.15f, 0.9f, 7},   // 4: bright and crisp
    };
    std::vector<NamedSound> out;
    for (int kit = 1; kit <= 4; ++kit)
        for (int n = 1; n <= 8; ++n)
            out.push_back({std::string("290/music/d").append(std::to_string(kit)).append("-").append(
                               std::to_string(n)).append(".wav"),
                           Drum(kits[kit - 1], n, static_cast<std::uint64_t>(kit * 100 + n))});
    for (int n = 1; n <= 2; ++n) {
        const std::string num = std::string("0").append(std::to_string(n));
        out.push_back({"290/music/bass" + num + ".wav", Bass(n)});
        out.push_back({"290/music/lead" + num + ".wav", Lead(n)});
        out.push_back({"290/music/accompany" + num + ".wav", Accompany(n)});
    }
    return out;
}

}  // namespace gen
