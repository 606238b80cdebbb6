// Button actions: the quest choice of the town. A quest's first click plays its introduction; a
// later one shows its description with the embark button, whose click starts the run.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(quest_intro_played);
KV_GLOBAL(g_quest_desc);
KV_GLOBAL(amsidian_warning);
KV_GLOBAL(elevator_used);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_dungeon_floor);
KV_VARIABLE(character);
KV_VARIABLE(zone);
KV_VARIABLE(quest);
KV_VARIABLE(subimage);
KV_VARIABLE(dialog);
KV_VARIABLE(char_switch_time);
KV_VARIABLE(char_switch_speed);
KV_VARIABLE(char_switch_inc);
KV_VARIABLE(quest_time);
KV_VARIABLE(quest_anim_speed);
KV_VARIABLE(quest_inc);
KV_VARIABLE(shutters_time);
KV_VARIABLE(shutters_inc);
KV_VARIABLE(shutters_speed);
KV_VARIABLE(shutters_room);
KV_VARIABLE(shutters_dialog);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_exists);
KV_FUNCTION(string_replace_all);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(save_quest_progression);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(run_start);

using ksl::Value;

namespace button_actions {
namespace {

constexpr int32_t kTypeEmbark = 145;
constexpr int32_t kItemAmsidian = 72;
constexpr int32_t kTextAmsidianWarning = 942;
constexpr int32_t kTextQuestDone = 7075;
using namespace assets;
constexpr int32_t kTooltipQuest = 10;
// g_quest_intro entries from here on select the other description and withhold the embark.
constexpr int32_t kIntroOtherDescription = 5;

// The quest tooltip: the text, kept open, with its button (-1: none).
void ShowQuestTooltip(ksl::Context& ksl, const Value& text, int32_t button) {
  ksl.Call(ksl_Script_show_tooltip, text, 0, button, 0, 0, -1, kTooltipQuest);
  if (button < 0 || !buttons::GamepadMode(ksl)) return;
  ksl.With(buttons::kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(kTypeEmbark)) return;
    const Value embark = ksl.self[v_id].Get();
    ksl.With(buttons::kObjControl, [&] { ksl.self[v_gp_current_btn] = embark; });
  });
}

// The first visit: the quest banner, then the introduction (behind the shutters in chapter 2).
void PlayIntroduction(ksl::Context& ksl, const Value& slot) {
  auto& g = ksl.global;
  g[v_g_quest_intro][slot.Int()] = true;
  g[v_quest_intro_played] = slot;
  ksl.Call(ksl_Script_save_quest_progression);
  ksl.With(buttons::kObjControl, [&] {
    ksl.self[v_quest_time] = ksl.self[v_quest_anim_speed].Get();
    ksl.self[v_quest_inc] = 1;
  });
  const Value dialog = ksl.self[v_dialog].Get();
  if (ksl.Call(ksl_Script_get_chapter) == Value(2)) {
    ksl.With(buttons::kObjControl, [&] {
      ksl.self[v_shutters_inc] = 1;
      ksl.self[v_shutters_time] = ksl.self[v_shutters_speed].Get();
      ksl.self[v_shutters_room] = -1;
      ksl.self[v_shutters_dialog] = dialog;
    });
    ksl.Call(ksl_Script_sound_play, kSoundClosing);
  } else if (dialog.Truth()) {
    ksl.Call(ksl_Script_dialog_create, dialog);
  }
}

}  // namespace

// 144: Choose a quest: make its hero, zone and quest current; play its introduction or show its description with the embark button.
Flow Type144(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  ksl.Call(ksl_Script_tooltip_clear);
  const Value before = g[v_g_character_class].Get();
  ksl.Call(ksl_Script_select_character, s[v_character].Get(), Value());
  const Value quest = s[v_quest].Get();
  const Value slot = s[v_subimage].Get();
  g[v_g_current_zone] = s[v_zone].Get();
  g[v_g_current_quest] = quest;
  g[v_g_current_quest_slot] = slot;
  if (g[v_g_character_class].Get() != before) {
    ksl.With(buttons::kObjTown, [&] {
      ksl.self[v_char_switch_time] = Value(1) - ksl.self[v_char_switch_speed].Get();
      ksl.self[v_char_switch_inc] = -1;
    });
  }
  const Value intro = items::At(g[v_g_quest_intro].Get(), slot.Int());
  if (!intro.Truth()) {
    PlayIntroduction(ksl, slot);
    return Flow::kGoOn;
  }
  // No description while the shutters move.
  if (buttons::Field(buttons::kObjControl, v_shutters_time).Get() != Value(0)) return Flow::kStop;
  const bool other = intro >= Value(kIntroOtherDescription);
  Value text = other ? ksl.Call(ksl_Script_gtxt, Value(kTextQuestDone) + quest)
                     : items::At(g[v_g_quest_desc].Get(), quest.Int());
  text = ksl.Call(f_string_replace_all, text, "[c_yellow]", "[c_black]");
  text = ksl.Call(f_string_replace_all, text, "[c_blue]", "[c_black]");
  ShowQuestTooltip(ksl, text, intro > Value(kIntroOtherDescription - 1) ? -1 : kTypeEmbark);
  return Flow::kGoOn;
}

// 145: Embark on the chosen quest (warn once while amsidian is carried).
Flow Type145(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (ksl.Call(ksl_Script_inv_count, kItemAmsidian).Truth() && !g[v_amsidian_warning].Get().Truth()) {
    const Value shown = buttons::Field(buttons::kObjControl, v_speech_bubble_button).Get();
    if (ksl.Call(f_instance_exists, shown).Truth()) ksl.With(shown, [&] { ksl.Call(f_instance_destroy); });
    ShowQuestTooltip(ksl, ksl.Call(ksl_Script_gtxt, kTextAmsidianWarning), kTypeEmbark);
    ksl.Call(ksl_Script_sound_play, kSoundWarning);
    g[v_amsidian_warning] = true;
    return Flow::kGoOn;
  }
  ksl.With(buttons::kObjTown, [&] { ksl.Call(f_event_user, 1); });
  g[v_elevator_used] = false;
  g[v_g_quick_save] = false;
  g[v_g_dungeon_floor] = 1;
  ksl.Call(ksl_Script_run_start);
  return Flow::kGoOn;
}

}  // namespace button_actions
