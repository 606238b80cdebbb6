// Saving and loading the whole game state, the work behind game_save, game_load and their buffer
// forms. Until the save image exists, nothing is saved and no load is queued; the game-state code
// replaces this file with its own.
#pragma once
#include <cstdint>

// Writes the game's save image to the file (resolved into the save area).
void Game_SaveToFile(const char* name);
// Appends the save image at the buffer's position; false when the buffer does not exist.
bool Game_SaveToBuffer(int32_t buffer);
// Reads the file and queues it as the load that the next frame applies.
void Game_LoadFromFile(const char* name);
// Queues the buffer itself as the next frame's load; false when it does not exist or is refused.
bool Game_LoadFromBuffer(int32_t buffer);
