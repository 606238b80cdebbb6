// The item effects outside the battle: a door key on the map and the rest in a bed.
#include "game/items/ItemUse.h"
#include "game/items/MapDoors.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

// UseKey finds the hero's map room, then lights the rooms and starts the opening of each locked
// door that joins it. UseRest notes the current music, plays the rest's music, pauses the game and
// starts the fade.
KV_GLOBAL(g_paused);
KV_VARIABLE(lit);
KV_VARIABLE(lock_opening);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(queued_id);
KV_VARIABLE(player_id);
KV_VARIABLE(stored_id);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(light_room);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_bookmark_set);
KV_DECLARE_SCRIPT(bgm_play_once);
KV_DECLARE_SCRIPT(screen_fade);

using ksl::Value;

namespace items {

namespace {

using namespace assets;
constexpr int32_t kDoorOpens = 3;  // the door's user event

// Lights a map room that is still dark.
void LightIfDark(ksl::Context& ksl, const Value& room) {
  if (room.IsUndefined()) return;
  bool dark = false;
  // The flag is read inside the room, but light_room is called after the walk, with self back on
  // the door.
  ksl.With(room, [&] { dark = !ksl.self[v_lit].Get().Truth(); });
  if (dark) ksl.Call(ksl_Script_light_room, room);
}

}  // namespace

void UseKey(ksl::Context& ksl, UseFlags& flags) {
  // Where rooms share the hero's cell the last one counts; -1 makes IsLockedDoorOf refuse every
  // door.
  const double here = HeroMapRoom(ksl, true);
  ksl.With(kObjDoor, [&] {
    if (!IsLockedDoorOf(ksl, here)) return;
    const Value first = ksl.self[v_parent_room].Get();
    const Value second = ksl.self[v_second_parent_room].Get();
    // IsLockedDoorOf refuses a door with this flag, so another key won't open it again meanwhile.
    ksl.self[v_lock_opening] = true;
    LightIfDark(ksl, first);
    LightIfDark(ksl, second);
    ksl.Call(f_event_user, kDoorOpens);
    ksl.Call(ksl_Script_sound_play, kSoundDoorOpens);
  });
  flags.sounded = true;
}

void UseRest(ksl::Context& ksl, UseFlags& flags) {
  ksl.With(kObjControl, [&] {
    ksl.With(kObjMusic, [&] {
      const Value queued = ksl.self[v_queued_id].Get();
      // A queued track wins over the playing one: queued 5 is stored as 5, queued -1 stores
      // player_id. This comes before the rest's music starts.
      ksl.self[v_stored_id] = queued > Value(-1) ? queued : ksl.self[v_player_id].Get();
    });
    ksl.Call(ksl_Script_bgm_bookmark_set);
    ksl.Call(ksl_Script_bgm_play_once, kMusicRest, 1);
  });
  ksl.global[v_g_paused] = true;
  ksl.Call(ksl_Script_screen_fade);
  flags.consumed = false;
}

}  // namespace items
