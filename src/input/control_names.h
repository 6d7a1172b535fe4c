#pragma once
// Readable names of control codes, for prompts and the redefine boxes.
#include <string>

std::string ControlName(int code);
