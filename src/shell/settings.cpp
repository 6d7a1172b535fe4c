/*
 * Holds the global settings table and the driver list, with their defaults and the default driver
 * choice.
 */
#include "shell/settings.h"

#include "shell/text_fields.h"

std::array<int, 100> Settings{};
std::vector<std::string> driverList;

namespace {

std::string UpperPrefix(const std::string& name, std::size_t length) {
    return UpperCase(name.substr(0, length));
}

}  // namespace

// Prefixes are upper-cased before comparing. The last "DIRECT" name always wins, else the first
// "OPENAL" or "FREE" name, else 0. {"FreeX", "OpenAL", "DirectY"} gives 2; {"FreeX", "OpenAL"}
// gives 0.
int DefaultDriverChoice(const std::vector<std::string>& names) {
    int choice = 0;
    bool chosen = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (UpperPrefix(name, 6) == "OPENAL" && !chosen) {
            choice = static_cast<int>(i);
            chosen = true;
        }
        if (UpperPrefix(name, 4) == "FREE" && !chosen) {
            choice = static_cast<int>(i);
            chosen = true;
        }
        if (UpperPrefix(name, 6) == "DIRECT") {
            choice = static_cast<int>(i);
            chosen = true;
        }
    }
    return choice;
}

void SetDefaultSettings() {
    // Every slot not named below stays 0.
    Settings.fill(0);
    Settings[setting::Width] = 800;
    Settings[setting::Height] = 600;
    Settings[setting::Fullscreen] = 0;
    Settings[setting::ESS] = 0;
    Settings[setting::Master] = 50;
    Settings[setting::Sound] = 50;
    Settings[setting::Music] = 50;
}

// Also empties the driver list.
void ResetSettings() {
    SetDefaultSettings();
    driverList.clear();
}
