// heal(side, [amount = 3]): the side loses that many wounds (kept between none and its lives);
// the life panel, and the battle's effect or the map's picture, show it; the hero's heal sounds.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(heal);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_paused);
KV_VARIABLE(room);
KV_VARIABLE(alignment);
KV_VARIABLE(heal_time);
KV_VARIABLE(chibi_heal);
KV_FUNCTION(clamp);

KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(get_character_x);
KV_DECLARE_SCRIPT(get_character_y);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kDefaultHeal = 3;
constexpr int32_t kHealSprite = 639;
using namespace assets;

}  // namespace

KV_SCRIPT(heal) {
  const int32_t side = Index(args[0]);
  const Value amount = args[1].IsUndefined() ? Value(kDefaultHeal) : args[1];
  ksl.With(kObjHearts, [&] {
    if (ksl.self[v_alignment].Get() == Value(side)) ksl.self[v_heal_time] = 1;
  });
  const Value wounds = At(ksl.global[v_g_wounds].Get(), side);
  ksl.global[v_g_wounds][side] = ksl.Call(f_clamp, wounds - amount, 0, At(ksl.global[v_g_life].Get(), side));
  const Value room = ksl::BuiltInVariable(v_room);
  if (room == Value(kRoomBattle)) {
    ksl.Call(ksl_Script_vfx_create, ksl.Call(ksl_Script_get_character_x, side),
             ksl.Call(ksl_Script_get_character_y, side), kHealSprite, 3);
  } else if (room == Value(kRoomMap)) {
    ksl.With(kObjMap, [&] { ksl.self[v_chibi_heal] = true; });
    ksl.global[v_g_paused] = true;
  }
  if (side == kHero) ksl.Call(ksl_Script_sound_play, kSoundHeal);
  return Value();
}

KV_GLOBAL_SCRIPT(heal) {
  ksl.self[v_heal] = ksl.Method(ksl_Script_heal, ksl.self.Object());
  return Value();
}
