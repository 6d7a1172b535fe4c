#pragma once
// The login form's memory between frames (the rest of the Online tab lives in online.h).

// Back to the start values; called by ResetOnline.
void ResetLoginForm();
