/*
 * Builds mono float buffers at kSampleRate. Silence makes a zeroed buffer, then AddVoice and
 * AddNoise mix a tone or filtered noise into it from a start time, growing it when a sound runs
 * past its end. Because sounds are summed, those calls can come in any order. Finish is the last
 * step: it high-passes the buffer, fades its ends and scales it to the wanted peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "wav_writer.h"

namespace gen {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

Samples Silence(float seconds) {
    return Samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
}

void AddVoice(Samples& out, float start, const Voice& v) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(v.length * kSampleRate);
    // Growing keeps the samples already mixed and fills the new tail with zeros, so a late voice
    // extends the buffer.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    // The fade-out lasts at most 10 ms, or a quarter of the voice if that is shorter; a 0.02 s
    // voice gets 0.005 s.
    const float fade = std::min(0.01f, v.length / 4);
    double phase = 0, modPhase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The pitch offset in octaves: the glide ramps linearly to its full value at the voice's
        // end, and vibrato adds a sine wobble. With glide 1.3, the last sample sounds at freq
        // times 2^1.3, about 2.46 times freq.
        const float octave = v.glide * t / v.length + v.vibratoDepth * std::sin(static_cast<float>(kTwoPi) * v.vibratoRate * t);
        const double f = v.freq * std::pow(2.0, octave);
        // Phase is accumulated sample by sample, so a gliding pitch stays continuous with no
        // clicks.
        phase += kTwoPi * f / kSampleRate;
        modPhase += kTwoPi * f * v.fmRatio / kSampleRate;
        const float env = std::min(1.0f, t / v.attack) * std::exp(-t / v.decay) *
                          std::min(1.0f, (v.length - t) / fade);
        // The modulation fades twice as fast as the level, so a bell's brightness dies before its
        // tone.
        const double mod = v.fmIndex * std::exp(-t / (v.decay * 0.5f)) * std::sin(modPhase);
        double s = 0;
        for (int h = 1; h <= v.harmonics; ++h) {
            // The limit is about 10 kHz. Higher harmonics are higher still, so the loop can stop
            // at the first one over.
            if (f * h > kSampleRate / 2.2) break;  // stay below Nyquist
            s += std::sin(phase * h + mod) / std::pow(h, v.tilt);
        }
        out[first + i] += static_cast<float>(s) * v.amp * env;
    }
}

void AddNoise(Samples& out, float start, float length, float amp, float decay, float colour, Rng& rng) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(length * kSampleRate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    float low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float white = rng.Real(-1, 1);
        // One-pole low-pass: colour 0 passes white noise through unchanged, and values near 1
        // smooth it more.
        low += (white - low) * (1 - colour);
        const float env = std::min(1.0f, t / 0.001f) * std::exp(-t / decay) * std::min(1.0f, (length - t) / 0.005f);
        out[first + i] += low * amp * env;
    }
}

void Finish(Samples& s, float peak) {
    if (s.empty()) return;
    // A gentle high-pass removes any DC offset left by the noise filters.
    float prevIn = 0, prevOut = 0;
    for (float& x : s) {
        // First-order high-pass, y = x - previous x + 0.995 times the previous y.
        const float y = x - prevIn + 0.995f * prevOut;
        prevIn = x;
        prevOut = y;
        x = y;
    }
    // The end ramps last 110 samples (5 ms), or a quarter of the buffer if it is shorter.
    const std::size_t edge = std::min<std::size_t>(s.size() / 4, kSampleRate / 200);
    for (std::size_t i = 0; i < edge; ++i) {
        const float g = static_cast<float>(i) / edge;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    float top = 0;
    for (float x : s) top = std::max(top, std::fabs(x));
    // An all-silent buffer is left as it is rather than divided by zero.
    if (top > 0)
        for (float& x : s) x *= peak / top;
}

}  // namespace gen
