// Particle types, systems and emitters behind small integer handles, the seeded simulation that
// moves the particles, and their drawing. Handles index growable tables whose first empty slot is
// reused; a handle outside the table or on an empty slot names nothing and every operation on it
// does nothing. Angles are degrees counter-clockwise (y grows down), colours 0xBBGGRR. The order
// of the random draws is fixed so that a seeded run repeats. Main thread only.
#pragma once
#include <cstdint>

struct CParticleType {
  int32_t sprite;
  uint8_t animate, stretch, randomStart;
  int32_t shape;
  float sizeMin, sizeMax, sizeIncrement, sizeWiggle;
  float xScale, yScale;
  int32_t lifeMin, lifeMax;
  int32_t deathType, deathNumber;
  int32_t stepType, stepNumber;
  float speedMin, speedMax, speedIncrement, speedWiggle;
  float directionMin, directionMax, directionIncrement, directionWiggle;
  float gravityAmount, gravityDirection;
  float angleMin, angleMax, angleIncrement, angleWiggle;
  uint8_t angleRelative;
  int32_t colourMode;  // 0 one, 1 two, 2 three colours, 3 RGB, 4 HSV ranges, 5 random mix
  int32_t colour[6];
  float alpha1, alpha2, alpha3;
  uint8_t additive;
};

struct CParticle {
  uint8_t alive;
  int32_t type;
  int32_t age, life;
  float x, y, xPrevious, yPrevious;
  float speed, direction, angle;
  uint32_t colour;
  float alpha, size;
  int32_t startFrame;
  int32_t wiggleSeed;  // 0..99999
};

struct CParticleEmitter {
  uint8_t alive;
  int32_t streamNumber;
  float xMin, xMax, yMin, yMax;
  int32_t distribution;  // 0 linear, 1 gaussian, 2 inverse gaussian
  int32_t shape;         // 0 rectangle, 1 ellipse, 2 diamond, 3 line
  int32_t streamType;
};

struct CParticleSystem {
  int32_t capacity;
  CParticle* particles;  // live particles, oldest first; records held in place
  int32_t count;
  CParticleEmitter** emitters;  // by emitter handle
  int32_t emitterCount;
  uint8_t oldToNew;
  float depth;
  float x, y;
  uint8_t automaticUpdate, automaticDraw;
  int32_t layerElementId;  // -1: no element (always so without layers)
  uint8_t destroyAtRoomEnd;
};

// The most particles one system's update may spawn (by deaths and steps together); past it the
// spawning of that update stops with one console line, so types that feed each other in a cycle
// cannot grow the pass without end.
constexpr int32_t kParticleSpawnCapPerUpdate = 100000;

extern CParticleType** g_ParticleTypes;
extern int32_t g_ParticleTypeCount;
extern CParticleSystem** g_ParticleSystems;
extern int32_t g_ParticleSystemCount;
extern int32_t g_ParticleEmitterLive;  // alive emitters in all systems

inline CParticleType* ParticleType_Find(int32_t type) {
  return type >= 0 && type < g_ParticleTypeCount ? g_ParticleTypes[type] : nullptr;
}
inline CParticleSystem* ParticleSystem_Find(int32_t system) {
  return system >= 0 && system < g_ParticleSystemCount ? g_ParticleSystems[system] : nullptr;
}

// The triangle wave of n over the period p, in [-1, 1]: up and down once per p steps.
inline float Particle_Wiggle(int32_t n, int32_t p) {
  const float v = float(n % p) * 4.0f / float(p);
  return (v > 2.0f ? 4.0f - v : v) - 1.0f;
}

// --- Types (ParticleTypes.cpp) ---
int32_t ParticleType_Create();
void ParticleType_Clear(int32_t type);
void ParticleType_Destroy(int32_t type);
void ParticleType_DestroyAll();
int32_t ParticleType_CountLive(int32_t* highest, int32_t* tableLength);

// --- Systems (ParticleSystems.cpp) ---
int32_t ParticleSystem_Create(int32_t layerId, bool persistent);
void ParticleSystem_Clear(int32_t system, bool reset);
void ParticleSystem_Destroy(int32_t system);
void ParticleSystem_DestroyAll();
void ParticleSystem_SetDepth(int32_t system, float depth);
void ParticleSystem_ApplyDepth(int32_t system);
void ParticleSystem_SetLayer(int32_t system, int32_t layerId);
int32_t ParticleSystem_GetLayer(int32_t system);
void ParticleSystem_LeaveRoom();
void ParticleSystem_EnterRoom();
int32_t ParticleSystem_CountLive(int32_t* highest, int32_t* tableLength);
void ParticleSystem_ClearParticles(int32_t system);
int32_t ParticleSystem_ParticleCount(int32_t system);

// --- Emitters (ParticleEmitters.cpp) ---
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_Region(int32_t system, int32_t emitter, float xMin, float xMax, float yMin,
                            float yMax, int32_t shape, int32_t distribution);
void ParticleEmitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number);
int32_t ParticleEmitter_CountLive();

// --- Simulation (ParticleSimulation.cpp) ---
float Particle_RandomRange(float low, float high, int32_t distribution);
void Particle_Create(int32_t system, float x, float y, int32_t type, int32_t number);
void Particle_CreateColour(int32_t system, float x, float y, int32_t type, uint32_t colour,
                           int32_t number);
void ParticleEmitter_Emit(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleSystem_Update(int32_t system);
void ParticleSystem_UpdateAll();

// --- Drawing (ParticleDraw.cpp) ---
void ParticleSystem_DrawParticles(int32_t system, int32_t first, int32_t end, int32_t step);
// The whole system in its order when automatic draw is on (or `always`).
void ParticleSystem_Draw(int32_t system, bool always = false);
float ParticleSystem_GetTopDepth();
float ParticleSystem_GetNextDepth(float depth);
void ParticleSystem_DrawAtDepth(float depth);
// Looks up the data file's images that replace the built-in shapes (after the embedded images).
void Particle_FindShapeImages();

// --- Module (ParticleModule.cpp) ---
void Particle_Reset();
void Particle_Shutdown();
// Fills the frame hooks and the resource counts the particle module owns.
void Particle_InstallHooks();
void Particle_RegisterBuiltins();

// --- Effects (ParticleEffects.cpp) ---
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, uint32_t colour);
void Effect_Clear();
// Forgets the effect types (they are made again when next needed); the type table's reset.
void Effect_ForgetTypes();
