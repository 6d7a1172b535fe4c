#pragma once
// A player who presses anything: random keys, typed letters, pointer moves and
// clicks, frame by frame, from one seed. It leans on the keys that move the
// game on (start, dive, steer, Enter) so every screen comes round often, and
// is sparing with the ones that end a run (Escape on the title, Alt+F4).
#include <cstdint>
#include <random>
#include <vector>

namespace soak {

// Where the program is, read from its own state at each frame.
enum class Screen { Title, Game, PauseMenu, Settings, Count };
const char* ScreenName(Screen screen);
Screen CurrentScreen();

class Monkey {
public:
    explicit Monkey(uint32_t seed) : random_(seed) {}
    // Input for the next frame.
    void OnFrame();
    // From now on it only asks to leave: Alt+F4 held until the program ends.
    void Leave();
    bool leaving() const { return leaving_; }

private:
    struct Held {
        int key;
        int framesLeft;
    };
    int Chance(int outOf) { return static_cast<int>(random_() % static_cast<uint32_t>(outOf)); }
    void PressRandomKey();
    void MoveMouse();

    std::mt19937 random_;
    std::vector<Held> held_;
    int mouseFramesLeft_[3] = {0, 0, 0};
    bool leaving_ = false;
};

}  // namespace soak
