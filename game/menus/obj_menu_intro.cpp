// The title sequence's Create (object 13, placed in room 0): on the game's first entry it runs the
// one-time set-up and picks the first title state; on every entry it prefetches the title's
// texture groups and builds the sequence's texts and times.
#include <algorithm>
#include <cmath>

#include "game/menus/TitleSequence.h"
#include "game/ui/Buttons.h"

// Prepares everything the sequence's Step and Draw events read. The existence of the global
// game_init_done separates the first entry, which goes through FirstEntry, from later ones, which
// take the intro_state left behind by the menu or by the sequence itself. The order in Create
// matters: the state is set before user event 10 reads it, and the demo's starting scene is chosen
// after that event has zeroed scene_real.
KV_GLOBAL(game_init_done);
KV_GLOBAL(g_first_boot_done);
KV_GLOBAL(g_ide_mode);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_cc_connect_lt);
KV_GLOBAL(intro_state);
KV_GLOBAL(intro_loop);
KV_GLOBAL(save_warning);
KV_VARIABLE(bootmenu_active);
KV_VARIABLE(intro_loop_cur);
KV_VARIABLE(subtitles_enabled);
KV_VARIABLE(str_input);
KV_VARIABLE(arr_subtitles_text);
KV_VARIABLE(arr_bios_text);
KV_VARIABLE(arr_panels);
KV_VARIABLE(arr_fades);
KV_VARIABLE(arr_subtitles);
KV_VARIABLE(surf_screen);
KV_VARIABLE(state);
KV_VARIABLE(intro_is_ending);
KV_VARIABLE(ending_fade);
KV_VARIABLE(box_should_draw);
KV_VARIABLE(box);
KV_VARIABLE(scene_real);
KV_VARIABLE(hud_attack_id);
KV_VARIABLE(hud_attack_string);
KV_VARIABLE(hud_attack_xshift);
KV_VARIABLE(hud_attack_side);
KV_VARIABLE(hud_attack_time);
KV_VARIABLE(hud_attack_dur);
KV_VARIABLE(hud_wound_border_color);
KV_VARIABLE(hud_wound_icon_color);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_str);
KV_VARIABLE(port_ind);
KV_VARIABLE(port_ind_init);
KV_VARIABLE(typewriter_in);
KV_VARIABLE(typewriter_sound);
KV_VARIABLE(typewriter_reset);
KV_FUNCTION(variable_global_exists);
KV_FUNCTION(draw_texture_flush);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_FUNCTION(array_get);
KV_FUNCTION(string_upper);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(game_init);
KV_DECLARE_SCRIPT(texture_load);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(get_cont_text);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(text_linebreak);
KV_DECLARE_SCRIPT(typeset);

using ksl::Value;
using namespace title;

namespace {

// A new array of the given entries.
template <size_t N>
Value Array(ksl::Context& ksl, const Value (&entries)[N]) {
  // The size N is deduced from the braces at the call. array_set changes the array that out refers
  // to, so out itself can stay const.
  const Value out = ksl.Call(f_array_create, double(N), 0);
  for (size_t i = 0; i < N; ++i) ksl.Call(f_array_set, out, double(i), entries[i]);
  return out;
}

Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }

// The demo scenes' headlines and name-and-quote blocks, two entries a scene.
Value BiosTexts(ksl::Context& ksl) {
  struct Bio {
    int32_t name, quote;
  };
  // These are text ids, resolved through gtxt when the table is built. The position in this list
  // is the scene number.
  constexpr Bio kBios[4] = {{3065, 6009}, {3059, 2770}, {3061, 2505}, {3057, 1236}};
  const Value out = ksl.Call(f_array_create, 8, 0);
  for (int32_t k = 0; k < 4; ++k) {
    ksl.Call(f_array_set, out, 2 * k, Text(ksl, 700 + k));
    const Value name = ksl.Call(f_string_upper, Value("     ") + Text(ksl, kBios[k].name));
    // Even entries hold the headline and odd ones the block. Scene 1 fills entry 2 with text 701
    // and entry 3 with text 3059 in capitals, a blank line, and text 2770 in quotation marks with
    // its case kept.
    ksl.Call(f_array_set, out, 2 * k + 1, name + Value("\n\n\"") + Text(ksl, kBios[k].quote) + Value("\""));
  }
  ksl.Call(ksl_Script_font_set, 2);
  // Starts at 1 and steps by 2, so only the blocks are wrapped and the headlines stay as they are.
  for (int32_t k = 1; k < 8; k += 2) {
    ksl.Call(f_array_set, out, k, ksl.Call(ksl_Script_text_linebreak, ksl.Call(f_array_get, out, k), 180));
  }
  return out;
}

void BuildTables(ksl::Context& ksl) {
  auto s = ksl.self;
  // The key's name as every other prompt spells it (the keyboard's label of the confirm action).
  constexpr int32_t kTextEnterKey = 5891;
  // The input mode is read once, here, so the label matches the mode in force when the sequence is
  // created.
  const Value key = ksl.global[v_g_gamepad_mode_enabled].Get().Truth() ? ksl.Call(ksl_Script_get_cont_text, 13) : Text(ksl, kTextEnterKey);
  s[v_str_input] = Array(ksl, {key, Text(ksl, 3700), Text(ksl, 3701)});
  const Value subtitles = ksl.Call(f_array_create, 12, "");
  // Entries 1 to 10 take texts 3702 to 3711; entries 0 and 11 keep the fill value. The twelve
  // indices match those of the times in arr_subtitles below, so the two tables must change
  // together.
  for (int32_t n = 1; n <= 10; ++n) ksl.Call(f_array_set, subtitles, n, Text(ksl, 3701 + n));
  s[v_arr_subtitles_text] = subtitles;
  s[v_arr_bios_text] = BiosTexts(ksl);
  // Times in seconds on the music's clock. Step ends the intro once the timer passes the last
  // entry, 56, so that entry also sets the length of the film.
  s[v_arr_panels] = Array(ksl, {0, 7.2, 16.6, 23.9, 40, 56});
  const double fades[5][2] = {{8.2, 7.1}, {23, 23.6}, {26.9, 23.8}, {36, 38.7}, {50.4, 54.5}};
  const Value pairs = ksl.Call(f_array_create, 5, 0);
  for (int32_t i = 0; i < 5; ++i) ksl.Call(f_array_set, pairs, i, Array(ksl, {fades[i][0], fades[i][1]}));
  s[v_arr_fades] = pairs;
  s[v_arr_subtitles] = Array(ksl, {0, 7.5, 9.4, 12.9, 16.6, 19.7, 23.9, 30, 35.7, 42, 49.1, 99.9});
}

// The one-time set-up on the game's first entry; the first title state.
void FirstEntry(ksl::Context& ksl) {
  // Creating this global is what keeps later entries out of this function. Its value turns true
  // only in the Step event.
  ksl.global[v_game_init_done] = false;
  ksl.Call(ksl_Script_game_init);
  const bool firstBoot = !ksl.global[v_g_first_boot_done].Get().Truth() && Desktop();
  ksl.global[v_intro_state] = kStateIntro;
  ksl.global[v_intro_loop] = 0;
  // Later assignments win: the notice replaces the intro, and IDE mode replaces both.
  if (ksl.global[v_save_warning].Get().Truth() || firstBoot) ksl.global[v_intro_state] = kStateNotice;
  if (ksl.global[v_g_ide_mode].Get().Truth()) ksl.global[v_intro_state] = kStateSkip;
  ksl.self[v_bootmenu_active] = firstBoot;
}

void BannerAndShake(ksl::Context& ksl) {
  auto s = ksl.self;
  s[v_hud_attack_id] = -1;
  s[v_hud_attack_string] = "";
  s[v_hud_attack_xshift] = 0;
  s[v_hud_attack_side] = 0;
  s[v_hud_attack_time] = 0;
  s[v_hud_attack_dur] = 90;
  s[v_hud_wound_border_color] = ksl.global[v_g_cc_connect_lt].Get();
  s[v_hud_wound_icon_color] = 0;
  s[v_shake_time_max] = 12;
  s[v_shake_time] = -1;
  s[v_shake_str] = 6;
  s[v_port_ind] = 0;
  s[v_port_ind_init] = false;
}

}  // namespace

KV_OBJECT_EVENT(obj_menu_intro, Create, 0) {
  auto s = ksl.self;
  // Has to come before FirstEntry, which may set it to true; later entries keep false.
  s[v_bootmenu_active] = false;
  if (!ksl.Call(f_variable_global_exists, "game_init_done").Truth()) FirstEntry(ksl);
  ksl.Call(f_draw_texture_flush);
  for (const char* group : {"town_assets", "dialog_portraits", "UI_assets", "bg_title"}) {
    ksl.Call(ksl_Script_texture_load, group);
  }
  s[v_intro_loop_cur] = ksl.global[v_intro_loop].Get();
  s[v_subtitles_enabled] = true;
  BuildTables(ksl);
  // Not a valid surface, so the first Draw finds none and creates it.
  s[v_surf_screen] = -1;
  s[v_state] = ksl.global[v_intro_state].Get();
  s[v_intro_is_ending] = false;
  s[v_ending_fade] = 0;
  // Reads the state set above to decide the size of the application surface, and resets the timers
  // and scene values.
  ksl.Call(f_event_user, 10);
  // Copied before the global is cleared below, so a pending warning belongs to this one entry.
  s[v_box_should_draw] = ksl.global[v_save_warning].Get();
  const Value box = ksl.Call(ksl_Script_typeset, Text(ksl, 3008));
  buttons::CallOn(ksl, box, v_typewriter_in, 2, 0);
  buttons::CallOn(ksl, box, v_typewriter_sound, Array(ksl, {kSndTypewriter}), 0, 1, 1);
  s[v_box] = box;
  ksl.global[v_save_warning] = false;
  if (s[v_state].Get() == Value(kStateDemo)) {
    // The loop number picks the scene in cycles of five, where 0 and 1 both leave scene_real at 0.
    // For loop 3, d is 3, scene_real is 2 and entry is min(4, 6) + 1 = 5, the block of scene 2.
    // The largest entry is 7, the last of the eight.
    const double d = std::fmod(s[v_intro_loop_cur].Get().Real(), 5);
    if (d > 1) s[v_scene_real] = std::fmod(d - 1, 4);
    const int32_t entry = int32_t(std::min(2 * s[v_scene_real].Get().Real(), 6.0)) + 1;
    const Value bio = ksl.Call(ksl_Script_typeset, ksl.Call(f_array_get, s[v_arr_bios_text].Get(), entry));
    buttons::CallOn(ksl, bio, v_typewriter_reset);
    s[v_box] = bio;
  }
  BannerAndShake(ksl);
}
