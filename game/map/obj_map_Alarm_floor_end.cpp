// obj_map, Alarms 3 to 6: the check after every return to the map and the end of a floor it may
// start. Alarm 6 finds a finished quest or boss (or a won fight against fleet whose ships hid)
// and schedules the jingle (5), the fade (3) and the room change (4); otherwise it takes the
// autosave a battle left due.
#include "game/items/ItemRecord.h"
#include "game/map/MapAlarms.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"

// Decides, on Alarm 6, whether the hero's cell or a won fleet battle ends the floor, and then lets
// alarm countdowns play the ending out. Finished and FleetHidden only read the map, while Alarm 6
// turns their answers into alarm times, a pause and a camera pan. For a quest or boss the jingle
// comes at 50 steps, the fade at 145 and the room change at 195. The pause set at the start is
// lifted by Alarm 4 just before it leaves the room.
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_doctor_tip);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_types);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_autosave_enabled);
KV_GLOBAL(fleet_defeated);
KV_GLOBAL(post_battle_save);
KV_GLOBAL(boss_slain);
KV_GLOBAL(quest_completed);
KV_VARIABLE(parent_room);
KV_VARIABLE(quest);
KV_VARIABLE(fleet);
KV_VARIABLE(visible);
KV_VARIABLE(alarm);
KV_VARIABLE(camera_pan);
KV_VARIABLE(camera_pan_speed);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(room_goto);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(save_game);
KV_DECLARE_SCRIPT(screen_fade);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(hide_quest_notification);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(vfx_create);

using ksl::Value;
using map_tiles::FieldOf;
using namespace map_alarms;

namespace {

// Compared with the cell's entry in g_types, not with the type of an instance.
constexpr int32_t kStairs = 32;
using namespace assets;
constexpr int32_t kDoctorTip = 77;

// Both flags may be set at once. Either one starts the ending, but boss also starts the camera
// pan.
struct Ends {
  bool quest = false, boss = false;
};

// What the hero's cell finishes: the tutorial's target room, the stairs of the chapters' last floors.
Ends Finished(ksl::Context& ksl) {
  auto& g = ksl.global;
  Ends done;
  // Tested before the hero's spot is looked up, so the early return below can still report a boss.
  done.boss = map_tiles::Found(AtTheHero(ksl, kKohler)) && !g[v_g_challenge_mode].Get().Truth();
  const Value hero = AtTheHero(ksl, kHeroSpot);
  if (!map_tiles::Found(hero)) return done;
  const int32_t chapter = ksl.Call(ksl_Script_get_chapter).Int();
  const bool stairs = items::At(g[v_g_types].Get(), g[v_g_hero_x].Get().Int(), g[v_g_hero_y].Get().Int()) == Value(kStairs);
  const bool lastFloor = g[v_g_dungeon_floor].Get() == Value(5);
  const Value room = FieldOf(hero, v_parent_room).Get();
  if (g[v_g_current_quest].Get() == Value(1) && map_tiles::Found(room) && FieldOf(room, v_quest).Get().Truth()) {
    done.quest = true;
  }
  // Chapter 2 has no floor test here, unlike chapters 4 and 5, which also need floor 5.
  if (chapter == 2 && stairs) done.quest = true;
  if (chapter == 4 && lastFloor && stairs) done.boss = true;
  if (chapter == 5 && lastFloor && stairs) done.quest = true;
  return done;
}

bool FleetHidden(ksl::Context& ksl) {
  bool hidden = false;
  ksl.With(kObjMapInteractable, [&] {
    // With visits all the instances, so the flag is only ever raised; a visible ship met later
    // cannot clear it.
    if (ksl.self[v_fleet].Get().Truth() && !ksl.self[v_visible].Get().Truth()) hidden = true;
  });
  return hidden;
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Alarm, 3) { ksl.Call(ksl_Script_screen_fade); }

KV_OBJECT_EVENT(obj_map, Alarm, 4) {
  const Value kohler = AtTheHero(ksl, kKohler);
  if (map_tiles::Found(kohler)) ksl.Call(f_instance_destroy, kohler);
  ksl.global[v_boss_slain] = true;
  ksl.global[v_g_paused] = false;
  // The chapter is read before the quest progression changes, so the test below judges the chapter
  // just finished.
  const int32_t chapter = ksl.Call(ksl_Script_get_chapter).Int();
  if (chapter == 1 || chapter == 4) ksl.Call(ksl_Script_change_quest_progression);
  ksl.Call(ksl_Script_hide_quest_notification);
  ksl.Call(f_room_goto, kRoomRunEnd);
}

KV_OBJECT_EVENT(obj_map, Alarm, 5) {
  ksl.global[v_quest_completed] = true;
  ksl.Call(ksl_Script_sound_play, 126);
  ksl.Call(ksl_Script_bgm_play, 86, 1);
  const Value spot = AtTheHero(ksl, kHeroSpot);
  if (!map_tiles::Found(spot)) return;
  const Value quest = ksl.global[v_g_current_quest].Get();
  // With the spot at y 200 the effect appears at 174 for quests 2, 10 and 11, and at 155 for the
  // others.
  const double yoff = map_tiles::IsOneOf(quest, {2, 10, 11}) ? 26 : 45;
  ksl.Call(ksl_Script_vfx_create, FieldOf(spot, v_x).Get().Real() + 12, FieldOf(spot, v_y).Get().Real() - yoff, 872, 2);
}

KV_OBJECT_EVENT(obj_map, Alarm, 6) {
  auto& g = ksl.global;
  auto& self = ksl.self;
  // The tip needs the first entry of g_wounds to be true and the hero in cell (4, 0); g_doctor_tip
  // then keeps it from showing again.
  if (g[v_g_current_quest].Get() == Value(1) && !g[v_g_doctor_tip].Get().Truth() && g[v_g_hero_x].Get() == Value(4) &&
      g[v_g_hero_y].Get() == Value(0) && items::At(g[v_g_wounds].Get(), 0).Truth()) {
    ksl.Call(ksl_Script_dialog_create, kDoctorTip);
    g[v_g_doctor_tip] = true;
  }
  const Ends done = Finished(ksl);
  const bool fleetWon = g[v_fleet_defeated].Get().Truth();
  // A shorter ending without jingle or pause. If a quest or boss is finished too, the block below
  // overwrites both times.
  if (fleetWon && FleetHidden(ksl)) {
    self[v_alarm][3] = 30;
    self[v_alarm][4] = 85;
  }
  // Storing the speed, which is not zero, is what sets the pan going; zero means no pan.
  if (done.boss) self[v_camera_pan] = self[v_camera_pan_speed].Get();
  if (done.quest || done.boss) {
    g[v_g_paused] = true;
    self[v_alarm][3] = 145;
    self[v_alarm][4] = 195;
    self[v_alarm][5] = 50;
  } else if (!fleetWon && g[v_post_battle_save].Get().Truth()) {
    if (g[v_g_autosave_enabled].Get().Truth()) ksl.Call(ksl_Script_save_game);
    // Cleared even with autosave off, so that turning it on later does not trigger a save for an
    // old battle.
    g[v_post_battle_save] = false;
  }
}
