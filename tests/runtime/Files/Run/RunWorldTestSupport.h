// A small game for the frame and room-change tests, built with the data-file builder: objects
// whose events append "<event> <instance id>" to one log, rooms placed with their instances, and
// a hook that runs inside every logged event so a test can request a room change from there.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/RoomPersistence.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MessagePump.h"

namespace run_test {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Runs inside every logged event, after it is logged.
using EventAction = std::function<void(const std::string& entry, CInstance* self)>;
inline EventAction& OnEvent() {
  static EventAction action;
  return action;
}

inline const char* EventName(int32_t type, int32_t number) {
  switch (type) {
    case EVENT_CREATE: return "Create";
    case EVENT_PRECREATE: return "PreCreate";
    case EVENT_CLEANUP: return "CleanUp";
    case EVENT_ALARM: return "Alarm";
    case EVENT_STEP: return number == EVENT_STEP_BEGIN ? "BeginStep" : number == EVENT_STEP_END ? "EndStep" : "Step";
    case EVENT_OTHER:
      switch (number) {
        case EVENT_OTHER_GAME_START: return "GameStart";
        case EVENT_OTHER_GAME_END: return "GameEnd";
        case EVENT_OTHER_ROOM_START: return "RoomStart";
        case EVENT_OTHER_ROOM_END: return "RoomEnd";
        case EVENT_OTHER_ANIMATION_END: return "AnimationEnd";
        default: return "Other";
      }
    default: return "Event";
  }
}

inline void Append(const std::string& entry, CInstance* self) {
  Log().push_back(entry);
  if (OnEvent()) OnEvent()(entry, self);
}

// The body of every logged event.
inline void Record(::ksl::Context& ksl) {
  CInstance* self = Instance_FromObject(ksl.self.Object());
  Append(std::string(EventName(g_EventState.type, g_EventState.number)) + " " +
             std::to_string(self != nullptr ? self->id : -1),
         self);
}

// The events every logged object has, with the compiled names their functions register under.
struct LoggedEvent {
  int32_t type;
  int32_t number;
  const char* suffix;
};
inline const std::vector<LoggedEvent>& LoggedEvents() {
  static const std::vector<LoggedEvent> events = {
      {EVENT_CREATE, 0, "Create_0"},          {EVENT_PRECREATE, 0, "PreCreate_0"},
      {EVENT_CLEANUP, 0, "CleanUp_0"},        {EVENT_ALARM, 0, "Alarm_0"},
      {EVENT_STEP, EVENT_STEP_BEGIN, "BeginStep_1"}, {EVENT_STEP, EVENT_STEP_NORMAL, "Step_0"},
      {EVENT_STEP, EVENT_STEP_END, "EndStep_2"},
      {EVENT_OTHER, EVENT_OTHER_GAME_START, "GameStart_2"},
      {EVENT_OTHER, EVENT_OTHER_GAME_END, "GameEnd_3"},
      {EVENT_OTHER, EVENT_OTHER_ROOM_START, "RoomStart_4"},
      {EVENT_OTHER, EVENT_OTHER_ROOM_END, "RoomEnd_5"},
      {EVENT_OTHER, EVENT_OTHER_ANIMATION_END, "AnimationEnd_7"},
  };
  return events;
}

inline kvd::Object LoggedObject(const char* name, bool persistent) {
  std::vector<kvd::ObjectEvent> events;
  for (const LoggedEvent& e : LoggedEvents()) {
    const std::string entry = std::string("ksl_Object_") + name + "_" + e.suffix;
    events.push_back(object_test::MakeEvent(e.type, e.number, entry.c_str()));
  }
  kvd::Object object = object_test::MakeObject(name, -1, std::move(events));
  object.persistent = persistent;
  return object;
}

inline kvd::RoomInstance Placed(int32_t id, int32_t object) {
  kvd::RoomInstance placed;
  placed.id = id;
  placed.object = object;
  return placed;
}

constexpr int32_t kWalker = 0;  // obj_frame_walker
constexpr int32_t kKeeper = 1;  // obj_frame_keeper, persistent
constexpr int32_t kFirstRoom = 0;
constexpr int32_t kSecondRoom = 1;
constexpr int32_t kPersistentRoom = 2;

// Three rooms of version-1 data: rm_frame_first (walker 100001, keeper 100002), rm_frame_second (walker 100003)
// and rm_frame_third (persistent, walker 100004, creation code).
class RunWorld : public object_test::ObjectFixture {
 protected:
  RunWorld() {
    // No global object roots the collector's containers here: rooms free their instances
    // themselves, and the game end's full collection has nothing to sweep.
    collectorWasOn_ = GC_IsEnabled();
    GC_SetEnabled(false);
    Log().clear();
    OnEvent() = nullptr;
    Room_InstallChunkReader();
    InstanceTree_Reset();
  }
  ~RunWorld() override {
    OnEvent() = nullptr;
    Run_FreePersistentCarry();
    Room_FreeAll();
    InstanceTree_Reset();
    Sprite_FreeAll();
    g_RoomHooks = RoomHooks{};
    g_RunFrameHooks = RunFrameHooks{};
    g_DestroyedInstanceCount = 0;
    g_DeferredDestroyCount = 0;
    g_PendingRoom = kRoomChangeNone;
    g_Running = 0;
    g_FrameCounter = 0;
    Log().clear();
    GC_SetEnabled(collectorWasOn_);
  }

  void LoadGame(bool withFrameHooks = true) {
    kvd::DataFile d;
    // Version-1 data: no layers or cameras, whose parts bring their own room work.
    d.header.layoutGeneration = 1;
    d.header.roomOrder = {kFirstRoom, kSecondRoom, kPersistentRoom};
    d.header.lastInstanceId = 100010;
    d.objects = std::vector<std::optional<kvd::Object>>{LoggedObject("obj_frame_walker", false),
                                                        LoggedObject("obj_frame_keeper", true)};
    kvd::Room first;
    first.name = "rm_frame_first";
    first.instances = {Placed(100001, kWalker), Placed(100002, kKeeper)};
    kvd::Room second;
    second.name = "rm_frame_second";
    second.instances = {Placed(100003, kWalker)};
    kvd::Room third;
    third.name = "rm_frame_third";
    third.persistent = true;
    third.instances = {Placed(100004, kWalker)};
    third.creationCode = CompiledGame_FindCodeIndex("ksl_Room_rm_frame_third_Create");
    d.rooms = std::vector<std::optional<kvd::Room>>{first, second, third};
    Use(d);
    ASSERT_TRUE(LoadBoth()) << Errors();
    if (withFrameHooks) {
      g_RunFrameHooks.networkProcessEvents = [] { Append("Network", nullptr); };
      g_RunFrameHooks.particleUpdateAll = [] { Append("Particles", nullptr); };
    }
  }

  // The game as Run_Start begins it: running, first room entered.
  void StartGame() {
    g_Running = 1;
    Run_StartGame();
  }

  // One frame as the tick runs it: the frame, then the room change; true when the game ends.
  static bool Frame() {
    ReZStep();
    return Run_HandlePendingRoom();
  }

  // The log since the last call.
  static std::vector<std::string> TakeLog() {
    std::vector<std::string> taken;
    taken.swap(Log());
    return taken;
  }

  // Ids of the room's active list in order.
  static std::vector<int32_t> ActiveIds() {
    std::vector<int32_t> ids;
    if (Run_CurrentRoom == nullptr) return ids;
    for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) ids.push_back(at->id);
    return ids;
  }

 private:
  bool collectorWasOn_ = true;
};

}  // namespace run_test

// Every logged event of an object.
#define RUN_TEST_EVENTS(object)                                              \
  KV_OBJECT_EVENT(object, Create, 0) { run_test::Record(ksl); }              \
  KV_OBJECT_EVENT(object, PreCreate, 0) { run_test::Record(ksl); }           \
  KV_OBJECT_EVENT(object, CleanUp, 0) { run_test::Record(ksl); }             \
  KV_OBJECT_EVENT(object, Alarm, 0) { run_test::Record(ksl); }               \
  KV_OBJECT_EVENT(object, BeginStep, 1) { run_test::Record(ksl); }           \
  KV_OBJECT_EVENT(object, Step, 0) { run_test::Record(ksl); }                \
  KV_OBJECT_EVENT(object, EndStep, 2) { run_test::Record(ksl); }             \
  KV_OBJECT_EVENT(object, GameStart, 2) { run_test::Record(ksl); }           \
  KV_OBJECT_EVENT(object, GameEnd, 3) { run_test::Record(ksl); }             \
  KV_OBJECT_EVENT(object, RoomStart, 4) { run_test::Record(ksl); }           \
  KV_OBJECT_EVENT(object, RoomEnd, 5) { run_test::Record(ksl); }             \
  KV_OBJECT_EVENT(object, AnimationEnd, 7) { run_test::Record(ksl); }
