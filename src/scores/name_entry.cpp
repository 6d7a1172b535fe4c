#include "scores/name_entry.h"
// STUB
std::string TextEntry(const std::string& t) { return t; }
void EnterName() {}
