/*
 * Fills the phrase table once and builds the note text shown for the collected notes.
 */
#include "game/game_state.h"
#include "game/play_game.h"

std::array<std::string, 128> PhraseTable;

void FillPhraseTable() {
    static const char* const kPhrases[25] = {
        "It Isn't You",         "Stroke My Coat",     "I Like Cake",       "That's My Hat",
        "You're Strange",       "Where's Your Leg",   "This Is It",        "Forever Annoyed",
        "Never Gonna Give You Up", "You Like",        "Who Threw That",    "Wax On, Wax Off",
        "Be My Footstool",      "You're Welcome",     "It's Like That",    "That's The Way It Is",
        "Do You Polka",         "That's Nice",        "You're My Pie",     "I'd Worry, Too",
        "Let's Find Out",       "Tweet Me",           "My Lighthouse",     "Gonna Be Sick",
        "That Tickles"};
    // Only entries 0 to 24 are filled; the rest stay empty.
    for (int i = 0; i < 25; ++i) PhraseTable[i] = kPhrases[i];
}

std::string LoveNote(int notes) {
    // notes counts from 1, so the collected count is one less and the phrases repeat every 25:
    // notes 28 gives "27: I Like Cake".
    const int collected = notes - 1;
    return std::to_string(collected) + ": " + PhraseTable[collected % 25];
}
