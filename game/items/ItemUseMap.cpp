// The item effects outside the battle: a door key on the map and the rest in a bed.
#include "game/items/ItemUse.h"

KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_paused);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(id);
KV_VARIABLE(lit);
KV_VARIABLE(locked);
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

constexpr int32_t kObjDoor = 55;
constexpr int32_t kObjMusic = 56;
constexpr int32_t kObjMapRoom = 66;
constexpr int32_t kObjControl = 76;
constexpr int32_t kSoundUnlock = 169;
constexpr int32_t kMusicRest = 180;
constexpr int32_t kDoorOpens = 3;  // the door's user event

// Lights a map room that is still dark.
void LightIfDark(ksl::Context& ksl, const Value& room) {
  if (room.IsUndefined()) return;
  bool dark = false;
  ksl.With(room, [&] { dark = !ksl.self[v_lit].Get().Truth(); });
  if (dark) ksl.Call(ksl_Script_light_room, room);
}

}  // namespace

void UseKey(ksl::Context& ksl, UseFlags& flags) {
  // The last map room at the hero's cell; rooms are matched by instance number, as a stored
  // reference and `id` may differ in their tag.
  double here = -1;
  const Value x = ksl.global[v_g_hero_x].Get();
  const Value y = ksl.global[v_g_hero_y].Get();
  ksl.With(kObjMapRoom, [&] {
    if (ksl.self[v_xpos].Get() == x && ksl.self[v_ypos].Get() == y) here = ksl.self[v_id].Get().Real();
  });
  ksl.With(kObjDoor, [&] {
    if (here == -1 || !ksl.self[v_locked].Get().Truth() || ksl.self[v_lock_opening].Get().Truth()) return;
    const Value first = ksl.self[v_parent_room].Get();
    const Value second = ksl.self[v_second_parent_room].Get();
    if (first.Real() != here && second.Real() != here) return;
    ksl.self[v_lock_opening] = true;
    LightIfDark(ksl, first);
    LightIfDark(ksl, second);
    ksl.Call(f_event_user, kDoorOpens);
    ksl.Call(ksl_Script_sound_play, kSoundUnlock);
  });
  flags.sounded = true;
}

void UseRest(ksl::Context& ksl, UseFlags& flags) {
  ksl.With(kObjControl, [&] {
    ksl.With(kObjMusic, [&] {
      const Value queued = ksl.self[v_queued_id].Get();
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
