#pragma once
// Measures how many sprites this machine draws per frame at the wanted rate and sets the budgets.
void EngineTest(int aim, int spriteScale);
