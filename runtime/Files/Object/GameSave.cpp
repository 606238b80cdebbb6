/*
 * Placeholder bodies: both buffer forms answer false whatever they are given.
 */
#include "runtime/Files/Object/GameSave.h"

void Game_SaveToFile(const char*) {}
bool Game_SaveToBuffer(int32_t) { return false; }
void Game_LoadFromFile(const char*) {}
bool Game_LoadFromBuffer(int32_t) { return false; }
