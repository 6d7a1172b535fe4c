#include "shell/closing_screen.h"
#include "platform/system.h"
// STUB
void ClosingScreen() { platform::ExitProcess(0); }
