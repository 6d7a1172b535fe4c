#include "display/settings_panel.h"

// The settings panel itself is not built yet: it stays closed.
float panelSlide = -1000;

void StepSettingsPanel() {}
