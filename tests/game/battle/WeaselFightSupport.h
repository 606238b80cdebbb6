// The campaign state of a first fight, the fleet against the weasel, as the map's cell asks for
// it: set on a started run before it enters the battle room.
#pragma once

#include <algorithm>

#include "game/battle/BattleState.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {

inline void SetUpWeaselFight(GameRun& run) {
  CallScript(ScriptNamed("define_globals"), {});
  SetStartStatTable();
  run.SetGlobal("g_character_class", 0);
  run.SetGlobal("g_current_quest", 2);
  run.SetGlobal("g_tutorial_progression", 0);
  ksl::Value names = CallBuiltin("array_create", {2, 0});
  CallBuiltin("array_set", {names, 0, "fleet"});
  CallBuiltin("array_set", {names, 1, "weasel"});
  run.SetGlobal("g_character_name", names);
  run.SetGlobal("boss", false);
  run.SetGlobal("challenge", false);
}

constexpr int32_t kObjNest = 82;

// The hero's nest that takes `die`'s colour (the wild colour goes to the last nest); null if none.
inline CInstance* HeroNestFor(GameRun& run, CInstance* die) {
  CInstance* nest = nullptr;
  for (CInstance* n : run.Instances(kObjNest)) {
    if (run.Variable(n, "alignment").Real() == battle::kHero &&
        run.Variable(n, "type").Real() == std::min(3.0, run.Variable(die, "color").Real())) {
      nest = n;
    }
  }
  return nest;
}

// A player's drag of `die` onto `nest` with the mouse, a few frames a step.
inline void DragDieOntoNest(GameRun& run, CInstance* die, CInstance* nest) {
  run.MouseMove(run.Variable(die, "x").Int() + 4, run.Variable(die, "y").Int() + 4);
  run.Frames(2);
  run.MousePress();
  run.Frames(2);
  run.MouseMove(run.Variable(nest, "x").Int() + 20, run.Variable(nest, "y").Int() + 8);
  run.Frames(2);
  run.MouseRelease();
}

}  // namespace game_test
