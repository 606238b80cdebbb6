// game_init(): the game's one-time boot, run before the first screen. It puts every game-wide
// global in place, in a fixed order: macros and development switches, the stored options and the
// language, the texts and fonts, the window, the run-state defaults, the menu and map tables, the
// item tables, shader uniforms and colours, curves, effect anchors, the music object, the
// development floor list and the start selector. Nothing in it draws or waits.
#include "game/setup/BootSteps.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(game_init);
KV_GLOBAL(challenge_mode_victory);
KV_GLOBAL(save_content);
KV_GLOBAL(save_game_version);
KV_GLOBAL(data_rebuild_ok);
KV_GLOBAL(g_die_xstep);
KV_GLOBAL(g_die_row_ystep);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_stats_section_y);
KV_GLOBAL(g_wounds_section_x);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_bottom_bar_bump);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(switch_activated_tooltip_shown);
KV_FUNCTION(surface_depth_disable);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(sprite_get_height);
KV_FUNCTION(sprite_get_width);
KV_FUNCTION(array_create);
KV_FUNCTION(randomize);

KV_DECLARE_SCRIPT(macros);
KV_DECLARE_SCRIPT(init_data);
KV_DECLARE_SCRIPT(gtxt_init);
KV_DECLARE_SCRIPT(build_data);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(stt_init);

namespace {
constexpr int32_t kDieSprite = 18;
constexpr int32_t kSlotSprite = 411;
using namespace assets;
enum DefaultsGroup { kGroupA, kGroupB, kGroupC, kGroupD, kGroupE };
}  // namespace

KV_SCRIPT(game_init) {
  ksl.Call(ksl_Script_macros);
  ksl.Call(f_surface_depth_disable, true);
  Boot_DevSwitchesFirst(ksl);
  Boot_Copyright(ksl);
  ksl.global[v_challenge_mode_victory] = false;
  ksl.global[v_save_content] = ksl.Call(f_ds_map_create);
  ksl.global[v_save_game_version] = 0;
  Boot_ReadOptions(ksl);
  ksl.Call(ksl_Script_init_data);
  ksl.global[v_data_rebuild_ok] = false;
  ksl.Call(ksl_Script_gtxt_init);
  Boot_RegisterFonts(ksl);
  Boot_SetUpWindow(ksl);
  Boot_RunDefaults(ksl, kGroupA);
  Boot_DetectDebug(ksl);
  Boot_MenuPages(ksl);
  Boot_StructureTables(ksl);
  ksl.global[v_g_die_xstep] = 17;
  ksl.global[v_g_die_row_ystep] = ksl.Call(f_sprite_get_height, kDieSprite) + ksl::Value(7);
  ksl.global[v_g_inv_xstep] = ksl.Call(f_sprite_get_width, kSlotSprite) - ksl::Value(5);
  ksl.Call(ksl_Script_build_data);
  ksl.global[v_data_rebuild_ok] = true;
  Boot_RunDefaults(ksl, kGroupB);
  ksl.global[v_g_stats_section_y] = 2;
  ksl.global[v_g_wounds_section_x][0] = 14;
  ksl.global[v_g_wounds_section_x][1] = 466;
  Boot_ShaderUniforms(ksl);
  Boot_ColourTables(ksl);
  ksl.global[v_g_enemy_ability] = -1;
  ksl.global[v_g_character_name] = ksl.Call(f_array_create, 2, "");
  Boot_CurveChannels(ksl);
  ksl.global[v_g_bottom_bar_bump] = 0;
  ksl.global[v_g_bottom_bar_visible] = false;
  Boot_EffectAnchors(ksl);
  ksl.Call(f_randomize);
  Boot_RunDefaults(ksl, kGroupC);
  Boot_StatMultipliers(ksl);
  Boot_RunDefaults(ksl, kGroupD);
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjMusic);
  Boot_RunDefaults(ksl, kGroupE);
  Boot_SaveWarning(ksl);
  Boot_DevSwitchesSecond(ksl);
  Boot_StartSelector(ksl);
  ksl.Call(ksl_Script_stt_init);
  Boot_ConsoleAccount(ksl);
  ksl.global[v_switch_activated_tooltip_shown] = false;
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(game_init) {
  ksl.self[v_game_init] = ksl.Method(ksl_Script_game_init, ksl.self.Object());
  return ksl::Value();
}
