// Rooms for the room tests: a data file with objects and rooms built by the builder library and
// loaded by the two passes, the room table freed afterwards, and helpers to read the lists.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/RoomPersistence.h"
#include "runtime/Files/Room/Room_Main.h"
#include "tools/kvdpack/KvdData.h"

namespace room_test {

inline kvd::RoomInstance Placed(int32_t id, int32_t object, int32_t x, int32_t y) {
  kvd::RoomInstance i;
  i.id = id;
  i.object = object;
  i.x = x;
  i.y = y;
  return i;
}

// Three rooms and an empty slot: rm_title (views, a background), rm_battle (instances, tiles,
// physics), an empty index, and rm_town (persistent, one instance).
inline std::vector<std::optional<kvd::Room>> ThreeRooms() {
  kvd::Room title;
  title.name = "rm_title";
  title.caption = "Dice Battles";
  title.width = 1024;
  title.height = 768;
  title.speed = 60;
  title.backgroundColour = 0x204080;
  title.showBackgroundColour = false;
  title.viewsEnabled = true;
  title.keepDisplayBuffer = true;
  kvd::RoomBackground sky;
  sky.visible = true;
  sky.index = 3;
  sky.x = 5;
  sky.y = -7;
  sky.tileX = false;
  sky.speedX = 2;
  sky.speedY = -1;
  sky.stretch = true;
  title.backgrounds = {sky};
  kvd::RoomView view;
  view.visible = true;
  view.viewX = 10;
  view.viewY = 20;
  view.viewWidth = 320;
  view.viewHeight = 240;
  view.portWidth = 1024;
  view.portHeight = 768;
  view.followedObject = 1;
  title.views = {view, kvd::RoomView{}};

  kvd::Room battle;
  battle.name = "rm_battle";
  battle.clearViewBackground = true;
  battle.physics = true;
  battle.gravityX = -2.5f;
  battle.gravityY = 9.8f;
  battle.pixelsToMetres = 0.05f;
  kvd::RoomInstance hero = Placed(100001, 0, 32, 48);
  hero.xScale = 2.0f;
  hero.imageSpeed = 0.5f;
  hero.imageIndex = 3;
  hero.colour = 0x80FF0000;
  hero.angle = 90.0f;
  battle.instances = {hero, Placed(100002, 1, 64, 64), Placed(100003, -1, 0, 0), Placed(100004, 0, 96, 16)};
  kvd::RoomTile tile;
  tile.x = 8;
  tile.y = 16;
  tile.background = 2;
  tile.width = 16;
  tile.height = 16;
  tile.depth = 1000;
  tile.id = 10000001;
  tile.colour = 0x40123456;
  battle.tiles = {tile};

  kvd::Room town;
  town.name = "rm_town";
  town.persistent = true;
  town.instances = {Placed(100005, 1, 0, 0)};
  return {title, battle, std::nullopt, town};
}

class RoomFixture : public object_test::ObjectFixture {
 protected:
  RoomFixture() { Room_InstallChunkReader(); }
  ~RoomFixture() override {
    Room_FreeAll();
    Room_ClearCarried();
    g_RoomHooks = RoomHooks{};
    g_DestroyedInstanceCount = 0;
    g_DeferredDestroyCount = 0;
  }

  // Objects obj_hero (0, depth 0) and obj_die (1, depth -10, persistent), and the rooms.
  bool LoadRooms(std::vector<std::optional<kvd::Room>> rooms, uint32_t version = WAD_FV_CURRENT,
                 std::vector<int32_t> order = {0, 1, 3}) {
    kvd::DataFile d;
    d.header.formatVersion = version;
    d.header.roomOrder = std::move(order);
    d.header.lastInstanceId = 100010;
    kvd::Object die = object_test::MakeObject("obj_die");
    die.depth = -10;
    die.persistent = true;
    d.objects = std::vector<std::optional<kvd::Object>>{object_test::MakeObject("obj_hero"), die};
    d.rooms = std::move(rooms);
    Use(d);
    return LoadBoth();
  }

  // A running copy of room `index`, made the current room.
  CRoom* Enter(int32_t index) {
    auto* room = new CRoom();
    room->CopyFrom(Room_Get(index), false, true);
    Room_SetRunning(index, room);
    Run_CurrentRoom = room;
    g_CurrentRoomIndex = index;
    return room;
  }
};

// The ids of a room list from first to last.
inline std::vector<int32_t> Ids(const CInstance* first) {
  std::vector<int32_t> ids;
  for (const CInstance* at = first; at != nullptr; at = at->roomNext) ids.push_back(at->id);
  return ids;
}

}  // namespace room_test
