// The per-instance bookkeeping of a room of 1k and 10k instances of a child object (its parent
// above it, so each instance sits on three object lists), each row beside the way it was done
// before, in the same run:
// - Removal: an instance picked at random leaves its object lists and joins them again (what
//   destroying and instance_change do); ListWalkRemoval finds the same instance's node by walking
//   its object's list from the oldest entry, as removal did before.
// - AlarmPass: the alarm pass over that room, where every child has an Alarm 0 event but no alarm
//   set (as after it ran), beside 16 timers whose Alarm 0 counts; AlarmPassOverEveryInstance visits every listed
//   instance of every alarm number, as the pass did before.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/EventPassWalk.h"
#include "runtime/Files/Run/EventPasses.h"

namespace {

constexpr int32_t kParent = 0;
constexpr int32_t kChild = 1;
constexpr int32_t kTimer = 2;
constexpr int32_t kTimers = 16;

struct World {
  std::vector<CInstance*> instances;
};

void GiveAlarmEvent(int32_t object) {
  auto* alarm = new CEvent();  // without code: it runs as nothing
  alarm->owner = object;
  Object_Get(object)->events.Insert(Event_Key(EVENT_ALARM, 0), alarm);
}

// A fresh room of `count` children and the timers, which count all through the run.
World& TheWorld(int32_t count) {
  static World world;
  if (static_cast<int32_t>(world.instances.size()) == count) return world;
  if (!g_GCObjectContainer) GCObjectContainer_Create();
  InstanceSeam_Reset();
  InstanceSeam_StartRoom();
  Room_SetLastInstanceId(100000);
  InstanceSeam_DefineObject(kParent, "obj_parent", -1);
  InstanceSeam_DefineObject(kChild, "obj_child", kParent);
  InstanceSeam_DefineObject(kTimer, "obj_timer", -1);
  GiveAlarmEvent(kChild);
  GiveAlarmEvent(kTimer);
  ObjectLists_Build();
  world.instances.clear();
  for (int32_t i = 0; i < count; ++i) {
    world.instances.push_back(Run_CurrentRoom->CreateInstanceAtDepth(float(i % 100) * 16, float(i / 100) * 16, 0, kChild));
  }
  for (int32_t i = 0; i < kTimers; ++i) Run_CurrentRoom->CreateInstanceAtDepth(0, 0, 0, kTimer)->SetAlarm(0, 1 << 30);
  return world;
}

void BM_Removal(benchmark::State& state) {
  World& world = TheWorld(static_cast<int32_t>(state.range(0)));
  std::mt19937 random(3);
  std::uniform_int_distribution<size_t> pick(0, world.instances.size() - 1);
  CObjectDef* child = Object_Get(kChild);
  for (auto _ : state) {
    CInstance* instance = world.instances[pick(random)];
    Object_RemoveInstance(child, instance);
    Object_AddInstance(child, instance);
  }
}

// The node lookup removal did before: a walk of the own list and of both inherited lists.
void BM_ListWalkRemoval(benchmark::State& state) {
  World& world = TheWorld(static_cast<int32_t>(state.range(0)));
  std::mt19937 random(3);
  std::uniform_int_distribution<size_t> pick(0, world.instances.size() - 1);
  CObjectDef* child = Object_Get(kChild);
  for (auto _ : state) {
    CInstance* instance = world.instances[pick(random)];
    for (const SLinkedList<CInstance>* list : {&child->ownInstances, &child->allInstances, &child->parent->allInstances}) {
      for (auto* node = list->First(); node != nullptr; node = node->newer) {
        if (node->item == instance) {
          benchmark::DoNotOptimize(node);
          break;
        }
      }
    }
    Object_RemoveInstance(child, instance);
    Object_AddInstance(child, instance);
  }
}

void BM_AlarmPass(benchmark::State& state) {
  TheWorld(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) HandleAlarm();
}

void BM_AlarmPassOverEveryInstance(benchmark::State& state) {
  TheWorld(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    const int64_t stamp = EventPass_TakeStamp();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm) {
      EventPass_ForEachListedInstance(EVENT_ALARM, alarm, stamp, [=](CInstance* instance) {
        const int32_t left = instance->GetAlarm(alarm);
        if (left < 0) return;
        instance->SetAlarm(alarm, left - 1);
        if (instance->GetAlarm(alarm) == 0) Event_PerformOnInstance(instance, instance, EVENT_ALARM, alarm);
      });
    }
  }
}

}  // namespace

BENCHMARK(BM_Removal)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ListWalkRemoval)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AlarmPass)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AlarmPassOverEveryInstance)->Arg(1000)->Arg(10000);
