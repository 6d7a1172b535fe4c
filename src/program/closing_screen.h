#pragma once
// The last screen: save, say goodbye, wait for a key, end the process with code 0.
[[noreturn]] void ClosingScreen();
