// The hero figure on the map: the kind-33 structure of the hero's room shows the hero in the
// state the map controller is counting (teleport, fishing, heal, hurt, death, stamina, swimming),
// lifted on water and bridges, with the quest's follower beside it and facing the pointer. The
// kind-33 structure of another room may show a quest sign or a floor's boss; the story figure of
// Fleet counts its own teleport.
#include <cmath>
#include <string>

#include "game/items/ItemRecord.h"
#include "game/map/structures/StructurePicture.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_window);
KV_GLOBAL(quest_completed);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(time);
KV_VARIABLE(type);
KV_VARIABLE(depth);
KV_VARIABLE(visible);
KV_VARIABLE(parent_room);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(quest);
KV_VARIABLE(fleet);
KV_VARIABLE(fishing);
KV_VARIABLE(out);
KV_VARIABLE(steal);
KV_VARIABLE(chibi_back);
KV_VARIABLE(chibi_turn);
KV_VARIABLE(chibi_turn_dest);
KV_VARIABLE(y_shift);
KV_VARIABLE(fishing_xscale);
KV_VARIABLE(fishing_xshift);
KV_VARIABLE(partner_xshift);
KV_VARIABLE(partner_yshift);
KV_VARIABLE(partner_resetted);
KV_VARIABLE(spinning);
KV_VARIABLE(teleporting);
KV_VARIABLE(teleporting_speed);
KV_VARIABLE(teleporting_max);
KV_VARIABLE(teleport_out);
KV_VARIABLE(fishing_speed);
KV_VARIABLE(chibi_heal);
KV_VARIABLE(chibi_heal_speed);
KV_VARIABLE(chibi_hurt);
KV_VARIABLE(chibi_hurt_speed);
KV_VARIABLE(chibi_death);
KV_VARIABLE(chibi_death_speed);
KV_VARIABLE(chibi_stamina_down);
KV_VARIABLE(chibi_stamina_down_speed);
KV_VARIABLE(speech_bubble_button);
KV_FUNCTION(floor);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(place_meeting);
KV_FUNCTION(point_direction);
KV_FUNCTION(audio_is_playing);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);

using ksl::Value;
using map_tiles::FieldOf;

namespace map_structures {

namespace {

using namespace assets;
constexpr int32_t kFollower = 977;
constexpr int32_t kSailOff = 201;        // a teleport off the map
constexpr int32_t kFleetTeleport = 815;  // the story figure's teleport in
constexpr int32_t kFleetStanding = 584, kFleetBack = 624;
constexpr int32_t kElevator = 32;

// The standing figures with their back and side views, by sprite index.
struct Turn {
  // The side view serves both sides: TurnToCursor uses it as it is for right and mirrors it for
  // left.
  int32_t standing, back, side;
};
// TurnToCursor keeps looping after it has swapped the sprite, so a back or side index must not
// also be the standing index of a later row, or the picture would be swapped twice. A sprite
// without a row here, such as one already seen from the back, keeps its picture whatever the turn.
constexpr Turn kTurns[] = {{584, 624, 826}, {117, 712, 1005}, {1014, 356, 537}, {338, 164, 287}};

// The hero's states are counted on the map controller, while time, depth and the partner shifts
// belong to the drawn structure: Map reads the first, Own the second.
Value Map(const ksl::Name& field) { return ksl::Target(kObjMap)[field].Get(); }
bool Counting(const ksl::Name& field) { return Map(field).Truth(); }
int32_t Global(ksl::Context& ksl, const ksl::Name& name) { return ksl.global[name].Get().Int(); }
double Own(ksl::Context& ksl, const ksl::Name& name) { return ksl.self[name].Get().Real(); }

// The hero's sprite of a state: "spr_" + the hero's name + suffix; -1 where the data has none.
Value HeroSprite(ksl::Context& ksl, const char* suffix) {
  const Value hero = items::At(ksl.global[v_g_character_name].Get(), 0);
  return ksl.Call(f_asset_get_index, Value("spr_") + hero + Value(suffix));
}

// The frame of one of the map controller's counters at its speed.
Value MapFrame(ksl::Context& ksl, const ksl::Name& counter, const ksl::Name& speed) {
  // The counter is only read, so drawing cannot change how long a state lasts. A counter of 13 at
  // speed 6 gives frame 2; the speed must not be zero.
  return ksl.Call(f_floor, Value(Map(counter).Real() / Map(speed).Real()));
}

// Tests the structure's own collision mask as if it stood (dx, dy) away, without moving it.
bool Meets(ksl::Context& ksl, double dx, double dy, int32_t object) {
  return ksl.Call(f_place_meeting, Value(Own(ksl, v_x) + dx), Value(Own(ksl, v_y) + dy), object).Truth();
}

// The g_types entry of the structure's room, and its room; -1 for a structure of no room.
Value RoomKind(ksl::Context& ksl) { return map_tiles::RoomType(ksl); }
bool InHerosRoom(ksl::Context& ksl) {
  const Value room = ksl.self[v_parent_room].Get();
  // Rooms are matched by their grid cell. Found comes first because a structure may have no room,
  // and then there are no fields to read.
  return map_tiles::Found(room) && ksl.global[v_g_hero_x].Get() == FieldOf(room, v_xpos).Get() &&
         ksl.global[v_g_hero_y].Get() == FieldOf(room, v_ypos).Get();
}
bool QuestRoom(ksl::Context& ksl) {
  const Value room = ksl.self[v_parent_room].Get();
  return map_tiles::Found(room) && FieldOf(room, v_quest).Get().Truth();
}

// The story figure of Fleet: its own teleport in or out, or what it steals.
void StoryFigure(ksl::Context& ksl, Picture& p) {
  auto& self = ksl.self;
  p.sprite = self[v_chibi_back].Get().Truth() ? kFleetBack : kFleetStanding;
  const Value teleporting = self[v_teleporting].Get();
  if (teleporting.Truth()) {
    const bool out = self[v_out].Get().Truth();
    p.sprite = out ? kSailOff : kFleetTeleport;
    p.frame = ksl.Call(f_floor, Value(teleporting.Real() / Own(ksl, v_teleporting_speed)));
    // The frame and the limit test both use the count from before this increment, so the count
    // equal to teleporting_max is still drawn once before the teleport is switched off. A figure
    // that teleported out is then hidden, or its standing picture would come back on the next
    // Draw.
    self[v_teleporting] = Value(teleporting.Real() + 1);
    if (teleporting.Real() >= Own(ksl, v_teleporting_max)) {
      self[v_teleporting] = false;
      if (out) self[v_visible] = false;
    }
  } else if (const Value steal = self[v_steal].Get(); steal.Kind() == KIND_STRING && steal.Text()[0] != '\0') {
    p.sprite = ksl.Call(f_asset_get_index, Value("spr_fleet_steal_") + steal);
    // The counter is not advanced here because ChooseHeroFigure has already advanced time in this
    // Draw.
    p.frame = CounterFrame(ksl, v_time, 6, false);
  }
}

// The figure in its room, in the state the map controller counts; each later state wins.
void HeroInRoom(ksl::Context& ksl, Picture& p) {
  auto& self = ksl.self;
  if (Counting(v_teleporting)) {
    p.sprite = HeroSprite(ksl, "_teleport");
    p.frame = MapFrame(ksl, v_teleporting, v_teleporting_speed);
    // On the way out the sail-off picture shows up to a count of 20, then nothing until the
    // controller ends the teleport.
    if (Counting(v_teleport_out)) p.sprite = Map(v_teleporting).Real() > 20 ? -1 : kSailOff;
  }
  if (Counting(v_fishing)) {
    p.sprite = HeroSprite(ksl, "_fishing");
    p.frame = MapFrame(ksl, v_fishing, v_fishing_speed);
    // The line is cast to the right when there is a wall object one tile (24 pixels) that way,
    // otherwise to the left. The mirrored sprite needs the 24 pixel shift to stay over its tile.
    const int32_t scale = Meets(ksl, 24, 0, kObjWall) ? 1 : -1;
    self[v_fishing_xscale] = scale;
    self[v_fishing_xshift] = scale == -1 ? 24 : 0;
    p.xScale = scale;
    p.dx = scale == -1 ? 24 : 0;
  }
  struct State {
    const ksl::Name &counter, &speed;
    const char* suffix;
  };
  const State states[] = {{v_chibi_heal, v_chibi_heal_speed, "_chibi_heal"},
                          {v_chibi_hurt, v_chibi_hurt_speed, "_chibi_hurt"},
                          {v_chibi_death, v_chibi_death_speed, "_chibi_death"},
                          {v_chibi_stamina_down, v_chibi_stamina_down_speed, "_chibi_stamina_down"}};
  // The loop does not stop at the first match, so the order of the rows is the priority: if hurt
  // and death are both counting, the death row overwrites the sprite and frame.
  for (const State& s : states) {
    if (!Counting(s.counter)) continue;
    // In front of the usual 29, since a lower depth is drawn nearer the viewer. ChooseHeroFigure
    // puts 29 back on the next Draw, so the change lasts only as long as the state.
    self[v_depth] = 16;
    p.sprite = HeroSprite(ksl, s.suffix);
    p.frame = MapFrame(ksl, s.counter, s.speed);
  }
  if (Meets(ksl, 0, 0, kObjWall)) {
    p.sprite = HeroSprite(ksl, "_swim");
    p.frame = CounterFrame(ksl, v_time, 12, false);
  }
  if (ksl.global[v_quest_completed].Get().Truth()) {
    if (Global(ksl, v_g_current_quest) == 1) {
      p.sprite = 957;
      p.frame = CounterFrame(ksl, v_time, 6, false);
      p.looksAtCursor = false;
    } else if (ksl.Call(ksl_Script_get_chapter).Int() == 2) {
      const int32_t zone = Global(ksl, v_g_current_zone);
      // Entry 0 only fills the place so that the zone can be the index; zone 2 gives 447. Outside
      // 1 to 3 the sprite chosen above stays and just its frame changes.
      constexpr int32_t kByZone[4] = {-1, 327, 447, 336};
      if (zone >= 1 && zone <= 3) {
        p.sprite = kByZone[zone];
        p.looksAtCursor = false;
      }
      p.frame = CounterFrame(ksl, v_time, 6, false);
    } else {
      p.sprite = 462;
      p.frame = CounterFrame(ksl, v_time, 9, false);
    }
    self[v_depth] = -100;
  }
  const Value kind = RoomKind(ksl);
  // Room types 20 and 25 are those place_hero calls kWhirlpoolRoom and kIsland. The fishing flag
  // read here is the structure's own, not the map controller's counter used above.
  const bool lifted = Meets(ksl, 0, 0, kObjBridge) || Meets(ksl, 0, 0, kObjWater) || Meets(ksl, 0, 0, kObjLava) ||
                      kind == Value(20) || kind == Value(25) || self[v_fishing].Get().Truth();
  self[v_y_shift] = lifted ? -6 : 0;
  p.dy = lifted ? -6 : 0;
}

// The kind-33 structure of another room: the quest sign, or the boss of chapter 2's third floor.
void OtherRoom(ksl::Context& ksl, Picture& p) {
  // The sprite is already -1 on entry, so each early return that sets no sprite leaves the spot
  // empty. The quest sign is tested first and so wins over a boss.
  if (QuestRoom(ksl)) {
    p.sprite = 170;
    p.frame = CounterFrame(ksl, v_time, 6, false);
    p.looksAtCursor = false;
    return;
  }
  if (RoomKind(ksl) != Value(kElevator) || ksl.global[v_g_challenge_mode].Get().Truth() ||
      ksl.Call(ksl_Script_get_chapter).Int() != 2 || Global(ksl, v_g_dungeon_floor) != 3) {
    return;
  }
  const int32_t zone = Global(ksl, v_g_current_zone);
  constexpr int32_t kBosses[4] = {-1, 936, 629, 993};
  if (zone >= 1 && zone <= 3) {
    p.sprite = kBosses[zone];
    p.looksAtCursor = false;
  }
  p.frame = CounterFrame(ksl, v_time, 6, false);
}

// The follower eases toward its target cell by a fifth of the way each frame.
void Ease(ksl::Context& ksl, const ksl::Name& shift, double target) {
  // The step is rounded down to whole pixels. From 0 toward 24 the shift goes 4, 8, 11 and comes
  // to rest at 20, where a fifth of the rest is below 1; toward -24 it goes -5, -9, -12 and
  // arrives at -24.
  const double now = Own(ksl, shift);
  ksl.self[shift] = Value(now + std::floor((target - now) / 5));
}

}  // namespace

// Draws at once at the room's tile position, so it must run before the figure is drawn to lie
// under it. Apart from quest 1, a picture needs the quest, the floor and an elevator room to
// match: quest 6 on floor 4 gives 455.
void DrawQuestPicture(ksl::Context& ksl) {
  const int32_t quest = Global(ksl, v_g_current_quest), floor = Global(ksl, v_g_dungeon_floor);
  const bool elevator = RoomKind(ksl) == Value(kElevator);
  struct QuestPicture {
    int32_t quest, floor, sprite;
  };
  constexpr QuestPicture kPictures[] = {{3, 3, 716}, {5, 3, 577}, {6, 4, 455}, {7, 4, 841}, {8, 4, 739}};
  int32_t sprite = -1;
  if (quest == 1 && QuestRoom(ksl)) sprite = 107;
  for (const QuestPicture& q : kPictures) {
    if (q.quest == quest && q.floor == floor && elevator) sprite = q.sprite;
  }
  if (sprite != -1) DrawRoomFloor(ksl, sprite, 0);
}

void ChooseHeroFigure(ksl::Context& ksl, Picture& p) {
  auto& self = ksl.self;
  const bool fleet = self[v_fleet].Get().Truth();
  // Set again on each Draw, which undoes the depths HeroInRoom gives to passing states. The story
  // figure keeps the depth it was given.
  if (!fleet) self[v_depth] = 29;
  const bool here = InHerosRoom(ksl);
  p.sprite = here ? HeroSprite(ksl, self[v_chibi_back].Get().Truth() ? "_chibi_back" : "_chibi") : Value(-1);
  // This is the one place where the figure's time advances; the choosers below read it with
  // advance off, as a second advance would double the speed of every animation based on it. It
  // also runs while the figure is hidden.
  p.frame = CounterFrame(ksl, v_time, 9, true);
  if (Counting(v_spinning)) {
    p.sprite = -1;
  } else if (fleet) {
    StoryFigure(ksl, p);
  } else if (p.sprite != Value(-1)) {
    // Reached only when the hero's sprite exists. If the room is his but the data has no such
    // sprite, the lookup gives -1 and OtherRoom runs instead.
    HeroInRoom(ksl, p);
  } else {
    OtherRoom(ksl, p);
  }
}

// The follower stands on a free tile beside the figure. The picture's offsets move both the tile
// tests and the drawing, so this belongs before TurnToCursor, whose turn to the left adds 24 to dx
// and would shift everything by a tile.
void DrawFollower(ksl::Context& ksl, const Picture& p) {
  if (ksl.self[v_type].Get() != Value(kHeroFigure)) return;
  if (Global(ksl, v_g_current_quest) != 10 || ksl.global[v_g_dungeon_floor].Get().Real() >= 4) return;
  auto& self = ksl.self;
  constexpr double d = 24;
  // A tile is free when it holds no structure and no wall and has floor or decoration to stand on.
  const auto free = [&](double dx, double dy) {
    const double fx = p.dx + dx, fy = p.dy + dy;
    return !Meets(ksl, fx, fy, kObjMapInteractable) && !Meets(ksl, fx, fy, kObjWall) &&
           (Meets(ksl, fx, fy, kObjFloor) || Meets(ksl, fx, fy, kObjMapDecoration));
  };
  const bool up = free(0, -d), down = free(0, d), left = free(-d, 0), right = free(d, 0);
  const double t = self[v_fleet].Get().Truth() ? Own(ksl, v_teleporting) : Map(v_teleporting).Real();
  // The flag limits this to once per teleport: the follower snaps to the figure on the first
  // count, then eases out again during the later ones. A count of zero clears the flag for the
  // next teleport.
  if (t > 0 && !self[v_partner_resetted].Get().Truth()) {
    self[v_partner_xshift] = 0;
    self[v_partner_yshift] = 0;
    self[v_partner_resetted] = true;
  }
  bool moving = false;
  if (t == 0 || self[v_partner_resetted].Get().Truth()) {
    if (t == 0) self[v_partner_resetted] = false;
    double tx = 0, ty = 0;
    moving = up || left || right || down;
    // The first free side wins, in the order up, left, right, down. The other axis keeps a target
    // of 0, so a change of side eases both shifts together.
    if (up) ty = -d;
    else if (left) tx = -d;
    else if (right) tx = d;
    else if (down) ty = d;
    if (moving) {
      Ease(ksl, v_partner_xshift, tx);
      Ease(ksl, v_partner_yshift, ty);
    }
  }
  // With no free tile the follower is not drawn, and its shifts wait unchanged for the next free
  // one.
  if (!moving) return;
  // The added 5 puts the follower out of step with the figure. When ChooseHeroFigure has moved
  // time from 3 to 4, the figure shows frame 0 and the follower (4 + 5) / 9 = 1.
  const Value frame = ksl.Call(f_floor, Value((Own(ksl, v_time) + 5) / 9));
  ksl.Call(f_draw_sprite_ext, kFollower, frame, Own(ksl, v_x) + p.dx + Own(ksl, v_partner_xshift),
           Own(ksl, v_y) + p.dy + Own(ksl, v_partner_yshift), 1, 1, 0, 16777215, 1);
}

void TurnToCursor(ksl::Context& ksl, Picture& p) {
  // Each of these returns leaves the picture facing as its state chose it, including those that
  // cleared looksAtCursor.
  if (!p.looksAtCursor || ksl.global[v_g_paused].Get().Truth() || ksl.global[v_g_town_window].Get() != Value(-1)) return;
  if (ksl::Target(kObjControl)[v_speech_bubble_button].Get() != Value(-1)) return;
  if (ksl.Call(f_audio_is_playing, kMusicRest).Truth() || Map(v_fishing).Real() != 0) return;
  auto& self = ksl.self;
  const double cx = Own(ksl, v_x) + 12, top = Own(ksl, v_y);
  const double mx = std::floor(ksl.Call(ksl_Script_get_mouse_x).Real());
  const double my = std::floor(ksl.Call(ksl_Script_get_mouse_y).Real());
  int32_t turn = 2;
  // Within 32 pixels of the tile's middle, and not more than 16 above its top, the figure faces
  // front, which keeps it from flipping while the pointer is close. With cx at 112, a pointer at
  // 140 on the figure's level still gives turn 2.
  if (mx < cx - 32 || mx > cx + 32 || my < top - 16) {
    const double dir = ksl.Call(f_point_direction, cx, top, mx, my).Real();
    // point_direction counts degrees counterclockwise from the right, so 90 is up. The turns are 0
    // back, 1 right, 2 front and 3 left; a pointer level with the figure and far to its left gives
    // 180 and so turn 3.
    turn = dir < 45 ? 1 : dir < 135 ? 0 : dir < 225 ? 3 : dir < 315 ? 2 : 1;
  }
  self[v_chibi_turn_dest] = turn;
  self[v_chibi_turn] = turn;
  for (const Turn& t : kTurns) {
    if (p.sprite != Value(t.standing)) continue;
    if (turn == 0) p.sprite = t.back;
    if (turn == 1 || turn == 3) p.sprite = t.side;
  }
  // Applies to sprites without a kTurns row too. The fishing picture, which may already be
  // mirrored, never gets here because fishing returns above.
  if (turn == 3) {
    p.xScale = -p.xScale;
    p.dx += 24;
  }
}

}  // namespace map_structures
