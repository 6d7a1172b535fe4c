#include "shell/settings.h"
// STUB
std::array<int, 100> Settings{};
std::vector<std::string> driverList;
void SetDefaultSettings() {}
void ReadSetupFile() {}
void WriteSetupFile() {}
