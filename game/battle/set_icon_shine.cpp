// set_icon_shine(): makes its own icon or slot button shine twice, with the shine sound.
// set_icon_shine(true, item): the slot buttons holding the item shine (the equipment for an item
// of kind 11, else the bag; of items 0 and 5 only slot 0).
// set_icon_shine(false, index, alignment): the side's icons of that id shine, and the battle
// controller's banners present the passive that triggered.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_data);
KV_GLOBAL(DIP_show_triggered_passive_names);
KV_VARIABLE(alignment);
KV_VARIABLE(index);
KV_VARIABLE(type);
KV_VARIABLE(id);
KV_VARIABLE(shine_timer);
KV_VARIABLE(shine_remaining);
KV_VARIABLE(hud_passives_display);
// The enemy banner keeps each entry spread over three parallel arrays: this one,
// hud_show_description and hud_triggered. Insert into or replace all three together, or an icon is
// paired with another entry's flags.
KV_VARIABLE(hud_enemy_passives);
KV_VARIABLE(hud_show_description);
KV_VARIABLE(hud_triggered);
KV_VARIABLE(hud_passives_index);
KV_VARIABLE(hud_passives_timer_max);
KV_VARIABLE(hud_passives_timer);
KV_VARIABLE(hud_passives_countdown);
KV_VARIABLE(hud_passives_x_offset_def);
KV_VARIABLE(hud_passives_x_offset);
KV_VARIABLE(hud_passives_y_offset_def);
KV_VARIABLE(hud_passives_y_offset);
KV_VARIABLE(hud_passives_a);
KV_VARIABLE(enemy_passive_interrupts_showcase);
KV_VARIABLE(passives_triggered_descriptions);
KV_VARIABLE(hud_player_passives_display);
KV_VARIABLE(hud_player_passives);
KV_VARIABLE(hud_player_triggered);
KV_VARIABLE(hud_player_passives_index);
KV_VARIABLE(hud_player_passives_timer);
KV_VARIABLE(hud_player_passives_x_offset);
KV_VARIABLE(hud_player_passives_y_offset);
KV_VARIABLE(hud_player_passives_a);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(array_insert);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kEquipmentKind = 11;
constexpr int32_t kSilentHeroIcon = 35;  // shines without a banner

// Works on whatever instance is self, so inside a With it marks the one being visited. The count
// is set to 2, not added to, so a second trigger restarts the shine and does not lengthen it.
void Shine(ksl::Context& ksl) {
  ksl.self[v_shine_timer] = 0;
  ksl.self[v_shine_remaining] = 2;
}

// Several slot buttons can match in one pass; the first starts the sound and the rest find it
// already playing, so it does not stack.
void PlayUnlessPlaying(ksl::Context& ksl) {
  if (!ksl.Call(f_audio_is_playing, kSoundWarning).Truth()) ksl.Call(ksl_Script_sound_play, kSoundWarning);
}

Value Array1(ksl::Context& ksl, const Value& value) { return ksl.Call(f_array_create, 1, value); }

// The battle controller's banner learns that the enemy's passive triggered: during the opening
// countdown it goes first and the banner starts at once, else the banner restarts on it alone.
void AnnounceEnemy(ksl::Context& ksl, const Value& icon) {
  ksl.With(kObjBattle, [&] {
    const Value described = ksl.self[v_passives_triggered_descriptions].Get();
    // Inserting at 0 keeps the entries already waiting: [a, b] becomes [icon, a, b], and the two
    // flag arrays shift in step. The countdown is then zeroed, so a further trigger while it stays
    // 0 takes the other branch.
    if (ksl.self[v_hud_passives_countdown].Get() > Value(0)) {
      ksl.Call(f_array_insert, ksl.self[v_hud_enemy_passives].Get(), 0, icon);
      ksl.Call(f_array_insert, ksl.self[v_hud_show_description].Get(), 0, described);
      ksl.Call(f_array_insert, ksl.self[v_hud_triggered].Get(), 0, true);
      ksl.self[v_hud_passives_display] = true;
      ksl.self[v_hud_passives_countdown] = 0;
    } else if (ksl.self[v_enemy_passive_interrupts_showcase].Get().Truth()) {
      ksl.self[v_hud_passives_display] = true;
      // The lists below shrink to one entry, so the index has to return to 0; a leftover 2 would
      // point past their end.
      ksl.self[v_hud_passives_index] = 0;
      ksl.self[v_hud_passives_timer] = ksl.self[v_hud_passives_timer_max].Get();
      ksl.self[v_hud_passives_x_offset] = ksl.self[v_hud_passives_x_offset_def].Get();
      ksl.self[v_hud_passives_y_offset] = ksl.self[v_hud_passives_y_offset_def].Get();
      ksl.self[v_hud_passives_a] = 0;
      ksl.self[v_hud_enemy_passives] = Array1(ksl, icon);
      ksl.self[v_hud_show_description] = Array1(ksl, described);
      ksl.self[v_hud_triggered] = Array1(ksl, true);
    }
  });
}

// The hero's banner restarts on the passive that triggered.
void AnnounceHero(ksl::Context& ksl, const Value& icon) {
  ksl.With(kObjBattle, [&] {
    ksl.self[v_hud_player_passives_display] = true;
    ksl.self[v_hud_player_passives_index] = 0;
    // Duration and start offsets come from the same fields as the enemy banner's, so changing
    // those defaults moves both banners.
    ksl.self[v_hud_player_passives_timer] = ksl.self[v_hud_passives_timer_max].Get();
    ksl.self[v_hud_player_passives_x_offset] = ksl.self[v_hud_passives_x_offset_def].Get();
    ksl.self[v_hud_player_passives_y_offset] = ksl.self[v_hud_passives_y_offset_def].Get();
    ksl.self[v_hud_player_passives_a] = 0;
    ksl.self[v_hud_player_passives] = Array1(ksl, icon);
    ksl.self[v_hud_player_triggered] = Array1(ksl, true);
  });
}

}  // namespace

KV_SCRIPT(set_icon_shine) {
  if (args.Count() == 0) {
    Shine(ksl);
    ksl.Call(ksl_Script_sound_play, kSoundWarning);
    return Value();
  }
  if (args[0].Truth()) {
    const Value item = args[1];
    const Value kind = At(ksl.global[v_g_data].Get(), item.Int(), items::kItemType);
    // Containers are numbered by class: the bag is class + 2 and the equipment class + 6, so class
    // 3 gives 5 and 9. Slot buttons carry the same number in alignment.
    const Value container = ksl.global[v_g_character_class] + Value(kind == Value(kEquipmentKind) ? 6 : 2);
    const Value entries = ksl.Call(ksl_Script_get_inv, container);
    const bool firstSlotOnly = item == Value(0) || item == Value(5);
    ksl.With(kObjInvBtn, [&] {
      if (ksl.self[v_alignment].Get() != container) return;
      const Value slot = ksl.self[v_type].Get();
      // A button's type is its slot number, used here to look up the entry. If item 5 lies in
      // slots 0 and 3, only the button of slot 0 shines.
      if (At(entries, slot.Int(), items::kItemId) != item || (firstSlotOnly && slot != Value(0))) return;
      Shine(ksl);
      PlayUnlessPlaying(ksl);
    });
    return Value();
  }
  const Value index = args[1];
  const Value side = args[2];
  const bool announce = ksl.global[v_DIP_show_triggered_passive_names].Get().Truth();
  // Set inside the With so that the sound is tried once after the loop, and not at all when no
  // icon matches.
  bool matched = false;
  ksl.With(kObjStatusEffect, [&] {
    if (ksl.self[v_alignment].Get() != side || ksl.self[v_index].Get() != index) return;
    // The banners receive the icon's instance id, not its index. It is read here because self
    // becomes the battle controller inside the announce functions.
    const Value icon = ksl.self[v_id].Get();
    if (announce && side == Value(kEnemy)) AnnounceEnemy(ksl, icon);
    if (announce && side == Value(kHero) && index != Value(kSilentHeroIcon)) AnnounceHero(ksl, icon);
    Shine(ksl);
    matched = true;
  });
  if (matched) PlayUnlessPlaying(ksl);
  return Value();
}
