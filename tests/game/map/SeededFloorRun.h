// A new game's hero on a challenge floor built by the map controller (MapByMouse.h), played by
// the mouse: clicks that walk the hero through empty lit rooms until an enemy stands beside him,
// each step decided by the map as the screen shows it (MapReading.h), and the fight's values of
// that enemy.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/MapReading.h"
#include "tests/game/map/MapByMouse.h"

namespace map_run {

using ksl::Value;
using game_test::CallBuiltin;
namespace screen = game_test::screen;

constexpr int32_t kMapRoom = 3, kBattleRoom = 4, kVictoryRoom = 5;
constexpr int32_t kObjMap = 78, kObjRoom = 66, kObjStructure = 54;
constexpr int32_t kObjFloor = 61;
constexpr int32_t kObjControl = 76;
constexpr uint32_t kFloorSeed = 23;  // a weasel in the lit room beside the start
constexpr uint32_t kFightSeed = 4;

inline Value Script(const char* name, std::initializer_list<Value> arguments, CInstance* self = nullptr) {
  return game_test::CallScript(game_test::ScriptNamed(name), arguments, static_cast<KVObjectBase*>(self));
}
inline Value Field(const Value& instance, const char* name) { return CallBuiltin("variable_instance_get", {instance, name}); }

class SeededFloorRun : public battle_test::PlayedFight {
 protected:
  explicit SeededFloorRun(const char* folder) : PlayedFight(folder) {}
  // The enemy's values go before the game that holds what they refer to.
  void TearDown() override {
    weasel = Value();
    stats = Value();
    PlayedFight::TearDown();
  }

  CInstance* Controller() const { return run->Instances(kObjMap).back(); }
  CInstance* InstanceOf(const Value& id) const {
    for (CInstance* i : run->Instances(kObjStructure)) {
      if (i->id == id.Int()) return i;
    }
    return nullptr;
  }
  Value Cell(const char* grid, int32_t x, int32_t y) const {
    return game_test::ArrayAt(game_test::ArrayAt(run->Global(grid), x), y);
  }
  Value RoomAt(int32_t x, int32_t y) const { return CallBuiltin("instance_position", {x * 24, y * 24, kObjRoom}); }

  // A new game's hero on the first challenge floor of the zone (the caves unless said) from the
  // seed; the floor built through the generation scripts as the map controller runs them.
  void StartOnAFloor(int32_t zone = 0, uint32_t floorSeed = kFloorSeed) {
    StartWithANewHero(kFightSeed);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(map_mouse::BuildAFloor(*run, zone, floorSeed)) << "the floor is built";
  }

  // A lit room beside the hero's that shows an enemy standing in it; -1 for none. The hero's room
  // is read from his figure drawn, the enemy from its figure's structure in the room. Sets
  // `weasel`, `stats` and `name` to that enemy's.
  Value EnemyBeside() {
    const screen::Cell hero = screen::HeroCell(*run);
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      CInstance* room = screen::RoomAt(*run, {hero.x + dx, hero.y + dy});
      if (room == nullptr || !run->Variable(room, "lit").Truth()) continue;
      CInstance* enemy = screen::StructureIn(*run, room, screen::map_kinds::kStructureEnemy);
      if (enemy == nullptr) continue;
      weasel = enemy->id;
      stats = run->Variable(enemy, "stats");
      name = run->Variable(enemy, "name").Text();
      return room->id;
    }
    return -1;
  }
  // The hero walks by clicks through empty lit rooms, each one not yet visited, until an enemy
  // stands beside him. Answers the enemy's room, or -1.
  Value WalkToAnEnemy() {
    std::vector<screen::Cell> visited{screen::HeroCell(*run)};
    for (int32_t step = 0; step < 30; ++step) {
      if (const Value room = EnemyBeside(); room.Real() >= 0) return room;
      const screen::Cell hero = screen::HeroCell(*run);
      CInstance* next = nullptr;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const screen::Cell c{hero.x + dx, hero.y + dy};
        if (std::find(visited.begin(), visited.end(), c) != visited.end()) continue;
        CInstance* room = screen::RoomAt(*run, c);
        if (room == nullptr || !screen::RoomEmpty(*run, room)) continue;
        if (run->Variable(room, "lit").Truth() && next == nullptr) next = room;
      }
      if (next == nullptr) return -1;
      ClickTheRoom(next->id);
      run->Frames(60);  // the figure teleports and the camera follows
      visited.push_back(screen::HeroCell(*run));
    }
    return -1;
  }

  bool PointAt(const Value& room) { return map_mouse::PointAt(*run, room); }
  // The player points at the room and clicks it.
  void ClickTheRoom(const Value& room) { ASSERT_TRUE(map_mouse::ClickTheRoom(*run, room)) << "the room is hovered"; }
  bool FramesUntilRoom(int32_t room, int32_t limit) {
    for (int32_t i = 0; i < limit && run->Running() && run->Room() != room; ++i) run->Frames(1);
    return run->Room() == room;
  }
  Value weasel, stats;
  std::string name;  // the enemy's
};

}  // namespace map_run
