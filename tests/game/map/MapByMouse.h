// A new game's hero on a challenge floor of the map room, the floor built by the map
// controller's own steps from generate_floor(true), and the player's pointer on the map: at rest
// in the view's middle, or on a room's floor tile until the map hovers that room, and a click.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/MapReading.h"
#include "tests/game/map/MapPointer.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPng.h"

namespace map_mouse {

using ksl::Value;
using game_test::CallBuiltin;

constexpr int32_t kMapRoom = 3, kObjMap = 78, kObjFloor = 61, kObjControl = 76;

inline CInstance* MapController(game_test::GameRun& run) { return run.Instances(kObjMap).back(); }

// The first challenge floor of the zone for the run's new hero (or, with a quest, that quest's
// first campaign floor in the zone), built with the random generator seeded as given; the camera
// settled on the hero's room and the checkpoint save's icon gone.
inline bool BuildAFloor(game_test::GameRun& run, int32_t zone, uint32_t floorSeed, int32_t quest = -1) {
  run.SetGlobal("g_challenge_mode", quest < 0);
  if (quest >= 0) run.SetGlobal("g_current_quest", CallBuiltin("int64", {quest}));
  run.SetGlobal("g_dungeon_floor", 1);
  run.SetGlobal("g_current_zone", zone);
  run.SetGlobal("g_current_seed", 1234);
  run.SetGlobal("g_quick_save", false);
  run.SetGlobal("DIP_map_testing_enabled", false);
  run.Random().RandomizeSeed(floorSeed);
  run.EnterRoom(kMapRoom);
  run.SetGlobal("g_shop_size", 3);  // the town's shop size, which a trader's stock takes
  game_test::CallScript(game_test::ScriptNamed("generate_floor"), {true},
                        static_cast<KVObjectBase*>(MapController(run)));
  // The map controller's own step builds the floor, populates and dresses it: done when the floor
  // shows with the hero's figure on it and the build's screen gone (the game's build phase, back
  // at 0, only checks it).
  for (int32_t frame = 0; frame < 4000 && !game_test::screen::FloorReady(run); ++frame) run.Frames(1);
  if (!game_test::screen::FloorReady(run)) return false;
  EXPECT_EQ(run.Global("g_fgeneration_phase").Real(), 0) << "the floor shows before it is built";
  // The pointer rests in the view's middle, wherever the build left the view.
  const Value camera = run.Variable(MapController(run), "camera");
  run.MouseMove(CallBuiltin("camera_get_view_x", {camera}).Int() + 240, CallBuiltin("camera_get_view_y", {camera}).Int() + 135);
  run.Frames(60);  // the camera settles
  CInstance* control = run.Instances(kObjControl).at(0);
  for (int32_t frame = 0; frame < 600 && run.Variable(control, "save_icon_alpha").Real() != 0; ++frame) run.Frames(1);
  return true;
}

// The pointer on the room: on its floor tile nearest the view's middle, again each frame as the
// view moves, until the map hovers the room. Answers whether it did.
inline bool PointAt(game_test::GameRun& run, const Value& room) { return floor_test::PointAtRoom(run, room); }

// The player points at the room and clicks it; false when the map never hovered it.
inline bool ClickTheRoom(game_test::GameRun& run, const Value& room) {
  if (!PointAt(run, room)) return false;
  run.MousePress();
  run.Frames(1);
  run.MouseRelease();
  return true;
}

// The last frame as the player saw it, written to a PNG and read back, by pixel of the 480 x 270
// view whatever the frame's own size.
struct ViewFrame {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;

  bool Write(game_test::GameRun& run, const std::string& path) {
    if (!run.WriteFramePng(path)) return false;
    rgba = test_png::Read(path, &width, &height);
    return width > 0;
  }
  // The RGBA of view pixel (x, y), 0 <= x < 480, 0 <= y < 270.
  const uint8_t* At(double x, double y) const {
    const double scale = width / 480.0;
    return &rgba[(size_t(y * scale) * size_t(width) + size_t(x * scale)) * 4];
  }
};

}  // namespace map_mouse
