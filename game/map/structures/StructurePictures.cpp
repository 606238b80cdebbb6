// The pictures of the map structures by kind: buildings and signs by a fixed sprite, the
// animated ones from their own counters (which the Draw advances, so each stops at its limit),
// the chapter's figures in the elevator and boss rooms, and the floor pictures some draw under
// themselves.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/items/ItemRecord.h"
#include "game/map/structures/StructurePicture.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(boss_slain);
KV_GLOBAL(boss_transition);
KV_VARIABLE(type);
KV_VARIABLE(time);
KV_VARIABLE(depth);
KV_VARIABLE(cleared);
KV_VARIABLE(cured);
KV_VARIABLE(open);
KV_VARIABLE(max_open_time);
KV_VARIABLE(name);
KV_VARIABLE(use_time);
KV_VARIABLE(max_time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(breaking);
KV_VARIABLE(breaking_speed);
KV_VARIABLE(breaking_max);
KV_VARIABLE(max_breaking);
KV_VARIABLE(fall);
KV_VARIABLE(max_fall_time);
KV_VARIABLE(order);
KV_VARIABLE(hurt);
KV_VARIABLE(investigating);
KV_VARIABLE(transition);
KV_VARIABLE(necro_revealed);
KV_VARIABLE(imgcharR_spr);
KV_VARIABLE(parent_room);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_FUNCTION(floor);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_pitch);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(get_chapter);

using ksl::Value;
using map_tiles::FieldOf;

namespace map_structures {

namespace {

using namespace assets;
constexpr int32_t kNecromancerPortrait = 627;
constexpr int32_t kGeologistSound = 90;

// A picture chosen by zone from a table of six (caves .. corrupted); `other` for another zone.
Value ByZone(const Value& zone, const int32_t (&sprites)[6], const Value& other) {
  // Comparing instead of indexing keeps a zone outside 0 to 5 from reading past the table. For
  // kind 11, zone 2 gives 123 and zone 7 gives `other`.
  for (int32_t z = 0; z < 6; ++z) {
    if (zone == Value(z)) return sprites[z];
  }
  return other;
}

double Field(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Real(); }
bool Flag(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Truth(); }
int32_t Chapter(ksl::Context& ksl) { return ksl.Call(ksl_Script_get_chapter).Int(); }
int32_t Global(ksl::Context& ksl, const ksl::Name& name) { return ksl.global[name].Get().Int(); }

// A counter that runs while set and holds at its limit.
void RunTo(ksl::Context& ksl, const ksl::Name& counter, const ksl::Name& limit) {
  // A counter at zero stays there, so something else must start it by setting it to 1 or true.
  // With a limit of 30 it then climbs one per Draw and rests at 30, which holds the animation's
  // last picture.
  const Value c = ksl.self[counter].Get();
  if (c.Truth() && c.Real() < Field(ksl, limit)) ksl.self[counter] = Value(c.Real() + 1);
}

void Chest(ksl::Context& ksl, Picture& p) {
  if (Flag(ksl, v_cleared)) {
    // The sprite and its shade both stay on the default sheet here, so the dark copy matches the
    // frame.
    p.frame = Flag(ksl, v_open) ? 13 : 12;
    p.shadeAlpha = 0.5;
  } else {
    p.sprite = 800;
    p.frame = CounterFrame(ksl, v_time, 6, true);
  }
}

// The zone's bunker; its "_door" shade only where the data has one (drawing a missing sprite
// would end the game), its "_open" sprite while it opens.
void Bunker(ksl::Context& ksl, Picture& p) {
  const Value zone = ksl.global[v_g_current_zone].Get();
  std::string name = zone == Value(4) ? "spr_bunker_crypts" : zone == Value(5) ? "spr_bunker_corrupted"
                     : zone == Value(3) ? "spr_bunker_mineral" : "spr_bunker";
  const bool cleared = Flag(ksl, v_cleared);
  p.frame = cleared ? Value(0) : CounterFrame(ksl, v_time, 6, true);
  const double open = Field(ksl, v_open);
  // The door is looked up before "_open" is added to the name: zone 4 asks for
  // spr_bunker_crypts_door here and for spr_bunker_crypts_open below.
  if (cleared && open == 0) {
    p.shade = ksl.Call(f_asset_get_index, Value((name + "_door").c_str()));
    if (p.shade != Value(-1)) p.shadeAlpha = 0.5;
  }
  if (open > 0) {
    // The counter moves first and the frame is read from the new value, so a count of 11 becomes
    // 12 and shows frame 2. At max_open_time it holds, and the bunker stays open.
    if (open < Field(ksl, v_max_open_time)) ksl.self[v_open] = Value(open + 1);
    name += "_open";
    p.frame = CounterFrame(ksl, v_open, 6, false);
  }
  p.sprite = ksl.Call(f_asset_get_index, Value(name.c_str()));
}

// Kinds 12 and 13: idle, then the used animation once, held shaded at its last frame.
void UsedStructure(ksl::Context& ksl, Picture& p, int32_t idle, int32_t used) {
  p.sprite = idle;
  p.frame = CounterFrame(ksl, v_time, 6, true);
  if (!Flag(ksl, v_cleared)) return;
  p.sprite = used;
  // The idle frame above is replaced, although time keeps running. use_time counts from the moment
  // of use up to max_time, and the shade comes only after that, on the finished picture.
  p.frame = CounterFrame(ksl, v_use_time, Field(ksl, v_anim_speed), false);
  if (Field(ksl, v_use_time) < Field(ksl, v_max_time)) {
    ksl.self[v_use_time] = Value(Field(ksl, v_use_time) + 1);
  } else {
    p.shadeAlpha = 0.5;
    // The default shade is the structure sheet, so a kind with its own sprite must name that
    // sprite here as well.
    p.shade = used;
  }
}

void Clam(ksl::Context& ksl, Picture& p) {
  p.sprite = Flag(ksl, v_cleared) ? 959 : 184;
  p.frame = CounterFrame(ksl, v_time, Field(ksl, v_anim_speed), false);
  const double time = Field(ksl, v_time);
  // A time of 0 is rest and must be changed from outside to start the clam. It then runs to
  // max_time and goes beyond only while open is set.
  if (time != 0 && (time < Field(ksl, v_max_time) || Flag(ksl, v_open))) ksl.self[v_time] = Value(time + 1);
  const double end = ksl.Call(f_sprite_get_number, p.sprite).Real() * Field(ksl, v_anim_speed);
  // The test is for equality, so the number of frames times anim_speed must be a count that steps
  // of 1 can hit: 8 frames at speed 6 return to rest at 48.
  if (Field(ksl, v_time) == end) ksl.self[v_time] = 0;
}

void Geologist(ksl::Context& ksl, Picture& p) {
  if (!Flag(ksl, v_breaking)) {
    p.sprite = 686;
    p.frame = CounterFrame(ksl, v_time, 12, true);
    return;
  }
  p.sprite = 551;
  const double speed = Field(ksl, v_breaking_speed);
  p.frame = CounterFrame(ksl, v_breaking, speed, true);
  const double breaking = Field(ksl, v_breaking);
  // The counter has already advanced, and steps of 1 meet this value just once. At speed 6 the
  // sound starts at 24, on the Draw that still shows frame 3, just before frame 4 appears.
  if (breaking == 4 * speed) ksl.Call(ksl_Script_sound_play, kGeologistSound);
  // Clearing the counter brings back the idle picture on the next Draw.
  if (breaking == Field(ksl, v_breaking_max)) ksl.self[v_breaking] = false;
}

void Breakable(ksl::Context& ksl, Picture& p) {
  p.sprite = 849;
  p.frame = CounterFrame(ksl, v_breaking, Field(ksl, v_breaking_speed), false);
  // place_hero starts the breaking by setting the flag to true, which reads as 1. RunTo below
  // moves it to 2 in the same Draw, so this test has to come first and the sound is asked for
  // once. It is left out if the same sound is still playing.
  if (Field(ksl, v_breaking) == 1 && !ksl.Call(f_audio_is_playing, kSoundSmack).Truth()) {
    const Value voice = ksl.Call(ksl_Script_sound_play, kSoundSmack);
    ksl.Call(f_audio_sound_pitch, voice, 0.4);
  }
  RunTo(ksl, v_breaking, v_max_breaking);
}

void Boss(ksl::Context& ksl, Picture& p) {
  const int32_t chapter = Chapter(ksl);
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  // Chapter 6 in challenge mode fails this test and falls to the next branch, while chapter 4
  // shares this figure only in challenge mode.
  if ((chapter == 6 && !challenge) || (chapter == 4 && challenge)) {
    p.sprite = 1009;
    p.frame = CounterFrame(ksl, v_time, 9, true);
    DrawRoomFloor(ksl, 1042, challenge ? 0 : 1);
  } else if (chapter == 6) {
    p.sprite = 272;
    p.frame = CounterFrame(ksl, v_time, 9, true);
    DrawRoomFloor(ksl, 1042, 1);
  } else {
    p.sprite = ksl.global[v_boss_slain].Get().Truth() ? 822 : 906;
    p.frame = CounterFrame(ksl, v_time, 6, true);
    // The transition overrides the slain or living picture for as long as its global counter is
    // set. The counter is advanced but not cleared here.
    const Value turning = ksl.global[v_boss_transition].Get();
    if (turning.Truth()) {
      constexpr int32_t kTurn = 140;
      const double last = ksl.Call(f_sprite_get_number, kTurn).Real() - 1;
      p.sprite = kTurn;
      // The picture holds on its last frame: with 8 frames, a count of 60 gives 10 and is cut to
      // 7. The inner max keeps the upper limit from falling below the lower one, which std::clamp
      // does not allow.
      p.frame = std::clamp(std::floor(turning.Real() / 6), 0.0, std::max(0.0, last));
      ksl.global[v_boss_transition] = Value(turning.Real() + 1);
    }
    DrawRoomFloor(ksl, 913, 0);
  }
}

// A chapter's figure in its transition: back to the standing picture on its third frame.
void Transition(ksl::Context& ksl, Picture& p, const ksl::Name& state, int32_t pose, int32_t poseSpeed, int32_t turn) {
  // Without the state flag the standing picture chosen by Elevator remains. With it the figure
  // holds its pose until v_transition is set, then plays the turn.
  if (!Flag(ksl, state)) return;
  p.sprite = pose;
  p.frame = CounterFrame(ksl, v_time, poseSpeed, false);
  if (!Flag(ksl, v_transition)) return;
  p.sprite = turn;
  // Frame 2 covers time 12 to 17 at speed 6 and 24 to 35 at speed 12. The test is for equality, so
  // time must not be past that span when the transition begins, or the flags would stay set.
  if (p.frame == Value(2)) {
    p.sprite = 838;
    ksl.self[v_transition] = false;
    ksl.self[state] = false;
    ksl.self[v_time] = 0;
  }
}

void Elevator(ksl::Context& ksl, Picture& p) {
  // The sheet holds two frames per zone: this kind takes the even one and kind 31 the odd one, so
  // zone 3 uses frames 6 and 7.
  p.frame = Value(2 * Global(ksl, v_g_current_zone));
  if (ksl.global[v_g_challenge_mode].Get().Truth()) return;
  const int32_t chapter = Chapter(ksl), floor = Global(ksl, v_g_dungeon_floor);
  // Left empty because HeroFigure's OtherRoom shows the boss in the elevator room under the same
  // conditions.
  if (chapter == 2 && floor == 3) p.sprite = -1;
  if (chapter == 3 && floor >= 4) {
    p.frame = CounterFrame(ksl, v_time, 9, true);
    p.sprite = 838;
    ksl.self[v_depth] = 29;
    const int32_t quest = Global(ksl, v_g_current_quest);
    // Both calls come after time has advanced, so Transition reads it without advancing it again.
    if (quest == 7) Transition(ksl, p, v_hurt, 52, 6, 420);
    if (quest == 6) Transition(ksl, p, v_investigating, 726, 12, 863);
  }
  if (chapter == 4 && floor >= 4) {
    bool revealed = false;
    // Any open dialog with this portrait counts. The result is kept on the structure, so the
    // figure stays revealed after the dialog has closed.
    ksl.With(kObjDialog, [&] { revealed |= ksl.self[v_imgcharR_spr].Get() == Value(kNecromancerPortrait); });
    if (revealed) ksl.self[v_necro_revealed] = true;
    p.sprite = Flag(ksl, v_necro_revealed) ? 1009 : 977;
    p.frame = CounterFrame(ksl, v_time, 9, true);
    DrawRoomFloor(ksl, 1042, 0);
  }
  if (chapter == 5) {
    if (floor >= 5) {
      p.sprite = -1;
      DrawRoomFloor(ksl, 805, 0);
    } else {
      p.sprite = floor == 1 ? 1014 : floor == 2 ? 117 : floor == 3 ? 338 : 838;
      p.frame = CounterFrame(ksl, v_time, 9, true);
    }
  }
}

// Kind 36: the heroes and their floor pictures by the room's square.
void FiguresBySquare(ksl::Context& ksl, Picture& p) {
  struct Figure {
    int32_t column, row, sprite, floorPicture;
  };
  // The squares are all different, so one row at most applies: column 0, row 3 gives figure 117
  // over floor picture 203. A square without a row keeps the default sheet sprite.
  constexpr Figure kFigures[] = {{1, 1, 838, 34}, {0, 2, 1014, 882}, {0, 3, 117, 203}, {2, 2, 338, 786}, {2, 3, 463, 296}};
  const Value room = ksl.self[v_parent_room].Get();
  if (map_tiles::Found(room)) {
    const int32_t column = FieldOf(room, v_xpos).Get().Int(), row = FieldOf(room, v_ypos).Get().Int();
    for (const Figure& f : kFigures) {
      if (f.column != column || f.row != row) continue;
      p.sprite = f.sprite;
      DrawRoomFloor(ksl, f.floorPicture, 0);
    }
  }
  p.frame = CounterFrame(ksl, v_time, 9, true);
}

// A kind of one sprite: fixed frame 0 (speed 0) or animated from `time`.
struct Simple {
  int32_t type, sprite, speed;
};
// These kinds return before the switch in ChooseStructurePicture, so a case added there for one of
// them would never run.
constexpr Simple kSimple[] = {{1, 548, 0}, {2, 139, 0}, {3, 760, 6}, {4, 40, 6}, {5, 208, 6}, {16, 71, 0}, {26, 463, 9}};

}  // namespace

// The frame comes from the value before the advance: a counter of 11 at speed 6 gives frame 1 and
// is left at 12. The speed must not be zero. Counters may grow without limit, since GameMaker
// wraps a frame number beyond the sprite's last. Advance a counter once per Draw at most, or its
// animation runs faster.
Value CounterFrame(ksl::Context& ksl, const ksl::Name& counter, double speed, bool advance) {
  const Value c = ksl.self[counter].Get();
  if (advance) ksl.self[counter] = Value(c.Real() + 1);
  return ksl.Call(f_floor, Value(c.Real() / speed));
}

// Draws immediately, while the structure's own picture is only being filled in, which is what puts
// the floor picture underneath.
void DrawRoomFloor(ksl::Context& ksl, const Value& sprite, const Value& frame) {
  const Value room = ksl.self[v_parent_room].Get();
  if (!map_tiles::Found(room)) return;
  ksl.Call(f_draw_sprite, sprite, frame, FieldOf(room, v_tile_x).Get() * Value(24), FieldOf(room, v_tile_y).Get() * Value(24));
}

void ChooseStructurePicture(ksl::Context& ksl, Picture& p) {
  const int32_t type = ksl.self[v_type].Get().Int();
  const Value zone = ksl.global[v_g_current_zone].Get();
  const bool cleared = Flag(ksl, v_cleared);
  for (const Simple& s : kSimple) {
    if (s.type != type) continue;
    p.sprite = s.sprite;
    // A speed of 0 keeps the default frame 0 and avoids dividing by zero in CounterFrame.
    if (s.speed != 0) p.frame = CounterFrame(ksl, v_time, s.speed, true);
    return;
  }
  switch (type) {
    case 0:
      p.sprite = p.shade = 432;
      if (cleared) p.shadeAlpha = 0.5;
      return;
    case 6:
    case 29: return Chest(ksl, p);
    case 9:
      p.sprite = cleared ? 1062 : 929;
      p.frame = CounterFrame(ksl, v_time, 6, true);
      return;
    case 10: return Bunker(ksl, p);
    case 11:
      p.sprite = ByZone(zone, {908, 988, 123, 937, 702, 1036}, 908);
      p.frame = CounterFrame(ksl, v_time, 6, true);
      return;
    case 12: return UsedStructure(ksl, p, 119, 344);
    case 13: return UsedStructure(ksl, p, 1033, 27);
    case 14:
      p.sprite = 241;
      if (cleared) {
        p.shade = 241;
        p.shadeAlpha = 0.5;
      }
      return;
    case 15:
    case 28: return Breakable(ksl, p);
    case 17:
      p.sprite = Flag(ksl, v_cured) ? 540 : 576;
      p.frame = CounterFrame(ksl, v_time, 6, true);
      return;
    case 19: return Clam(ksl, p);
    case 20:
      // A higher depth is drawn further back, so this lies behind structures at 29.
      ksl.self[v_depth] = 59;
      p.sprite = 274;
      p.frame = CounterFrame(ksl, v_time, 4, true);
      return;
    case 21:
      p.sprite = cleared ? 284 : 343;
      p.frame = CounterFrame(ksl, v_time, 6, true);
      return;
    case 22:
      p.sprite = ByZone(zone, {737, 108, 82, 174, 243, 158}, kSheet);
      p.frame = Flag(ksl, v_open) ? 1 : 0;
      return;
    case 24: return Geologist(ksl, p);
    case 25:
      p.sprite = 101;
      p.frame = CounterFrame(ksl, v_fall, 3, false);
      // Runs after the frame is read, so the first count is drawn too; the fall then rests on its
      // last picture.
      RunTo(ksl, v_fall, v_max_fall_time);
      return;
    case 27:
      // An entry already in the journal, looked up by the structure's own order, leaves nothing to
      // draw.
      if (items::At(ksl.global[v_g_journal_unlocked].Get(), ksl.self[v_order].Get().Int()).Truth()) {
        p.sprite = -1;
      } else {
        p.sprite = 535;
        p.frame = CounterFrame(ksl, v_time, 6, true);
      }
      return;
    case 30:
      p.sprite = ksl.Call(f_asset_get_index, Value("spr_") + ksl.self[v_name].Get() + Value("_chibi"));
      p.frame = CounterFrame(ksl, v_time, 9, true);
      return;
    case 31: p.frame = Value(2 * zone.Int() + 1); return;
    case 32: return Elevator(ksl, p);
    case 34: return Boss(ksl, p);
    case 36: return FiguresBySquare(ksl, p);
    // A new kind draws nothing until it has a row in kSimple or a case here. Kind 33 ends here as
    // well; its picture comes from ChooseHeroFigure.
    default: p.sprite = -1; return;
  }
}

}  // namespace map_structures
