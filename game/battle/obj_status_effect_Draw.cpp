// obj_status_effect, drawing: the icon (sliding in, lifted by the hover, bobbing while highlighted,
// sinking as it is removed), its timers, its tooltip, and in Draw End the shine of a passive that
// triggered.
#include <cmath>

#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_bottom_bar_bump);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(rollback_time);
KV_VARIABLE(index);
KV_VARIABLE(alignment);
KV_VARIABLE(appear_time);
KV_VARIABLE(decay_time);
KV_VARIABLE(max_decay_time);
KV_VARIABLE(highlighted);
KV_VARIABLE(highlight_timer);
KV_VARIABLE(is_shard);
KV_VARIABLE(shine_timer);
KV_VARIABLE(shine_remaining);
KV_VARIABLE(name);
KV_VARIABLE(desc);
KV_VARIABLE(camera);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(camera_get_view_x);

KV_DECLARE_SCRIPT(draw_tooltip);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kShineSprite = 623;
constexpr double kShineFrames = 11;
constexpr uint32_t kWhite = 0xFFFFFF;

// The hover lift: rising while hovered, falling back after.
double Lift(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value t = s[v_mouseover].Get().Truth() ? s[v_mouseover_time].Get() : s[v_rollback_time].Get();
  return std::floor(t.Real() / 2);
}

// The icon's y without the bottom bar's bump: slid in, sinking away, bobbing while highlighted.
double Rest(ksl::Context& ksl) {
  auto& s = ksl.self;
  const double bob = s[v_highlighted].Get().Truth() ? std::fabs(std::sin(s[v_highlight_timer].Get().Real() / 7)) * -3 : 0;
  return s[v_y].Get().Real() + s[v_appear_time].Get().Real() + s[v_decay_time].Get().Real() + bob;
}

void CountDown(ksl::Scope& s, const ksl::Name& counter) {
  if (s[counter].Get() != Value(0)) s[counter] -= 1;
}

}  // namespace

KV_OBJECT_EVENT(obj_status_effect, Draw, 0) {
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  auto& s = ksl.self;
  const bool hovered = s[v_mouseover].Get().Truth();
  const double lift = Lift(ksl);
  const double x = s[v_x].Get().Real();
  if (s[v_index].Get() >= Value(0)) {
    const double y = Rest(ksl) - std::floor(ksl.global[v_g_bottom_bar_bump].Get().Real() / 2);
    if (s[v_is_shard].Get().Truth()) ksl::DrawSprite(ksl, kSprShard, lift, x, y - 1);
    ksl::DrawSpriteExt(ksl, kSprIcons, s[v_index].Get().Real(), x, y - lift, 1, 1, 0, kWhite, 1);
  }
  // The timers run whether or not the icon was drawn.
  CountDown(s, v_rollback_time);
  CountDown(s, v_appear_time);
  if (s[v_decay_time].Get() != Value(0)) {
    s[v_decay_time] += 1;
    if (s[v_decay_time].Get() == s[v_max_decay_time].Get()) ksl.Call(f_instance_destroy);
  }
  if (!hovered) return;
  const bool enemy = s[v_alignment].Get() == Value(kEnemy);
  double anchor = enemy ? 464 : 16;
  if (buttons::Room() == kRoomMap) {
    const Value camera = FirstField(ksl, kObjMap, v_camera);
    anchor += ksl.Call(f_camera_get_view_x, camera).Real();
  }
  ksl.Call(ksl_Script_draw_tooltip, anchor, s[v_y].Get().Real() - 50 - lift, s[v_name].Get(), s[v_desc].Get(),
           enemy ? 11 : 0);
}

// Draw End: the shine (which ignores the bottom bar's bump), and the highlight's bob advances.
KV_OBJECT_EVENT(obj_status_effect, Draw, 73) {
  auto& s = ksl.self;
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth() || s[v_index].Get() < Value(0)) return;
  if (s[v_shine_remaining].Get() > Value(0)) {
    ksl::DrawSprite(ksl, kShineSprite, s[v_shine_timer].Get().Real(), s[v_x].Get().Real(), Rest(ksl) - Lift(ksl));
    s[v_shine_timer] += 0.5;
    if (s[v_shine_timer].Get() >= Value(kShineFrames)) {
      s[v_shine_timer] = 0;
      s[v_shine_remaining] -= 1;
    }
  }
  if (s[v_highlighted].Get().Truth()) s[v_highlight_timer] += 1;
  s[v_highlighted] = false;
}
