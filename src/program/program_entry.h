#pragma once
// The program's entry: the command line, then either one of its replay
// answers or start-up, the title screen and the closing screen.

// The options (see command_line.h), StartUp, then the title screen and the
// closing screen. Returns 0 after answering --help or --version, 2 for an
// option not understood and 1 when start-up fails; otherwise the closing
// screen ends the process.
int Main(int argc = 0, const char* const* argv = nullptr);
