/*
 * Feeds the harness one frame of made-up player input at a time. Each frame it lets go of keys
 * whose hold has run out, now and then presses a key drawn by weight, types one character, and
 * moves or clicks the pointer. Every choice comes from Chance on one seeded generator, so a seed
 * replays the same input. CurrentScreen reads the program's own settings and pause state to say
 * where it is. After Leave, every frame only holds Alt+F4.
 */
#include "soak/monkey.h"

#include <algorithm>
#include <string>

#include "display/frame.h"
#include "platform/key_codes.h"
#include "platform/testing/harness.h"
#include "program/title_screen.h"

namespace soak {
namespace harness = platform::harness;

namespace {

// Weights are relative to their sum, which is 343 over kKeys, so Left is drawn 60 times in 343.
struct WeightedKey {
    int key;
    int weight;
};

// Keys a player's hands find, by how often they land on them.
const WeightedKey kKeys[] = {
    {key::Left, 60}, {key::Right, 60}, {key::Up, 40}, {key::Down, 30}, {'Z', 60}, {'X', 10}, {'C', 8}, {'V', 8},
    {key::Enter, 25}, {key::Space, 10}, {key::Backspace, 8}, {key::Tab, 4}, {key::Escape, 6}, {key::F12, 2},
    {key::F11, 1}, {'A', 3}, {'Q', 3}, {'1', 3}, {key::LeftAlt, 1}, {key::F4, 1},
};

}  // namespace

const char* ScreenName(Screen screen) {
    switch (screen) {
        case Screen::Title: return "title and name entry";
        case Screen::Game: return "game";
        case Screen::PauseMenu: return "pause menu";
        case Screen::Settings: return "settings panel";
        default: return "?";
    }
}

// The settings panel is checked first, so it counts as Settings even while the game is paused.
Screen CurrentScreen() {
    if (settingsOpen != 0) return Screen::Settings;
    if (pauseState == kPauseRunning) return Screen::PauseMenu;
    if (pauseState == kPauseAvailable) return Screen::Game;
    return Screen::Title;
}

// Picks by walking the running sum. For example, a pick of 130 minus 60 for Left and 60 for Right
// leaves 10, which is under Up's 40, so Up is pressed. The pick is always below the total, so the
// loop always sets a key.
void Monkey::PressRandomKey() {
    int total = 0;
    for (const WeightedKey& k : kKeys) total += k.weight;
    int pick = Chance(total);
    int code = kKeys[0].key;
    for (const WeightedKey& k : kKeys) {
        if (pick < k.weight) {
            code = k.key;
            break;
        }
        pick -= k.weight;
    }
    // Escape on the title screen ends the run: rarely, so runs last.
    if (code == key::Escape && CurrentScreen() == Screen::Title && Chance(20) != 0) return;
    // Alt+F4 closes from anywhere: only now and then both together.
    if (code == key::F4 && Chance(4) != 0) return;
    harness::SetKey(code, true);
    // Z and the arrows are held 1 to 40 frames, and any other key 1 to 8.
    held_.push_back({code, 1 + Chance(code == 'Z' || code == key::Left || code == key::Right ? 40 : 8)});
}

// Slot 0 of mouseFramesLeft_ is not used. A button whose count reaches zero is released, and it
// may be pressed again in that same frame for 1 to 6 frames.
void Monkey::MoveMouse() {
    if (Chance(8) == 0) harness::SetPointer(static_cast<float>(Chance(1280)), static_cast<float>(Chance(960)));
    for (int button = 1; button <= 2; ++button) {
        int& left = mouseFramesLeft_[button];
        if (left > 0 && --left == 0) harness::SetMouseButton(button, false);
        if (left == 0 && Chance(button == 1 ? 40 : 200) == 0) {
            harness::SetMouseButton(button, true);
            left = 1 + Chance(6);
        }
    }
}

void Monkey::OnFrame() {
    if (leaving_) {
        harness::SetKey(key::LeftAlt, true);
        harness::SetKey(key::F4, true);
        return;
    }
    // The hold count drops before the test, so a hold of 1 is released on the next frame. Every
    // expired entry is then dropped from held_.
    for (Held& h : held_) {
        if (--h.framesLeft == 0) harness::SetKey(h.key, false);
    }
    held_.erase(std::remove_if(held_.begin(), held_.end(), [](const Held& h) { return h.framesLeft <= 0; }),
                held_.end());
    if (Chance(6) == 0) PressRandomKey();
    // Types one character code from 32 to 255.
    if (Chance(30) == 0) harness::TypeText(std::string(1, static_cast<char>(32 + Chance(224))));
    MoveMouse();
}

// Clears every key and button once, so from then on only the Alt+F4 that OnFrame sets is down.
void Monkey::Leave() {
    leaving_ = true;
    harness::ReleaseAllKeys();
    for (int button = 1; button <= 2; ++button) harness::SetMouseButton(button, false);
    held_.clear();
}

}  // namespace soak
