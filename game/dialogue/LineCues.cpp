// The staged side of a line advance: the music each conversation changes at its lines, the scene
// effects before and after the line moves on (flashes, waits, portraits walking out, the fleet
// of the map appearing and sailing off) and where a tiny line's pointer box stands.
#include "game/dialogue/Dialogue.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

// Matches a conversation number and a line number against fixed cues and applies their effects to
// the dialogue box, the map, the battle and the music. LineMusicCue looks its cue up in a table,
// while CuesBeforeAdvance and CuesAfterAdvance test the pairs in code. Waits and box shifts are
// not played out here: the functions only set fields such as dialog_wait on the calling instance,
// so they must run with the box as self. PlacePointer is separate and depends on the room and
// conversation, not on the line.
KV_GLOBAL(g_tutorial_progression);
KV_VARIABLE(queued_id);
KV_VARIABLE(dialog_wait);
KV_VARIABLE(dialog_wait_bgm);
KV_VARIABLE(dialog_force_countdown);
KV_VARIABLE(temp_shift_dest);
KV_VARIABLE(imgchar_do_exit);
KV_VARIABLE(flash);
KV_VARIABLE(finale_panel_glowrate);
KV_VARIABLE(finale_death_loop);
KV_VARIABLE(visible);
KV_VARIABLE(type);
KV_VARIABLE(fleet);
KV_VARIABLE(out);
KV_VARIABLE(teleporting);
KV_VARIABLE(teleporting_speed);
KV_VARIABLE(teleporting_max);
KV_VARIABLE(time);
KV_VARIABLE(transition);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(button);
KV_VARIABLE(character_hint);
KV_FUNCTION(event_user);
KV_FUNCTION(sprite_get_number);

KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(screen_flash);
KV_DECLARE_SCRIPT(set_screenshake);
KV_DECLARE_SCRIPT(find_current_room);

using ksl::Value;

namespace dialogue {

namespace {

// Shares the track column of the table with real track numbers, so a track 4 could not be started
// from there.
constexpr int32_t kFade = 4;  // the music value that only fades out
using namespace assets;
constexpr int32_t kSoundSail = 91;
constexpr int32_t kTrackEncounter = 109;
constexpr int32_t kStructureKind = 32;

struct MusicCue {
  int16_t conversation, line, track;
  bool instant;  // false: queued behind a fade of the music playing
};

constexpr MusicCue kMusic[] = {
    {13, 9, kFade, true},    {15, 0, 47, false},      {15, 4, 10, true},      {15, 17, 47, false},
    {19, 6, 47, false},      {19, 9, 10, true},       {23, 3, kFade, true},   {23, 4, 10, true},
    {23, 13, 47, false},     {27, 0, kFade, true},    {27, 2, 34, true},      {28, 0, kFade, true},
    {28, 3, 34, true},       {29, 0, 117, true},      {29, 5, kFade, true},   {29, 6, 34, true},
    {30, 4, 10, true},       {30, 11, kFade, true},   {30, 12, 128, true},    {33, 0, 10, true},
    {33, 10, kFade, true},   {35, 1, 167, true},      {35, 9, kFade, true},   {38, 1, 167, true},
    {38, 9, kFade, true},    {38, 11, 183, true},     {38, 14, kFade, true},  {41, 1, 167, true},
    {41, 6, kFade, true},    {44, 0, kFade, true},    {44, 1, 10, true},      {45, 6, kFade, true},
    {45, 17, kFade, true},   {51, 18, kFade, true},   {58, 1, kFade, true},   {60, 0, 33, true},
    {77, 0, kFade, true},
};

bool Is(int32_t type, int32_t line, int32_t wantType, int32_t wantLine) { return type == wantType && line == wantLine; }

void Sound(ksl::Context& ksl, int32_t sound) { ksl.Call(ksl_Script_sound_play, sound); }

void Flash(ksl::Context& ksl, int32_t sound) {
  ksl.Call(ksl_Script_screen_flash);
  Sound(ksl, sound);
}

// Holds the line's text for `steps` with the box slid down out of the way.
void HoldWithShift(ksl::Context& ksl, int32_t steps) {
  ksl.self[v_dialog_wait] = steps;
  ksl.self[v_temp_shift_dest] = 1;
}

template <typename F>
void EachFleetStructure(ksl::Context& ksl, F&& body) {
  // The body runs with the structure as self, so fields of the box must be set outside it.
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_fleet].Get().Truth()) body();
  });
}

// The finale's long silent hold: the text waits while the panels play.
void FinaleHold(ksl::Context& ksl, int32_t steps) {
  auto& s = ksl.self;
  s[v_dialog_force_countdown] = steps;
  s[v_dialog_wait] = steps;
  s[v_temp_shift_dest] = 1;
}

}  // namespace

void LineMusicCue(ksl::Context& ksl, int32_t type, int32_t line) {
  for (const MusicCue& cue : kMusic) {
    if (cue.conversation != type || cue.line != line) continue;
    if (cue.track == kFade) {
      // Drops a queued track first, so that none is left waiting behind the fade.
      ksl.With(kObjMusic, [&] { ksl.self[v_queued_id] = -1; });
      ksl.Call(ksl_Script_bgm_set_fade, 0, 0.01);
    } else {
      ksl.Call(ksl_Script_bgm_play, cue.track, cue.instant ? 1 : 0);
    }
    return;
  }
}

void CuesBeforeAdvance(ksl::Context& ksl, int32_t type, int32_t line) {
  auto& s = ksl.self;
  // The flash field makes this run once. Without it, another call for the same line would flash
  // again and restart the 120 step wait.
  if (Is(type, line, 35, 12) && !s[v_flash].Get().Truth()) {
    HoldWithShift(ksl, 120);
    Flash(ksl, kSoundFinaleFlash);
    s[v_flash] = true;
  } else if (Is(type, line, 60, 7)) {
    ksl.With(kObjMapInteractable, [&] {
      if (ksl.self[v_type].Get() == Value(33)) ksl.self[v_visible] = false;
    });
  } else if (Is(type, line, 82, 1)) {
    Flash(ksl, 40);
  } else if (Is(type, line, 88, 2)) {
    Sound(ksl, 135);
  } else if (Is(type, line, 61, 8)) {
    Flash(ksl, 144);
  } else if (Is(type, line, 29, 13)) {
    s[v_imgchar_do_exit] = 1;
    s[v_dialog_wait] = 60;
  } else if (Is(type, line, 47, 3) || Is(type, line, 62, 1)) {
    s[v_imgchar_do_exit] = 0;
  } else if (Is(type, line, 62, 2)) {
    FinaleHold(ksl, 300);
    ksl.Call(ksl_Script_set_screenshake, 2, 9999);
    Flash(ksl, kSoundFinaleFlash);
    s[v_flash] = true;
    ksl.With(kObjBattle, [&] { ksl.self[v_finale_death_loop] = false; });
  } else if (Is(type, line, 62, 6)) {
    FinaleHold(ksl, 420);
    // Ten times the rate of 2 that the white flash gives the second panel, so its glow pulses ten
    // times as fast.
    s[v_finale_panel_glowrate] = 20;
    ksl.Call(ksl_Script_set_screenshake, 0, 0);
    ksl.Call(ksl_Script_bgm_stop);
  }
}

void CuesAfterAdvance(ksl::Context& ksl, int32_t type, int32_t line) {
  auto& s = ksl.self;
  const bool arrival = Is(type, line, 35, 2) || Is(type, line, 38, 4);
  if (arrival) {
    HoldWithShift(ksl, 90);
    if (type == 38) Sound(ksl, 18);
  }
  // These blocks are separate ifs, but no conversation and line pair appears in two of them, so
  // one call runs at most one, besides the arrival steps.
  if (Is(type, line, 35, 13) || Is(type, line, 38, 15) || Is(type, line, 41, 8)) {
    HoldWithShift(ksl, 60);
    s[v_dialog_wait_bgm] = kTrackEncounter;
    EachFleetStructure(ksl, [&] {
      ksl.self[v_visible] = true;
      ksl.self[v_teleporting] = true;
      // Inside the loop, so the sound is asked for once per fleet structure.
      Sound(ksl, kSoundSail);
    });
  }
  if (Is(type, line, 36, 1) || Is(type, line, 39, 3) || Is(type, line, 42, 1)) {
    HoldWithShift(ksl, 90);
    ksl.With(kObjMap, [&] { ksl.Call(f_event_user, 0); });
  }
  if (Is(type, line, 37, 1) || Is(type, line, 40, 2) || Is(type, line, 43, 1)) {
    const Value frames = ksl.Call(f_sprite_get_number, kSprSail);
    EachFleetStructure(ksl, [&] {
      auto& m = ksl.self;
      m[v_out] = true;
      m[v_teleporting] = true;
      // The last count that still falls on the final frame. With 8 frames at a speed of 3 it is
      // 23, and 23 / 3 stays on frame 7, where 24 would run past it.
      m[v_teleporting_max] = frames * m[v_teleporting_speed].Get() - Value(1);
      Sound(ksl, kSoundSail);
    });
    s[v_imgchar_do_exit] = 0;
  }
  if (arrival) {
    const Value structure = ksl.Call(ksl_Script_find_current_room, kStructureKind);
    // The lookup may give something other than a number, and then there is no structure to start
    // the transition on.
    if (structure.IsNumber()) {
      ksl.With(structure, [&] {
        // The clock goes back to 0 so that the transition plays from its start.
        ksl.self[v_time] = 0;
        ksl.self[v_transition] = true;
      });
    }
  }
}

void PlacePointer(ksl::Context& ksl, const Value& pointer, int32_t type) {
  // The default spot, kept unless a room or conversation below replaces it.
  double x = 196, y = 124;
  bool hint = false;
  const int32_t room = buttons::Room();
  if (room == kRoomSpoils) {
    x = 243, y = 114;
    // Read from the calling instance, so the box that owns the buttons must be self. The entry may
    // be undefined, and then nothing is moved.
    const Value advance = ksl.self[v_button][0].Get();
    if (!advance.IsUndefined()) ksl.With(advance, [&] { ksl.self[v_y] = 320; });
  }
  if (room == kRoomTown) x = 310, y = 70;
  if (room == kRoomBattle) {
    // The comma keeps both assignments under the one if; with a semicolon, y would change for
    // every conversation. The order of these tests matters too, as later ones override earlier
    // ones: with no tutorial progression, conversation 91 first gets 382, 24 and then returns to
    // 196, 124.
    if (!ksl.global[v_g_tutorial_progression].Get().Truth() && type != 83 && type != 84) x = 382, y = 24;
    // Only x is replaced, so y stays 24 without tutorial progression and 124 with it.
    if (type == 80) x = 16, hint = true;
    if (type == 91 || type == 93) x = 196, y = 124;
    if (type == 94) x = 140, y = 124;
  }
  ksl.With(pointer, [&] {
    ksl.self[v_x] = x;
    ksl.self[v_y] = y;
    // Set only when wanted and never cleared, so a pointer that already has the hint keeps it.
    if (hint) ksl.self[v_character_hint] = true;
  });
}

}  // namespace dialogue
