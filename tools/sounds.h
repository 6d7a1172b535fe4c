#pragma once
#include <string>
#include <utility>
#include <vector>

#include "synth.h"

namespace gen {

using NamedSound = std::pair<std::string, Samples>;  // path inside the data folder, samples

std::vector<NamedSound> MakeSoundEffects();   // 290/002.wav ... and Common/badgeget.wav
std::vector<NamedSound> MakeMusicSamples();   // 290/music/ drum kits and instruments
std::string MakeSong();                       // the text of the song file
inline constexpr const char* kSongPath = "290/music/heron.ini";

}  // namespace gen
