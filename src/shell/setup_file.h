#pragma once
// "Setup.ini": the settings, the audio driver's name and every control binding.

void ReadSetupFile();   // current folder: the data folder; also starts the audio driver
void WriteSetupFile();  // current folder: the game folder
