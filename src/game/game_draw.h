#pragma once
// The drawing steps of a game frame, in the order the game loop calls them,
// and the sliding banners. They read the game state and never change it.
#include <string>

#include "game/game_state.h"

void DrawBackgroundTiles(const GameState& state);
void DrawFloor(const GameState& state);
void DrawFarGlow(const GameState& state);
void DrawFarScenery(const GameState& state);
void DrawWalls(const GameState& state);
void DrawNotesAndBouncers(const GameState& state);
void DrawPowerBar(const GameState& state);
void DrawResultBanners(const GameState& state);
void DrawInstructionBanners(const GameState& state);
void DrawParticle(const Particle& particle, float scroll);
void DrawBird(const GameState& state);
void DrawNearScenery(const GameState& state);
void DrawScore();
// The last picture of a game: a yellow "Game Over" over the presented frame, then presented.
void DrawFinalGameOver();

// A full-width band, two thin bars and a centred text; slide moves them apart sideways and fades the band and bars.
void DrawBanner(float x, float y, const std::string& text, float slide, int size, int band, int bars,
                int textColour, float alpha);
