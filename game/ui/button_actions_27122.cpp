// Button actions: the option buttons and the debug start selector's choices. Each click moves
// its setting one step on, wrapping when the new value reaches the limit, applies it, and clears
// `init` so that the button's next step writes the new value into its caption.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"

KV_GLOBAL(g_window_scale);
KV_GLOBAL(g_color_scheme);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_starting_chapter);
KV_GLOBAL(g__character);
KV_GLOBAL(g__enemy);
KV_GLOBAL(g__shard);
KV_GLOBAL(g_town_window);
KV_VARIABLE(room);
KV_VARIABLE(type);
KV_VARIABLE(init);
KV_VARIABLE(name);
KV_VARIABLE(stats);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(fullscreen_toggle);
KV_DECLARE_SCRIPT(set_window_scale);
KV_DECLARE_SCRIPT(set_color_scheme);
KV_DECLARE_SCRIPT(set_enemy_stats);
KV_DECLARE_SCRIPT(set_char_stats);
KV_DECLARE_SCRIPT(blacksmith_init);

using ksl::Value;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kStructureEnemy = 30;
constexpr int32_t kWindowSmith = 4;
constexpr int32_t kTypeCharacter = 190;
constexpr int32_t kTypeEnemy = 191;
constexpr int32_t kTypeShard = 193;

// setting + 1, or `low` when that reaches `limit`. Only equality wraps: a value already past the
// limit keeps growing.
void Step(ksl::Member setting, int32_t limit, int32_t low) {
  setting += 1;
  if (setting.Get() == Value(limit)) setting = low;
}

// The selector's buttons of the type re-derive their choice (user event 3).
void RederiveAll(ksl::Context& ksl, int32_t type) {
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(type)) ksl.Call(f_event_user, 3);
  });
}

}  // namespace

// 112: Switch full screen.
Flow Type112(ksl::Context& ksl) {
  ksl.Call(ksl_Script_fullscreen_toggle);
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 113: Next window scale (1 to 3).
Flow Type113(ksl::Context& ksl) {
  Step(ksl.global[v_g_window_scale], 4, 1);
  ksl.Call(ksl_Script_set_window_scale);
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 170: Next colour scheme (0 to 4).
Flow Type170(ksl::Context& ksl) {
  Step(ksl.global[v_g_color_scheme], 5, 0);
  ksl.Call(ksl_Script_set_color_scheme);
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 156: Next difficulty (0 to 2).
Flow Type156(ksl::Context& ksl) {
  Step(ksl.global[v_g_difficulty], 3, 0);
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  if (room == kRoomMap) {
    // The enemies waiting on the map take the new difficulty.
    ksl.With(kObjMapInteractable, [&] {
      auto& s = ksl.self;
      if (s[v_type].Get() != Value(kStructureEnemy)) return;
      s[v_stats] = ksl.Call(ksl_Script_set_enemy_stats, s[v_name].Get(), Value(), Value(), Value());
    });
  }
  if (room != kRoomMenu) {
    ksl.Call(ksl_Script_set_char_stats);
    if (ksl.global[v_g_town_window].Get() == Value(kWindowSmith)) ksl.Call(ksl_Script_blacksmith_init);
  }
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 182: Debug start selector: next starting chapter (0 to 6).
Flow Type182(ksl::Context& ksl) {
  Step(ksl.global[v_g_starting_chapter], 7, 0);
  // The character first: the enemy list is the new character's.
  RederiveAll(ksl, kTypeCharacter);
  RederiveAll(ksl, kTypeEnemy);
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 190: Debug start selector: next character.
Flow Type190(ksl::Context& ksl) {
  ksl.global[v_g__character] += 1;  // user event 3 wraps it
  ksl.Call(f_event_user, 3);
  RederiveAll(ksl, kTypeEnemy);
  return Flow::kGoOn;
}

// 191: Debug start selector: next enemy.
Flow Type191(ksl::Context& ksl) {
  ksl.global[v_g__enemy] += 1;  // user event 3 wraps it
  ksl.Call(f_event_user, 3);
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kTypeShard)) ksl.self[v_init] = false;
  });
  return Flow::kGoOn;
}

// 193: Debug start selector: next shard (0 to 6).
Flow Type193(ksl::Context& ksl) {
  Step(ksl.global[v_g__shard], 7, 0);
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

}  // namespace button_actions
