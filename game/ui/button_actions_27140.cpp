// Button actions: skipping a conversation or the credits, the battle's hero change, relocation
// end and Greed's two buttons, and the map's locked-door key.
#include <vector>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(finale_progression);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_new_draft_queue);
KV_GLOBAL(fleet_defeated);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(relocate);
KV_GLOBAL(g_greed_voracity_pause);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_VARIABLE(credits_are_ending);
KV_VARIABLE(finale_state);
KV_VARIABLE(finale_draw_gem);
KV_VARIABLE(alarm);
KV_VARIABLE(skipping);
KV_VARIABLE(flash_time);
KV_VARIABLE(time);
KV_VARIABLE(swap_chars);
KV_VARIABLE(inc);
KV_VARIABLE(anim_speed);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(box);
KV_VARIABLE(typewriter_skip);
KV_VARIABLE(dialog_wait);
KV_VARIABLE(dialog_wait_bgm);
KV_VARIABLE(dialog_force_countdown);
KV_VARIABLE(fleet);
KV_VARIABLE(visible);
KV_VARIABLE(available);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(clicked_once);
KV_VARIABLE(prev_selected_char);
KV_VARIABLE(current_selected_char);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(char_x_offset_def);
KV_VARIABLE(alignment);
KV_VARIABLE(index);
KV_VARIABLE(decay_time);
KV_VARIABLE(greeds_greed);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(near_locked_door);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(id);
KV_VARIABLE(lit);
KV_VARIABLE(locked);
KV_VARIABLE(lock_opening);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(ds_queue_clear);
KV_FUNCTION(ds_queue_enqueue);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(screen_flash);
KV_DECLARE_SCRIPT(scr_change_character_on_battle);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(close_greed_menu);
KV_DECLARE_SCRIPT(light_room);

using ksl::Value;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kMaxSkippedLines = 100;
constexpr int32_t kStatusRelocation = 7;
constexpr int32_t kTextVoracity = 7953;
constexpr int32_t kTypeVoracity = 186;
constexpr int32_t kEnemy = 1;

// The battle against Greed, in the room of battles.
bool FightingGreed(ksl::Context& ksl) {
  return buttons::Room() == buttons::kRoomBattle &&
         items::At(ksl.global[v_g_character_name].Get(), kEnemy) == Value("greed");
}

// One repetition of the skip on the dialogue that is self: true when the box was fully open and
// its line was advanced, so that the next line may be skipped too.
bool SkipOneLine(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  ksl::TargetMember flash = buttons::Field(buttons::kObjControl, v_flash_time);
  if (flash.Get() > Value(0)) {
    flash = 0;
    s[v_alarm][0] = -1;
  }
  if (s[v_time].Get() == Value(1)) {
    if (g[v_fleet_defeated].Get().Truth()) {
      ksl.With(kObjMapInteractable, [&] {
        if (ksl.self[v_fleet].Get().Truth()) ksl.self[v_visible] = false;
      });
    }
    ksl.Call(f_event_user, 0);
    // A box whose text element is not made yet (-1) has no typewriter to finish.
    if (const Value box = s[v_box].Get(); box.Truth()) buttons::CallOn(ksl, box, v_typewriter_skip);
    s[v_dialog_wait] = -1;
    s[v_dialog_wait_bgm] = -1;
    s[v_dialog_force_countdown] = -1;
    return true;
  }
  // The final fight's opening words are cut short once Greed has been hurt.
  if (FightingGreed(ksl) && g[v_finale_progression].Get() == Value(3) &&
      items::At(g[v_g_wounds].Get(), kEnemy) != items::At(g[v_g_life].Get(), kEnemy) &&
      (s[v_time].Get() > Value(0) || s[v_preboss_wait].Get() > Value(0))) {
    s[v_preboss_wait] = -1;
    ksl.Call(ksl_Script_screen_flash);
    ksl.Call(ksl_Script_sound_play, kSoundGate);
    ksl.Call(f_instance_destroy);
  }
  return false;
}

void SetSkipping(ksl::Context& ksl, bool on) {
  ksl.With(buttons::kObjDialog, [&] { ksl.self[v_skipping] = on; });
}

}  // namespace

// 179: Skip the conversation lines that are ready (at most 100); end the credits; jump the final Greed fight to its last stage.
Flow Type179(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.With(buttons::kObjCredits, [&] { ksl.self[v_credits_are_ending] = true; });
  const Value stage = g[v_finale_progression].Get();
  if (FightingGreed(ksl) && (stage == Value(1) || stage == Value(2))) {
    g[v_finale_progression] = 3;
    ksl.With(buttons::kObjBattle, [&] {
      ksl.self[v_finale_state] = 5;
      ksl.self[v_finale_draw_gem] = true;
      ksl.Call(f_ds_queue_clear, ksl.global[v_g_new_draft_queue].Get());
      ksl.self[v_alarm][9] = 1;
    });
  }
  SetSkipping(ksl, true);
  ksl.With(buttons::kObjDialog, [&] {
    for (int32_t i = 0; i < kMaxSkippedLines && SkipOneLine(ksl); ++i) {
    }
    // Stopped on an open box with a change of speaker pending (the line cap, a line that holds
    // the talk): its closing starts, as an advance's does, so the next speaker comes.
    auto& s = ksl.self;
    if (s[v_time].Get() == Value(1) && s[v_swap_chars].Get().Truth() && s[v_inc].Get() < Value(0)) {
      s[v_time] = Value(1) - s[v_anim_speed].Get();
    }
  });
  SetSkipping(ksl, false);
  return Flow::kGoOn;
}

// 140: End relocation mode; then offer Greed's voracity or close the tooltip.
Flow Type140(ksl::Context& ksl) {
  ksl.global[v_relocate] = false;
  ksl.With(kObjStatusEffect, [&] {
    if (ksl.self[v_alignment].Get() == Value(0) && ksl.self[v_index].Get() == Value(kStatusRelocation)) {
      ksl.self[v_decay_time] = 1;
    }
  });
  if (ksl.global[v_g_greed_voracity_pause].Get().Truth()) {
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTextVoracity), 0, kTypeVoracity, 0);
  } else {
    ksl.Call(ksl_Script_tooltip_clear);
  }
  return Flow::kGoOn;
}

// 165: Change the playable character during a battle.
Flow Type165(ksl::Context& ksl) {
  if (!ksl.self[v_available].Get().Truth()) {
    ksl.Call(ksl_Script_sound_play, kSoundRefused);
    return Flow::kGoOn;
  }
  ksl.With(buttons::kObjBattle, [&] {
    ksl.self[v_prev_selected_char] = ksl.self[v_current_selected_char].Get();
    ksl.self[v_char_x_offset] = ksl.self[v_char_x_offset_def].Get();
    ksl.Call(ksl_Script_sound_play, kSoundSwitch);
    ksl.Call(ksl_Script_scr_change_character_on_battle);
  });
  ksl.self[v_mouseover_time] = 0;
  ksl.self[v_clicked_once] = true;
  return Flow::kGoOn;
}

// 183: Close Greed's trading menu.
Flow Type183(ksl::Context& ksl) {
  ksl.Call(ksl_Script_close_greed_menu);
  return Flow::kGoOn;
}

// 185: Open the locked doors of the hero's room with one key.
Flow Type185(ksl::Context& ksl) {
  auto& g = ksl.global;
  // The button is live only while a locked door of the entered room waits, so the key is spent
  // at once.
  g[v_g_key_count] -= 1;
  ksl.With(buttons::kObjMap, [&] { ksl.self[v_near_locked_door] = false; });
  Value heroRoom;
  ksl.With(kObjRoom, [&] {
    if (ksl.self[v_xpos].Get() == g[v_g_hero_x].Get() && ksl.self[v_ypos].Get() == g[v_g_hero_y].Get()) {
      heroRoom = ksl.self[v_id].Get();
    }
  });
  if (heroRoom.IsUndefined()) return Flow::kGoOn;
  std::vector<Value> doors;
  ksl.With(kObjDoor, [&] {
    auto& d = ksl.self;
    if (d[v_locked].Get().Truth() && !d[v_lock_opening].Get().Truth() &&
        (d[v_parent_room].Get() == heroRoom || d[v_second_parent_room].Get() == heroRoom)) {
      doors.push_back(d[v_id].Get());
    }
  });
  for (const Value& door : doors) {
    ksl.With(door, [&] {
      auto& d = ksl.self;
      d[v_lock_opening] = true;
      for (const ksl::Name* side : {&v_parent_room, &v_second_parent_room}) {
        const Value room = d[*side].Get();
        bool lit = true;
        ksl.With(room, [&] { lit = ksl.self[v_lit].Get().Truth(); });
        if (!lit) ksl.Call(ksl_Script_light_room, room);
      }
      ksl.Call(f_event_user, 3);
      ksl.Call(ksl_Script_sound_play, kSoundDoorOpens);
    });
  }
  return Flow::kGoOn;
}

// 186: Accept Greed's voracity once per battle.
Flow Type186(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.Call(f_instance_destroy);
  ksl.Call(ksl_Script_tooltip_clear);
  g[v_g_greed_voracity_pause] = false;
  g[v_g_paused] = true;
  ksl.With(buttons::kObjBattle, [&] {
    if (ksl.self[v_greeds_greed].Get().Truth()) return;
    const Value queue = ksl.global[v_g_new_draft_queue].Get();
    ksl.Call(f_ds_queue_enqueue, queue, "VORACITY");
    ksl.Call(f_ds_queue_enqueue, queue, "END");
    ksl.self[v_new_draft_time] = 1;
    ksl.Call(ksl_Script_set_icon_shine, 0, 33, 1);
    ksl.self[v_greeds_greed] = true;
  });
  return Flow::kGoOn;
}

}  // namespace button_actions
