#include "audio/effects.h"

#include <cstdint>

#include "platform/audio.h"
#include "platform/system.h"
#include "shell/log.h"
#include "shell/settings.h"

std::array<platform::Handle, 201> EffectTable{};
std::array<platform::Handle, 260> ChannelTable{};
int effectCursor = 20;
platform::Handle jingleChannel = 0;

namespace {

constexpr int kEffectCount = 200;
constexpr int kFirstEffectSlot = 20;
constexpr int kEndEffectSlots = 256;
constexpr int kStartupSoundSlot = 256;

// Each effect channel's own volume as it was played, so a change of the
// settings can set the channel again without changing the effect's balance.
std::array<float, 260> effectVolume{};

std::string EffectFileName(int number) {
    const std::string padded = "00" + std::to_string(number);
    return padded.substr(padded.size() - 3) + ".wav";
}

// Dropping a channel from a slot releases it: nothing else holds its handle.
void StopAndFree(platform::Handle& channel) {
    platform::AudioStop(channel);
    platform::AudioFreeChannel(channel);
    channel = 0;
}

// Written as "not at least the minimum" so that a NaN lands on the minimum
// instead of reaching the mixer.
float ClampToRange(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

}  // namespace

// The integer product of the two settings first (64-bit, so no setting can
// overflow it), then real divisions.
float SettingsVolume(int first, int second) {
    const int64_t product = int64_t{Settings[first]} * Settings[second];
    return static_cast<float>(product) / 100.0f / 100.0f;
}

void LoadEffects() {
    for (int number = 1; number <= kEffectCount; ++number) {
        platform::AudioFreeSound(EffectTable[number]);
        EffectTable[number] = 0;
        const std::string name = EffectFileName(number);
        if (!platform::FileExists(name)) continue;
        Log("\tSFX(" + std::to_string(number) + ")");
        EffectTable[number] = platform::AudioLoadWav(name, 0);
    }
}

void PlayEffect(int number, float rate, float volume, float pan) {
    // Numbers outside the table are ignored rather than read past its end.
    if (number < 0 || number > kEffectCount) return;
    if (Settings[setting::Sound] <= 0) return;
    const platform::Handle sound = EffectTable[number];
    if (sound == 0) return;

    if (++effectCursor == kEndEffectSlots) effectCursor = kFirstEffectSlot;
    platform::Handle& channel = ChannelTable[effectCursor];

    volume = ClampToRange(volume, 0.0f, 1.0f);
    rate = ClampToRange(rate, 0.25f, 4.0f);
    pan = ClampToRange(pan, -1.0f, 1.0f);

    // A slot still sounding is cut off; a finished channel is used again.
    if (channel != 0 && platform::AudioIsPlaying(channel)) StopAndFree(channel);
    if (channel == 0) channel = platform::AudioNewChannel();
    if (channel == 0) return;  // no channel to be had: the effect is not heard
    platform::AudioCue(sound, channel);
    effectVolume[effectCursor] = volume;
    platform::AudioSetVolume(channel, SettingsVolume(setting::Sound, setting::Master) * volume);
    platform::AudioSetPan(channel, pan);
    platform::AudioSetRate(channel, rate);
    platform::AudioResume(channel);
}

void PlayJingle(platform::Handle sound) {
    if (Settings[setting::Music] <= 0) return;
    if (jingleChannel != 0) StopAndFree(jingleChannel);
    jingleChannel = platform::AudioNewChannel();
    if (jingleChannel == 0) return;  // no channel to be had: the jingle is not heard
    platform::AudioCue(sound, jingleChannel);
    platform::AudioSetVolume(jingleChannel, SettingsVolume(setting::Music, setting::Master));
    platform::AudioResume(jingleChannel);
}

void ApplyVolumeSettings() {
    const float effects = SettingsVolume(setting::Sound, setting::Master);
    for (int slot = kFirstEffectSlot; slot < kEndEffectSlots; ++slot) {
        const platform::Handle channel = ChannelTable[slot];
        if (channel != 0 && platform::AudioIsPlaying(channel)) {
            platform::AudioSetVolume(channel, effects * effectVolume[slot]);
        }
    }
    const platform::Handle chime = ChannelTable[kStartupSoundSlot];
    if (chime != 0 && platform::AudioIsPlaying(chime)) platform::AudioSetVolume(chime, effects);
    if (jingleChannel != 0 && platform::AudioIsPlaying(jingleChannel)) {
        platform::AudioSetVolume(jingleChannel, SettingsVolume(setting::Music, setting::Master));
    }
}

void ResetEffects() {
    for (platform::Handle& channel : ChannelTable) StopAndFree(channel);
    StopAndFree(jingleChannel);
    for (platform::Handle& sound : EffectTable) {
        platform::AudioFreeSound(sound);
        sound = 0;
    }
    effectVolume.fill(1);
    effectCursor = kFirstEffectSlot;
}
