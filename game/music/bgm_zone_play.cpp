// bgm_zone_play([instant]): the map's music for the current dungeon zone. The story's chapter 5
// has its own caves music (and floor 5 of it another); floor 4 of the story brings in the
// zone's ambient track, rising from silence. A track already playing is left alone unless it is
// fading out, when it is queued to start again.
#include "game/music/Music.h"

KV_GLOBAL(bgm_zone_play);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_dungeon_floor);
KV_VARIABLE(player_id);
KV_VARIABLE(fade_target);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_queue);
KV_DECLARE_SCRIPT(bgm_set_volume);
KV_DECLARE_SCRIPT(bgm_set_fade);

using ksl::Value;

namespace {

constexpr int32_t kLateChapter = 5;
constexpr int32_t kAmbientFloor = 4;
// The map track of each zone: caves, oasis, lava, mineral, crypts, corruption.
constexpr int32_t kZoneTracks[] = {94, 20, 181, 200, 10, 48};
constexpr int32_t kLateCaves = 206;
constexpr int32_t kLateCavesLastFloor = 147;
constexpr int32_t kLastFloorOfChapter = 5;
// Floor 4's ambient track: oasis, lava, any other zone.
constexpr int32_t kAmbientOasis = 31;
constexpr int32_t kAmbientLava = 183;
constexpr int32_t kAmbientOther = 63;

// The zone 0-5, or -1 for any other value.
int32_t ZoneOf(const Value& zone) {
  for (int32_t z = 0; z < 6; ++z) {
    if (zone == Value(z)) return z;
  }
  return -1;
}

}  // namespace

KV_SCRIPT(bgm_zone_play) {
  const Value instant = music::Optional(args, 0, false);
  const int32_t zone = ZoneOf(ksl.global[v_g_current_zone].Get());
  const bool story = !ksl.global[v_g_challenge_mode].Get().Truth();
  const Value floor = ksl.global[v_g_dungeon_floor].Get();
  const bool lateChapter = ksl.Call(ksl_Script_get_chapter) == Value(kLateChapter);
  Value track = zone >= 0 ? kZoneTracks[zone] : kZoneTracks[0];
  if (zone == 0 && story && lateChapter) track = floor == Value(kLastFloorOfChapter) ? kLateCavesLastFloor : kLateCaves;
  bool fadeIn = false;
  if (story && floor == Value(kAmbientFloor) && !lateChapter) {
    track = zone == 1 ? kAmbientOasis : zone == 2 ? kAmbientLava : kAmbientOther;
    fadeIn = true;
  }
  if (music::Var(v_player_id).Get() != track) {
    ksl.Call(ksl_Script_bgm_play, track, instant);
    if (fadeIn) {
      ksl.Call(ksl_Script_bgm_set_volume, 0);
      ksl.Call(ksl_Script_bgm_set_fade, 1);
    }
  } else if (music::Var(v_fade_target).Get() == Value(0)) {
    ksl.Call(ksl_Script_bgm_queue, track);
  }
  return Value();
}

KV_GLOBAL_SCRIPT(bgm_zone_play) {
  ksl.self[v_bgm_zone_play] = ksl.Method(ksl_Script_bgm_zone_play, ksl.self.Object());
  return Value();
}
