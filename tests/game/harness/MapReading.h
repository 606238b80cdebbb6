// What a player sees of the dungeon map, read from the last frame's draws and the instances on
// screen: the hero's figure and so the room he stands in or his way between rooms, the rooms by
// their cells, what stands in a room, whether the floor is drawn and built, the room the pointer
// lights, the pad's cursor and the bottom bar. The scripted players decide by these; the map's
// globals behind them (g_hero_x, g_hero_y, g_types, room_hover, gp_x_real, g_fgeneration_phase,
// g_bottom_bar_visible, the map controller's teleporting) stay for the tests' checks.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test::screen {

namespace map_kinds {
constexpr int32_t kObjMap = 78, kObjRoom = 66, kObjStructure = 54, kObjFloor = 61, kObjWall = 68, kObjAbyss = 27;
constexpr int32_t kStructureEnemy = 30, kStructureStairs = 32, kStructureHeroFigure = 33, kStructureBoss = 34;
}  // namespace map_kinds

// A room's cell on the floor's grid.
struct Cell {
  int32_t x, y;
  bool operator==(const Cell&) const = default;
};

// What the last frame drew, in its order (the end of the run's draws, which are kept in the
// order of their frames; none copied).
inline std::span<const RecordedDraw> LastFrameDraws(const GameRun& run) {
  const std::vector<RecordedDraw>& all = run.Draws();
  const int32_t frame = run.FrameCount();
  const auto first = std::partition_point(all.begin(), all.end(), [&](const RecordedDraw& d) { return d.frame < frame; });
  return {first, all.end()};
}

// The hero's figure as the last frame drew it: the picture a kind-33 structure (not a story
// figure) draws at its place, at its full colour, facing either way, that is not the quest's
// sign or a floor boss's (which the same kind shows in other rooms); null when none shows (no
// floor is drawn, or the hero is between rooms). `drawn` takes the picture's draw.
inline CInstance* HeroFigureSeen(const GameRun& run, const DrawRecord** drawn = nullptr) {
  using namespace map_kinds;
  // Pictures drawn where a room's hero spot stands that are not the hero: the quest sign, the
  // floor bosses, the pot of a room's structure.
  constexpr int32_t kQuestSign = 170, kFloorBosses[] = {936, 629, 993}, kPot = 101;
  std::vector<CInstance*> figures;
  for (CInstance* f : run.Instances(kObjStructure)) {
    if (run.Variable(f, "type").Real() == kStructureHeroFigure && !run.Variable(f, "fleet").Truth()) figures.push_back(f);
  }
  if (figures.empty()) return nullptr;
  for (const RecordedDraw& d : LastFrameDraws(run)) {
    const DrawRecord& r = d.record;
    if (r.sprite < 0 || r.sprite == kQuestSign || r.sprite == kPot || std::string_view(r.call) != "draw_sprite_ext") continue;
    if (std::find(std::begin(kFloorBosses), std::end(kFloorBosses), r.sprite) != std::end(kFloorBosses)) continue;
    if (r.colour != 0xFFFFFF || r.alpha != 1 || r.yScale != 1 || r.angle != 0) continue;
    for (CInstance* f : figures) {
      const double x = r.xScale < 0 ? f->x + 24 : f->x;  // turned to the left: mirrored about its cell
      if (std::abs(x - r.x) < 0.5 && r.y <= f->y + 0.5 && r.y >= f->y - 6.5) {  // lifted on water
        if (drawn != nullptr) *drawn = &r;
        return f;
      }
    }
  }
  return nullptr;
}

// The hero's figure is on its way between rooms: the last frame drew it from the hero's teleport
// pictures (his sheet named "..._teleport"), or sailing off the floor, as it shows from the click
// that sends him until he stands in the room. The map controller's `teleporting` only checks it.
inline bool HeroTeleportShown(const GameRun& run) {
  constexpr int32_t kSprSailOff = 201;
  const DrawRecord* drawn = nullptr;
  if (HeroFigureSeen(run, &drawn) == nullptr) return false;
  if (drawn->sprite == kSprSailOff) return true;
  const std::string name = CallBuiltin("sprite_get_name", {drawn->sprite}).Text();
  return name.size() > 9 && name.compare(name.size() - 9, 9, "_teleport") == 0;
}

// The room the hero's figure stands in, as the screen shows it; {-1, -1} when the figure does
// not show. The game's own cell (g_hero_x, g_hero_y) only checks it.
inline Cell HeroCell(const GameRun& run) {
  CInstance* figure = HeroFigureSeen(run);
  if (figure == nullptr) return {-1, -1};
  const ksl::Value room = run.Variable(figure, "parent_room");
  for (CInstance* r : run.Instances(map_kinds::kObjRoom)) {
    if (ksl::Value(r->id) != room) continue;
    const Cell seen{run.Variable(r, "xpos").Int(), run.Variable(r, "ypos").Int()};
    EXPECT_TRUE(seen == (Cell{run.Global("g_hero_x").Int(), run.Global("g_hero_y").Int()}))
        << "the figure shows the hero in another room than the game's";
    return seen;
  }
  return {-1, -1};
}

// The room on the cell; null when the floor has none there.
inline CInstance* RoomAt(const GameRun& run, Cell c) {
  for (CInstance* r : run.Instances(map_kinds::kObjRoom)) {
    if (run.Variable(r, "xpos").Real() == c.x && run.Variable(r, "ypos").Real() == c.y) return r;
  }
  return nullptr;
}
inline Cell CellOf(const GameRun& run, CInstance* room) {
  return {run.Variable(room, "xpos").Int(), run.Variable(room, "ypos").Int()};
}

// The kind of what stands, not yet cleared, in the room: an enemy, the stairs, a boss; -1 for
// none the player sees.
inline int32_t StandsIn(const GameRun& run, CInstance* room) {
  using namespace map_kinds;
  for (CInstance* s : run.Instances(kObjStructure)) {
    if (run.Variable(s, "parent_room").Real() != room->id || run.Variable(s, "cleared").Truth()) continue;
    const int32_t type = run.Variable(s, "type").Int();
    if (type == kStructureEnemy || type == kStructureStairs || type == kStructureBoss) return type;
  }
  return -1;
}

// The structure of the kind standing, not yet cleared, in the room (an enemy's figure, a
// chest ...); null when none does.
inline CInstance* StructureIn(const GameRun& run, CInstance* room, int32_t type) {
  for (CInstance* s : run.Instances(map_kinds::kObjStructure)) {
    if (run.Variable(s, "parent_room").Real() != room->id || run.Variable(s, "cleared").Truth()) continue;
    if (run.Variable(s, "type").Real() == type) return s;
  }
  return nullptr;
}

// Nothing stands in the room, not yet cleared, but its hero spot (every room has one: the place
// the hero's figure shows at while he is there) and structures of the kinds given (a web the
// hero may walk through ...).
inline bool RoomHoldsOnly(const GameRun& run, CInstance* room, std::initializer_list<int32_t> kinds) {
  using namespace map_kinds;
  for (CInstance* s : run.Instances(kObjStructure)) {
    if (run.Variable(s, "parent_room").Real() != room->id || run.Variable(s, "cleared").Truth()) continue;
    const int32_t type = run.Variable(s, "type").Int();
    if (type != kStructureHeroFigure && std::find(kinds.begin(), kinds.end(), type) == kinds.end()) return false;
  }
  return true;
}
inline bool RoomEmpty(const GameRun& run, CInstance* room) { return RoomHoldsOnly(run, room, {}); }

// The room the id names; null when it is gone.
inline CInstance* RoomOf(const GameRun& run, const ksl::Value& id) {
  for (CInstance* r : run.Instances(map_kinds::kObjRoom)) {
    if (ksl::Value(r->id) == id) return r;
  }
  return nullptr;
}

// The bottom bar is up: the bag's slot buttons show on the map only while it is (a slot the
// speech bubble holds out shows alone, so it takes two).
inline bool BottomBarShown(const GameRun& run) {
  constexpr int32_t kObjInvBtn = 90;
  int32_t shown = 0;
  for (CInstance* b : run.Instances(kObjInvBtn)) {
    if (b->object_index == kObjInvBtn && run.Variable(b, "alignment").Real() > 1 && run.Variable(b, "visible").Truth()) ++shown;
  }
  return shown > 1;
}

// The floor is drawn with the hero standing on it (while a floor is laid out no figure shows;
// the build's screen may still lie over it, dimmed: FloorReady waits for that too).
inline bool FloorBuilt(const GameRun& run) {
  return !run.Instances(map_kinds::kObjMap).empty() && HeroFigureSeen(run) != nullptr;
}

// The build's screen lies over the map: the zone's and the floor's names over a black veil, with
// the build's spinner in the corner, drawn (however faint) in every frame of the build.
inline bool FloorBuildShown(const GameRun& run) {
  constexpr int32_t kSprBuildSpinner = 553;
  const std::span<const RecordedDraw> draws = LastFrameDraws(run);
  return std::any_of(draws.begin(), draws.end(), [](const RecordedDraw& d) { return d.record.sprite == kSprBuildSpinner; });
}

// The floor built and handed to the player: drawn with the hero on it, the build's screen gone.
inline bool FloorReady(const GameRun& run) { return FloorBuilt(run) && !FloorBuildShown(run); }

// The middle of a room's floor, on the map.
inline std::pair<double, double> RoomMiddle(const GameRun& run, CInstance* room) {
  double x = 0, y = 0;
  int32_t n = 0;
  for (CInstance* tile : run.Instances(map_kinds::kObjFloor)) {
    if (run.Variable(tile, "parent_room").Real() != room->id) continue;
    x += tile->x + 12, y += tile->y + 12, ++n;
  }
  if (n == 0) return {room->x, room->y};
  return {x / n, y / n};
}

// The room is lit by the pointer: the last frame drew the hover's outline (a frame of its own
// sprite) round each of the room's tiles that take the pointer, onto the highlight's picture
// whose corner lies a tile up and left of the room's own (the picture itself goes on screen as a
// surface, which the recorder does not see). The map lights only the room under the pointer, so
// with the pointer on one of the room's tiles this tells that the map hovers that room.
inline bool RoomHighlighted(const GameRun& run, CInstance* room) {
  using namespace map_kinds;
  constexpr int32_t kSprOutline = 876;
  constexpr double kCell = 24;
  std::vector<std::pair<float, float>> outlines;
  for (const RecordedDraw& d : LastFrameDraws(run)) {
    if (d.record.sprite == kSprOutline && std::string_view(d.record.call) == "draw_sprite") {
      outlines.emplace_back(d.record.x, d.record.y);
    }
  }
  if (outlines.empty()) return false;
  const double ox = (run.Variable(room, "tile_x").Real() - 1) * kCell, oy = (run.Variable(room, "tile_y").Real() - 1) * kCell;
  int32_t tiles = 0;
  for (int32_t kind : {kObjFloor, kObjWall, kObjAbyss}) {
    for (CInstance* tile : run.Instances(kind)) {
      if (tile->object_index != kind || run.Variable(tile, "parent_room").Real() != room->id) continue;
      if (!run.Variable(tile, "can_hover").Truth()) continue;
      const auto at = [&](const std::pair<float, float>& o) {
        return std::abs(o.first - (tile->x - ox)) < 0.5 && std::abs(o.second - (tile->y - oy)) < 0.5;
      };
      if (std::none_of(outlines.begin(), outlines.end(), at)) return false;
      ++tiles;
    }
  }
  return tiles > 0;
}
inline bool RoomHighlighted(const GameRun& run, const ksl::Value& room) {
  CInstance* r = RoomOf(run, room);
  return r != nullptr && RoomHighlighted(run, r);
}

// The pad's cursor on the map as the last frame drew it: a cross of two bars in the cursor's
// colour (over black ones a pixel wider), one lying and one standing, two pixels thick, crossing
// at the corner of the pixel the cursor's point lies in; the point read is that pixel's middle.
// False when no cross is drawn (the cursor is on a button, or gamepad mode is off).
inline bool PadCursorSeen(const GameRun& run, double* x, double* y) {
  constexpr int32_t kSprFill = 1074;
  const double w = CallBuiltin("sprite_get_width", {kSprFill}).Real();
  const double h = CallBuiltin("sprite_get_height", {kSprFill}).Real();
  struct Bar {
    double midX, midY, width, height;
  };
  std::vector<Bar> lying, standing;
  for (const RecordedDraw& d : LastFrameDraws(run)) {
    const DrawRecord& r = d.record;
    if (r.sprite != kSprFill || r.colour == 0 || std::string_view(r.call) != "draw_sprite_stretched_ext") continue;
    const Bar bar{r.x + r.xScale * w / 2, r.y + r.yScale * h / 2, r.xScale * w, r.yScale * h};
    if (std::abs(bar.height - 2) < 0.01 && bar.width > 2.01) lying.push_back(bar);
    if (std::abs(bar.width - 2) < 0.01 && bar.height > 2.01) standing.push_back(bar);
  }
  for (const Bar& a : lying) {
    for (const Bar& b : standing) {
      if (std::abs(a.midX - b.midX) < 0.01 && std::abs(a.midY - b.midY) < 0.01 && std::abs(a.width - b.height) < 0.01) {
        *x = a.midX + 0.5;
        *y = a.midY + 0.5;
        return true;
      }
    }
  }
  return false;
}

}  // namespace game_test::screen
