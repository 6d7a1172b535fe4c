#pragma once
// The settings panel, stepped by the frame routine every frame, open or closed.

// Where the panel stands; below -250 it is closed or nearly so.
extern float panelSlide;
void StepSettingsPanel();
