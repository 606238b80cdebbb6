// The particle library on the battle room's live systems: a settings slot's shapes, the burst
// helper's cone, the cached types the GLOBAL scripts keep live, and a TEMP script on a type that
// is gone.
#include "runtime/Files/Particle/Particle.h"
#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

constexpr int32_t kPlainObject = 14;

// Both helpers turn script arrays into plain doubles, so a test can compare a whole entry with one
// vector in a single check.
class ParticleLibrary : public EffectsRun {
 protected:
  static double At(const Value& array, int32_t i) { return battle::At(array, i).Real(); }
  static std::vector<double> Numbers(const Value& array) {
    std::vector<double> out;
    for (int32_t i = 0; i < game_test::ArrayLength(array); ++i) out.push_back(At(array, i));
    return out;
  }
};

TEST_F(ParticleLibrary, ASettingsSlotTakesItsShapesAndKeepsLongerEntries) {
  const Value owner = battle_test::Make(kPlainObject);
  // The owner starts without these settings, so asking for slot 2 grows each array read here to
  // three entries. Slots 0 and 1 are filled with the plain number 0, not with an inner array,
  // which is why they are read with At and slot 2 with Numbers.
  Call("PART_SET_ARRAYS", {2}, Object(owner));
  const Value colours = Field(owner, "C_COLOR");
  ASSERT_EQ(game_test::ArrayLength(colours), 3);
  EXPECT_EQ(At(colours, 0), 0);
  EXPECT_EQ(At(colours, 1), 0);
  EXPECT_EQ(Numbers(battle::At(colours, 2)), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Numbers(battle::At(Field(owner, "C_ALPHA"), 2)), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(Numbers(Field(owner, "C_BLEND")), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Numbers(battle::At(Field(owner, "M_OR"), 2)), (std::vector<double>{0, 0, 0, 0, 0}));

  // An entry that already exists is not rebuilt: the script resets its last element and leaves
  // those before it, so {255, 128, 64} becomes {255, 128, 0}.
  SetField(owner, "C_COLOR", Array({Array({255, 128, 64})}));
  Call("PART_SET_ARRAYS", {0}, Object(owner));
  EXPECT_EQ(Numbers(battle::At(Field(owner, "C_COLOR"), 0)), (std::vector<double>{255, 128, 0}));
}

TEST_F(ParticleLibrary, ALocalBurstAimsItsParticlesIntoTheCone) {
  const Value system = game_test::CallBuiltin("part_system_create", {});
  const Value type = game_test::CallBuiltin("part_type_create", {});
  game_test::CallBuiltin("part_type_life", {type, 100, 100});
  // A cone reaches half its spread to each side of its direction and is not wrapped into 0 to 360:
  // 90 with a spread of 360 gives -90 to 270. With a spread of 0 all twelve particles share one
  // direction. The last row bursts nothing, so its low and high go unread.
  const struct {
    double direction, spread;
    int32_t count;
    double low, high;  // the start directions' range
  } kCases[] = {{30, 0, 12, 30, 30}, {90, 360, 400, -90, 270}, {45, 20, 0, 0, 0}};
  for (const auto& c : kCases) {
    game_test::CallBuiltin("part_particles_clear", {system});
    Call("part_local_burst", {system, type, 100, 80, c.count, c.direction, c.spread});
    // No frame runs between the burst and this read, so the directions are still those the
    // particles started with.
    const CParticleSystem* s = ParticleSystem_Find(system.Int());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count, c.count) << c.spread;
    double low = 1e9, high = -1e9;
    for (int32_t i = 0; i < s->count; ++i) {
      low = std::min<double>(low, s->particles[i].direction);
      high = std::max<double>(high, s->particles[i].direction);
    }
    if (c.count > 0) {
      // The extremes must come near both ends, to prove the cone is filled: 360 / 20 allows 18
      // degrees, which 400 evenly spread draws miss at one end about once in a billion runs. The
      // two checks after these allow no such slack outwards.
      EXPECT_NEAR(low, c.low, c.spread / 20 + 1e-4) << c.spread;
      EXPECT_NEAR(high, c.high, c.spread / 20 + 1e-4) << c.spread;
      EXPECT_GE(low, c.low - 1e-4);
      EXPECT_LE(high, c.high + 1e-4);
    }
    // The cone stays on the type, count or none.
    const CParticleType* t = ParticleType_Find(type.Int());
    // For the empty burst this still expects 45 - 10 = 35 and 45 + 10 = 55.
    EXPECT_FLOAT_EQ(t->directionMin, c.direction - c.spread / 2);
    EXPECT_FLOAT_EQ(t->directionMax, c.direction + c.spread / 2);
    EXPECT_EQ(t->directionIncrement, 0);
    EXPECT_EQ(t->directionWiggle, 0);
  }
}

TEST_F(ParticleLibrary, AGlobalScriptRecordsItsValuesAndKeepsItsCachedTypeLive) {
  const Value owner = battle_test::Make(kPlainObject);
  const Value steps = Array({}), deaths = Array({}), lives = Array({});
  // A live cached type is only set again; a destroyed one is replaced.
  const Value live = battle::At(run->Global("partType"), 1);
  Call("PART_GLOBAL_LIFE", {1, steps, deaths, lives, 0, 0, 0, 0, 20, 30}, Object(owner));
  EXPECT_EQ(At(run->Global("partType"), 1), live.Real());
  EXPECT_EQ(ParticleType_Find(live.Int())->lifeMax, 30);
  // The destroyed type's id stays in partType[1], so the next call meets an id that no longer
  // names a type.
  game_test::CallBuiltin("part_type_destroy", {live});
  Call("PART_GLOBAL_LIFE", {1, steps, deaths, lives, 2, 0, 3, 0, 40, 50}, Object(owner));
  const Value replaced = battle::At(run->Global("partType"), 1);
  EXPECT_TRUE(game_test::CallBuiltin("part_type_exists", {replaced}).Truth());
  EXPECT_EQ(ParticleType_Find(replaced.Int())->lifeMin, 40);
  // The values go into the caller's own arrays, entry 1 grown as needed.
  EXPECT_EQ(Numbers(battle::At(lives, 1)), (std::vector<double>{40, 50}));
  EXPECT_EQ(Numbers(battle::At(steps, 1)), (std::vector<double>{2, 0}));
  // Entry 0 was never asked for; it is the filler left by growing the array to reach entry 1.
  EXPECT_EQ(At(steps, 0), 0);
}

TEST_F(ParticleLibrary, ATempScriptOnATypeThatIsGoneChangesNothingAndGivesItBack) {
  const Value type = game_test::CallBuiltin("part_type_create", {});
  game_test::CallBuiltin("part_type_destroy", {type});
  // Unlike the GLOBAL script above, this one makes no replacement: the id passed in comes back and
  // still names nothing.
  const Value result = Call("PART_TEMP_COLOR", {type, true, 1, 1, 1, 255, 255, 255});
  EXPECT_EQ(result.Real(), type.Real());
  EXPECT_FALSE(game_test::CallBuiltin("part_type_exists", {type}).Truth());
}

}  // namespace
}  // namespace effects_test
