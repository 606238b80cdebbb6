// The burst objects in the battle room, step by step as the frame's alarm pass runs them (an
// alarm armed by a lower-numbered alarm counts down in the same pass): the particles each puts in
// the two shared systems, the smash's repeat sparks and one-shot sprite, the drain's two beats,
// the lives at a room speed of 60 and the types freed however the instance ends.
#include "runtime/Files/Particle/Particle.h"
#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

constexpr int32_t kTemplate = 16, kSmash = 19, kDrain = 53, kDazed = 65, kKnockOut = 74;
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
  // The live particles of system 0, by the burst's preset slot (0 to 3).
  std::vector<int32_t> BySlot(const std::vector<int32_t>& types) const {
    std::vector<int32_t> out(types.size());
    const CParticleSystem* system = ParticleSystem_Find(battle::At(run->Global("partSystem"), 0).Int());
    for (int32_t i = 0; system != nullptr && i < system->count; ++i) {
      for (size_t k = 0; k < types.size(); ++k) out[k] += system->particles[i].alive && system->particles[i].type == types[k];
    }
    return out;
  }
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

// The dazed effect: 7 small sparks, a spark and a glow at step 1, then two of its DEFAULT along
// each axis at step 12 (its Alarm 2, armed for 12 by Alarm 1, counts down in the same pass). The
// knock-out: 8 arrows, 4 more at step 12, then 8 lines, a spark and a glow at step 33. No
// particle of theirs ends before these steps, and none goes into system 1.
TEST_F(BurstObjects, TheDazedAndKnockOutEffectsBurstAtTheirStepsAsTheAlarmPassRunsThem) {
  struct Beat {
    int32_t step;
    std::vector<int32_t> bySlot;  // live particles by preset slot after that step
  };
  struct Case {
    int32_t object, ends;
    std::vector<Beat> beats;
  };
  const Case kCases[] = {
      // DEFAULT, DEFAULT_SMALL, DEFAULT_HITSPARK, DEFAULT_GLOW
      {kDazed, 72, {{1, {0, 7, 1, 1}}, {11, {0, 7, 0, 0}}, {12, {8, 7, 0, 0}}}},
      // DEFAULT_LINES, DEFAULT_HITSPARK, DEFAULT_GLOW, DEFAULT_ARROW_SLOW
      {kKnockOut, 216, {{1, {0, 0, 0, 8}}, {11, {0, 0, 0, 8}}, {12, {0, 0, 0, 12}}, {32, {0, 0, 0, 12}},
                        {33, {8, 1, 1, 12}}}},
  };
  for (const Case& c : kCases) {
    game_test::CallBuiltin("part_particles_clear", {battle::At(run->Global("partSystem"), 0)});
    const Value burst = Create(c.object);
    const std::vector<int32_t> types = Types(burst);
    ASSERT_EQ(types.size(), 4u) << c.object;
    EXPECT_EQ(AlarmOf(burst, 0), c.ends) << c.object;
    int32_t step = 0;
    for (const Beat& beat : c.beats) {
      run->Frames(beat.step - step);
      step = beat.step;
      EXPECT_EQ(BySlot(types), beat.bySlot) << c.object << " at step " << step;
      EXPECT_EQ(Count(1), 0) << c.object;
    }
    game_test::CallBuiltin("instance_destroy", {burst});
  }
}

// The lives follow L = 72 steps (room_speed × 1.2), the fraction cut off; the knock-out's lines
// and arrows are set back to normal blending after their colour preset made them additive; its
// lines' last burst spreads over 1200 degrees, from −510 to 690.
TEST_F(BurstObjects, TheDazedAndKnockOutTypesLiveByTheLifeUnitAndTheLinesSpreadOverTwelveHundredDegrees) {
  struct Type {
    int32_t lifeMin, lifeMax;
    bool additive;
  };
  const std::pair<int32_t, std::vector<Type>> kCases[] = {
      {kDazed, {{21, 28, false}, {23, 47, true}, {5, 5, true}, {5, 5, true}}},
      {kKnockOut, {{14, 14, false}, {6, 6, true}, {5, 5, true}, {36, 36, false}}},
  };
  for (const auto& [object, expected] : kCases) {
    const std::vector<int32_t> types = Types(Create(object));
    for (size_t i = 0; i < types.size(); ++i) {
      const CParticleType* t = ParticleType_Find(types[i]);
      EXPECT_EQ(t->lifeMin, expected[i].lifeMin) << object << " slot " << i;
      EXPECT_EQ(t->lifeMax, expected[i].lifeMax) << object << " slot " << i;
      EXPECT_EQ(bool(t->additive), expected[i].additive) << object << " slot " << i;
    }
    if (object == kKnockOut) {
      run->Frames(33);
      EXPECT_EQ(ParticleType_Find(types[0])->directionMin, -510);
      EXPECT_EQ(ParticleType_Find(types[0])->directionMax, 690);
    }
  }
}

// Each beat bursts where the instance stands when its alarm runs: moved after step 1, the dazed
// effect's axes start from one point on the diagonal through the new place, at most 8 pixels off,
// and the knock-out's second arrows and its lines from the new place itself.
TEST_F(BurstObjects, TheLaterBeatsBurstWhereTheInstanceHasMoved) {
  run->LogInsteadOf<"part_local_burst">();
  for (const int32_t object : {kDazed, kKnockOut}) {
    const Value burst = Create(object, 300, 170);
    run->Frames(1);
    const size_t firstBeat = CallsOf("part_local_burst").size();
    SetField(burst, "x", 200);
    SetField(burst, "y", 100);
    run->Frames(object == kDazed ? 11 : 32);
    const std::vector<game_test::LoggedCall> calls = CallsOf("part_local_burst");
    ASSERT_GT(calls.size(), firstBeat) << object;
    std::set<double> offsets;
    for (size_t i = firstBeat; i < calls.size(); ++i) {
      const double dx = calls[i].args[2].Real() - 200, dy = calls[i].args[3].Real() - 100;
      EXPECT_EQ(dx, dy) << object << ": on the diagonal";
      offsets.insert(dx);
    }
    ASSERT_EQ(offsets.size(), 1u) << object << ": one point for every later burst";
    if (object == kDazed) {
      EXPECT_EQ(calls.size() - firstBeat, 4u);
      EXPECT_LE(std::abs(*offsets.begin()), 8);
    } else {
      EXPECT_EQ(calls.size() - firstBeat, 4u + 3u) << "four arrows' bursts, then lines, spark and glow";
      EXPECT_EQ(*offsets.begin(), 0);
    }
    game_test::CallBuiltin("instance_destroy", {burst});
  }
}

// The room ending before their last beats frees both effects' types; no later burst comes.
TEST_F(BurstObjects, AnEarlyRoomEndFreesTheDazedAndKnockOutTypes) {
  std::vector<int32_t> types;
  for (const int32_t object : {kDazed, kKnockOut}) {
    for (int32_t t : Types(Create(object))) types.push_back(t);
  }
  run->Frames(2);
  ASSERT_EQ(LiveOf(types), 8);
  run->EnterRoom(kVictoryRoom);
  EXPECT_EQ(LiveOf(types), 0);
  EXPECT_TRUE(run->Instances(kDazed).empty());
  EXPECT_TRUE(run->Instances(kKnockOut).empty());
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace effects_test
