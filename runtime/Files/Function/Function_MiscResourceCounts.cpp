// debug_event "ResourceCounts": how many of each indexed resource exist, with the highest index
// in use and the allocated table size of the families kept in index tables. A family whose
// subsystem is not there counts 0, highest index -1, size 0 (Function_MiscSeams.h).
#include <cstdio>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Function/Function_Misc.h"
#include "runtime/Files/Function/Function_MiscSeams.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/TimeSourceManager.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"

namespace {

// An untouched FamilyCount is already the answer for a subsystem that is not there, because Ask
// below returns these defaults as they are when the hook is null.
struct FamilyCount {
  int32_t count = 0;
  int32_t highestIndex = -1;
  int32_t allocatedSize = 0;
};

// The hook returns the count and writes the other two numbers through pointers into the local
// answer. A null hook must be skipped, since calling it would crash.
FamilyCount Ask(ResourceCountHook hook) {
  FamilyCount answer;
  if (hook != nullptr) answer.count = hook(&answer.highestIndex, &answer.allocatedSize);
  return answer;
}

// Chosen over the other Ask by the type of the hook alone, for resources that have a plain total
// and no index table.
int32_t Ask(ResourceTotalHook hook) { return hook != nullptr ? hook() : 0; }

// Sets "<prefix>Count", "<prefix>MaxIndex" and "<prefix>ArrayAllocatedSize".
void SetFamily(KVObjectBase* result, const char* prefix, const FamilyCount& family) {
  // The longest name built today is "audioEmitterArrayAllocatedSize": 12 + 18 characters plus the
  // terminator, 31 bytes. A prefix of up to 45 characters still fits; snprintf would cut a longer
  // one short, and two members could then end up under the same name.
  char name[64];
  // One buffer serves all three names in turn, so each name must be used by SetMemberInt before
  // the next snprintf overwrites it.
  std::snprintf(name, sizeof name, "%sCount", prefix);
  result->SetMemberInt(name, family.count, 0);
  std::snprintf(name, sizeof name, "%sMaxIndex", prefix);
  result->SetMemberInt(name, family.highestIndex, 0);
  std::snprintf(name, sizeof name, "%sArrayAllocatedSize", prefix);
  result->SetMemberInt(name, family.allocatedSize, 0);
}

}  // namespace

// Works in three passes: read the figures, store them on result, then print them unless quiet.
// Reading first means that adding members to result cannot shift a count halfway, and the console
// shows the same numbers that were stored.
void Debug_ResourceCounts(KVObjectBase* result, bool quiet) {
  FamilyCount lists, maps, queues, grids, priorities, stacks, buffers;
  // The data-structure tables and the buffers are asked directly, without a null check, because
  // they are linked in rather than hooked.
  lists.count = DS_CountLists(&lists.highestIndex, &lists.allocatedSize);
  maps.count = DS_CountMaps(&maps.highestIndex, &maps.allocatedSize);
  queues.count = DS_CountQueues(&queues.highestIndex, &queues.allocatedSize);
  grids.count = DS_CountGrids(&grids.highestIndex, &grids.allocatedSize);
  priorities.count = DS_CountPriorities(&priorities.highestIndex, &priorities.allocatedSize);
  stacks.count = DS_CountStacks(&stacks.highestIndex, &stacks.allocatedSize);
  // Goes through the hook that g_MiscServices receives when it is initialised in
  // Function_MiscSeams.cpp.
  const FamilyCount mpGrids = Ask(g_MiscServices.mpGridCounts);
  buffers.count = Buffer_CountLive(&buffers.highestIndex, &buffers.allocatedSize);
  const int32_t surfaces = Ask(g_MiscServices.surfaceCount);
  const FamilyCount audioEmitters = Ask(g_MiscServices.audioEmitterCounts);
  const FamilyCount particleSystems = Ask(g_MiscServices.particleSystemCounts);
  const int32_t particleEmitters = Ask(g_MiscServices.particleEmitterCount);
  const FamilyCount particleTypes = Ask(g_MiscServices.particleTypeCounts);
  const int32_t timeSources = TimeSource_CountUser();
  const int32_t sprites = Sprite_Count();
  const int32_t paths = Path_Count();
  const int32_t fonts = Ask(g_MiscServices.fontCount);
  const int32_t rooms = Room_CountExisting();
  const int32_t timelines = Ask(g_MiscServices.timelineCount);
  // Can be null when no room is current, so both uses below test it.
  const CRoom* room = Run_CurrentRoom;

  SetFamily(result, "list", lists);
  SetFamily(result, "map", maps);
  SetFamily(result, "queue", queues);
  SetFamily(result, "grid", grids);
  SetFamily(result, "priority", priorities);
  SetFamily(result, "stack", stacks);
  SetFamily(result, "mpGrid", mpGrids);
  SetFamily(result, "buffer", buffers);
  result->SetMemberInt("surfaceCount", surfaces, 0);
  SetFamily(result, "audioEmitter", audioEmitters);
  SetFamily(result, "partSystem", particleSystems);
  result->SetMemberInt("partEmitterCount", particleEmitters, 0);
  SetFamily(result, "partType", particleTypes);
  result->SetMemberInt("timeSourceCount", timeSources, 0);
  result->SetMemberInt("spriteCount", sprites, 0);
  result->SetMemberInt("pathCount", paths, 0);
  result->SetMemberInt("fontCount", fonts, 0);
  result->SetMemberInt("roomCount", rooms, 0);
  result->SetMemberInt("timelineCount", timelines, 0);
  // Without a room the member is left out instead of being set to 0, so a reader of result must
  // allow for its absence.
  if (room != nullptr) result->SetMemberInt("instanceCount", room->activeCount, 0);

  // Quiet only silences the console; result is complete by this point.
  if (quiet) return;
  tagIConsole* out = g_DebugConsole;
  out->Output("Resource Counts\n");
  // The console gets the counts alone. Highest indices and table sizes are found only in result.
  out->Output("DS Lists: %d\n", lists.count);
  out->Output("DS Maps: %d\n", maps.count);
  out->Output("DS Queues: %d\n", queues.count);
  out->Output("DS Grids: %d\n", grids.count);
  out->Output("DS Priority: %d\n", priorities.count);
  out->Output("DS Stacks: %d\n", stacks.count);
  out->Output("MP Grids: %d\n", mpGrids.count);
  out->Output("Buffers: %d\n", buffers.count);
  out->Output("Surfaces: %d\n", surfaces);
  out->Output("Audio Emitters: %d\n", audioEmitters.count);
  out->Output("Particle Systems: %d\n", particleSystems.count);
  out->Output("Particle Emitters: %d\n", particleEmitters);
  out->Output("Particle Types: %d\n", particleTypes.count);
  out->Output("Time Sources: %d\n", timeSources);
  out->Output("Sprites: %d\n", sprites);
  out->Output("Paths: %d\n", paths);
  out->Output("Fonts: %d\n", fonts);
  out->Output("Rooms: %d\n", rooms);
  out->Output("Timelines: %d\n", timelines);
  if (room != nullptr) out->Output("Instances: %d\n", room->activeCount);
}
