// The particle built-ins' table. The table's order is the built-ins' id order; the rows of the
// particle types, systems and emitters come with the particle system itself.
#include "runtime/Files/Function/FunctionParticle.h"

#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Run/RunFrameHooks.h"

namespace {

// effect_clear(): removes every particle of the built-in effects, above and below the instances
// (nothing while there are no effect systems); the result stays undefined.
KV_BUILTIN(F_EffectClear) {
  if (g_RunFrameHooks.effectClear != nullptr) g_RunFrameHooks.effectClear();
}

const BuiltinTableEntry kParticleBuiltins[] = {
    {"effect_clear", F_EffectClear, 0},
};

}  // namespace

void Particle_RegisterFunctions() { Function_RegisterTable(kParticleBuiltins); }
