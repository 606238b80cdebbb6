// A small compiled game written the way the game's code is: scripts and object events in the
// thin layer, bound by name at start-up. Its runtime side (two built-ins and the built-in
// variable x) stands in for the modules the real runtime registers.
#pragma once
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/KSL.h"

// Object indexes the data file would define.
constexpr int32_t OBJ_PLAYER = 0;
constexpr int32_t OBJ_ENEMY = 1;
constexpr int32_t OBJ_BOSS = 2;  // a child of obj_enemy

KV_DECLARE_SCRIPT(add_gold);
KV_DECLARE_SCRIPT(next_ticket);
KV_DECLARE_SCRIPT(make_adder);
KV_DECLARE_SCRIPT(apply_twice);
KV_DECLARE_SCRIPT(hurt_enemies);
KV_DECLARE_SCRIPT(hurt_everyone);

// What the game's `fake_log` built-in was given, in order.
std::vector<std::string>& FakeGame_Log();

// The start-up of the fake game: the runtime's built-ins and built-in variables, the compiled-game
// record, the globals, the global object, the script table (as the data file lists it), and the
// binding. Returns the binding's result.
bool FakeGame_Start();
// Releases what FakeGame_Start made.
void FakeGame_Stop();
// The code entry of a compiled function, by its entry name (as an event's action gives it).
CCode* FakeGame_Code(const char* entryName);
