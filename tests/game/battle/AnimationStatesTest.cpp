// The combatants' animation states: the state name each call picks and the steps each frame is
// shown, per combatant and state, read from the battle controller after frames have run.
#include <map>
#include <utility>

#include "tests/game/battle/BattleTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

// Starts animation states through the controller's set_anim_state and compares the chosen state
// name and the 110 frame lengths with expected values. Play does the call and the reading and
// returns only the frames that differ from 6 steps, while Frames builds expected maps of the same
// form, so the two compare directly. The globals naming the combatants must be set before Play,
// and a test that needs a certain idle fixes the random choice first. The last test skips Play and
// looks at what the fixture's controller already holds.
class AnimationStates : public BattleRun {
 protected:
  // Starts the state for the side and reads the controller back before its Step animates it: the state
  // and the frames whose length is not the standard 6, as frame -> steps.
  std::map<int32_t, double> Play(int32_t side, std::initializer_list<Value> arguments, std::string* state) {
    // The first argument must be the same side as `side`, since everything below is read from that
    // side's entries.
    Battle("set_anim_state", arguments);
    *state = battle::At(Field(battleId, "current_state"), side).Text();
    EXPECT_EQ(battle::At(Field(battleId, "current_frame"), side).Real(), 0);
    EXPECT_EQ(battle::At(Field(battleId, "current_tick"), side).Real(), 0);
    EXPECT_FALSE(battle::At(Field(battleId, "buff_used"), side).Truth());
    const Value row = battle::At(Field(battleId, "current_frame_length"), side);
    EXPECT_EQ(game_test::CallBuiltin("array_length", {row}).Real(), 110);
    std::map<int32_t, double> odd;
    // Lengths are small whole numbers, so comparing them exactly as doubles is sound.
    for (int32_t f = 0; f < 110; ++f) {
      const double steps = battle::At(row, f).Real();
      if (steps != 6) odd[f] = steps;
    }
    return odd;
  }
  // Both ends of a range count: {5, 13} at 3 gives nine entries, frames 5 to 13. Where ranges
  // overlap, the later one wins.
  static std::map<int32_t, double> Frames(std::initializer_list<std::pair<int32_t, int32_t>> ranges, double steps) {
    std::map<int32_t, double> out;
    for (const auto& [from, to] : ranges) {
      for (int32_t f = from; f <= to; ++f) out[f] = steps;
    }
    return out;
  }
};

TEST_F(AnimationStates, EachCombatantAndStateHasItsFrameTimings) {
  const auto standard = std::map<int32_t, double>{};
  auto greedDeath2 = Frames({{0, 29}, {34, 78}}, 3);
  for (int32_t f = 30; f <= 33; ++f) greedDeath2.erase(f);  // back at the standard 6
  auto insectIdle = Frames({{0, 29}}, 2);
  const struct {
    const char* hero;
    const char* enemy;
    int32_t heroClass;
    int32_t otherPointer;  // the pointer of the side that does not animate
    int32_t side;
    // Holds the side, the requested state and, in some rows, a third argument. The list's values
    // live as long as kCases, so the loop can still read them.
    std::initializer_list<Value> arguments;
    // The name expected back, which may differ from the one requested: artemis asking for
    // "_attack" against kohler gets "_attack_cart", while slade keeps "_attack".
    const char* state;
    // An empty map means that all 110 frames last 6 steps.
    std::map<int32_t, double> odd;
  } kCases[] = {
      {"artemis", "slime", 3, 1, 0, {0, "_idle_2"}, "_idle_2", Frames({{5, 13}}, 3)},
      {"artemis", "slime", 3, 1, 0, {0, "_death"}, "_death", [] {
         auto m = Frames({{11, 14}}, 3);
         m[0] = 12;
         return m;
       }()},
      {"fleet", "slime", 0, 1, 0, {0, "_hurt"}, "_hurt", Frames({{0, 0}}, 12)},
      {"fleet", "slime", 0, 7, 1, {1, "_death", true}, "_death", Frames({{0, 0}}, 24)},
      {"fleet", "slime", 0, 1, 1, {1, "_death", true}, "_death", Frames({{0, 0}}, 12)},
      {"fleet", "slime", 0, 1, 0, {0, "_attack", true}, "_attack", Frames({{0, 0}}, 16)},
      {"fleet", "slime", 0, 1, 0, {0, "_dodge", true}, "_dodge", standard},
      {"fleet", "chest", 0, 1, 1, {1, "_idle"}, "", standard},
      {"fleet", "insect", 0, 1, 1, {1, "_parry"}, "_parry", insectIdle},
      {"fleet", "insect", 0, 1, 1, {1, "_hurt"}, "_hurt", Frames({{0, 0}}, 12)},
      {"fleet", "corrupted_lava_digger", 0, 1, 1, {1, "_attack"}, "_attack", Frames({{5, 5}, {11, 14}}, 3)},
      {"fleet", "water_digger", 0, 1, 1, {1, "_hurt"}, "_hurt", [] {
         // Ten entries in the end: frames 2 to 4 and 8 to 13 at 3 steps, plus frame 0 at 12.
         auto m = Frames({{2, 4}, {8, 13}}, 3);
         m[0] = 12;
         return m;
       }()},
      {"fleet", "mineral_digger", 0, 1, 1, {1, "_parry"}, "_parry", Frames({{2, 2}, {7, 9}}, 3)},
      {"fleet", "greed", 0, 1, 1, {1, "_attack"}, "_attack", Frames({{10, 13}}, 3)},
      {"fleet", "greed", 0, 1, 1, {1, "_death"}, "_death", [] {
         auto m = Frames({{8, 103}}, 3);
         m[0] = 12;
         return m;
       }()},
      {"fleet", "greed", 0, 1, 1, {1, "_death2"}, "_death2", greedDeath2},
      {"fleet", "necromancer", 0, 1, 1, {1, "_parry"}, "_parry", Frames({{5, 5}}, 16)},
      {"fleet", "necromancer", 0, 1, 1, {1, "_death"}, "_death", [] {
         auto m = Frames({{4, 4}}, 16);
         m[0] = 12;
         return m;
       }()},
      {"artemis", "kohler", 3, 1, 0, {0, "_attack"}, "_attack_cart", standard},
      {"slade", "kohler", 2, 1, 0, {0, "_attack"}, "_attack", standard},
      {"artemis", "kohler", 3, 1, 0, {0, "_death"}, "_death_cart", standard},
      {"fleet", "kohler", 0, 1, 1, {1, "_death"}, "_death", Frames({{0, 0}}, 12)},
  };
  for (const auto& c : kCases) {
    run->SetGlobal("g_character_name", Array({c.hero, c.enemy}));
    run->SetGlobal("g_character_class", c.heroClass);
    // The animating side's own pointer stays 1. With side 1 and otherPointer 7 the array is {7, 1,
    // 0, 0}, and the slime's death then holds frame 0 for 24 steps instead of 12.
    run->SetGlobal("g_pointer", Array({c.side == 1 ? c.otherPointer : 1, c.side == 0 ? c.otherPointer : 1, 0, 0}));
    // Only the chest's row expects an empty name. The choice is fixed at 2, which gives artemis
    // "_idle_2", yet the chest must still get "".
    if (std::string(c.state).empty()) run->Random().Choose(2);
    std::string state;
    const auto odd = Play(c.side, c.arguments, &state);
    const std::string label = std::string(c.side == 0 ? c.hero : c.enemy) + " " + c.state;
    EXPECT_EQ(state, c.state) << label;
    EXPECT_EQ(odd, c.odd) << label;
  }
}

TEST_F(AnimationStates, IdlePicksOneOfTheTwoIdles) {
  run->SetGlobal("g_character_name", Array({"artemis", "slime"}));
  std::string state;
  run->Random().Choose(1);
  EXPECT_TRUE(Play(0, {0, "_idle"}, &state).empty());
  EXPECT_EQ(state, "_idle_1");
  run->Random().Choose(2);
  // Play fills `state` while this line runs, so the name is checked in a statement of its own
  // afterwards.
  EXPECT_EQ(Play(0, {0, "_idle"}, &state), Frames({{5, 13}}, 3));
  EXPECT_EQ(state, "_idle_2");
}

TEST_F(AnimationStates, TheBattleStartsWithBothCombatantsIdle) {
  // The controller made by the fixture set both idles in its Create.
  for (int32_t side = 0; side < 2; ++side) {
    // Copied into a std::string so that == compares the characters. No choice was fixed here, so
    // either idle is accepted.
    const std::string state = battle::At(Field(battleId, "current_state"), side).Text();
    EXPECT_TRUE(state == "_idle_1" || state == "_idle_2") << side << " " << state;
  }
}

}  // namespace
}  // namespace battle_test
