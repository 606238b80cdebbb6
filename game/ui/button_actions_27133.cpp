// Button actions: talking to the keeper of the open town building, and the upgrade the keeper
// offers below the top level, paid with one amsidian from the current hero's bag. Reaching the
// top level can start the building's corruption with its own music cue.
#include <initializer_list>

#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_town_window);
KV_GLOBAL(g_building_level);
KV_GLOBAL(shopkeep_dialog);
KV_GLOBAL(g_town_corruption_level);
KV_GLOBAL(g_total_amsidian_used);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_cc_yellow);
KV_VARIABLE(type);
KV_VARIABLE(color);
KV_VARIABLE(id);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(level_buff_time);
KV_VARIABLE(max_buff_time);
KV_VARIABLE(corrupting_timer);
KV_VARIABLE(corrupting_track_enabled);
KV_VARIABLE(queued_id);
KV_VARIABLE(player_id);
KV_VARIABLE(stored_id);
KV_VARIABLE(town_music);
KV_FUNCTION(make_colour_rgb);

KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(create_tooltip_btn);
KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(inv_delete);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(apply_town_upgrades);
KV_DECLARE_SCRIPT(get_building_corrupted);
KV_DECLARE_SCRIPT(bgm_bookmark_set);
KV_DECLARE_SCRIPT(bgm_play_once);
KV_DECLARE_SCRIPT(bgm_queue);
KV_DECLARE_SCRIPT(screen_flash);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using items::At;
using namespace buttons;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kAmsidian = 72;
constexpr int32_t kBagOffset = 2;        // the bag of hero c is container c + 2
constexpr int32_t kEquipmentOffset = 6;  // and the equipment container c + 6
constexpr int32_t kTopLevel = 3;
constexpr int32_t kLinePrompt = 1;
constexpr int32_t kLineUpgraded = 2;
constexpr int32_t kLineTop = 3;
constexpr int32_t kTypeTalk = 132;
constexpr int32_t kTypeClose = 164;
constexpr int32_t kTypeUpgrade = 163;
constexpr int32_t kTrackCorruption = 24;
constexpr int32_t kGrey = 153;

int32_t Window(ksl::Context& ksl) { return ksl.global[v_g_town_window].Get().Int(); }
Value Level(ksl::Context& ksl, int32_t w) { return At(ksl.global[v_g_building_level].Get(), w); }
Value KeeperLine(ksl::Context& ksl, int32_t w, int32_t line) { return At(ksl.global[v_shopkeep_dialog].Get(), w, line); }

// Takes the first amsidian the current hero holds: from the bag, or from the equipment, where
// taking one from the spoils puts it (the item table gives it the equipment kind). False when
// the hero holds none.
bool SpendAmsidian(ksl::Context& ksl) {
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  for (int32_t c : {hero + kBagOffset, hero + kEquipmentOffset}) {
    const Value list = ksl.Call(ksl_Script_get_inv, c);
    const int32_t n = At(ksl.global[v_g_inv_size].Get(), c).Int();
    for (int32_t i = 0; i < n; ++i) {
      if (At(list, i, 0) == Value(kAmsidian)) {
        ksl.Call(ksl_Script_inv_delete, c, i);
        return true;
      }
    }
  }
  return false;
}

// The corruption starts; with its track on, track 24 plays once and the town music follows,
// the place of the music playing now kept.
void StartCorruption(ksl::Context& ksl) {
  ksl.With(kObjTown, [&] {
    ksl.self[v_corrupting_timer] = 1;
    if (!ksl.self[v_corrupting_track_enabled].Get().Truth()) return;
    ksl.With(kObjControl, [&] {
      const Value queued = Field(kObjMusic, v_queued_id).Get();
      Field(kObjMusic, v_stored_id) = queued > Value(-1) ? queued : Field(kObjMusic, v_player_id).Get();
      ksl.Call(ksl_Script_bgm_bookmark_set);
      ksl.Call(ksl_Script_bgm_play_once, kTrackCorruption, 1);
      ksl.Call(ksl_Script_bgm_queue, Field(kObjMusic, v_town_music).Get());
    });
  });
}

}  // namespace

// 132: Talk to the keeper of the open building: below the top level the keeper offers the upgrade.
Flow Type132(ksl::Context& ksl) {
  const int32_t w = Window(ksl);
  if (Level(ksl, w) >= Value(kTopLevel)) {
    ksl.Call(ksl_Script_show_tooltip, KeeperLine(ksl, w, kLineTop));
  } else {
    ksl.Call(ksl_Script_show_tooltip, KeeperLine(ksl, w, kLinePrompt), 0, kTypeClose);
    const Value upgrade = ksl.Call(ksl_Script_create_tooltip_btn, kTypeUpgrade, 2);
    if (GamepadMode(ksl)) ksl.With(kObjControl, [&] { ksl.self[v_gp_current_btn] = upgrade; });
  }
  ksl.self[v_mouseover_time] = 0;
  return Flow::kGoOn;
}

// 163: Upgrade the open building with an amsidian. Without one in the bag (spent since the
// keeper offered it) the upgrade is refused and nothing changes.
Flow Type163(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t w = Window(ksl);
  if (!SpendAmsidian(ksl)) {
    ksl.self[v_mouseover_time] = 0;
    ksl.Call(ksl_Script_sound_play, kSoundRefused);
    return Flow::kStop;
  }
  g[v_g_building_level][w] += 1;
  g[v_g_total_amsidian_used] = true;
  ksl.Call(ksl_Script_apply_town_upgrades, w, 1);
  ksl.With(kObjControl, [&] { ksl.self[v_level_buff_time] = ksl.self[v_max_buff_time].Get(); });
  // The talk buttons turn yellow while a further upgrade can be paid, grey otherwise.
  const bool another = ksl.Call(ksl_Script_inv_count, kAmsidian).Truth() && Level(ksl, w) < Value(kTopLevel);
  const Value colour = another ? g[v_g_cc_yellow].Get() : ksl.Call(f_make_colour_rgb, kGrey, kGrey, kGrey);
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kTypeTalk)) ksl.self[v_color] = colour;
  });
  ksl.Call(ksl_Script_tooltip_clear);
  const bool townCorrupted = g[v_g_town_corruption_level].Get() >= Value(2);
  Value line = KeeperLine(ksl, w, townCorrupted ? kLineTop : kLineUpgraded);
  int32_t delay = 10;
  if (Level(ksl, w) >= Value(kTopLevel) && !ksl.Call(ksl_Script_get_building_corrupted, w, 1).Truth()) {
    StartCorruption(ksl);
    delay = 30;
  }
  if (ksl.Call(ksl_Script_get_building_corrupted, w).Truth()) line = KeeperLine(ksl, w, kLineTop);
  ksl.Call(ksl_Script_show_tooltip, line, 1, 0, 0, delay);
  ksl.Call(ksl_Script_screen_flash);
  ksl.Call(ksl_Script_sound_play, kSoundBuff);
  return Flow::kGoOn;
}

}  // namespace button_actions
