#pragma once
// The settings panel: slides down from the top edge over whatever screen is
// running, with the graphics options on the left, the four players' bindings
// in the middle and the audio options on the right. Tab opens and closes it;
// "Apply" closes it, writes Setup.ini and sets the display up again.

// How far the panel is pushed down: -300 hidden, 20 fully in. Everything in
// it is drawn at its own y plus this.
extern int panelSlide;
// Clicks of the left and right pointer buttons since the previous panel step.
extern int clickLeft, clickRight;

// One step, called by the frame routine every frame, open or closed.
void SettingsPanelStep();
// Hidden, no clicks (tests).
void ResetSettingsPanel();
