// obj_menu, Draw End: what lies over the whole main menu: the development banner, the fade to
// black, in development runs the list of development switches the number keys toggle and the
// dialogue test's controls, and the black cover of the first frames.
#include <string>

#include "game/items/ItemRecord.h"
#include "game/menus/MenuController.h"
#include "game/menus/Menus.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Draws the menu's top layer in a fixed order in which later parts cover earlier ones: banner,
// fade, development list and dialogue test, then the start-up cover. Input is handled here as
// well: DevelopmentSwitches opens the list, SwitchKeys changes the global switches, and SwitchList
// then draws their new state in the same frame. The Step event drives spawn_timer and
// fadeout_timer, which are only read here, and it arms the dialogue test through
// DEBUG_dialog_test_enabled.
KV_VARIABLE(spawn_timer);
KV_VARIABLE(fadeout_timer);
KV_VARIABLE(DIP_is_enabled);
KV_VARIABLE(DIP_dialog_num);
KV_VARIABLE(DEBUG_dialog_test_enabled);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(name);
KV_VARIABLE(mouse_compatible);
KV_VARIABLE(mouse_mode);
KV_GLOBAL(g_ide_mode);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(DIP_map_testing_enabled);
KV_GLOBAL(DIP_current_quest_and_floor_position);
KV_GLOBAL(DIP_map_list);
KV_GLOBAL(DIP_map_unlock_all_tiles);
KV_GLOBAL(DIP_enemy_swap_enabled);
KV_GLOBAL(DIP_item_spawn);
KV_GLOBAL(DIP_dialog_test);
KV_FUNCTION(draw_sprite_stretched_ext);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(instance_create_depth);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(array_length);
KV_FUNCTION(clamp);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(dialog_create);

using namespace menus;
using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kGreen = 0x00FF00, kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0;
constexpr int32_t kLeft = 0, kRight = 2;
constexpr int32_t kKeyShift = 16, kKeyLeftBracket = 219, kKeyRightBracket = 221;
constexpr int32_t kActionLeftShoulder = 10, kActionSelect = 12, kActionButton2 = 8;
constexpr int32_t kLastDialog = 94;

// Alpha runs from 0, invisible, to 1, opaque: the fade passes a fraction, the start-up cover
// passes 1.
void Cover(ksl::Context& ksl, const Value& alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, 480, 270, kBlack, alpha);
}
// The key codes of digits and capital letters equal their character codes, so callers can pass '1'
// or 'P' directly. The answer is true only in the frame the key goes down, so a held key toggles a
// switch once.
bool Pressed(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check_pressed, key).Truth(); }
bool Flag(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }
void Toggle(ksl::Context& ksl, const ksl::Name& global) { ksl.global[global] = !Flag(ksl, global); }
const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

void Banner(ksl::Context& ksl) {
  std::string text;
  if (Flag(ksl, v_g_ide_mode)) text += "* IDE MODE ENABLED\n";
  if (Flag(ksl, v_g_debug_enabled)) text += "* DEBUG OPTIONS ENABLED";
  // An open sound test hides the banner even when one of the two modes is on.
  if (text.empty() || Exists(ksl, kObjSoundTest)) return;
  ksl.Call(ksl_Script_font_set, kFontDialog);
  ksl::DrawSetHAlign(kRight);
  ksl.Call(ksl_Script_draw_text_outline, 460, 16, kBlack, kGreen, Value(text.c_str()), 10);
  // The alignment stays in force until it is changed, and SwitchList draws from x = 16 without
  // setting it, so it has to go back to left here.
  ksl::DrawSetHAlign(kLeft);
}

// Both ends of the map list lead here: key 2 stepping below the first entry and key 3 stepping
// past the last.
void MapTestingOff(ksl::Context& ksl) {
  ksl.global[v_DIP_map_testing_enabled] = false;
  ksl.global[v_DIP_current_quest_and_floor_position] = 0;
}

// The number keys 1 to 7; the gamepad combination that opened the list also toggles key 4's.
void SwitchKeys(ksl::Context& ksl, bool combination) {
  auto& g = ksl.global;
  const auto acted = [&] { ksl.Call(ksl_Script_sound_play, kSoundSkip); };
  if (Pressed(ksl, '1')) {
    Toggle(ksl, v_g_gamepad_mode_enabled);
    const bool gamepad = Flag(ksl, v_g_gamepad_mode_enabled);
    // Inside With, ksl.self is the sound test instance, not the menu; if none exists the block
    // does not run. Turning gamepad mode off restores mouse_compatible but leaves mouse_mode as it
    // was.
    ksl.With(kObjSoundTest, [&] {
      ksl.self[v_mouse_compatible] = !gamepad;
      if (gamepad) ksl.self[v_mouse_mode] = false;
    });
    acted();
  }
  // While map testing is off this only plays the sound. From position 1 the first press gives 0,
  // and the next gives -1, which switches testing off.
  if (Pressed(ksl, '2')) {
    if (Flag(ksl, v_DIP_map_testing_enabled)) {
      g[v_DIP_current_quest_and_floor_position] -= 1;
      if (g[v_DIP_current_quest_and_floor_position].Get() < Value(0)) MapTestingOff(ksl);
    }
    acted();
  }
  // The first press turns testing on at entry 0 and later ones move forward. With three entries
  // the presses give 0, 1 and 2, and the fourth reaches 3, the length, which switches testing off.
  if (Pressed(ksl, '3')) {
    if (!Flag(ksl, v_DIP_map_testing_enabled)) {
      g[v_DIP_map_testing_enabled] = true;
      g[v_DIP_current_quest_and_floor_position] = 0;
    } else {
      g[v_DIP_current_quest_and_floor_position] += 1;
      // The check directly follows the increase because SwitchList uses this position as an index
      // later in the same frame.
      if (g[v_DIP_current_quest_and_floor_position].Get() >= ksl.Call(f_array_length, g[v_DIP_map_list].Get())) {
        MapTestingOff(ksl);
      }
    }
    acted();
  }
  if (Pressed(ksl, '4') || combination) {
    Toggle(ksl, v_DIP_map_unlock_all_tiles);
    acted();
  }
  if (Pressed(ksl, '5')) {
    Toggle(ksl, v_DIP_enemy_swap_enabled);
    acted();
  }
  if (Pressed(ksl, '6')) {
    Toggle(ksl, v_DIP_item_spawn);
    acted();
  }
  // No flag is kept for this switch: whether the instance exists is its state. Called without an
  // argument, instance_destroy removes the instance that With has made current.
  if (Pressed(ksl, '7')) {
    if (!Exists(ksl, kObjAbilityTest)) {
      ksl.Call(f_instance_create_depth, ksl.self[v_x].Get(), ksl.self[v_y].Get(), 0, kObjAbilityTest);
    } else {
      ksl.With(kObjAbilityTest, [&] { ksl.Call(f_instance_destroy); });
    }
    acted();
  }
}

void SwitchList(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.Call(ksl_Script_font_set, kFontCutscene);
  ksl.Call(ksl_Script_draw_text_outline, 16, 16, kBlack, kWhite, "DIP Switches:\n (Toggle with number keys)\n");
  const bool testing = Flag(ksl, v_DIP_map_testing_enabled);
  // The position names a list entry only while testing is on, so the entry is looked up only then.
  Value floor = "OFF";
  if (testing) {
    const Value entry = items::At(g[v_DIP_map_list].Get(), g[v_DIP_current_quest_and_floor_position].Get().Int());
    floor = ksl::Scope(entry.Object())[v_name].Get();
  }
  const struct {
    Value text;
    bool on;
  } lines[] = {
      {Value("[1] Gamepad mode: ") + Value(OnOff(Flag(ksl, v_g_gamepad_mode_enabled))), Flag(ksl, v_g_gamepad_mode_enabled)},
      {Value("[2] - Map Testing"), testing},
      {Value("[3] + Map Testing (At Elevator): ") + floor, testing},
      {Value("[4] Unlock All Map Tiles: ") + Value(OnOff(Flag(ksl, v_DIP_map_unlock_all_tiles))),
       Flag(ksl, v_DIP_map_unlock_all_tiles)},
      {Value("[5] Enemy Sprite Swap (press -/+ in battle): ") + Value(OnOff(Flag(ksl, v_DIP_enemy_swap_enabled))),
       Flag(ksl, v_DIP_enemy_swap_enabled)},
      {Value("[6] Item Spawn Function (press * in map/battle): ") + Value(OnOff(Flag(ksl, v_DIP_item_spawn))),
       Flag(ksl, v_DIP_item_spawn)},
      {Value("[7] Show Abilities Icons Test (toggle on/off with 7)"), false},
  };
  int32_t y = 56;
  for (const auto& line : lines) {
    ksl.Call(ksl_Script_draw_text_outline, 16, y, kBlack, line.on ? kGreen : kGrey, line.text);
    y += 16;
  }
}

void DialogueTest(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (Pressed(ksl, kKeyLeftBracket)) {
    ksl.Call(ksl_Script_sound_play, kSoundSkip);
    s[v_DIP_dialog_num] -= 1;
  }
  if (Pressed(ksl, kKeyRightBracket)) {
    ksl.Call(ksl_Script_sound_play, kSoundSkip);
    s[v_DIP_dialog_num] += 1;
  }
  if (Pressed(ksl, 'P')) {
    ksl.global[v_DIP_dialog_test] = true;
    ksl.Call(ksl_Script_dialog_create, s[v_DIP_dialog_num].Get());
  }
  // Brings a step past either end back before the number is drawn: 94 + 1 = 95 becomes 94 again,
  // and 0 - 1 becomes 0. The key's sound has played by then.
  s[v_DIP_dialog_num] = ksl.Call(f_clamp, s[v_DIP_dialog_num].Get(), 0, kLastDialog);
  ksl.Call(ksl_Script_font_set, kFontCutscene, 1);
  ksl.Call(ksl_Script_draw_text_outline, 460, 8, kBlack, kGreen, s[v_DIP_dialog_num].Get());
}

void DevelopmentSwitches(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Taken before the list can open, so combination can be true only in the frame that opens it,
  // and holding Shift and D does not replay the sound while the list is open.
  const bool closed = !s[v_DIP_is_enabled].Get().Truth();
  const bool combination = closed && ksl.Call(ksl_Script_input, kActionLeftShoulder).Truth() &&
                           ksl.Call(ksl_Script_input, kActionSelect).Truth() &&
                           ksl.Call(ksl_Script_input_pressed, kActionButton2).Truth();
  const bool shiftD = ksl.Call(f_keyboard_check, kKeyShift).Truth() && ksl.Call(f_keyboard_check, 'D').Truth();
  if ((closed && shiftD) || combination) {
    s[v_DIP_is_enabled] = true;
    ksl.Call(ksl_Script_sound_play, kSoundRoll);
  }
  if (s[v_DIP_is_enabled].Get().Truth()) {
    // The list belongs to the top and slot pages; it closes elsewhere, after this frame's keys.
    if (!IsOneOf(ksl.global[v_g_menu_current].Get(), {kPageTop, kPageSlots})) s[v_DIP_is_enabled] = false;
    SwitchKeys(ksl, combination);
    SwitchList(ksl);
  }
  // This does not need the list to be open. The value 1 comes from a key chord that Step accepts
  // on this same page.
  if (ksl.global[v_g_menu_current].Get() == Value(kPageLeaderboard) &&
      s[v_DEBUG_dialog_test_enabled].Get() == Value(1)) {
    DialogueTest(ksl);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_menu, Draw, 73) {
  auto& s = ksl.self;
  Banner(ksl);
  const Value fade = s[v_fadeout_timer].Get();
  // A negative timer means that no fade is running. A timer at half of kFadeSteps gives an alpha
  // of 0.5.
  if (fade >= Value(0)) Cover(ksl, fade / Value(kFadeSteps));
  if (Flag(ksl, v_g_debug_enabled)) DevelopmentSwitches(ksl);
  // Drawn last so that it hides everything above. Step raises spawn_timer before drawing, so the
  // cover lifts in the frame where the timer reaches 3, the same one in which Step starts the
  // music.
  if (s[v_spawn_timer].Get() < Value(3)) Cover(ksl, 1);
}
