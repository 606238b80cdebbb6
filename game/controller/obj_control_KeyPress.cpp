// obj_control, Key Press and Key Release: the game's global shortcuts. F2 (window scale), F4
// (the seed to the clipboard), F6 (the trace-log overlay) and the item spawner's Up and Down act
// in every build. The development keys, which the debug switches gate (screenshot, floor
// regeneration, hero swap, test score, test menu page, the item spawner's list and its give), are
// compiled only into development builds (KV_DEVELOPMENT_KEYS): in a release build their events
// do nothing whatever the switches say, so a program path that looks like the development
// runner's can post no test score.
#include "game/controller/Transitions.h"

#ifndef KV_DEVELOPMENT_KEYS
#define KV_DEVELOPMENT_KEYS 0
#endif

#if KV_DEVELOPMENT_KEYS
#include "game/controller/Screenshots.h"
#include "game/setup/ObjectIndices.h"
#endif

KV_VARIABLE(draw_log);
KV_VARIABLE(item_spawn_up);
KV_VARIABLE(item_spawn_down);
KV_VARIABLE(item_spawn_now);
KV_VARIABLE(item_spawn_hud_on);
KV_VARIABLE(type);
KV_GLOBAL(g_window_scale);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_ide_mode);
KV_GLOBAL(DIP_item_spawn);
KV_GLOBAL(structure_spawns);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_character_name);
KV_FUNCTION(random_get_seed);
KV_FUNCTION(clipboard_set_text);
KV_FUNCTION(string);
KV_FUNCTION(screen_save);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(set_window_scale);
KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(generate_floor);
KV_DECLARE_SCRIPT(leaderboard_push_score);
KV_DECLARE_SCRIPT(menu_goto);

namespace {

using ksl::Value;

#if KV_DEVELOPMENT_KEYS
using namespace assets;
constexpr int32_t kRegenerateButton = 129;
constexpr int32_t kStructureKinds = 27;
constexpr int32_t kTestScore = 179991;
constexpr int32_t kTestMenuPage = 214;

bool Ide(ksl::Context& ksl) { return ksl.global[v_g_ide_mode].Get().Truth(); }

// The room where the spawner may be shown: the town, the map or a battle.
bool SpawnerRoom() {
  const int32_t room = controller::CurrentRoom();
  return room == controller::kRoomTown || room == controller::kRoomMap || room == controller::kRoomBattle;
}
#endif

}  // namespace

// F2: window scale 2, or 1 when it is 2.
KV_OBJECT_EVENT(obj_control, KeyPress, 113) {
  ksl.global[v_g_window_scale] = ksl.global[v_g_window_scale].Get() != Value(2) ? 2 : 1;
  ksl.Call(ksl_Script_set_window_scale);
}

// F4: the run's seed, as decimal text, to the clipboard.
KV_OBJECT_EVENT(obj_control, KeyPress, 115) {
  const Value seed = ksl.Call(f_random_get_seed);
  ksl.Call(f_clipboard_set_text, ksl.Call(f_string, seed));
  ksl.Call(ksl_Script_trace, "seed copied", seed);
}

// F6: the trace-log overlay on or off.
KV_OBJECT_EVENT(obj_control, KeyPress, 117) { ksl.self[v_draw_log] = !ksl.self[v_draw_log].Get().Truth(); }

// Up and Down move the spawner's selection; the methods do nothing while it is hidden.
KV_OBJECT_EVENT(obj_control, KeyPress, 38) { ksl.CallMethod(ksl.self[v_item_spawn_up].Get()); }
KV_OBJECT_EVENT(obj_control, KeyPress, 40) { ksl.CallMethod(ksl.self[v_item_spawn_down].Get()); }

// F3 (debugging enabled): a screenshot into the save area.
KV_OBJECT_EVENT(obj_control, KeyPress, 114) {
#if KV_DEVELOPMENT_KEYS
  if (ksl.global[v_g_debug_enabled].Get().Truth()) ksl.Call(f_screen_save, controller::ScreenshotFile(ksl));
#endif
}

// R (development runner, on the map): the floor generated afresh with a new seed.
KV_OBJECT_EVENT(obj_control, KeyPress, 82) {
#if KV_DEVELOPMENT_KEYS
  if (!Ide(ksl) || controller::CurrentRoom() != controller::kRoomMap) return;
  for (int32_t kind = 0; kind < kStructureKinds; ++kind) ksl.global[v_structure_spawns][kind] = 0;
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kRegenerateButton)) ksl.Call(f_event_user, 2);
  });
  ksl.global[v_g_current_seed] = -1;
  ksl.Call(ksl_Script_generate_floor);
#endif
}

// 0 (development runner): fleet and artemis swap; any other hero stays as it is.
KV_OBJECT_EVENT(obj_control, KeyPress, 48) {
#if KV_DEVELOPMENT_KEYS
  if (!Ide(ksl)) return;
  const Value hero = ksl.global[v_g_character_name][0].Get();
  if (hero == Value("fleet")) {
    ksl.global[v_g_character_name][0] = "artemis";
  } else if (hero == Value("artemis")) {
    ksl.global[v_g_character_name][0] = "fleet";
  }
#endif
}

// F8 (development runner): the test score to the leaderboard.
KV_OBJECT_EVENT(obj_control, KeyPress, 119) {
#if KV_DEVELOPMENT_KEYS
  if (Ide(ksl)) ksl.Call(ksl_Script_leaderboard_push_score, kTestScore);
#endif
}

// F7 (development runner): the test menu page.
KV_OBJECT_EVENT(obj_control, KeyPress, 118) {
#if KV_DEVELOPMENT_KEYS
  if (Ide(ksl)) ksl.Call(ksl_Script_menu_goto, kTestMenuPage);
#endif
}

// Numeric-keypad * let go (item spawning allowed, in the town, the map or a battle): the
// spawner's list shown or hidden.
KV_OBJECT_EVENT(obj_control, KeyRelease, 106) {
#if KV_DEVELOPMENT_KEYS
  if (ksl.global[v_DIP_item_spawn].Get().Truth() && SpawnerRoom()) {
    ksl.self[v_item_spawn_hud_on] = !ksl.self[v_item_spawn_hud_on].Get().Truth();
  }
#endif
}

// Numeric-keypad / (the spawner shown): the selected item to the hero.
KV_OBJECT_EVENT(obj_control, KeyPress, 111) {
#if KV_DEVELOPMENT_KEYS
  if (ksl.self[v_item_spawn_hud_on].Get().Truth()) ksl.CallMethod(ksl.self[v_item_spawn_now].Get());
#endif
}
