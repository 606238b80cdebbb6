// obj_battle_overlay: the badges over the battle's dice: a lowered and a raised stat on each
// nest's base die (the raise on top), then the slade debuff on every die that carries it.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_stat_debuff);
KV_GLOBAL(g_stat_buff);
KV_VARIABLE(depth);
KV_VARIABLE(color);
KV_VARIABLE(ind);
KV_VARIABLE(nest);
KV_VARIABLE(alignment);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(debuff_time);
KV_VARIABLE(buff_time);
KV_VARIABLE(slade_debuff_time);
KV_VARIABLE(debuff_anim_speed);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(int64);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kDebuffBadge = 55;
constexpr int32_t kBuffBadge = 774;
constexpr int32_t kSladeBadge = 257;
constexpr int32_t kForcedColour = 4;

// The badge's frame: the die's counter in whole animation steps.
void Badge(ksl::Context& ksl, int32_t sprite, const ksl::Name& counter) {
  auto& d = ksl.self;
  const Value steps = ksl.Call(f_int64, d[counter].Get()) / ksl.Call(f_int64, d[v_debuff_anim_speed].Get());
  const Value frame = ksl.Call(f_int64, steps);
  ksl.Call(f_draw_sprite, sprite, frame, d[v_x].Get(), d[v_y].Get());
}

}  // namespace

KV_OBJECT_EVENT(obj_battle_overlay, Create, 0) { ksl.self[v_depth] = -25; }

KV_OBJECT_EVENT(obj_battle_overlay, Draw, 0) {
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (!(d[v_color].Get() < Value(kForcedColour)) || d[v_ind].Get() != Value(0)) return;
    const int32_t nest = Index(d[v_nest].Get());
    const int32_t side = Index(d[v_alignment].Get());
    if (Cell(ksl, v_g_stat_debuff, nest, side).Truth()) Badge(ksl, kDebuffBadge, v_debuff_time);
    if (Cell(ksl, v_g_stat_buff, nest, side).Truth()) Badge(ksl, kBuffBadge, v_buff_time);
  });
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_slade_debuff_time].Get() != Value(0)) Badge(ksl, kSladeBadge, v_slade_debuff_time);
  });
}
