// obj_control, User event 1: a pause request. It clicks the map overlay's and the journal's close
// buttons, clicks a button of an open in-game menu (or resumes), or opens the pause menu when
// nothing on screen forbids it; a sound tells the player what happened.
#include "game/controller/Transitions.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

// Works through a request from what lies over the screen downwards: the map overlay and the
// journal first, then the in-game menu, and a new pause menu last. One sound number runs through
// these steps, -1 meaning none, and a later step may replace the choice of an earlier one.
// MayPause refuses while either overlay object exists, so a request that still finds one after the
// click opens nothing.
KV_VARIABLE(type);
KV_VARIABLE(depth);
KV_VARIABLE(deleting);
KV_VARIABLE(parent_room);
KV_VARIABLE(boss_transit_countdown);
KV_VARIABLE(boss_transit_starting_in);
KV_VARIABLE(gp_invisible_frames);
KV_VARIABLE(gp_invisible_frames_max);
KV_VARIABLE(gp_map_centering_countdown);
KV_VARIABLE(fade_time);
KV_VARIABLE(shutters_time);
KV_VARIABLE(alarm);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(g_menu_next);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_was_paused);
KV_GLOBAL(g_journal_active);
KV_FUNCTION(instance_exists);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(pause_resume);
KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(journal_close);
KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace assets;
constexpr int32_t kActionCancel = 5;

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }
bool GamepadMode(ksl::Context& ksl) { return ksl.global[v_g_gamepad_mode_enabled].Get().Truth(); }

// Clicks every obj_btn of the type; true when there was one.
bool ClickButtons(ksl::Context& ksl, int32_t type) {
  bool clicked = false;
  ksl.With(kObjBtn, [&] {
    // Skips this one button; With goes on to the others, so several buttons of the type are all
    // clicked.
    if (ksl.self[v_type].Get() != ksl::Value(type)) return;
    clicked = true;
    // Inside With the event belongs to the button, not to obj_control, which has a different user
    // event 2.
    ksl.Call(f_event_user, 2);
  });
  return clicked;
}

void ShowReticle(ksl::Context& ksl) {
  if (GamepadMode(ksl)) ksl.self[v_gp_invisible_frames] = ksl.self[v_gp_invisible_frames_max].Get();
}

// Returns the sound to play, or -1 to leave the caller's earlier choice standing.
int32_t MenuOpen(ksl::Context& ksl) {
  const ksl::Value page = ksl.global[v_g_menu_current].Get();
  if (page == ksl::Value(203)) {
    ShowReticle(ksl);
    ksl.Call(ksl_Script_pause_resume);
    return kSoundClick;
  }
  // Page 201 is answered through type 105, the remaining pages through 167; page 202, for example,
  // clicks 167.
  bool clicked = ClickButtons(ksl, page == ksl::Value(201) ? 105 : 167);
  // Both globals are read after the click because it may have changed them. If the click removed
  // the menu, the click sound stays.
  if (Exists(ksl, kObjIngameMenu) && ksl.global[v_g_menu_current].Get() != ksl.global[v_g_menu_next].Get()) {
    clicked = false;  // the click started a page change, which has a sound of its own
  }
  return clicked ? kSoundClick : -1;
}

bool Found(const ksl::Value& structure) { return !structure.IsUndefined() && structure != ksl::Value(-1); }

// The two map structures of types 33 and 34 share the hero's map room.
bool SharedRoom(ksl::Context& ksl) {
  bool dialogStays = false;
  ksl.With(kObjDialog, [&] { dialogStays = dialogStays || !ksl.self[v_deleting].Get().Truth(); });
  // A dialog that is not being deleted lifts the shared-room ban, whatever the two structures say.
  if (dialogStays) return false;
  const ksl::Value first = ksl.Call(ksl_Script_find_current_room, 33);
  const ksl::Value second = ksl.Call(ksl_Script_find_current_room, 34);
  // Without this test two missing structures could compare as equal rooms and block the pause.
  if (!Found(first) || !Found(second)) return false;
  ksl::Value a, b;
  ksl.With(first, [&] { a = ksl.self[v_parent_room].Get(); });
  ksl.With(second, [&] { b = ksl.self[v_parent_room].Get(); });
  return a == b;
}

bool MayPause(ksl::Context& ksl, int32_t room) {
  const bool sameRoom = room == controller::kRoomMap && SharedRoom(ksl);
  if (room == 6 || room == 5 || room == 8 || room == 0) return false;
  if (Exists(ksl, kObjNewUnlock)) return false;
  if (room == controller::kRoomMap && ksl.global[v_g_generation_time].Get().Truth()) return false;
  if (room == controller::kRoomTown && ksl.self[v_fade_time].Get() > ksl::Value(0)) return false;
  if (Exists(ksl, kObjJournalNew) || Exists(ksl, kObjMapUi)) return false;
  if (ksl.self[v_shutters_time].Get() > ksl::Value(0)) return false;
  bool transit = false;
  ksl.With(kObjMap, [&] {
    // Or-ed over the map instances, so one in transit is enough; with no map the flag stays false.
    transit = transit || ksl.self[v_boss_transit_countdown].Get().Truth() ||
              ksl.self[v_boss_transit_starting_in].Get().Truth();
  });
  if (transit || sameRoom) return false;
  if (GamepadMode(ksl) && room == controller::kRoomMap &&
      ksl.self[v_gp_map_centering_countdown].Get() > ksl::Value(0)) {
    return false;
  }
  // In GameMaker an idle alarm holds -1, which counts as false, so a running alarm 5 refuses the
  // pause.
  return !ksl.self[v_alarm][5].Get().Truth();
}

int32_t OpenPauseMenu(ksl::Context& ksl) {
  ShowReticle(ksl);
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjIngameMenu);
  // Must come before the next line, or the earlier pause state would be lost and g_was_paused
  // would read true each time.
  ksl.global[v_g_was_paused] = ksl.global[v_g_paused].Get();
  ksl.global[v_g_paused] = true;
  if (ksl.global[v_g_journal_active].Get().Truth()) ksl.Call(ksl_Script_journal_close);
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == ksl::Value(173)) ksl.self[v_depth] = 0;
  });
  return kSoundClick;
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Other, 11) {
  if (Exists(ksl, kObjSoundTest)) return;
  int32_t sound = -1;
  const bool cancel = ksl.Call(ksl_Script_input_pressed, kActionCancel).Truth();
  if (Exists(ksl, kObjMapUi)) {
    ClickButtons(ksl, 173);
    sound = kSoundRefused;
  }
  // A cancel press leaves the journal's buttons alone here, while the map overlay's are clicked
  // either way.
  if (Exists(ksl, kObjJournalNew) && !cancel) {
    ClickButtons(ksl, 134);
    sound = kSoundRefused;
  }
  const int32_t room = controller::CurrentRoom();
  if (Exists(ksl, kObjIngameMenu)) {
    const int32_t menuSound = MenuOpen(ksl);
    // With no sound from the menu, a refusal sound set above is still played.
    if (menuSound > -1) sound = menuSound;
  } else if (room != controller::kRoomMenu && !cancel && MayPause(ksl, room)) {
    sound = OpenPauseMenu(ksl);
  }
  if (sound > -1) ksl.Call(ksl_Script_sound_play, sound);
}
