#pragma once
// The modal pause menu over a swirling copy of the game's last frame: 1 continue, 99 quit.
int PauseMenu();
