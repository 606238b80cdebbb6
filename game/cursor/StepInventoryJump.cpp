// The fourth face button takes the cursor to the hero's inventory: on the map to the bottom bar's
// first slot (leaving the map cursor, whose place is kept), in battle to the hero's bag (else the
// side's first slot), and in the town it shows or hides the bottom bar.
#include "game/cursor/NavigationStep.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_invisible_frames);
KV_VARIABLE(gp_invisible_frames_max);
KV_VARIABLE(gp_map_backup_x);
KV_VARIABLE(gp_map_backup_y);
KV_VARIABLE(gp_map_cam_x_prev);
KV_VARIABLE(gp_map_cam_y_prev);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(mouse_state);
KV_VARIABLE(camera_pan);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(player);
KV_VARIABLE(shown);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_town_window);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(gp_battle_init_vars);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(toggle_bottom_bar);

namespace cursor {
namespace {

using namespace assets;
constexpr int32_t kCloseItemMenu = 4;

// A valid slot of the hero's own bag (not an empty type-0 slot).
bool InTheHerosBag(ksl::Context& ksl, const Value& slot) {
  const ksl::Target s = Of(slot);
  return Valid(ksl, slot) && s[v_alignment].Get() == ksl.global[v_g_character_class].Get() + Value(2) &&
         s[v_type].Get() != Value(0);
}

// The map's camera stops scrolling and the map cursor is left at the middle of the last view.
void LeaveTheMapCursor(ksl::Context& ksl) {
  const int32_t maps = InstanceCount(ksl, kObjMap);
  for (int32_t i = 0; i < maps; ++i) {
    const ksl::Target map = Of(InstanceAt(ksl, kObjMap, i));
    if (map[v_camera_scroll_mode].Get() != Value(0)) {
      if (map[v_mouse_state].Get().Truth()) ksl.Call(ksl_Script_sound_play, kSoundGrab);
      map[v_camera_scroll_mode] = 0;
    }
    map[v_mouse_state] = 1;
  }
  auto& s = ksl.self;
  ksl.global[v_gp_x_real] = s[v_gp_map_cam_x_prev].Get() + Value(kViewWidth / 2);
  ksl.global[v_gp_y_real] = s[v_gp_map_cam_y_prev].Get() + Value(kViewHeight / 2);
  s[v_gp_map_backup_x] = ksl.global[v_gp_x].Get();
  s[v_gp_map_backup_y] = ksl.global[v_gp_y].Get();
}

bool DialogueShown(ksl::Context& ksl) {
  bool shown = false;  // with several dialogues the last one decides
  const int32_t count = InstanceCount(ksl, kObjDialog);
  for (int32_t i = 0; i < count; ++i) shown = Of(InstanceAt(ksl, kObjDialog, i))[v_shown].Get().Truth();
  return shown;
}

}  // namespace

void MapInventoryJump(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (Room() != kRoomMap) {
    s[v_gp_map_backup_x] = -1;
    s[v_gp_map_backup_y] = -1;
    return;
  }
  if (!Pressed(ksl, kActFourth) || ksl.global[v_g_paused].Get().Truth()) return;
  if (ksl.global[v_g_bottom_bar_visible].Get().Truth()) LeaveTheMapCursor(ksl);
  TopLeftPick(ksl, kObjInvBtn, [&](const Value& slot) { return InTheHerosBag(ksl, slot); },
              [&](const Value& slot) {
                s[v_gp_invisible_frames] = s[v_gp_invisible_frames_max].Get();
                s[v_gp_current_btn] = slot;
                CursorOnto(ksl, slot);
              });
  if (Exists(ksl, kObjMap)) ksl.Instances(kObjMap)[v_camera_pan] = 0;
}

void BattleInventoryJump(ksl::Context& ksl) {
  if (!Pressed(ksl, kActFourth)) return;
  ksl.Call(ksl_Script_gp_battle_init_vars);
  const auto take = [&](const Value& slot) { SetTarget(ksl, slot); };
  if (TopLeftPick(ksl, kObjInvBtn, [&](const Value& slot) { return InTheHerosBag(ksl, slot); }, take)) return;
  TopLeftPick(ksl, kObjInvBtn,
              [&](const Value& slot) { return Valid(ksl, slot) && Of(slot)[v_player].Get().Truth(); }, take);
}

void TownBottomBarToggle(ksl::Context& ksl) {
  if (Room() != kRoomTown || !Pressed(ksl, kActFourth)) return;
  if (ksl.global[v_g_town_window].Get() > Value(-1) || Exists(ksl, kObjIngameMenu) || Exists(ksl, kObjJournalNew)) {
    return;
  }
  if (DialogueShown(ksl)) return;
  ksl.Call(ksl_Script_sound_play, kSoundClick);
  const Value current = ksl.self[v_gp_current_btn].Get();
  if (ksl.global[v_g_bottom_bar_visible].Get().Truth() && IsObject(ksl, current, kObjInvBtn)) {
    ksl.With(current, [&] { ksl.Call(f_event_user, kCloseItemMenu); });
  }
  ksl.Call(ksl_Script_toggle_bottom_bar);
}

}  // namespace cursor
