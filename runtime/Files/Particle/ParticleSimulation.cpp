// Creating, releasing and stepping particles. The random draws come in a fixed order (see each
// routine) so that a seeded run repeats.
#include <cmath>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/Colour.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {

// Creates particles at the end of a system's array and steps them: ParticleSystem_Update ages and
// spawns, drops the dead, moves the rest, refreshes their look and finally runs the emitter
// streams. Spawns caused by a death or a step pass through Spawn, which counts them against a cap;
// direct creation and streams bypass it. The array can move when it grows, so an index, not a
// particle pointer, must be carried across a creation.
constexpr float kPi = 3.1415927f;

// Particles spawned so far by the update running now (deaths and steps), for the spawn cap.
int32_t g_SpawnedThisUpdate = 0;
// Set at the first refused spawn, so the console message appears at most once per update.
bool g_SpawnCapReported = false;

// When high is not above low this returns low without a random draw, so a type's ranges affect how
// many draws a new particle uses.
inline float Linear(float low, float high) { return Particle_RandomRange(low, high, 0); }

// Serves both birth and update. At age 0 it picks the starting colour; later only modes 1 and 2
// recompute it from age, while the other modes keep the colour they have and use no draws.
void InitialColour(CParticle* p, const CParticleType* t) {
  if (p->age > 0 && p->life > 0) {
    if (t->colourMode == 1) {
      const float f = std::fmin(1.0f, float(p->age) / float(p->life));
      p->colour = Colour_Merge(uint32_t(t->colour[0]), uint32_t(t->colour[1]), f);
    } else if (t->colourMode == 2) {
      // Runs from 0 to 2 over the life, one unit per colour pair. At age 30 of 40, f is 1.5, which
      // gives colours 1 and 2 merged at 0.5.
      const float f = std::fmin(2.0f, 2.0f * float(p->age) / float(p->life));
      p->colour = f < 1.0f ? Colour_Merge(uint32_t(t->colour[0]), uint32_t(t->colour[1]), f)
                           : Colour_Merge(uint32_t(t->colour[1]), uint32_t(t->colour[2]), f - 1.0f);
    }
    return;
  }
  switch (t->colourMode) {
    case 0:
    case 1:
    case 2: p->colour = uint32_t(t->colour[0]); return;
    case 3: {
      const int32_t r = int32_t(Linear(float(t->colour[0]), float(t->colour[1])));
      const int32_t g = int32_t(Linear(float(t->colour[2]), float(t->colour[3])));
      const int32_t b = int32_t(Linear(float(t->colour[4]), float(t->colour[5])));
      // Red sits in the low byte: r 255, g 128, b 0 gives 0x0080FF.
      p->colour = uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
      return;
    }
    case 4: {
      const float h = Linear(float(t->colour[0]), float(t->colour[1]));
      const float s = Linear(float(t->colour[2]), float(t->colour[3]));
      const float v = Linear(float(t->colour[4]), float(t->colour[5]));
      p->colour = ColourHSV_ToColour(ColourHSV_Make(h, s, v));
      return;
    }
    case 5:
      p->colour = Colour_Merge(uint32_t(t->colour[0]), uint32_t(t->colour[1]), float(Random_Real(1)));
      return;
    default: return;
  }
}

// Each field that draws does so in the order written here, so moving a line changes the result of
// a seeded run.
void Init(CParticle* p, float x, float y, int32_t typeHandle, const CParticleType* t) {
  p->alive = 1;
  p->type = typeHandle;
  p->x = p->xPrevious = x;
  p->y = p->yPrevious = y;
  p->speed = Linear(t->speedMin, t->speedMax);
  p->direction = Linear(t->directionMin, t->directionMax);
  p->angle = Linear(t->angleMin, t->angleMax);
  p->life = int32_t(Linear(float(t->lifeMin), float(t->lifeMax)));
  // Must be set before InitialColour, which takes the birth branch only when age or life is not
  // positive.
  p->age = 0;
  InitialColour(p, t);
  p->alpha = t->alpha1;
  p->size = Linear(t->sizeMin, t->sizeMax);
  p->startFrame = t->randomStart ? int32_t(Random_Int(10000)) : 0;
  p->wiggleSeed = int32_t(Random_Int(100000));
}

// Room for `wanted` particles. Creation one by one grows a full array by at least 100 entries
// (by half its length once that is more, so long spawn chains stay linear); bursts reserve
// exactly what they need.
void Reserve(CParticleSystem* s, int32_t wanted) {
  // Never shrinks; existing particles survive the reallocation, but pointers into the old array do
  // not.
  if (wanted <= s->capacity) return;
  s->particles = static_cast<CParticle*>(KV_REALLOC(s->particles, sizeof(CParticle) * size_t(wanted)));
  s->capacity = wanted;
}

// Appends `number` particles; the index of the first, or -1 when nothing was made.
int32_t Append(int32_t system, float x, float y, int32_t type, int32_t number) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("part_particles_create :: particle system does not exist!\n");
    return -1;
  }
  const CParticleType* t = ParticleType_Find(type);
  if (t == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("part_particles_create :: particle type does not exist!\n");
    return -1;
  }
  if (number < 1) return -1;
  // New particles go at the end, so this index stays right even if the array moves during the
  // loop.
  const int32_t first = s->count;
  for (int32_t i = 0; i < number; ++i) {
    // Capacity goes from 0 to 100, 200 and 300, then by half: a full 300 becomes 450.
    if (s->count >= s->capacity) Reserve(s, s->count + (s->count / 2 > 100 ? s->count / 2 : 100));
    Init(&s->particles[s->count++], x, y, type, t);
  }
  return first;
}

// A spawn during an update, held to the per-update cap.
void Spawn(int32_t system, float x, float y, int32_t type, int32_t number) {
  if (g_SpawnedThisUpdate >= kParticleSpawnCapPerUpdate) {
    if (!g_SpawnCapReported && g_DebugConsole) {
      g_DebugConsole->Output("Particle system %d: more than %d particles spawned in one update; "
                             "spawning stops for this update\n", system, kParticleSpawnCapPerUpdate);
    }
    g_SpawnCapReported = true;
    return;
  }
  // Trims a request that would cross the cap: with 5 left, a request for 8 makes 5.
  if (number > kParticleSpawnCapPerUpdate - g_SpawnedThisUpdate) {
    number = kParticleSpawnCapPerUpdate - g_SpawnedThisUpdate;
  }
  g_SpawnedThisUpdate += number;
  Particle_Create(system, x, y, type, number);
}

// Gaussian x in [-3, 3): drawn until its density beats a second draw.
float GaussianX() {
  // Each try takes two draws and may be rejected, so the number of draws per value varies.
  for (;;) {
    const float x = float((Random_Real(1) - 0.5) * 6.0);
    const float p = std::exp(-(x * x) * 0.5f);
    if (double(p) > Random_Real(1)) return x;
  }
}

// One step of the motion of a particle of a live type.
void Move(CParticle* p, const CParticleType* t) {
  p->xPrevious = p->x;
  p->yPrevious = p->y;
  p->speed += t->speedIncrement;
  // Stops a negative increment from turning the particle around.
  if (p->speed < 0) p->speed = 0;
  p->direction += t->directionIncrement;
  p->angle += t->angleIncrement;
  // Adds gravity to the velocity as a vector, then converts the sum back to speed and direction.
  // Directions run counter-clockwise in degrees while y grows downwards, hence the negated sines.
  if (t->gravityAmount != 0) {
    const float d = p->direction * kPi / 180.0f;
    const float g = t->gravityDirection * kPi / 180.0f;
    const float vx = p->speed * std::cos(d) + t->gravityAmount * std::cos(g);
    const float vy = -p->speed * std::sin(d) - t->gravityAmount * std::sin(g);
    // Straight up or down is set directly. With no velocity at all the direction is kept.
    if (vx == 0) {
      if (vy > 0) p->direction = 270;
      else if (vy < 0) p->direction = 90;
    } else {
      const float a = std::atan2(vy, vx) * 180.0f / kPi;
      // Undoes the y flip: an atan2 result of -45 becomes 45, and 45 becomes 315.
      p->direction = a <= 0 ? -a : 360.0f - a;
    }
    // Wraps into 0 to 360: for -10 the floor is -1, so 360 is added and the result is 350.
    p->direction -= float(int32_t(std::floor(p->direction / 360.0f)) * 360);
    p->speed = std::sqrt(vx * vx + vy * vy);
  }
  // The seed offsets the age differently for each of the two wiggles, so particles of one type
  // need not sway together. The wiggle bends only this step's displacement; the stored speed and
  // direction stay as they were.
  const float w1 = Particle_Wiggle(p->age + 3 * p->wiggleSeed, 24);
  const float w2 = Particle_Wiggle(p->age + 4 * p->wiggleSeed, 20);
  const float d = (w1 * t->directionWiggle + p->direction) * kPi / 180.0f;
  const float sp = w2 * t->speedWiggle + p->speed;
  p->x += std::cos(d) * sp;
  p->y -= std::sin(d) * sp;
}

}  // namespace

float Particle_RandomRange(float low, float high, int32_t distribution) {
  const float d = high - low;
  if (d <= 0) return low;
  // Maps -3 to 3 onto the range, so values gather in the middle: x 0 gives the midpoint.
  if (distribution == 1) return low + (GaussianX() + 3.0f) * 0.16666667f * d;
  if (distribution == 2) {
    // Shifts the negative half up by 6, so values gather at both ends: x 1 lands at one sixth of
    // the range, x -1 at five sixths.
    float x = GaussianX();
    if (x < 0) x += 6.0f;
    return low + x * 0.16666667f * d;
  }
  return float(double(low) + Random_Real(1) * double(d));
}

void Particle_Create(int32_t system, float x, float y, int32_t type, int32_t number) {
  Append(system, x, y, type, number);
}

void Particle_CreateColour(int32_t system, float x, float y, int32_t type, uint32_t colour,
                           int32_t number) {
  const int32_t first = Append(system, x, y, type, number);
  if (first < 0) return;
  CParticleSystem* s = ParticleSystem_Find(system);
  // Append only adds at the end, so everything from first onwards belongs to this call.
  for (int32_t i = first; i < s->count; ++i) s->particles[i].colour = colour;
}

void ParticleEmitter_Emit(int32_t system, int32_t emitter, int32_t type, int32_t number) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr || emitter < 0 || emitter >= s->emitterCount) return;
  const CParticleEmitter* e = s->emitters[emitter];
  if (e == nullptr || !e->alive) return;
  // A negative number is a chance, not a count: -4 draws Random_Int(4) and emits one particle only
  // if the result is 0.
  if (number < 0) number = Random_Int(-number) == 0 ? 1 : 0;
  // Makes room for the whole burst at once, so the single creations below need not grow the array.
  if (s->capacity <= s->count + number) Reserve(s, s->count + number);
  const int32_t dist = e->distribution;
  for (int32_t i = 0; i < number; ++i) {
    float fx, fy;
    for (;;) {
      fx = Particle_RandomRange(0, 1, dist);
      fy = Particle_RandomRange(0, 1, dist);
      // Replaces one coordinate, picked at random, with a linear one, so points gather along the
      // edges instead of just the corners.
      if (dist == 2 && e->shape != 3) {
        if (Random_Real(1) < 0.5) fx = float(Random_Real(1));
        else fy = float(Random_Real(1));
      }
      // Draws again for points outside the circle inscribed in the unit square: (0.1, 0.1) gives
      // 0.32, above 0.25. Scaling to the region then makes it an ellipse.
      if (e->shape == 1 && (fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f) > 0.25f) continue;
      // Keeps the diamond through the middles of the sides: (0.1, 0.1) gives 0.8 and is drawn
      // again.
      if (e->shape == 2 && std::fabs(fx - 0.5f) + std::fabs(fy - 0.5f) > 0.5f) continue;
      break;
    }
    const float x = e->xMin + (e->xMax - e->xMin) * fx;
    // Shape 3 uses fx for both axes, which puts points on the line from the minimum to the maximum
    // corner. fy is drawn regardless.
    const float y = e->yMin + (e->yMax - e->yMin) * (e->shape == 3 ? fx : fy);
    Particle_Create(system, x, y, type, 1);
  }
}

void ParticleSystem_Update(int32_t system) {
  CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr) return;
  // Reset on every call, so each system updated gets its own allowance.
  g_SpawnedThisUpdate = 0;
  g_SpawnCapReported = false;
  // 1. Ageing, death and spawning; particles spawned here are visited in the same pass. The
  // array may move while spawning, so each particle is reached by index again.
  for (int32_t i = 0; i < s->count; ++i) {
    CParticle* p = &s->particles[i];
    ++p->age;
    const CParticleType* t = ParticleType_Find(p->type);
    if (p->age >= p->life) {
      p->alive = 0;
      // The dead particle stays in the array until the compaction below, so indices hold during
      // this pass. Its position is passed by value; p must not be used after Spawn, which may move
      // the array.
      if (t != nullptr && t->deathNumber > 0) Spawn(system, p->x, p->y, t->deathType, t->deathNumber);
      continue;
    }
    if (t == nullptr) continue;
    int32_t n = t->stepNumber;
    // A negative step number is a chance per update: with -4, a draw below 0.25 truncates to 0 and
    // spawns one particle.
    if (n < 0) n = int32_t(Random_Real(1) * double(-n)) == 0 ? 1 : 0;
    if (n <= 0) continue;
    // New particles are visited in this same pass, so a type stepping into itself would spawn
    // until the cap. Two types that step into each other are not caught here and are held by the
    // cap alone.
    if (t->stepType == p->type) {
      Error_Report("Error: a particle cannot spawn another of the same type");
      continue;
    }
    Spawn(system, p->x, p->y, t->stepType, n);
  }
  // Closes the gaps left by the dead while keeping the survivors in order.
  int32_t kept = 0;
  for (int32_t i = 0; i < s->count; ++i) {
    if (s->particles[i].alive) {
      if (kept != i) s->particles[kept] = s->particles[i];
      ++kept;
    }
  }
  s->count = kept;
  // 2. Motion, then 3. size, colour and alpha.
  for (int32_t i = 0; i < s->count; ++i) {
    CParticle* p = &s->particles[i];
    // A particle whose type is gone still ages and dies, but no longer moves or changes its look.
    if (const CParticleType* t = ParticleType_Find(p->type)) Move(p, t);
  }
  for (int32_t i = 0; i < s->count; ++i) {
    CParticle* p = &s->particles[i];
    const CParticleType* t = ParticleType_Find(p->type);
    if (t == nullptr) continue;
    p->size += t->sizeIncrement;
    if (p->size < 0) p->size = 0;
    InitialColour(p, t);
    // Runs from 0 to 2 over the life, blending alpha1 to alpha2 and then alpha2 to alpha3. At age
    // 10 of 40, f is 0.5, halfway between the first two; at age 30 it is 1.5, halfway between the
    // last two.
    const float f = p->life > 0 ? 2.0f * float(p->age) / float(p->life) : 1.0f;
    p->alpha = f < 1.0f ? (1.0f - f) * t->alpha1 + f * t->alpha2
                        : (f - 1.0f) * t->alpha3 + (2.0f - f) * t->alpha2;
  }
  // 4. Streams.
  for (int32_t i = 0; i < s->emitterCount; ++i) {
    const CParticleEmitter* e = s->emitters[i];
    // Tests for non-zero, not positive, because a negative stream number is a chance that
    // ParticleEmitter_Emit resolves. Stream particles are made after the ageing pass, so they stay
    // at age 0 until the next update.
    if (e != nullptr && e->alive && e->streamNumber != 0) {
      ParticleEmitter_Emit(system, i, e->streamType, e->streamNumber);
    }
  }
}

void ParticleSystem_UpdateAll() {
  ProfilerMarkerScope profile(PROFILER_PARTICLE_UPDATE_ALL);
  for (int32_t i = 0; i < g_ParticleSystemCount; ++i) {
    const CParticleSystem* s = g_ParticleSystems[i];
    if (s != nullptr && s->automaticUpdate) ParticleSystem_Update(i);
  }
}
