// The seeded simulation: lives, gravity folded into speed and direction, colour and alpha over
// the life, chance spawns, emitter regions, drawing order, and the spawn guards.
#include <cmath>
#include <functional>

#include "runtime/Files/Particle/ParticleTestSupport.h"

namespace {

using particle_test::Errors;
using particle_test::ParticleFixture;

// Runs small particle scenarios against the simulation functions directly, without the by-name
// call path. A table of cases shares one loop that resets the particle state, the recorded
// messages and the random seed before each case, so a case depends on nothing an earlier one did.
// A case creates a system and a type, changes the type's fields, spawns particles, steps the
// system with updates and checks the particle array. A separate test plays one emitter scenario
// twice and compares the results.
class ParticleSimulationTest : public ParticleFixture {};

// The fixture is passed in as an argument, because the case functions capture nothing and still
// need its accessors and its console.
struct SimCase {
  const char* name;
  std::function<void(ParticleSimulationTest&)> run;
};

// Returns the system handle and hands back the type handle through the pointer.
int32_t MakeSystemAndType(int32_t* type) {
  *type = ParticleType_Create();
  return ParticleSystem_Create(-1, true);
}

TEST_F(ParticleSimulationTest, SeededCases) {
  const SimCase cases[] = {
      {"life 10-15 gives 10-14, life 20-20 exactly 20",
       [](ParticleSimulationTest& f) {
         int32_t t;
         const int32_t s = MakeSystemAndType(&t);
         f.Type(t)->lifeMin = 10;
         // The upper end is exclusive when the range is open: 10 to 15 gives 10, 11, 12, 13 or 14.
         // When both ends are equal, the value is used as it is.
         f.Type(t)->lifeMax = 15;
         Particle_Create(s, 0, 0, t, 500);
         // Both start outside the expected range, so the first particle replaces them.
         int32_t low = 99, high = 0;
         for (int32_t i = 0; i < 500; ++i) {
           low = std::min(low, f.System(s)->particles[i].life);
           high = std::max(high, f.System(s)->particles[i].life);
         }
         EXPECT_EQ(low, 10);
         EXPECT_EQ(high, 14);
         ParticleSystem_ClearParticles(s);
         f.Type(t)->lifeMin = f.Type(t)->lifeMax = 20;
         Particle_Create(s, 0, 0, t, 50);
         for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(f.System(s)->particles[i].life, 20);
       }},
      {"speed 2 direction 0 with gravity 0.5 at 270",
       [](ParticleSimulationTest& f) {
         int32_t t;
         const int32_t s = MakeSystemAndType(&t);
         CParticleType* type = f.Type(t);
         type->speedMin = type->speedMax = 2;
         type->gravityAmount = 0.5f;
         type->gravityDirection = 270;
         Particle_Create(s, 100, 100, t, 1);
         ParticleSystem_Update(s);
         const CParticle& p = f.System(s)->particles[0];
         // Gravity adds 0.5 downwards to a movement of 2 to the right: the speed is sqrt(4 +
         // 0.25), and the angle is atan(0.5 / 2) = 14.04 degrees below 0, which is 345.96.
         EXPECT_NEAR(p.speed, std::sqrt(4.25f), 1e-5);
         EXPECT_NEAR(p.direction, 345.96, 0.01);
         // The direction was exactly 0 before the update, so a changed y shows that gravity is
         // applied before the move.
         EXPECT_GT(p.y, 100.0f);  // moved down the screen
       }},
      {"two colours blend evenly and alpha3 is 0.5 at half life",
       [](ParticleSimulationTest& f) {
         int32_t t;
         const int32_t s = MakeSystemAndType(&t);
         CParticleType* type = f.Type(t);
         type->colourMode = 1;
         type->colour[0] = 0x0000FF;
         type->colour[1] = 0xFF0000;
         type->alpha1 = 1;
         type->alpha2 = 0.5f;
         type->alpha3 = 0;
         type->lifeMin = type->lifeMax = 10;
         Particle_Create(s, 0, 0, t, 1);
         EXPECT_EQ(f.System(s)->particles[0].colour, 0x0000FFu);
         // Five of ten steps is half the life. Red falls and blue rises to the middle of 0 and
         // 255, giving 0x80 in both, and alpha reaches its second value.
         for (int32_t i = 0; i < 5; ++i) ParticleSystem_Update(s);
         const CParticle& p = f.System(s)->particles[0];
         EXPECT_EQ(p.colour, 0x800080u);
         EXPECT_FLOAT_EQ(p.alpha, 0.5f);
         // Nine steps leave the particle alive with a tenth of its life. Alpha is four fifths of
         // the way from 0.5 to 0, so 0.1.
         for (int32_t i = 0; i < 4; ++i) ParticleSystem_Update(s);
         EXPECT_NEAR(f.System(s)->particles[0].alpha, 0.1f, 1e-5);
       }},
      {"step number -4 spawns about one in four, 0 none",
       [](ParticleSimulationTest& f) {
         int32_t t;
         const int32_t s = MakeSystemAndType(&t);
         const int32_t child = ParticleType_Create();
         f.Type(child)->lifeMin = f.Type(child)->lifeMax = 10;
         // The long life keeps the parents from dying, so the growth in count is the number of
         // spawned children.
         f.Type(t)->lifeMin = f.Type(t)->lifeMax = 100000;
         f.Type(t)->stepType = child;
         // A negative number is a chance of one in that many per particle: 1000 parents give about
         // 250 children, and the bounds below leave 60 on either side.
         f.Type(t)->stepNumber = -4;
         Particle_Create(s, 0, 0, t, 1000);
         ParticleSystem_Update(s);
         const int32_t spawned = f.System(s)->count - 1000;
         EXPECT_GT(spawned, 190);
         EXPECT_LT(spawned, 310);
         ParticleSystem_ClearParticles(s);
         f.Type(t)->stepNumber = 0;
         Particle_Create(s, 0, 0, t, 100);
         ParticleSystem_Update(s);
         EXPECT_EQ(f.System(s)->count, 100);
       }},
      {"a line emitter places every particle on the diagonal",
       [](ParticleSimulationTest& f) {
         int32_t t;
         const int32_t s = MakeSystemAndType(&t);
         for (int32_t distribution : {0, 1, 2}) {
           const int32_t e = ParticleEmitter_Create(s);
           // The region runs from (0, 0) to (100, 50), so a point on the line has y = x / 2, for
           // example (40, 20). The rule must hold for all three distributions.
           ParticleEmitter_Region(s, e, 0, 100, 0, 50, 3, distribution);
           ParticleEmitter_Emit(s, e, t, 100);
         }
         ASSERT_EQ(f.System(s)->count, 300);
         for (int32_t i = 0; i < 300; ++i) {
           const CParticle& p = f.System(s)->particles[i];
           EXPECT_NEAR(p.y, p.x / 2, 1e-3) << i;
           EXPECT_GE(p.x, 0);
           EXPECT_LE(p.x, 100);
         }
       }},
      {"a step type equal to the own type reports and spawns nothing",
       [](ParticleSimulationTest& f) {
         int32_t t;
         const int32_t s = MakeSystemAndType(&t);
         f.Type(t)->stepType = t;
         f.Type(t)->stepNumber = 1;
         Particle_Create(s, 0, 0, t, 3);
         ParticleSystem_Update(s);
         EXPECT_EQ(f.System(s)->count, 3);
         // One message for each of the three particles, since each tries the spawn in the update.
         ASSERT_EQ(Errors().size(), 3u);
         EXPECT_NE(Errors()[0].find("Error: a particle cannot spawn another of the same type"), std::string::npos);
       }},
      {"a two-type spawn cycle stops at the cap",
       [](ParticleSimulationTest& f) {
         int32_t a;
         const int32_t s = MakeSystemAndType(&a);
         const int32_t b = ParticleType_Create();
         f.Type(a)->stepType = b;
         f.Type(a)->stepNumber = 1;
         f.Type(b)->stepType = a;
         f.Type(b)->stepNumber = 1;
         Particle_Create(s, 0, 0, a, 1);
         // Newly spawned particles are stepped within the same update, so the chain of a and b
         // grows from one particle until the cap ends it.
         ParticleSystem_Update(s);
         EXPECT_EQ(f.System(s)->count, 1 + kParticleSpawnCapPerUpdate);
         EXPECT_EQ(f.console.Count("spawning stops for this update"), 1);
         ParticleSystem_ClearParticles(s);
         Particle_Create(s, 0, 0, a, 1);
         ParticleSystem_Update(s);  // the cap holds per update, with its own line
         EXPECT_EQ(f.console.Count("spawning stops for this update"), 2);
       }},
      {"deaths spawn their type at the position and the dead are removed in order",
       [](ParticleSimulationTest& f) {
         int32_t t;
         const int32_t s = MakeSystemAndType(&t);
         const int32_t child = ParticleType_Create();
         f.Type(t)->lifeMin = f.Type(t)->lifeMax = 1;
         f.Type(t)->deathType = child;
         f.Type(t)->deathNumber = 2;
         Particle_Create(s, 5, 6, t, 1);
         const int32_t keep = ParticleType_Create();
         // Placed behind the dying particle, so its move from index 1 to 0 shows that removal
         // closes the gap.
         Particle_Create(s, 7, 7, keep, 1);
         ParticleSystem_Update(s);
         // One survivor plus two children. The children were added behind the survivor, so they
         // follow it in the array.
         ASSERT_EQ(f.System(s)->count, 3);
         EXPECT_EQ(f.System(s)->particles[0].type, keep);
         EXPECT_EQ(f.System(s)->particles[1].type, child);
         EXPECT_EQ(f.System(s)->particles[1].x, 5);
       }},
  };
  for (const SimCase& c : cases) {
    SCOPED_TRACE(c.name);
    Particle_Reset();
    Errors().clear();
    console.lines.clear();
    // Seeding per case keeps the expected values independent of how many random numbers the
    // earlier cases drew.
    Random_SetSeed(1234);
    c.run(*this);
  }
}

TEST_F(ParticleSimulationTest, TheSameSeedRepeatsTheRun) {
  // The reset and the seed are inside the function, so both runs start with the same handles and
  // the same random sequence.
  auto run = [] {
    Particle_Reset();
    Random_SetSeed(77);
    const int32_t t = ParticleType_Create();
    CParticleType* type = ParticleType_Find(t);
    type->speedMin = 1;
    type->speedMax = 3;
    type->directionMax = 360;
    type->colourMode = 4;
    type->colour[1] = type->colour[3] = type->colour[5] = 255;
    const int32_t s = ParticleSystem_Create(-1, true);
    const int32_t e = ParticleEmitter_Create(s);
    ParticleEmitter_Region(s, e, 0, 50, 0, 50, 1, 1);
    ParticleEmitter_Stream(s, e, t, 3);
    for (int32_t i = 0; i < 10; ++i) ParticleSystem_Update(s);
    std::vector<float> out;
    for (int32_t i = 0; i < ParticleSystem_Find(s)->count; ++i) {
      out.push_back(ParticleSystem_Find(s)->particles[i].x);
      // A 24-bit colour fits a float exactly, so the conversion hides no difference.
      out.push_back(float(ParticleSystem_Find(s)->particles[i].colour));
    }
    return out;
  };
  const std::vector<float> first = run();
  // Three particles per update over ten updates make 30, with two values each. The fixed size also
  // keeps two empty results from passing as equal.
  EXPECT_EQ(first.size(), 60u);
  EXPECT_EQ(run(), first);
}

}  // namespace
