// Who the orchard game is: its names, folder, texts and run-wide values.
#include "orchard_game.h"

GameIdentity OrchardIdentity() {
    GameIdentity identity;
    identity.weekNumber = 291;
    identity.titleMain = "Orchard";
    identity.titleTail = "Catch";
    identity.summary = "a small arcade game: catch the apples, dodge the stones.";
    // Three names, one per path; the rules clamp the path to 0, 1 or 2.
    identity.pathNames = {"Gentle Breeze", "Windy Day", "Autumn Storm"};
    // The badge lines restate kFullBasketApples (25) and kTenInARowStreak (10) from the rules;
    // changing either there leaves this text out of step.
    identity.aboutLines = {
        "Orchard Catch",
        "",
        "Instructions",
        "",
        "Left and Right move the basket,",
        "Z held moves it faster.",
        "Catch apples, dodge stones.",
        "A dropped apple costs a heart.",
        "",
        "Badges",
        "Full Basket: 25 apples in a game",
        "Ten in a Row: 10 without a drop",
        "Golden Touch: a golden apple",
        "",
        "Art, sound and music made by",
        "the generator in its source.",
    };
    identity.mouseGame = 0;
    identity.redefinablePlayers = 1;
    // Matches the three badge numbers, 1 to 3, that the rules award.
    identity.badgeSlots = 3;
    return identity;
}
