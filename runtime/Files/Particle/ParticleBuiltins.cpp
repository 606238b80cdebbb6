// The particle built-ins: each converts its arguments and calls one particle operation. Type
// setters store their values unchecked.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

// Turns script calls into particle operations: a handler receives its arguments as an RValue
// array, converts them by index and either writes straight into the type or system record behind
// argument 0 or forwards them to a function declared in Particle.h. Handlers that give an answer
// store it in result as a real number. A handle that names nothing yields a null record, so the
// setters leave everything as it was. The tables near the end bind script names to handlers and
// argument counts, and Particle_RegisterBuiltins submits them.
inline void SetReal(RValue* result, double value) { RValue_AssignReal(result, value); }

// The type named by argument 0, or null.
inline CParticleType* ArgType(RValue* args) { return ParticleType_Find(KVGI32(args, 0)); }

// A layer argument: a name (first match ignoring case) or an id, in the target room.
CLayer* ArgLayer(RValue* args, int32_t index) {
  CRoom* room = Layer_GetTargetRoom();
  // Without a target room there is nothing to search, so callers get null and take the same path
  // as for an unknown layer.
  if (room == nullptr) return nullptr;
  // The kind of the value picks the lookup: a string goes by name, anything else is read as an
  // integer id.
  if (RValue_Kind(&args[index]) == KIND_STRING) return Layer_FindByName(room, KVGS(args, index));
  return Layer_Find(room, KVGI32(args, index));
}

// --- Types ---

KV_BUILTIN(F_TypeCreate) { SetReal(result, ParticleType_Create()); }
KV_BUILTIN(F_TypeDestroy) { ParticleType_Destroy(KVGI32(args, 0)); }
KV_BUILTIN(F_TypeExists) { SetReal(result, ArgType(args) != nullptr ? 1 : 0); }
KV_BUILTIN(F_TypeClear) { ParticleType_Clear(KVGI32(args, 0)); }

KV_BUILTIN(F_TypeShape) {
  if (CParticleType* t = ArgType(args)) {
    t->shape = KVGI32(args, 1);
    // Drawing prefers a sprite over a shape, so the sprite has to be dropped here or the new shape
    // would stay hidden behind it.
    t->sprite = -1;
  }
}

// Leaves the shape alone: when the sprite handle is negative or no longer resolves, drawing falls
// back to it. Drawing reads stretch only while animate is set.
KV_BUILTIN(F_TypeSprite) {
  if (CParticleType* t = ArgType(args)) {
    t->sprite = KVGI32(args, 1);
    t->animate = KVGB(args, 2);
    t->stretch = KVGB(args, 3);
    t->randomStart = KVGB(args, 4);
  }
}

// Four floats (min, max, increment, wiggle) from arguments 1-4.
void SetRange(RValue* args, float CParticleType::*a, float CParticleType::*b, float CParticleType::*c,
              float CParticleType::*d) {
  // The member pointers let size, speed, direction and orientation share this body. Callers must
  // pass them in the order min, max, increment, wiggle, since that is how arguments 1 to 4 are
  // assigned.
  if (CParticleType* t = ArgType(args)) {
    t->*a = KVGF(args, 1);
    t->*b = KVGF(args, 2);
    t->*c = KVGF(args, 3);
    t->*d = KVGF(args, 4);
  }
}

KV_BUILTIN(F_TypeSize) {
  SetRange(args, &CParticleType::sizeMin, &CParticleType::sizeMax, &CParticleType::sizeIncrement,
           &CParticleType::sizeWiggle);
}
KV_BUILTIN(F_TypeSpeed) {
  SetRange(args, &CParticleType::speedMin, &CParticleType::speedMax, &CParticleType::speedIncrement,
           &CParticleType::speedWiggle);
}
KV_BUILTIN(F_TypeDirection) {
  SetRange(args, &CParticleType::directionMin, &CParticleType::directionMax,
           &CParticleType::directionIncrement, &CParticleType::directionWiggle);
}
KV_BUILTIN(F_TypeOrientation) {
  SetRange(args, &CParticleType::angleMin, &CParticleType::angleMax, &CParticleType::angleIncrement,
           &CParticleType::angleWiggle);
  // SetRange has used arguments 1 to 4, so the fifth needs its own type lookup. With this flag
  // set, drawing adds the particle's direction to its angle.
  if (CParticleType* t = ArgType(args)) t->angleRelative = KVGB(args, 5);
}

KV_BUILTIN(F_TypeScale) {
  if (CParticleType* t = ArgType(args)) {
    // Drawing multiplies the particle's size by these factors, so a change also shows on live
    // particles of the type. Size 0.5 with an xScale of 2 draws at full width.
    t->xScale = KVGF(args, 1);
    t->yScale = KVGF(args, 2);
  }
}

KV_BUILTIN(F_TypeLife) {
  if (CParticleType* t = ArgType(args)) {
    t->lifeMin = KVGI32(args, 1);
    t->lifeMax = KVGI32(args, 2);
  }
}

KV_BUILTIN(F_TypeStep) {
  if (CParticleType* t = ArgType(args)) {
    // The number comes before the type in the script call, the reverse of the field order in
    // CParticleType: arguments (t, 3, 7) store stepNumber 3 and stepType 7.
    t->stepNumber = KVGI32(args, 1);
    t->stepType = KVGI32(args, 2);
  }
}

KV_BUILTIN(F_TypeDeath) {
  if (CParticleType* t = ArgType(args)) {
    // Number first, then type, as for the step setting. Particles spawned by deaths and steps
    // count together towards kParticleSpawnCapPerUpdate.
    t->deathNumber = KVGI32(args, 1);
    t->deathType = KVGI32(args, 2);
  }
}

KV_BUILTIN(F_TypeGravity) {
  if (CParticleType* t = ArgType(args)) {
    t->gravityAmount = KVGF(args, 1);
    // In degrees counter-clockwise with y growing down, so 270 pulls towards the bottom of the
    // room and 90 towards the top.
    t->gravityDirection = KVGF(args, 2);
  }
}

// The colour mode, then `count` values from argument 1 on.
void SetColours(RValue* args, int32_t mode, int32_t count) {
  CParticleType* t = ArgType(args);
  if (t == nullptr) return;
  t->colourMode = mode;
  // The count must not exceed 6, the length of the colour array. Entries past it keep their old
  // values; after a six-value RGB call, a one-colour call replaces colour[0] and leaves the other
  // five.
  for (int32_t i = 0; i < count; ++i) t->colour[i] = KVGI32(args, 1 + i);
}

// The mode numbers here and in the next five handlers must agree with the list beside colourMode
// in Particle.h, and each count with the argument count in the table, which is one higher because
// of the type handle.
KV_BUILTIN(F_TypeColourMix) { SetColours(args, 5, 2); }
KV_BUILTIN(F_TypeColourRGB) { SetColours(args, 3, 6); }
KV_BUILTIN(F_TypeColourHSV) { SetColours(args, 4, 6); }
KV_BUILTIN(F_TypeColour1) { SetColours(args, 0, 1); }
KV_BUILTIN(F_TypeColour2) { SetColours(args, 1, 2); }
KV_BUILTIN(F_TypeColour3) { SetColours(args, 2, 3); }

void SetAlphas(RValue* args, float a1, float a2, float a3) {
  if (CParticleType* t = ArgType(args)) {
    t->alpha1 = a1;
    t->alpha2 = a2;
    t->alpha3 = a3;
  }
}

KV_BUILTIN(F_TypeAlpha1) {
  const float a = KVGF(args, 1);
  SetAlphas(args, a, a, a);
}
KV_BUILTIN(F_TypeAlpha2) {
  const float a1 = KVGF(args, 1), a2 = KVGF(args, 2);
  // The middle alpha is the mean of the two ends: 1 and 0.4 store 1, 0.7 and 0.4.
  SetAlphas(args, a1, (a1 + a2) / 2, a2);
}
KV_BUILTIN(F_TypeAlpha3) { SetAlphas(args, KVGF(args, 1), KVGF(args, 2), KVGF(args, 3)); }

KV_BUILTIN(F_TypeBlend) {
  if (CParticleType* t = ArgType(args)) t->additive = KVGB(args, 1);
}

// --- Systems ---

inline CParticleSystem* ArgSystem(RValue* args) { return ParticleSystem_Find(KVGI32(args, 0)); }

// A layer id of -1 creates the system without a layer, and it is made persistent. The layer
// variant below lets the script choose both.
KV_BUILTIN(F_SystemCreate) { SetReal(result, ParticleSystem_Create(-1, true)); }
KV_BUILTIN(F_SystemDestroy) { ParticleSystem_Destroy(KVGI32(args, 0)); }
KV_BUILTIN(F_SystemExists) { SetReal(result, ArgSystem(args) != nullptr ? 1 : 0); }
KV_BUILTIN(F_SystemClear) { ParticleSystem_Clear(KVGI32(args, 0), true); }
KV_BUILTIN(F_SystemDrawOrder) {
  // Selects the direction in which ParticleSystem_Draw walks the particles, which are stored
  // oldest first.
  if (CParticleSystem* s = ArgSystem(args)) s->oldToNew = KVGB(args, 1);
}
KV_BUILTIN(F_SystemDepth) { ParticleSystem_SetDepth(KVGI32(args, 0), KVGF(args, 1)); }
KV_BUILTIN(F_SystemPosition) {
  if (CParticleSystem* s = ArgSystem(args)) {
    // The position is added while drawing and is not part of the particles' own coordinates, so
    // moving a system shifts the particles it already holds.
    s->x = KVGF(args, 1);
    s->y = KVGF(args, 2);
  }
}
KV_BUILTIN(F_SystemAutomaticUpdate) {
  if (CParticleSystem* s = ArgSystem(args)) s->automaticUpdate = KVGB(args, 1);
}
KV_BUILTIN(F_SystemAutomaticDraw) {
  // Switching this off also hides the system from the depth queries in ParticleDraw.cpp, so the
  // script then has to draw it itself.
  if (CParticleSystem* s = ArgSystem(args)) s->automaticDraw = KVGB(args, 1);
}
KV_BUILTIN(F_SystemUpdate) { ParticleSystem_Update(KVGI32(args, 0)); }
// Passing true overrides the automatic draw flag, so this draws a system whose automatic drawing
// is off.
KV_BUILTIN(F_SystemDrawit) { ParticleSystem_Draw(KVGI32(args, 0), true); }

KV_BUILTIN(F_SystemCreateLayer) {
  CLayer* layer = ArgLayer(args, 0);
  // The count is tested before argument 1 is read, and a call with the layer alone makes a system
  // that is not persistent.
  const bool persistent = argc > 1 ? KVGB(args, 1) : false;
  // An unknown layer creates nothing and returns -1.
  SetReal(result, layer != nullptr ? ParticleSystem_Create(layer->id, persistent) : -1);
}
KV_BUILTIN(F_SystemGetLayer) { SetReal(result, ParticleSystem_GetLayer(KVGI32(args, 0))); }
KV_BUILTIN(F_SystemLayer) {
  // The result is -1 whether or not the layer is found, so scripts cannot read success from it.
  SetReal(result, -1);
  if (CLayer* layer = ArgLayer(args, 1)) ParticleSystem_SetLayer(KVGI32(args, 0), layer->id);
}

// --- Particles and emitters ---

KV_BUILTIN(F_ParticlesCreate) {
  Particle_Create(KVGI32(args, 0), KVGF(args, 1), KVGF(args, 2), KVGI32(args, 3), KVGI32(args, 4));
}
KV_BUILTIN(F_ParticlesCreateColour) {
  // The colour is read as a signed integer and reinterpreted as unsigned, which keeps its bits in
  // the 0xBBGGRR layout.
  Particle_CreateColour(KVGI32(args, 0), KVGF(args, 1), KVGF(args, 2), KVGI32(args, 3),
                        uint32_t(KVGI32(args, 4)), KVGI32(args, 5));
}
KV_BUILTIN(F_ParticlesClear) { ParticleSystem_ClearParticles(KVGI32(args, 0)); }
KV_BUILTIN(F_ParticlesCount) { SetReal(result, ParticleSystem_ParticleCount(KVGI32(args, 0))); }

KV_BUILTIN(F_EmitterCreate) { SetReal(result, ParticleEmitter_Create(KVGI32(args, 0))); }
KV_BUILTIN(F_EmitterDestroy) { ParticleEmitter_Destroy(KVGI32(args, 0), KVGI32(args, 1)); }
KV_BUILTIN(F_EmitterDestroyAll) { ParticleEmitter_DestroyAll(KVGI32(args, 0)); }
KV_BUILTIN(F_EmitterExists) {
  SetReal(result, ParticleEmitter_Exists(KVGI32(args, 0), KVGI32(args, 1)) ? 1 : 0);
}
KV_BUILTIN(F_EmitterClear) { ParticleEmitter_Clear(KVGI32(args, 0), KVGI32(args, 1)); }
KV_BUILTIN(F_EmitterRegion) {
  // Shape precedes distribution in the call, while CParticleEmitter declares them the other way
  // round; swapping two integers here would compile without complaint.
  ParticleEmitter_Region(KVGI32(args, 0), KVGI32(args, 1), KVGF(args, 2), KVGF(args, 3), KVGF(args, 4),
                         KVGF(args, 5), KVGI32(args, 6), KVGI32(args, 7));
}
KV_BUILTIN(F_EmitterBurst) {
  ParticleEmitter_Emit(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2), KVGI32(args, 3));
}
KV_BUILTIN(F_EmitterStream) {
  ParticleEmitter_Stream(KVGI32(args, 0), KVGI32(args, 1), KVGI32(args, 2), KVGI32(args, 3));
}

// --- Effects ---

void CreateEffect(RValue* args, bool below) {
  // Argument 0 is the effect kind, 0 to 11, and argument 3 the size code, where 0 is small, 2
  // large and other values medium.
  Effect_Create(below, KVGI32(args, 0), KVGF(args, 1), KVGF(args, 2), KVGI32(args, 3),
                uint32_t(KVGI32(args, 4)));
}
KV_BUILTIN(F_EffectCreateBelow) { CreateEffect(args, true); }
KV_BUILTIN(F_EffectCreateAbove) { CreateEffect(args, false); }
KV_BUILTIN(F_EffectClear) { Effect_Clear(); }

// Rows hold the script name, the handler and its argument count. Handlers index args without
// checking, so the count must cover the highest index read: F_TypeOrientation reads args[5] and
// needs 6. Both spellings of colour share one handler.
const BuiltinTableEntry kTypeAndSystemRows[] = {
    {"part_type_create", F_TypeCreate, 0},
    {"part_type_destroy", F_TypeDestroy, 1},
    {"part_type_exists", F_TypeExists, 1},
    {"part_type_clear", F_TypeClear, 1},
    {"part_type_shape", F_TypeShape, 2},
    {"part_type_sprite", F_TypeSprite, 5},
    {"part_type_size", F_TypeSize, 5},
    {"part_type_scale", F_TypeScale, 3},
    {"part_type_life", F_TypeLife, 3},
    {"part_type_step", F_TypeStep, 3},
    {"part_type_death", F_TypeDeath, 3},
    {"part_type_speed", F_TypeSpeed, 5},
    {"part_type_direction", F_TypeDirection, 5},
    {"part_type_orientation", F_TypeOrientation, 6},
    {"part_type_gravity", F_TypeGravity, 3},
    {"part_type_color_mix", F_TypeColourMix, 3},
    {"part_type_color_rgb", F_TypeColourRGB, 7},
    {"part_type_color_hsv", F_TypeColourHSV, 7},
    {"part_type_color1", F_TypeColour1, 2},
    {"part_type_color2", F_TypeColour2, 3},
    {"part_type_color3", F_TypeColour3, 4},
    {"part_type_colour_mix", F_TypeColourMix, 3},
    {"part_type_colour_rgb", F_TypeColourRGB, 7},
    {"part_type_colour_hsv", F_TypeColourHSV, 7},
    {"part_type_colour1", F_TypeColour1, 2},
    {"part_type_colour2", F_TypeColour2, 3},
    {"part_type_colour3", F_TypeColour3, 4},
    {"part_type_alpha1", F_TypeAlpha1, 2},
    {"part_type_alpha2", F_TypeAlpha2, 3},
    {"part_type_alpha3", F_TypeAlpha3, 4},
    {"part_type_blend", F_TypeBlend, 2},
    {"part_system_create", F_SystemCreate, 0},
    {"part_system_destroy", F_SystemDestroy, 1},
    {"part_system_exists", F_SystemExists, 1},
    {"part_system_clear", F_SystemClear, 1},
    {"part_system_draw_order", F_SystemDrawOrder, 2},
    {"part_system_depth", F_SystemDepth, 2},
    {"part_system_position", F_SystemPosition, 3},
    {"part_system_automatic_update", F_SystemAutomaticUpdate, 2},
    {"part_system_automatic_draw", F_SystemAutomaticDraw, 2},
    {"part_system_update", F_SystemUpdate, 1},
    {"part_system_drawit", F_SystemDrawit, 1},
};

// Only in rooms with layers.
const BuiltinTableEntry kLayerRows[] = {
    {"part_system_create_layer", F_SystemCreateLayer, 2},
    {"part_system_get_layer", F_SystemGetLayer, 1},
    {"part_system_layer", F_SystemLayer, 2},
};

// The same rule holds here: F_EmitterRegion reads up to args[7] and is listed with 8.
const BuiltinTableEntry kParticleAndEffectRows[] = {
    {"part_particles_create", F_ParticlesCreate, 5},
    {"part_particles_create_color", F_ParticlesCreateColour, 6},
    {"part_particles_create_colour", F_ParticlesCreateColour, 6},
    {"part_particles_clear", F_ParticlesClear, 1},
    {"part_particles_count", F_ParticlesCount, 1},
    {"part_emitter_create", F_EmitterCreate, 1},
    {"part_emitter_destroy", F_EmitterDestroy, 2},
    {"part_emitter_destroy_all", F_EmitterDestroyAll, 1},
    {"part_emitter_exists", F_EmitterExists, 2},
    {"part_emitter_clear", F_EmitterClear, 2},
    {"part_emitter_region", F_EmitterRegion, 8},
    {"part_emitter_burst", F_EmitterBurst, 4},
    {"part_emitter_stream", F_EmitterStream, 4},
    {"effect_create_below", F_EffectCreateBelow, 5},
    {"effect_create_above", F_EffectCreateAbove, 5},
    {"effect_clear", F_EffectClear, 0},
};

}  // namespace

void Particle_RegisterBuiltins() {
  Function_RegisterTable(kTypeAndSystemRows);
  // These names stay unregistered unless LayoutGeneration2 is set, because their handlers need
  // layers to work on.
  if (LayoutGeneration2) Function_RegisterTable(kLayerRows);
  Function_RegisterTable(kParticleAndEffectRows);
}
