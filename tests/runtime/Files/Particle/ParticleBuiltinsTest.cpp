// The particle built-ins: the registered names in order in both room modes, handle reuse, the
// type setters, emitters, the messages of bursts of missing types, and the built-in effects'
// types and speed factor.
#include <cmath>
#include <string>
#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Particle/ParticleTestSupport.h"
#include "runtime/Files/Run/FrameTick.h"

namespace {

using value_test::Number;

// Calls the particle functions by their registered names, so registration, argument handling and
// the particle tables are exercised together, and then reads the stored structs directly through
// the fixture's accessors. The constructor rebuilds the name table before a test, and the
// destructor empties it again and puts back the two frame rate globals, which the effect test
// changes. Handles come back as numbers and serve as indexes into the type, system and emitter
// tables, so the order of the create calls decides the expected values.
class ParticleBuiltinsTest : public particle_test::ParticleFixture {
 protected:
  ParticleBuiltinsTest() {
    registry_test::ResetRuntimeNames();
    Particle_RegisterBuiltins();
  }
  ~ParticleBuiltinsTest() override {
    registry_test::ResetRuntimeNames();
    g_GameSpeed.fps = savedFps_;
    g_FPS = savedCounted_;
  }
  // Gives -999 when the result is not a number. That keeps an undefined result apart from -1,
  // which a failed create returns.
  double Call(const char* name, std::initializer_list<value_test::Value> args = {}) {
    const value_test::Value result = call_test::CallByName(nullptr, nullptr, name, args);
    return RValue_Kind(&result.v) == KIND_NUMBER ? RValue_AsReal(&result.v) : -999;
  }

 private:
  // These initialisers run before the constructor body, so they hold the rates from before the
  // test.
  double savedFps_ = g_GameSpeed.fps;
  int32_t savedCounted_ = g_FPS;
};

// The order matters here: the registration test expects consecutive ids along this list. The three
// names containing "_layer" exist in layer mode only.
const std::vector<std::string> kNames = {
    "part_type_create", "part_type_destroy", "part_type_exists", "part_type_clear", "part_type_shape",
    "part_type_sprite", "part_type_size", "part_type_scale", "part_type_life", "part_type_step",
    "part_type_death", "part_type_speed", "part_type_direction", "part_type_orientation",
    "part_type_gravity", "part_type_color_mix", "part_type_color_rgb", "part_type_color_hsv",
    "part_type_color1", "part_type_color2", "part_type_color3", "part_type_colour_mix",
    "part_type_colour_rgb", "part_type_colour_hsv", "part_type_colour1", "part_type_colour2",
    "part_type_colour3", "part_type_alpha1", "part_type_alpha2", "part_type_alpha3", "part_type_blend",
    "part_system_create", "part_system_destroy", "part_system_exists", "part_system_clear",
    "part_system_draw_order", "part_system_depth", "part_system_position",
    "part_system_automatic_update", "part_system_automatic_draw", "part_system_update",
    "part_system_drawit", "part_system_create_layer", "part_system_get_layer", "part_system_layer",
    "part_particles_create", "part_particles_create_color", "part_particles_create_colour",
    "part_particles_clear", "part_particles_count", "part_emitter_create", "part_emitter_destroy",
    "part_emitter_destroy_all", "part_emitter_exists", "part_emitter_clear", "part_emitter_region",
    "part_emitter_burst", "part_emitter_stream", "effect_create_below", "effect_create_above",
    "effect_clear"};

TEST_F(ParticleBuiltinsTest, RegistersTheNamesInOrderWithTheLayerRowsOnlyInLayerMode) {
  for (bool layers : {true, false}) {
    SCOPED_TRACE(layers ? "layer mode" : "no layers");
    // The constructor has already registered the names once, so without this reset the second set
    // would be added to the first.
    registry_test::ResetRuntimeNames();
    LayoutGeneration2 = layers;
    Particle_RegisterBuiltins();
    // The flag matters while registering; it is put back at once so that it does not stay set for
    // later tests.
    LayoutGeneration2 = false;
    int32_t previous = -1, registered = 0;
    for (const std::string& name : kNames) {
      const bool layerRow = name.find("_layer") != std::string::npos;
      int32_t id = -1;
      EXPECT_EQ(Function_FindByName(name.c_str(), &id), layers || !layerRow) << name;
      if (id < 0) continue;
      // The first id may be any number, but each later one must follow directly. Without layers
      // the skipped rows must therefore leave no gap in the ids.
      EXPECT_EQ(id, previous < 0 ? id : previous + 1) << name;
      previous = id;
      ++registered;
    }
    EXPECT_EQ(registered, layers ? 61 : 58);
  }
}

TEST_F(ParticleBuiltinsTest, HandlesAreReusedAndTheTablesGrowByOne) {
  EXPECT_EQ(Call("part_type_create"), 0);
  EXPECT_EQ(Call("part_type_create"), 1);
  EXPECT_EQ(Call("part_type_create"), 2);
  Call("part_type_destroy", {Number(1)});
  EXPECT_EQ(Call("part_type_exists", {Number(1)}), 0);
  // The freed slot 1 is taken before the table grows, so the next create gives 3 and the table
  // ends with 4 entries.
  EXPECT_EQ(Call("part_type_create"), 1);
  EXPECT_EQ(Call("part_type_create"), 3);
  EXPECT_EQ(g_ParticleTypeCount, 4);

  const double s = Call("part_system_create");
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Call("part_emitter_create", {Number(s)}), i);
  Call("part_emitter_destroy", {Number(s), Number(0)});
  EXPECT_EQ(Call("part_emitter_exists", {Number(s), Number(0)}), 0);
  // Emitter handles count from 0 within their system, and a freed slot is reused just as for
  // types.
  EXPECT_EQ(Call("part_emitter_create", {Number(s)}), 0);
  Call("part_emitter_destroy_all", {Number(s)});
  EXPECT_EQ(Call("part_emitter_create", {Number(s)}), 0);
  EXPECT_EQ(ParticleSystem_Find(int32_t(s))->emitterCount, 1);
  // No system 99 exists, so the create fails with -1, and the live count below shows that no
  // emitter was left behind.
  EXPECT_EQ(Call("part_emitter_create", {Number(99)}), -1);
  EXPECT_EQ(ParticleEmitter_CountLive(), 1);

  // Type 0 is still alive here, so the system holds particles and an emitter when it is destroyed.
  // Afterwards its particle count reads 0, and its emitter has left the live count.
  Call("part_particles_create", {Number(s), Number(0), Number(0), Number(0), Number(3)});
  Call("part_system_destroy", {Number(s)});
  EXPECT_EQ(Call("part_particles_count", {Number(s)}), 0);
  EXPECT_EQ(Call("part_system_exists", {Number(s)}), 0);
  EXPECT_EQ(ParticleEmitter_CountLive(), 0);
}

TEST_F(ParticleBuiltinsTest, TypeSettersStoreTheirFields) {
  const double t = Call("part_type_create");
  Call("part_type_sprite", {Number(t), Number(4), Number(0), Number(1), Number(1)});
  CParticleType* type = Type(int32_t(t));
  EXPECT_EQ(type->sprite, 4);
  EXPECT_EQ(type->shape, 0);
  // Shape and sprite exclude each other: choosing a shape sets the sprite back to -1.
  Call("part_type_shape", {Number(t), Number(6)});
  EXPECT_EQ(type->sprite, -1);
  EXPECT_EQ(type->shape, 6);
  // The two-value form fills all three alpha fields, with the middle one as the mean: (1 + 0) / 2
  // = 0.5.
  Call("part_type_alpha2", {Number(t), Number(1), Number(0)});
  EXPECT_EQ(type->alpha1, 1.0f);
  EXPECT_EQ(type->alpha2, 0.5f);
  EXPECT_EQ(type->alpha3, 0.0f);
  Call("part_type_colour2", {Number(t), Number(1), Number(2)});
  EXPECT_EQ(type->colourMode, 1);
  // The six values land in colour[0] to colour[5] in argument order, so the last argument, 6, is
  // at index 5.
  Call("part_type_color_rgb", {Number(t), Number(1), Number(2), Number(3), Number(4), Number(5), Number(6)});
  EXPECT_EQ(type->colourMode, 3);
  EXPECT_EQ(type->colour[5], 6);
  Call("part_type_blend", {Number(t), Number(1)});
  Call("part_type_clear", {Number(t)});
  EXPECT_EQ(type->additive, 1);  // kept by the clear, as the last three colour values are
  EXPECT_EQ(type->colour[5], 6);
  EXPECT_EQ(type->colourMode, 0);
  EXPECT_EQ(type->lifeMin, 100);
}

TEST_F(ParticleBuiltinsTest, ABurstOfADestroyedTypeWritesOneLinePerParticle) {
  const double s = Call("part_system_create");
  const double t = Call("part_type_create");
  const double e = Call("part_emitter_create", {Number(s)});
  Call("part_type_destroy", {Number(t)});
  // The burst checks the type once per particle, hence five lines for five particles.
  Call("part_emitter_burst", {Number(s), Number(e), Number(t), Number(5)});
  EXPECT_EQ(console.Count("part_particles_create :: particle type does not exist!"), 5);
  // A direct create checks the type once whatever the number, so asking for five adds a single
  // line: 5 + 1 = 6.
  Call("part_particles_create", {Number(s), Number(0), Number(0), Number(t), Number(5)});
  EXPECT_EQ(console.Count("part_particles_create :: particle type does not exist!"), 6);
  Call("part_emitter_stream", {Number(s), Number(7), Number(t), Number(1)});
  EXPECT_EQ(console.Count("part_emitter_stream :: specified emitter does not exist"), 1);
}

TEST_F(ParticleBuiltinsTest, EffectsTakeTypes0To34AndScaleBySpeed) {
  EXPECT_EQ(Call("effect_clear"), -999);  // nothing to clear yet, result undefined
  // With both rates at 60 their ratio is 1, below 1.2, so the factor is 30 / 60 = 0.5.
  g_GameSpeed.fps = 60;
  g_FPS = 60;
  LayoutGeneration2 = true;  // the game speed gives the rate
  Effect_Create(false, 0, 10, 10, 0, 0xFF);
  LayoutGeneration2 = false;
  // The first effect call fills type handles 0 to 34, so the next type a game creates gets 35.
  EXPECT_EQ(g_ParticleTypeCount, 35);
  EXPECT_EQ(Call("part_type_create"), 35);
  // Kind 0 small, first type: speed 2 x 0.5, life 10 / 0.5 to 15 / 0.5.
  const CParticleType* first = Type(0);
  EXPECT_FLOAT_EQ(first->speedMin, 1.0f);
  EXPECT_FLOAT_EQ(first->speedIncrement, -0.05f);
  EXPECT_EQ(first->lifeMin, 20);
  EXPECT_EQ(first->lifeMax, 30);
  // The above system got 20 puffs in the call's colour and one black core.
  const CParticleSystem* above = System(1);
  ASSERT_NE(above, nullptr);
  // Checked with an assert because the lines below index up to particle 20: 20 puffs at 0 to 19,
  // then the core.
  ASSERT_EQ(above->count, 21);
  EXPECT_EQ(above->particles[0].colour, 0xFFu);
  EXPECT_EQ(above->particles[20].colour, 0u);
  EXPECT_EQ(above->depth, -15000.0f);  // made in layer mode
  // 60 / 40 = 1.5 is not below 1.2: F = 30 / 40.
  g_FPS = 40;
  LayoutGeneration2 = true;
  Effect_Create(true, 0, 10, 10, 0, 0xFF);
  LayoutGeneration2 = false;
  // The existing types are rescaled by a later call: 2 x 0.75 = 1.5 in the same type 0.
  EXPECT_FLOAT_EQ(Type(0)->speedMin, 1.5f);
  EXPECT_EQ(System(0)->count, 21);
  // Clearing empties both effect systems but keeps them, so their handles 0 and 1 can still be
  // read.
  Call("effect_clear");
  EXPECT_EQ(System(0)->count, 0);
  EXPECT_EQ(System(1)->count, 0);
  // A destroyed effect type stays destroyed: its bursts only write the message.
  Call("part_type_destroy", {Number(6 + 1)});
  Effect_Create(true, 1, 0, 0, 1, 0);
  EXPECT_EQ(System(0)->count, 0);
  EXPECT_EQ(console.Count("particle type does not exist"), 1);
}

TEST_F(ParticleBuiltinsTest, WeatherNeedsARoomAndAKindOutsideTheTableOnlyPrepares) {
  // The effect systems and types are set up even when nothing is spawned, which is why system 0
  // can be read and 35 types are counted at the end.
  Effect_Create(true, 10, 0, 0, 2, 0);
  EXPECT_EQ(System(0)->count, 0);
  Effect_Create(true, 12, 0, 0, 2, 0);
  EXPECT_EQ(System(0)->count, 0);
  EXPECT_EQ(g_ParticleTypeCount, 35);
}

}  // namespace
