#pragma once
// Sound effects by number, and the channel table shared with the music.
#include <array>
#include <string>

#include "platform/types.h"

extern std::array<platform::Handle, 201> EffectTable;   // effect N in slot N
extern std::array<platform::Handle, 260> ChannelTable;  // 0-19 music, 20-255 effects, 256 start-up sound
extern int effectCursor;
extern platform::Handle jingleChannel;

void LoadEffects();  // 001.wav to 200.wav from the current folder
void PlayEffect(int number, float rate, float volume, float pan);
void PlayJingle(platform::Handle sound);
// Sets every effect, the start-up chime and the jingle that are still playing
// to the current volume settings, so a slider in the settings panel is heard
// at once. Music tracks follow the settings at their next note.
void ApplyVolumeSettings();
void ResetEffects();  // empty tables, cursor at 20
// Loudness from two volume settings (0-100 each): their product / 100 / 100.
float SettingsVolume(int first, int second);
