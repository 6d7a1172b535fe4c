#pragma once
// "Debug.txt": the run's diary, rewritten every run and kept open until closing.
#include <string>

void OpenLog();  // creates or empties "Debug.txt" in the current folder
void Log(const std::string& text);
void CloseLog();
// The eight banner lines written right after OpenLog, ending with "Loading".
void WriteLogBanner();
