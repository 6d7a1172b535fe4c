#pragma once
// The orchard's generated assets: pictures, sound effects, instruments and
// its song, drawn and synthesised with the asset kit of tools/.
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "synth.h"

namespace orchard_assets {

// A picture of equal cells, read by the game cell by cell from the left.
struct Strip {
    gen::Canvas image;
    int cells;
};

Strip MakeSprites();     // gfx.png: apple, golden apple, stone, basket, leaf, heart, tree, grass
Strip MakeMenuPieces();  // menu.png: the title screen's drifting picture, four pieces
Strip MakeBadges();      // badges.png: sixteen medals, the first three the game's own
gen::Canvas MakeLogo();  // logo.png: the title

using NamedSound = std::pair<std::string, gen::Samples>;  // file name inside the game folder
std::vector<NamedSound> MakeEffects();      // 002.wav and up, 098.wav and 099.wav
std::vector<NamedSound> MakeInstruments();  // music/ drum kits and pitched instruments
std::string MakeSong();                     // music/orchard.ini

}  // namespace orchard_assets
