// The burst objects in the battle room, step by step as the frame's alarm pass runs them (an
// alarm armed by a lower-numbered alarm counts down in the same pass): the particles each puts in
// the two shared systems, the smash's repeat sparks and one-shot sprite, the drain's two beats,
// the lives at a room speed of 60 and the types freed however the instance ends.
#include "runtime/Files/Particle/Particle.h"
#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

constexpr int32_t kTemplate = 16, kSmash = 19, kDrain = 53;
constexpr int32_t kObjOfx = 34;
constexpr int32_t kObjFxController = 30;
constexpr int32_t kSmashFx = 238;
constexpr int32_t kVictoryRoom = 5;

class BurstObjects : public EffectsRun {
 protected:
  Value Create(int32_t object, double x = 300, double y = 170) {
    return game_test::CallBuiltin("instance_create_depth", {x, y, 0, object});
  }
  int32_t Count(int32_t system) const {
    return game_test::CallBuiltin("part_particles_count", {battle::At(run->Global("partSystem"), system)}).Int();
  }
  static std::vector<int32_t> Types(const Value& burst) {
    std::vector<int32_t> out;
    const Value types = Field(burst, "partType");
    for (int32_t i = 0; i < game_test::ArrayLength(types); ++i) out.push_back(battle::At(types, i).Int());
    return out;
  }
  int32_t AlarmOf(const Value& instance, int32_t n) const { return run->Alarm(Instance_FindById(instance.Int()), n); }
  static int32_t LiveOf(const std::vector<int32_t>& types) {
    int32_t n = 0;
    for (int32_t t : types) n += game_test::CallBuiltin("part_type_exists", {t}).Truth() ? 1 : 0;
    return n;
  }
};

TEST_F(BurstObjects, TwoTemplatesBurstNineEachAtStepOneAndTwentyEachAtStepThree) {
  const Value a = Create(kTemplate), b = Create(kTemplate);
  std::vector<int32_t> types = Types(a);
  for (int32_t t : Types(b)) types.push_back(t);
  std::sort(types.begin(), types.end());
  EXPECT_EQ(std::unique(types.begin(), types.end()) - types.begin(), 8) << "eight distinct types";
  // Steps 1 to 3: the particles in system 0 and system 1 (none has ended by then).
  const int32_t kExpected[][2] = {{18, 0}, {18, 0}, {38, 20}};
  for (const auto& e : kExpected) {
    run->Frames(1);
    EXPECT_EQ(Count(0), e[0]) << "frame " << run->FrameCount();
    EXPECT_EQ(Count(1), e[1]) << "frame " << run->FrameCount();
  }
}

TEST_F(BurstObjects, TheLifeUnitIsSeventyTwoStepsAtARoomSpeedOfSixty) {
  const Value burst = Create(kTemplate);
  EXPECT_EQ(AlarmOf(burst, 0), 72);
  const std::vector<int32_t> types = Types(burst);
  ASSERT_EQ(types.size(), 4u);
  // DEFAULT 0.3L to 0.5L, DEFAULT_SMALL 0.33L to 0.66L, the fractions cut off; the spark and glow 5.
  const int32_t kLives[][2] = {{21, 36}, {23, 47}, {5, 5}, {5, 5}};
  for (size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(ParticleType_Find(types[i])->lifeMin, kLives[i][0]) << i;
    EXPECT_EQ(ParticleType_Find(types[i])->lifeMax, kLives[i][1]) << i;
  }
  run->Frames(71);
  EXPECT_TRUE(battle_test::Exists(burst));
  run->Frames(1);
  EXPECT_FALSE(battle_test::Exists(burst)) << "gone at step 72";
  EXPECT_EQ(LiveOf(types), 0);
}

TEST_F(BurstObjects, TheSmashSparksFourTimesAndLeavesItsSpriteEffect) {
  run->Seed(7);
  const Value smash = Create(kSmash);
  const size_t effectsBefore = run->Instances(kObjOfx).size();
  run->Frames(1);
  // Step 1: spark, glow, 8 streaks, 12 particles and 1 or 2 small ones, and its first repeat
  // spark with 1 or 2 more (its Alarm 4 runs in the same pass).
  EXPECT_GE(Count(0), 1 + 1 + 8 + 12 + 1 + 1 + 1);
  EXPECT_LE(Count(0), 1 + 1 + 8 + 12 + 2 + 1 + 2);
  EXPECT_EQ(Count(1), 0) << "the smash never uses system 1";
  const std::vector<CInstance*> effects = run->Instances(kObjOfx);
  ASSERT_EQ(effects.size(), effectsBefore + 1);
  EXPECT_EQ(run->Variable(effects.back(), "sprite_index").Real(), kSmashFx);
  EXPECT_EQ(run->Variable(effects.back(), "image_speed").Real(), 2);
  EXPECT_EQ(Field(smash, "hitspark_count").Real(), 2);
  // The next repeats come 4, 6 or 10 steps apart; a fourth Alarm 4 finds none left and ends it.
  std::vector<int32_t> sparks = {1};
  for (int32_t step = 2; step <= 40; ++step) {
    const double before = Field(smash, "hitspark_count").Real();
    run->Frames(1);
    if (Field(smash, "hitspark_count").Real() < before) sparks.push_back(step);
  }
  ASSERT_EQ(sparks.size(), 3u);
  for (size_t i = 1; i < sparks.size(); ++i) {
    const int32_t gap = sparks[i] - sparks[i - 1];
    EXPECT_TRUE(gap == 4 || gap == 6 || gap == 10) << gap;
  }
  EXPECT_EQ(Field(smash, "hitspark_count").Real(), 0);
  EXPECT_EQ(AlarmOf(smash, 4), -1) << "not armed again";
}

TEST_F(BurstObjects, TheDrainShowsItsArrowsThenItsStreaksAtStepThirtyThree) {
  const Value drain = Create(kDrain);
  run->Frames(1);
  EXPECT_EQ(Count(0), 8);
  run->Frames(31);
  EXPECT_EQ(Count(0), 8) << "step 32";
  run->Frames(1);
  EXPECT_EQ(Count(0), 8 + 8 + 1 + 1) << "step 33";
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(AlarmOf(drain, 4), 8 - 1) << "armed for 8, counted down in the same pass";
}

TEST_F(BurstObjects, TheRoomsEndFreesTheBurstsTypesAndTheBattlesSystems) {
  const Value burst = Create(kTemplate);
  run->Frames(2);
  const std::vector<int32_t> types = Types(burst);
  const Value systems = run->Global("partSystem");
  ASSERT_EQ(LiveOf(types), 4);
  EXPECT_EQ(Count(1), 0) << "only Alarm 1's bursts by step 2";
  run->EnterRoom(kVictoryRoom);
  EXPECT_EQ(LiveOf(types), 0);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(game_test::CallBuiltin("part_system_exists", {battle::At(systems, i)}).Truth()) << i;
  }
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(game_test::CallBuiltin("part_type_exists", {battle::At(run->Global("partType"), i)}).Truth()) << i;
  }
}

// A new controller frees the systems and cached types one before it left live, so battles do not
// pile them up (the freed handles are taken again by the new ones).
TEST_F(BurstObjects, ANewControllerFreesTheSystemsAndTypesStillLive) {
  int32_t highest = 0, length = 0;
  const int32_t liveSystems = ParticleSystem_CountLive(&highest, &length);
  const int32_t liveTypes = ParticleType_CountLive(&highest, &length);
  Create(kObjFxController);
  EXPECT_EQ(ParticleSystem_CountLive(&highest, &length), liveSystems);
  EXPECT_EQ(ParticleType_CountLive(&highest, &length), liveTypes);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(game_test::CallBuiltin("part_system_exists", {battle::At(run->Global("partSystem"), i)}).Truth()) << i;
  }
}

}  // namespace
}  // namespace effects_test
