// A battle as the game enters one: the default data started through the game test harness, one
// frame of the game's own start, the campaign state a battle rests on (the globals, the stat
// table, the hero's class), then the battle room and its first frame.
#pragma once
#include <cstdint>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace bench_battle {

constexpr int32_t kBattleRoom = 4;

// True when the battle room runs with no script error; else the reason, for SkipWithError.
inline const char* Enter(game_test::GameRun& run) {
  if (!run.Running()) return "the default data did not start";
  run.Frames(1);
  game_test::CallScript(game_test::ScriptNamed("define_globals"), {});
  game_test::SetStartStatTable();
  run.SetGlobal("g_character_class", 0);
  run.EnterRoom(kBattleRoom);
  run.Frames(1);
  if (!run.ScriptErrors().empty()) return run.ScriptErrors().front().c_str();
  if (run.Room() != kBattleRoom) return "the battle room did not start";
  return nullptr;
}

}  // namespace bench_battle
