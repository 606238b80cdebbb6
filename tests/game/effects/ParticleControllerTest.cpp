// The battle room's particle controller, as the room's creation makes it: two live systems that
// advance only by its hand, four cached types and its settings slot; then frame by frame the slow
// motion settling, the two accumulators sharing the systems' updates, and the End key's switch.
#include <cmath>

#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

constexpr int32_t kObjFxController = 30;
constexpr int32_t kKeyEnd = 35;

class ParticleController : public EffectsRun {
 protected:
  CInstance* Controller() const { return run->Instances(kObjFxController).at(0); }
  Value Own(const char* name) const { return run->Variable(Controller(), name); }
  static double At(const Value& array, int32_t i) { return battle::At(array, i).Real(); }
};

TEST_F(ParticleController, TheRoomsControllerStartsItsSystemsTypesAndSettings) {
  ASSERT_EQ(run->Instances(kObjFxController).size(), 1u);
  EXPECT_TRUE(Own("debug").Truth());
  EXPECT_EQ(Own("attacker").Real(), -1);
  EXPECT_EQ(Own("particle_object_type").Real(), -4);
  EXPECT_EQ(Own("particle_climax").Real(), 0);
  EXPECT_FALSE(Own("particle_smoke").Truth());
  EXPECT_EQ(Own("particle_sprite").Real(), Own("sprite_index").Real());
  EXPECT_EQ(run->Global("TIME").Real(), 1);
  EXPECT_EQ(run->Global("TIME_SET").Real(), 0.5);
  const Value systems = run->Global("partSystem");
  ASSERT_EQ(game_test::ArrayLength(systems), 2);
  EXPECT_NE(At(systems, 0), At(systems, 1));
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(game_test::CallBuiltin("part_system_exists", {battle::At(systems, i)}).Truth()) << i;
  }
  const Value types = run->Global("partType");
  ASSERT_EQ(game_test::ArrayLength(types), 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(game_test::CallBuiltin("part_type_exists", {battle::At(types, i)}).Truth()) << i;
  }
  // Settings slot 0: each entry at its length, zeros but the end alpha.
  const struct {
    const char* array;
    int32_t length;
  } kEntries[] = {{"C_COLOR", 3}, {"C_ALPHA", 3}, {"M_SPEED", 4}, {"M_DIR", 4},  {"M_OR", 5},    {"M_GRAVITY", 2},
                  {"S_SPRITE", 4}, {"S_SCALE", 2}, {"S_SIZE", 4}, {"L_STEP", 2}, {"L_DEATH", 2}, {"L_LIFE", 2}};
  for (const auto& e : kEntries) {
    const Value entry = battle::At(Own(e.array), 0);
    ASSERT_EQ(game_test::ArrayLength(entry), e.length) << e.array;
    for (int32_t k = 0; k < e.length; ++k) {
      const bool endAlpha = std::string(e.array) == "C_ALPHA" && k == 2;
      EXPECT_EQ(At(entry, k), endAlpha ? 1 : 0) << e.array << "[0][" << k << "]";
    }
  }
  EXPECT_EQ(At(Own("C_BLEND"), 0), 0);
}

TEST_F(ParticleController, TheTimeScaleSettlesAndTheSystemsAdvanceTogetherByIt) {
  // TIME after steps 1 to 4, and the accumulators: the first takes each step's scale; the second
  // only in a step in which the first passed no whole number.
  const double kTime[] = {0.925, 0.86125, 0.8070625, 0.761003125};
  double first = 0, second = 0;
  for (double t : kTime) {
    run->Frames(1);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    EXPECT_NEAR(run->Global("TIME").Real(), t, 1e-12);
    if (std::floor(first + t) > std::floor(first)) {
      first += t;
    } else {
      first += t;
      second += t;
    }
    EXPECT_NEAR(At(Own("partTimer"), 0), first, 1e-9);
    EXPECT_NEAR(At(Own("partTimer"), 1), second, 1e-9);
  }
  run->Frames(200);
  EXPECT_GT(run->Global("TIME").Real(), 0.5);
  EXPECT_LT(run->Global("TIME").Real(), 0.5 + 1e-9);
}

TEST_F(ParticleController, TheEndKeySwitchesTheDebugModeEachTimeItIsPressed) {
  ASSERT_TRUE(Own("debug").Truth());
  run->Frames(1);  // the room's start clears what came before the first frame
  // Held over frames, a press counts once; two presses leave the mode as it was.
  for (bool expected : {false, true}) {
    run->KeyPress(kKeyEnd);
    run->Frames(3);
    run->KeyRelease(kKeyEnd);
    run->Frames(2);
    EXPECT_EQ(Own("debug").Truth(), expected);
  }
}

}  // namespace
}  // namespace effects_test
