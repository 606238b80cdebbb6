// The black fade: it darkens at fade_speed (slower over music until the player hurries it), does
// at its darkest point whatever the darkness was for (leaving the run-end summary, the chapter
// events of the campaign, a rest, the end of a battle), and clears again. fade_delay holds it.
#include "game/controller/Transitions.h"
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(fade_time);
KV_VARIABLE(fade_speed);
KV_VARIABLE(fade_skip);
KV_VARIABLE(fade_inc);
KV_VARIABLE(fade_delay);
KV_VARIABLE(alarm);
KV_VARIABLE(id);
KV_VARIABLE(depth);
KV_VARIABLE(cleared);
KV_VARIABLE(town_music);
KV_VARIABLE(stored_id);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(weapon_hover);
KV_GLOBAL(skip_elevator_promt);
KV_GLOBAL(boss_slain);
KV_GLOBAL(quest_completed);
KV_GLOBAL(g_rest_value);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_starting_stamina);
KV_GLOBAL(g_rest_used);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(smoke_bomb_used);
KV_GLOBAL(fleet_defeated);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_paused);
KV_FUNCTION(room_goto);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(return_to_town);
KV_DECLARE_SCRIPT(toggle_building);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(bgm_queue);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(tutorial_end);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(texture_load);

namespace controller {
namespace {

using namespace assets;
constexpr int32_t kActionBack = 12;
constexpr int32_t kStamina = 4;
// CaptionAlpha in ControlDraw.h has the same 180 written into its formula, so the two must change
// together.
constexpr int32_t kChapterHold = 180;
// From near 0 this takes about 113 steps to reach the 0.9 at which Darkest runs.
constexpr double kSlowStep = 0.008;

bool QuestIs(ksl::Context& ksl, double value) { return ksl.global[v_g_quest_progression].Get() == ksl::Value(value); }
// True for the value 0 alone. The value -1, which the gamepad prompts require before they draw in
// town, gives false here.
bool NoTownWindow(ksl::Context& ksl) { return ksl.global[v_g_town_window].Get() == ksl::Value(0); }
// A field of the music object (undefined while it has none).
ksl::Value MusicField(ksl::Context& ksl, const ksl::Name& field) {
  ksl::Value value;
  // With several instances the last one visited wins, unlike FieldOf, which keeps the first.
  ksl.With(kObjMusic, [&] { value = ksl.self[field].Get(); });
  return value;
}

// Applies the rest at the darkest point. buff_stamina runs before g_stat_value is read, so the
// pool stored in town is the one after the buff. Outside town the structure the player stands at
// is marked cleared instead.
void Rest(ksl::Context& ksl, int32_t room) {
  ksl.Call(ksl_Script_bgm_queue, MusicField(ksl, v_stored_id));
  ksl.Call(ksl_Script_buff_stamina, 0, ksl.global[v_g_rest_value].Get());
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  if (room == kRoomTown) {
    // The rested pool is the class's own from now on: a save and the next run start from it.
    ksl.global[v_g_starting_stamina][hero] = items::At(ksl.global[v_g_stat_value].Get(), kStamina, 0);
    ksl.global[v_g_rest_used][hero] = true;
    return;
  }
  const ksl::Value structure = ksl.Call(ksl_Script_find_current_room, 0);
  // Without a structure there is nothing to mark; both undefined and -1 stand for that.
  if (structure.IsUndefined() || structure == ksl::Value(-1)) return;
  ksl.With(structure, [&] { ksl.self[v_cleared] = true; });
}

// The tutorial's first battle fade (progression 1) moves on to 2 and stays in the room, loading
// textures for what follows. Any other battle fade changes room: to the map after a smoke bomb or
// with fleet_defeated at 2, otherwise to the run end.
void LeaveBattle(ksl::Context& ksl) {
  if (ksl.global[v_g_tutorial_progression].Get() == ksl::Value(1)) {
    ksl.global[v_g_tutorial_progression] = 2;
    ksl.With(kObjTutorial, [&] { ksl.self[v_depth] = 10; });
    for (const char* group : {"Default", "dialog_portraits", "ui_assets", "battle_fx", "chr_fleet", "mon_dummy"}) {
      ksl.Call(ksl_Script_texture_load, group);
    }
    return;
  }
  const bool fled = ksl.global[v_smoke_bomb_used].Get().Truth() || ksl.global[v_fleet_defeated].Get() == ksl::Value(2);
  ksl.Call(f_room_goto, fled ? kRoomMap : kRoomRunEnd);
}

// The darkest point; true when it left the run-end summary.
bool Darkest(ksl::Context& ksl, int32_t room) {
  auto& s = ksl.self;
  // Turning the direction first makes the next moving step fall below 0.9 again, so at a steady
  // speed this function runs once per fade: 0.904 is followed by 0.896.
  s[v_fade_inc] = -1;
  if (room == kRoomRunEnd) {
    ksl.Call(ksl_Script_return_to_town);
    return true;
  }
  if (QuestIs(ksl, 1000)) {
    ksl.global[v_skip_elevator_promt] = false;
    ksl.Call(ksl_Script_toggle_building, 5);
    ksl.Call(ksl_Script_select_character, 2, ksl::Value());
    // StepFade counts this down before it moves fade_time again, so the screen stays dark for 180
    // steps. Alarm 9 gets the same count.
    s[v_fade_delay] = kChapterHold;
    s[v_alarm][9] = s[v_fade_delay].Get();
  }
  if (QuestIs(ksl, 20000) && !NoTownWindow(ksl)) {
    ksl.global[v_skip_elevator_promt] = false;
    ksl.Call(ksl_Script_select_character, 2, ksl::Value());
    ksl.Call(ksl_Script_toggle_building, 5);
    s[v_fade_delay] = kChapterHold;
  }
  if (QuestIs(ksl, 30003)) {
    ksl.global[v_boss_slain] = true;
    ksl.global[v_quest_completed] = true;
    ksl.Call(f_room_goto, kRoomRunEnd);
  }
  if (NoTownWindow(ksl)) Rest(ksl, room);
  // The delay test leaves out the chapter holds set above; for those StepFade queues the town
  // music later, while the fade clears.
  if (room == kRoomTown && s[v_fade_delay].Get() == ksl::Value(0)) {
    ksl.Call(ksl_Script_bgm_queue, MusicField(ksl, v_town_music));
    ksl.Call(ksl_Script_tooltip_clear);
    ksl.With(kObjTown, [&] { ksl.self[v_alarm][0] = 30; });
  } else if (room == kRoomBattle) {
    LeaveBattle(ksl);
  } else if (room == kRoomSpoils && ksl.global[v_g_tutorial_progression].Get() == ksl::Value(3)) {
    ksl.Call(ksl_Script_tutorial_end);
    ksl.Call(ksl_Script_award_achievement, "TUTORIAL");
  } else if (room == kRoomMap && ksl.global[v_g_wounds][0].Get() >= ksl.global[v_g_life][0].Get()) {
    ksl.Call(f_room_goto, kRoomRunEnd);
  }
  return false;
}

// Ends the slow pace. Requiring fade_skip to be 0 keeps further clicks in the same fade from
// playing the page sound again.
void HurryOnClick(ksl::Context& ksl) {
  const bool asked = ksl.Call(ksl_Script_mouse_btn_pressed, 1).Truth() ||
                     ksl.Call(ksl_Script_input_pressed, kActionBack).Truth();
  if (asked && ksl.self[v_fade_skip].Get() == ksl::Value(0) && NoTownWindow(ksl)) {
    ksl.self[v_fade_skip] = 1;
    ksl.Call(ksl_Script_sound_play, kSoundPage);
  }
}

}  // namespace

// Advances the fade by one step and returns true only when Darkest has left the run-end summary.
// fade_time rests at 0 or below and at 1 or above; only values strictly between are moved, so a
// fade starts when fade_time is put just above 0.
bool StepFade(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (s[v_fade_delay].Get() != ksl::Value(0)) {
    s[v_fade_delay] -= 1;
    return false;
  }
  // Kept from before the move so that the end of the function can tell the step that crosses 0.2
  // from later ones.
  const ksl::Value before = s[v_fade_time].Get();
  if (!(before > ksl::Value(0) && before < ksl::Value(1))) return false;
  const int32_t room = CurrentRoom();
  const ksl::Value hover = ksl.global[v_weapon_hover].Get();
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth() && room == kRoomTown && hover != ksl::Value(-1)) {
    ksl.With(kObjInvBtn, [&] {
      if (ksl.self[v_id].Get() == hover) ksl.Call(f_event_user, 4);
    });
  }
  ksl::Value step = s[v_fade_speed].Get();
  // Comes before the speed is chosen, so a click already quickens the step in which it is made.
  HurryOnClick(ksl);
  if (s[v_fade_skip].Get() == ksl::Value(0) && ksl.global[v_g_music_volume].Get() > ksl::Value(0) && NoTownWindow(ksl)) {
    step = kSlowStep;
  }
  s[v_fade_time] += step * s[v_fade_inc].Get();
  // The room was read before the move and is handed on, so all of Darkest's choices rest on the
  // same room. Returning here skips the clearing work below.
  if (s[v_fade_time].Get() >= ksl::Value(0.9) && Darkest(ksl, room)) return true;
  const ksl::Value now = s[v_fade_time].Get();
  // The direction test matters because fade_time is also below 0.2 while the screen is starting to
  // darken, when the game must not be unpaused.
  if (now <= ksl::Value(0.2) && s[v_fade_inc].Get() < ksl::Value(0)) {
    ksl.global[v_g_paused] = false;
    // The town music restarts once per fade: in the step that crosses 0.2 at progression 20000
    // (not in every later step), in the step that ends the fade at 1000.
    const bool crossing = before > ksl::Value(0.2);
    if ((QuestIs(ksl, 20000) && crossing) || (QuestIs(ksl, 1000) && now <= ksl::Value(0))) {
      ksl.Call(ksl_Script_bgm_stop);
      ksl.Call(ksl_Script_bgm_queue, MusicField(ksl, v_town_music));
    }
  }
  return false;
}

}  // namespace controller
