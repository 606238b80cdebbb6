// The frame counters of the hero figure's short animations on the map, which other scripts start
// by setting them true (1) and pausing the map: the teleport, then one of hurt, heal or stamina
// loss at a time (a hurt holds the others back until it ends), and the death, which stops on its
// last image and keeps the map paused.
#include "game/map/MapStep.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(g_paused);
KV_VARIABLE(teleporting);
KV_VARIABLE(teleporting_max);
KV_VARIABLE(teleport_out);
KV_VARIABLE(chibi_wait);
KV_VARIABLE(chibi_hurt);
KV_VARIABLE(chibi_hurt_max);
KV_VARIABLE(chibi_heal);
KV_VARIABLE(chibi_heal_max);
KV_VARIABLE(chibi_stamina_down);
KV_VARIABLE(chibi_stamina_down_max);
KV_VARIABLE(chibi_death);
KV_VARIABLE(chibi_death_max);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(screen_flash);

using ksl::Value;

namespace map_screen {

namespace {

using namespace assets;

// One frame of a running counter; true on the frame it ends (its value before was its max).
bool Advance(ksl::Context& ksl, const ksl::Name& counter, const ksl::Name& max) {
  const Value before = ksl.self[counter].Get();
  ksl.self[counter] = Value(before.Real() + 1);
  return before == ksl.self[max].Get();
}

bool Running(ksl::Context& ksl, const ksl::Name& counter) { return ksl.self[counter].Get() != Value(false); }

}  // namespace

void TeleportTimer(ksl::Context& ksl) {
  if (Advance(ksl, v_teleporting, v_teleporting_max) && !ksl.self[v_teleport_out].Get().Truth()) {
    ksl.self[v_teleporting] = false;
  }
}

void HeroReactionTimers(ksl::Context& ksl) {
  auto& self = ksl.self;
  auto& g = ksl.global;
  if (Running(ksl, v_chibi_hurt)) {
    if (Advance(ksl, v_chibi_hurt, v_chibi_hurt_max)) {
      self[v_chibi_hurt] = false;
      if (!self[v_chibi_wait].Get().Truth()) g[v_g_paused] = false;
    }
  } else if (Running(ksl, v_chibi_heal)) {
    if (self[v_chibi_heal].Get() == Value(1)) {
      ksl.Call(ksl_Script_sound_play, kSoundHeal);
      ksl.Call(ksl_Script_screen_flash);
    }
    if (Advance(ksl, v_chibi_heal, v_chibi_heal_max)) {
      self[v_chibi_heal] = false;
      self[v_chibi_wait] = false;
      g[v_g_paused] = false;
    }
  } else if (Running(ksl, v_chibi_stamina_down)) {
    if (Advance(ksl, v_chibi_stamina_down, v_chibi_stamina_down_max)) {
      self[v_chibi_stamina_down] = false;
      g[v_g_paused] = false;
    }
  }
  const Value death = self[v_chibi_death].Get();
  if (death != Value(false) && death.Real() < self[v_chibi_death_max].Get().Real()) {
    self[v_chibi_death] = Value(death.Real() + 1);
  }
}

}  // namespace map_screen
