#pragma once
// The online score service. It is switched off in this game, so no field is
// ever typed in; the login texts are still cleaned every title frame.

extern int activeField;  // 0 none, 1 name field, 2 password field
void CleanLoginFields();
