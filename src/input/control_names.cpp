#include "input/control_names.h"
// STUB
std::string ControlName(int) { return ""; }
