// Object tables for the object, event and list tests: built with the data-file builder, loaded by
// the two passes, and torn down with every instance, list and code entry they made.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Object/RoomInstancesTestSupport.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileFixture.h"
#include "tools/kvdpack/KvdData.h"

namespace object_test {

using datafile_test::CapturedErrors;

// An object record with a name, a parent and events.
inline kvd::Object MakeObject(const char* name, int32_t parent = -1, std::vector<kvd::ObjectEvent> events = {}) {
  kvd::Object o;
  o.name = name;
  o.parent = parent;
  o.events = std::move(events);
  return o;
}

// An event whose first action runs the compiled function `entry` (none: no code).
inline kvd::ObjectEvent MakeEvent(int32_t type, int32_t number, const char* entry = nullptr) {
  kvd::ObjectEvent e{type, number, std::nullopt};
  if (entry != nullptr) {
    if (g_CompiledGame == nullptr) CompiledGame_Create();
    e.code = CompiledGame_FindCodeIndex(entry);
  }
  return e;
}

class ObjectFixture : public datafile_test::DataFileFixture {
 protected:
  ObjectFixture() { InstanceSeam_Reset(); }
  ~ObjectFixture() override {
    FreeRoomInstances();
    ObjectLists_Free();
    InstanceSeam_Reset();
    CompiledGame_Free();
  }

  // Builds a data file of the objects (format version `version`) and loads it.
  bool Load(std::vector<std::optional<kvd::Object>> objects, uint32_t version = WAD_FV_CURRENT) {
    kvd::DataFile d;
    d.header.formatVersion = version;
    d.objects = std::move(objects);
    Use(d);
    return LoadBoth();
  }

  // A new instance of the object in the running room (started on first use).
  CInstance* Spawn(int32_t objectIndex) {
    if (Run_CurrentRoom == nullptr) InstanceSeam_StartRoom();
    auto* instance = new CInstance(0, 0, nextId_++, objectIndex);
    InstanceSeam_AddToRoom(instance);
    return instance;
  }

  static void FreeRoomInstances() { instance_test::FreeRoomInstances(); }

  int32_t nextId_ = 100001;
};

}  // namespace object_test
