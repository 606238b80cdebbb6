// The player's pointer on the map: resting on a room's floor tile nearest the view's middle,
// moved again each frame as the view moves, until the map lights that room as hovered; then a
// click. And the view panned by the keys.
#pragma once
#include <cmath>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/MapReading.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace floor_test {

// Whether the map came to light the room as hovered (its highlight drawn round its tiles, with
// the pointer on one of them) within two seconds.
inline bool PointAtRoom(game_test::GameRun& run, const ksl::Value& room) {
  constexpr int32_t kObjMap = 78, kObjFloor = 61, kObjWall = 68, kObjAbyss = 27;
  for (int32_t frame = 0; frame < 120 && run.Running(); ++frame) {
    const auto controllers = run.Instances(kObjMap);
    if (controllers.empty()) return false;
    const ksl::Value camera = run.Variable(controllers.back(), "camera");
    const double vx = game_test::CallBuiltin("camera_get_view_x", {camera}).Real();
    const double vy = game_test::CallBuiltin("camera_get_view_y", {camera}).Real();
    CInstance* best = nullptr;
    double bestDistance = 1e9;
    // A floor tile; in a room with none to hover (a whirlpool's, walled round its pool), a wall
    // or an abyss the map hovers.
    for (int32_t kind : {kObjFloor, kObjWall, kObjAbyss}) {
      for (CInstance* tile : run.Instances(kind)) {
        if (tile->object_index != kind || run.Variable(tile, "parent_room") != room) continue;
        if (!run.Variable(tile, "can_hover").Truth()) continue;
        const double d = std::abs(tile->x + 12 - vx - 240) + std::abs(tile->y + 12 - vy - 135);
        if (d < bestDistance) best = tile, bestDistance = d;
      }
      if (best != nullptr) break;
    }
    if (best == nullptr) return false;
    run.MouseMove(int32_t(best->x) + 12, int32_t(best->y) + 12);
    run.Frames(1);
    if (game_test::screen::RoomHighlighted(run, room)) {
      // The game's own hover only checks what the screen shows.
      EXPECT_TRUE(run.Global("room_hover") == room) << "the map lights another room than it hovers";
      return true;
    }
  }
  return false;
}

// The player holds W, A, S or D until the room point stands in the view's middle part (within
// 120 x 60 of its centre), or, where the view goes no further that way (it stays over the lit
// floor), anywhere in the view 24 pixels in from its edges. Answers whether it came there within
// ten seconds.
inline bool PanTheViewTo(game_test::GameRun& run, double x, double y) {
  constexpr int32_t kObjMap = 78;
  constexpr double kInside = 24;
  const ksl::Value camera = run.Variable(run.Instances(kObjMap).back(), "camera");
  int32_t held = 0, still = 0;
  double lastX = -1, lastY = -1;
  for (int32_t frame = 0; frame < 600; ++frame) {
    const double vx = game_test::CallBuiltin("camera_get_view_x", {camera}).Real();
    const double vy = game_test::CallBuiltin("camera_get_view_y", {camera}).Real();
    still = vx == lastX && vy == lastY ? still + 1 : 0;
    lastX = vx, lastY = vy;
    const double dx = x - vx - 240, dy = y - vy - 135;
    int32_t key = std::abs(dx) > 120 ? (dx < 0 ? 'A' : 'D') : std::abs(dy) > 60 ? (dy < 0 ? 'W' : 'S') : 0;
    const bool inView = x - vx >= kInside && x - vx <= 480 - kInside && y - vy >= kInside && y - vy <= 270 - kInside;
    if (key != 0 && still >= 3 && inView) key = 0;
    if (key != held) {
      if (held != 0) run.KeyRelease(held);
      if (key != 0) run.KeyPress(key);
      held = key;
    }
    if (key == 0) return true;
    run.Frames(1);
  }
  if (held != 0) run.KeyRelease(held);
  return false;
}

inline void ClickMouse(game_test::GameRun& run) {
  run.MousePress();
  run.Frames(1);
  run.MouseRelease();
}

}  // namespace floor_test
