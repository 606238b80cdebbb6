// The twelve built-in effects: two persistent systems (below and above the instances) and 35
// shared types, made on first use; every call sets its types again and releases particles.
#include <cmath>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

// Plays a ready-made effect by configuring shared particle types and releasing particles from
// them. Effect_Create first lets Prepare make whatever is missing, then takes a speed factor and a
// size index and branches on the kind. The types are shared between calls, so setting them again
// can also change the look of particles still alive from an earlier effect. The systems are
// checked on each call, while the types are made once and remade only after Effect_ForgetTypes.
int32_t g_BelowSystem = -1;
int32_t g_AboveSystem = -1;
bool g_TypesMade = false;
int32_t g_Types[35];

// Type handles by kind: explosion (2 per size), rings, flat rings, flares (the second of three),
// smoke, rising smoke, star, spark, flare, cloud, rain, snow.
enum : int32_t {
  // Most kinds take three consecutive slots, one per size, so a handle is base plus size index:
  // the large smoke is 15 + 2 = 17. The explosion takes 2 * 3 slots, and rain and snow one each.
  kExplosion = 0, kRing = 6, kFlatRing = 9, kFlares = 13, kSmoke = 15, kSmokeUp = 18,
  kStar = 21, kSpark = 24, kFlare = 27, kCloud = 30, kRain = 33, kSnow = 34
};

// A type setter target: null when a script destroyed the type (then nothing is set).
struct Setter {
  // Each method returns the setter itself even when this is null, so a chain runs through
  // harmlessly for a destroyed type.
  CParticleType* t;
  explicit Setter(int32_t handle) : t(ParticleType_Find(handle)) {}
  Setter& Shape(int32_t s) { if (t) { t->shape = s; t->sprite = -1; } return *this; }
  Setter& Size(float a, float b, float inc, float w) {
    if (t) { t->sizeMin = a; t->sizeMax = b; t->sizeIncrement = inc; t->sizeWiggle = w; }
    return *this;
  }
  Setter& Scale(float x, float y) { if (t) { t->xScale = x; t->yScale = y; } return *this; }
  Setter& Orientation(float a, float b, float inc, float w, bool rel) {
    if (t) { t->angleMin = a; t->angleMax = b; t->angleIncrement = inc; t->angleWiggle = w; t->angleRelative = rel; }
    return *this;
  }
  Setter& Direction(float a, float b, float inc, float w) {
    if (t) { t->directionMin = a; t->directionMax = b; t->directionIncrement = inc; t->directionWiggle = w; }
    return *this;
  }
  Setter& Speed(float a, float b, float inc, float w) {
    if (t) { t->speedMin = a; t->speedMax = b; t->speedIncrement = inc; t->speedWiggle = w; }
    return *this;
  }
  Setter& Alpha(float a1, float a2, float a3) {
    if (t) { t->alpha1 = a1; t->alpha2 = a2; t->alpha3 = a3; }
    return *this;
  }
  Setter& Alpha2(float a1, float a2) { return Alpha(a1, (a1 + a2) / 2, a2); }
  Setter& Life(int32_t a, int32_t b) { if (t) { t->lifeMin = a; t->lifeMax = b; } return *this; }
  Setter& Gravity(float g, float d) { if (t) { t->gravityAmount = g; t->gravityDirection = d; } return *this; }
};

// Gives the factor that slows the per-step values at high frame rates, tuned for 30 steps a
// second. It stays 1 unless both the target rate and the measured rate exceed 30, which also rules
// out dividing by zero.
float SpeedFactor() {
  double rate;
  if (LayoutGeneration2) {
    rate = double(int32_t(g_GameSpeed.fps));
  } else {
    if (Run_CurrentRoom == nullptr) return 1.0f;
    rate = double(Run_CurrentRoom->speed);
  }
  const double fps = double(g_FPS);
  // Near the target, the target itself is used, so small fluctuations don't alter the effect: 60
  // wanted and 58 measured give 30/60 = 0.5. When the measured rate lags, it counts instead: 60
  // and 40 give 30/40 = 0.75.
  if (rate > 30 && fps > 30) return float(rate / fps < 1.2 ? 30.0 / rate : 30.0 / fps);
  return 1.0f;
}

void Prepare() {
  // The handle starts at -1, and a script may destroy the system, so both cases end in a new one
  // here.
  if (ParticleSystem_Find(g_BelowSystem) == nullptr) {
    g_BelowSystem = ParticleSystem_Create(-1, true);
    ParticleSystem_SetDepth(g_BelowSystem, LayoutGeneration2 ? 50.0f : 100000.0f);
  }
  if (ParticleSystem_Find(g_AboveSystem) == nullptr) {
    g_AboveSystem = ParticleSystem_Create(-1, true);
    ParticleSystem_SetDepth(g_AboveSystem, LayoutGeneration2 ? -15000.0f : -100000.0f);
  }
  // The flag covers the whole set. A single type destroyed by a script isn't replaced; its Setter
  // finds null.
  if (!g_TypesMade) {
    g_TypesMade = true;
    for (int32_t& type : g_Types) type = ParticleType_Create();
  }
}

// Small, medium or large for the size code (0 small, 2 large, else medium).
inline int32_t SizeIndex(int32_t size) { return size == 0 ? 0 : size == 2 ? 2 : 1; }

}  // namespace

// Destroys nothing and leaves the old handles in g_Types; the next Prepare overwrites them. It
// must accompany a reset of the type table, or those handles could name other types.
void Effect_ForgetTypes() { g_TypesMade = false; }

void Effect_Clear() {
  // Before the first effect the handles are -1 and these calls do nothing. Systems and types are
  // kept.
  ParticleSystem_ClearParticles(g_BelowSystem);
  ParticleSystem_ClearParticles(g_AboveSystem);
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour) {
  Prepare();
  const int32_t sys = below ? g_BelowSystem : g_AboveSystem;
  const float f = SpeedFactor();
  // Lifetimes are divided by the factor that multiplies the speeds, so distances hold: at 0.5,
  // speed 2 for 10 steps becomes speed 1 for 20 steps.
  const auto life = [f](float k) { return int32_t(std::nearbyint(k / f)); };
  const int32_t z = SizeIndex(size);
  switch (kind) {
    case 0: {
      static const float kSize[3] = {0.1f, 0.3f, 0.4f}, kInc1[3] = {0.05f, 0.1f, 0.2f};
      static const float kSpeed[3] = {2, 4, 7}, kSpeedInc[3] = {-0.1f, -0.18f, -0.2f};
      static const float kLife1[3] = {10, 12, 15}, kLife2[3] = {15, 17, 20}, kInc2[3] = {0.1f, 0.2f, 0.4f};
      // Two types per size, so medium (1) uses slots 2 and 3: one for the scattered pieces, one
      // for the central blast.
      const int32_t first = g_Types[kExplosion + 2 * z], second = g_Types[kExplosion + 2 * z + 1];
      Setter(first).Shape(10).Size(kSize[z], kSize[z], kInc1[z] * f, 0).Orientation(0, 360, 0, 0, false)
          .Direction(0, 360, 0, 0).Speed(kSpeed[z] * f, kSpeed[z] * f, kSpeedInc[z] * f, 0)
          .Alpha2(0.6f, 0).Life(life(kLife1[z]), life(kLife2[z]));
      Particle_CreateColour(sys, x, y, first, colour, 20);
      Setter(second).Shape(10).Size(kSize[z], kSize[z], kInc2[z] * f, 0).Orientation(0, 360, 0, 0, false)
          .Alpha2(0.8f, 0).Life(life(kLife2[z]), life(kLife2[z]));
      // A single particle in colour 0, black, whatever colour the caller passed.
      Particle_CreateColour(sys, x, y, second, 0, 1);
      return;
    }
    case 1:
    case 2: {
      static const float kInc[2][3] = {{0.15f, 0.25f, 0.4f}, {0.2f, 0.35f, 0.6f}};
      static const float kLife1[3] = {10, 13, 18}, kLife2[3] = {12, 15, 20};
      const int32_t type = g_Types[(kind == 1 ? kRing : kFlatRing) + z];
      Setter s(type);
      s.Shape(6).Alpha2(1, 0).Size(0, 0, kInc[kind - 1][z] * f, 0);
      // The flat ring is the same ring squashed to half its height.
      if (kind == 2) s.Scale(1, 0.5f);
      s.Life(life(kLife1[z]), life(kLife2[z]));
      Particle_CreateColour(sys, x, y, type, colour, 1);
      return;
    }
    case 3: {
      static const float kV[3] = {3, 6, 8}, kLife1[3] = {15, 20, 30}, kLife2[3] = {25, 30, 40};
      static const float kG[3] = {0.1f, 0.15f, 0.17f};
      static const int32_t kN[3] = {75, 150, 250};
      const int32_t type = g_Types[kFlares];
      // Directions cover the full circle, and gravity at 270 degrees then bends the paths
      // downwards.
      Setter(type).Shape(8).Size(0.1f, 0.2f, 0, 0).Speed(0.5f * f, kV[z] * f, 0, 0).Direction(0, 360, 0, 0)
          .Alpha2(1, 0.4f).Life(life(kLife1[z]), life(kLife2[z])).Gravity(kG[z] * f, 270);
      Particle_CreateColour(sys, x, y, type, colour, kN[z]);
      return;
    }
    case 4:
    case 5: {
      static const float kA[3] = {0.2f, 0.4f, 0.4f}, kB[3] = {0.4f, 0.7f, 1.0f};
      static const float kS1[3] = {3, 5, 6}, kS2[3] = {4, 6, 7}, kK[3] = {25, 30, 50};
      static const int32_t kN[3] = {6, 11, 16}, kH[3] = {5, 15, 30};
      const int32_t type = g_Types[(kind == 4 ? kSmoke : kSmokeUp) + z];
      Setter s(type);
      s.Shape(10).Size(kA[z], kB[z], -0.01f * f, 0).Alpha2(0.4f, 0);
      // Rising smoke differs from plain smoke by this motion straight up.
      if (kind == 5) s.Speed(kS1[z] * f, kS2[z] * f, 0, 0).Direction(90, 90, 0, 0);
      s.Life(life(kK[z]), life(kK[z]));
      const int32_t h = kH[z];
      for (int32_t i = 0; i < kN[z]; ++i) {
        // dy is drawn before dx; swapping them would change what a seeded run produces.
        // Subtracting h below centres the square of side 2h on the given point.
        const float dy = float(Random_Int(2 * h));
        const float dx = float(Random_Int(2 * h));
        Particle_CreateColour(sys, x - float(h) + dx, y - float(h) + dy, type, colour, 1);
      }
      return;
    }
    case 6:
    case 7:
    case 8: {
      static const float kA[3] = {0.4f, 0.75f, 1.2f}, kD[3] = {0.02f, 0.03f, 0.04f}, kK[3] = {20, 25, 30};
      static const int32_t kShape[3] = {4, 9, 8}, kBase[3] = {kStar, kSpark, kFlare};
      const int32_t type = g_Types[kBase[kind - 6] + z];
      // The small star's size is written as 0.4 to 0.3, which draws 0.4 like the others.
      const float max = kind == 6 && z == 0 ? 0.3f : kA[z];
      // Shrinkage and lifetime are matched so the particle vanishes as it dies: medium loses 0.03
      // a step for 25 steps, which uses up its 0.75.
      Setter(type).Shape(kShape[kind - 6]).Size(kA[z], max, -kD[z] * f, 0).Orientation(0, 360, 0, 0, false)
          .Life(life(kK[z]), life(kK[z]));
      Particle_CreateColour(sys, x, y, type, colour, 1);
      return;
    }
    case 9: {
      static const float kA[3] = {2, 4, 8};
      const int32_t type = g_Types[kCloud + z];
      // The alphas rise from 0 to 0.3 and return to 0, so a cloud neither pops in nor cuts off.
      Setter(type).Shape(10).Size(kA[z], kA[z], 0, 0).Scale(1, 0.5f).Alpha(0, 0.3f, 0).Life(life(100), life(100));
      Particle_CreateColour(sys, x, y, type, colour, 1);
      return;
    }
    case 10:
    case 11: {
      // Rain and snow fill the room and ignore x and y, so without a room there is no area to
      // cover.
      if (Run_CurrentRoom == nullptr) return;
      const float w = float(Run_CurrentRoom->width), h = float(Run_CurrentRoom->height);
      static const int32_t kRainN[3] = {2, 5, 9}, kSnowN[3] = {1, 3, 7};
      const bool rain = kind == 10;
      const int32_t type = g_Types[rain ? kRain : kSnow];
      if (rain) {
        // The life grows with room height so drops can cross it: at factor 1, height 480 gives 96
        // steps of 7 pixels, 672 in all.
        const int32_t l = int32_t(std::nearbyint(h * 0.2f / f));
        // The relative angle lines the streak up with its direction of 260 degrees, down and
        // slightly left.
        Setter(type).Shape(3).Size(0.2f, 0.3f, 0, 0).Orientation(0, 0, 0, 0, true).Speed(7 * f, 7 * f, 0, 0)
            .Direction(260, 260, 0, 0).Alpha(0.4f, 0.4f, 0.4f).Life(l, l);
      } else {
        // Snow is slower and lives longer: height 480 gives 240 steps at 2.5 to 3 pixels.
        const int32_t l = int32_t(std::nearbyint(h * 0.5f / f));
        Setter(type).Shape(13).Size(0.1f, 0.25f, 0, 0).Alpha(0.6f, 0.6f, 0.6f).Orientation(0, 360, 0, 0, false)
            .Speed(2.5f * f, 3 * f, 0, 0).Direction(240, 300, 0, 20).Life(l, l);
      }
      const int32_t n = rain ? kRainN[z] : kSnowN[z];
      for (int32_t i = 0; i < n; ++i) {
        // The spread is 1.2 times the room width. Rain starts at the left edge and overshoots the
        // right one, which suits its leftward drift; snow begins 60 pixels further left.
        const float px = w * float(Random_Real(1)) * 1.2f - (rain ? 0.0f : 60.0f);
        // Starts above the top edge, from -30 upwards in value by at most 20, so particles enter
        // from outside the room.
        const float py = float(Random_Real(20)) - 30.0f;
        Particle_CreateColour(sys, px, py, type, colour, 1);
      }
      return;
    }
    // An unknown kind releases nothing, though Prepare has already made the systems and types.
    default: return;
  }
}
