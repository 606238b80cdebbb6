// What the tests of the battle's HUD share: the wound button of a side's slot.
#pragma once
#include <gtest/gtest.h>

#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {

// The id of the wound button of that side and slot (0 the cap); a missing one fails the test.
inline Value WoundButton(const game_test::GameRun& run, int32_t side, int32_t type) {
  for (CInstance* b : run.Instances(battle::kObjWoundBtn)) {
    if (run.Variable(b, "alignment") == Value(side) && run.Variable(b, "type") == Value(type)) {
      return run.Variable(b, "id");
    }
  }
  ADD_FAILURE() << "no button " << side << "/" << type;
  return Value();
}

}  // namespace battle_test
