// obj_music, Room Start: the music each room asks for, and the town's track by the story and the
// town's corruption. Every change goes through the engine's queue and fades.
#include "game/music/Music.h"
#include "game/setup/AssetIndices.h"

// Picks what the music does when a room starts, by a switch on the room's id. The town and battle
// branches choose a track and hand it to bgm_play or bgm_queue; the menu, map and run-end branches
// only clear the bookmark or stop the music. Global flags set elsewhere steer the choice, and two
// of them, loading_challenge and boss_music, are also reset here.
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_town_corruption_level);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(quest_completed);
KV_GLOBAL(boss_slain);
KV_GLOBAL(challenge);
KV_GLOBAL(boss_music);
KV_GLOBAL(loading_challenge);
KV_VARIABLE(room);
KV_VARIABLE(town_music);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_queue);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgm_bookmark_clear);
KV_DECLARE_SCRIPT(bgmh_get_mus_town);

using ksl::Value;

namespace {

using namespace assets;

constexpr int32_t kStoryStartTown = 47;
constexpr int32_t kChallengeBattle = 85;
constexpr int32_t kBattleCutIn = 30;  // frames after the room start
// The battle track of each zone: caves, oasis, lava, mineral, crypts, corruption.
constexpr int32_t kBattleTracks[] = {42, 171, 95, 0, 46, 111};

// Zone 3 yields sound 0, a real track, so callers must test for kNone rather than for zero. A zone
// outside 0-5 falls back to the caves' 42.
Value BattleTrack(const Value& zone) {
  for (int32_t z = 0; z < 6; ++z) {
    if (zone == Value(z)) return kBattleTracks[z];
  }
  return kBattleTracks[0];
}

bool Global(ksl::Context& ksl, const ksl::Name& name) { return ksl.global[name].Get().Truth(); }

void TownStart(ksl::Context& ksl) {
  // The flag is used up here: one town start leaves the music, bookmark and town_music as they
  // are, and the next runs in full.
  if (Global(ksl, v_loading_challenge)) {
    ksl.global[v_loading_challenge] = false;
    return;
  }
  ksl.Call(ksl_Script_bgm_bookmark_clear);
  Value track = ksl.Call(ksl_Script_bgmh_get_mus_town);
  // This outranks corruption: at level 1 the script answers 185, yet with progression 0 in the
  // story the town still gets 47.
  if (!Global(ksl, v_g_challenge_mode) && ksl.global[v_g_quest_progression].Get() == Value(0)) {
    track = kStoryStartTown;
  }
  music::Var(v_town_music) = track;
  ksl.Call(ksl_Script_bgm_play, track);
}

void BattleStart(ksl::Context& ksl) {
  ksl.Call(ksl_Script_trace, "battlebgm room start");
  Value track = BattleTrack(ksl.global[v_g_current_zone].Get());
  // Later checks override earlier ones, so a challenge battle with boss_music set ends with no
  // track and queues nothing.
  if (Global(ksl, v_challenge)) {
    ksl.Call(ksl_Script_trace, "battlebgm challenge");
    track = kChallengeBattle;
  }
  if (Global(ksl, v_boss_music)) {
    ksl.Call(ksl_Script_trace, "battlebgm boss prep");
    track = music::kNone;
  }
  if (ksl.global[v_g_tutorial_progression].Get() == Value(1)) {
    ksl.Call(ksl_Script_trace, "battlebgm tut prep");
    track = music::kNone;
  }
  if (track == Value(music::kNone)) return;
  ksl.Call(ksl_Script_trace, "battlebgm queued");
  ksl.Call(ksl_Script_bgm_queue, track, kBattleCutIn);
}

}  // namespace

// The town's track: 185 and 147 as the town is corrupted, 47 at the story's start, else 172.
KV_SCRIPT(bgmh_get_mus_town) {
  const Value level = ksl.global[v_g_town_corruption_level].Get();
  if (level == Value(1)) return 185;
  if (level == Value(2)) return 147;
  if (!Global(ksl, v_g_challenge_mode) && ksl.global[v_g_current_quest].Get() <= Value(1) &&
      ksl.global[v_g_quest_progression].Get() <= Value(2)) {
    return kStoryStartTown;
  }
  return 172;
}

KV_OBJECT_EVENT(obj_music, Other, 4) {
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  // Cleared before the switch, but kept on entering the battle room, where BattleStart still has
  // to read it.
  if (room != kRoomBattle) ksl.global[v_boss_music] = false;
  switch (room) {
    case kRoomMenu:
      ksl.Call(ksl_Script_bgm_bookmark_clear);
      break;
    case kRoomTown:
      TownStart(ksl);
      break;
    case kRoomMap:
      if (Global(ksl, v_quest_completed) || Global(ksl, v_boss_slain)) ksl.Call(ksl_Script_bgm_stop);
      break;
    case kRoomBattle:
      BattleStart(ksl);
      break;
    case kRoomRunEnd:
      ksl.Call(ksl_Script_bgm_bookmark_clear);
      if (!Global(ksl, v_quest_completed)) ksl.Call(ksl_Script_bgm_stop);
      break;
    default:
      break;
  }
}
