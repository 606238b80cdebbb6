// Button actions of the title and in-game menus: loading a save slot, deleting one after its
// confirmation page, quitting, the in-game menu's pages, resuming and three option switches.
#include "game/save/Save.h"
#include "game/save/SaveContainer.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(DIP_new_saving);
KV_GLOBAL(g_current_save);
KV_GLOBAL(g_current_slot);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(save_to_delete);
KV_GLOBAL(save_to_delete_pos);
KV_GLOBAL(g_menu_previous);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_next);
KV_GLOBAL(g_pause_setting);
KV_GLOBAL(g_show_stat_info);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(pos);
KV_VARIABLE(bm);
KV_VARIABLE(init);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(sfx);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(fadeout_dest);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_mode_toggled);
KV_VARIABLE(submenu_index);
KV_VARIABLE(submenus);
KV_VARIABLE(anim_counter);
KV_VARIABLE(anim_counter_def);
KV_FUNCTION(string);
KV_FUNCTION(file_exists);
KV_FUNCTION(file_delete);
KV_FUNCTION(buffer_load);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(audio_sound_gain);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(menu_goto);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(load_game_new);
KV_DECLARE_SCRIPT(load_game);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(journal_close);
KV_DECLARE_SCRIPT(pause_resume);
KV_DECLARE_SCRIPT(change_gamepad_mode);

using ksl::Value;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kPageNewGame = 208;
constexpr int32_t kPageConfirmDelete = 212;
constexpr int32_t kPageIngameOptions = 213;
constexpr int32_t kSoundAskDelete = 177;
constexpr int32_t kFadeToGame = -2;
constexpr int32_t kFadeToQuit = -4;

// The file name of a slot's save, or of its checkpoint copy.
Value SlotFile(ksl::Context& ksl, const Value& pos, bool checkpoint) {
  return ksl.Call(f_string, pos) + Value(checkpoint ? ".checkpoint.hlm" : ".hlm");
}

// Reads the slot file as a preview of its progress; false (with the state as the reader left it)
// when the file is no save the game can restore.
bool PreviewSave(ksl::Context& ksl, const Value& path) {
  const Value b = ksl.Call(f_buffer_load, path);
  if (b == Value(-1)) return false;
  if (!ksl.global[v_DIP_new_saving].Get().Truth()) {
    return ksl.Call(ksl_Script_load_game, b, 1).Truth();  // the positional reader deletes the buffer
  }
  const char* fault = save::ReadRunSave(ksl, b);
  ksl.Call(f_buffer_delete, b);
  if (fault != nullptr) {
    ksl.Call(f_show_debug_message, path + Value(": ") + Value(fault));
    return false;
  }
  ksl.Call(ksl_Script_load_game_new, 1);
  return true;
}

}  // namespace

// 119: Switch the pause option.
Flow Type119(ksl::Context& ksl) {
  ksl.global[v_g_pause_setting] = !ksl.global[v_g_pause_setting].Get().Truth();
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 118: Switch the statistics information option.
Flow Type118(ksl::Context& ksl) {
  ksl.global[v_g_show_stat_info] = !ksl.global[v_g_show_stat_info].Get().Truth();
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 199: Switch gamepad mode.
Flow Type199(ksl::Context& ksl) {
  const bool on = !ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  ksl.global[v_g_gamepad_mode_enabled] = on;
  if (on) {
    // The cursor starts on this button.
    const Value me = ksl.self[v_id].Get();
    ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = me; });
    ksl.With(kObjGp, [&] { ksl.self[v_gp_mode_toggled] = true; });
  }
  ksl.Call(ksl_Script_change_gamepad_mode);
  ksl.self[v_init] = false;
  return Flow::kGoOn;
}

// 104: Open the in-game menu from the journal.
Flow Type104(ksl::Context& ksl) {
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjIngameMenu);
  ksl.Call(ksl_Script_journal_close);
  ksl.With(kObjIngameMenu, [&] {
    ksl.global[v_g_menu_previous] = 201;
    ksl.self[v_submenu_index] = 0;
    ksl.global[v_g_menu_current] = ksl.self[v_submenus][0].Get();
    ksl.Call(f_event_user, 1);
  });
  return Flow::kGoOn;
}

// 108: Load the save slot shown by the button.
Flow Type108(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value pos = s[v_pos].Get();
  ksl.global[v_g_current_save] = SlotFile(ksl, pos, s[v_bm].Get().Truth());
  ksl.global[v_g_current_slot] = pos;
  const Value path = Value(save::kGroupFolder) + ksl.global[v_g_current_save].Get();
  if (!ksl.Call(f_file_exists, path).Truth()) {
    ksl.Call(ksl_Script_menu_goto, kPageNewGame);
    return Flow::kGoOn;
  }
  bool loaded = false;
  try {
    loaded = PreviewSave(ksl, path);
  } catch (const KVKSLException&) {
    loaded = false;
  }
  if (!loaded) {
    // A save that cannot be read: the refusal sound instead of the click, and the menu stays.
    ksl.Call(ksl_Script_trace, "WARNING: OUTDATED SAVE");
    s[v_mouseover_time] = 0;
    ksl.Call(ksl_Script_sound_play, kSoundRefused);
    s[v_sfx] = false;
    return Flow::kGoOn;
  }
  // The menu continues the game after its fade-out; the saver then reads the slot in full.
  ksl.With(kObjMenu, [&] { ksl.self[v_fadeout_dest] = kFadeToGame; });
  ksl.global[v_g_tutorial_progression] = 0;
  return Flow::kGoOn;
}

// 115: Ask to delete the save slot shown by the button.
Flow Type115(ksl::Context& ksl) {
  const Value s = ksl.Call(ksl_Script_sound_play, kSoundAskDelete);
  ksl.Call(f_audio_sound_gain, s, 0.5, 0);
  const Value p = ksl.self[v_pos].Get();
  ksl.With(kObjBtn, [&] {
    auto& b = ksl.self;
    if (b[v_pos].Get() != p || b[v_type].Get() != Value(108)) return;
    ksl.global[v_save_to_delete] = SlotFile(ksl, b[v_pos].Get(), b[v_bm].Get().Truth());
    ksl.global[v_save_to_delete_pos] = b[v_pos].Get();
    ksl.Call(ksl_Script_menu_goto, kPageConfirmDelete);
  });
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
    ksl.With(kObjBtn, [&] {
      if (ksl.self[v_type].Get() != Value(109)) return;
      const Value back = ksl.self[v_id].Get();
      ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = back; });
    });
  }
  return Flow::kGoOn;
}

// 172: Confirm the deletion of a save slot.
Flow Type172(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.Call(ksl_Script_sound_play, kSoundDespawn);
  const Value folder(save::kGroupFolder);
  ksl.Call(f_file_delete, folder + g[v_save_to_delete].Get());
  // The slot's checkpoint copy goes with it.
  const Value checkpoint = folder + SlotFile(ksl, g[v_save_to_delete_pos].Get(), true);
  if (ksl.Call(f_file_exists, checkpoint).Truth()) ksl.Call(f_file_delete, checkpoint);
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(108)) ksl.Call(f_instance_destroy);
  });
  g[v_save_to_delete] = "";
  g[v_save_to_delete_pos] = -1;
  ksl.Call(f_instance_destroy);
  return Flow::kGoOn;
}

// 106: Resume the game.
Flow Type106(ksl::Context& ksl) {
  ksl.Call(ksl_Script_pause_resume);
  return Flow::kGoOn;
}

// 107: Turn the in-game menu to page 213.
Flow Type107(ksl::Context& ksl) {
  if (!ksl.Call(f_instance_exists, kObjIngameMenu).Truth()) return Flow::kGoOn;
  ksl.global[v_g_menu_previous] = ksl.global[v_g_menu_current].Get();
  ksl.global[v_g_menu_next] = kPageIngameOptions;
  // The page changes when the menu's turning animation ends.
  ksl.With(kObjIngameMenu, [&] { ksl.self[v_anim_counter] = ksl.self[v_anim_counter_def].Get(); });
  return Flow::kGoOn;
}

// 105: Quit the game from the title menu.
Flow Type105(ksl::Context& ksl) {
  ksl.With(kObjMenu, [&] { ksl.self[v_fadeout_dest] = kFadeToQuit; });
  return Flow::kGoOn;
}

}  // namespace button_actions
