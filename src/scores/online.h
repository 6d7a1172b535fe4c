#pragma once
// The online score service. It is switched off in this game, so no field is
// ever typed in; the login texts are still cleaned every title frame.
#include <string>

extern int activeField;  // 0 none, 1 name field, 2 password field

// Each of the 17 characters * " ' - + & ? { } [ ] ~ # \ / : ; becomes "_".
std::string CleanLoginText(const std::string& text);
// Cleans loginName and loginPassword.
void CleanLoginFields();
// Back to the start values (tests).
void ResetOnline();
