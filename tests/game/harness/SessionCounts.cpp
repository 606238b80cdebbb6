/*
 * Takes one snapshot of what the process holds, for logging as a line of text. ReadSessionCounts
 * fills a SessionCounts from the engine's counters, two lists found through the run's globals, the
 * memory manager, the C heap and /proc. The figures are read one after another, and the byte
 * figures are converted to MiB.
 */
#include "tests/game/harness/SessionCounts.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"

namespace game_test {
namespace {

constexpr double kMiB = 1 << 20;

// The length of the list a global names, 0 when it names none.
int32_t ListLength(const GameRun& run, const char* global) {
  const ksl::Value id = run.Global(global);
  if (!id.IsNumber()) return 0;
  const CDS_List* list = DS_FindList(id.Int());
  // An id that no longer finds a list counts as 0, like a global that holds no number.
  return list != nullptr ? DS_GetCount(list) : 0;
}

}  // namespace

double ResidentMiB() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  // The second field is the resident size, so the first is read only to get past it. Both must
  // parse, or the result is 0.
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  // The field counts pages, not bytes: 25600 pages of 4096 bytes give 100 MiB.
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / kMiB;
}

SessionCounts ReadSessionCounts(const GameRun& run) {
  SessionCounts c;
  c.instances = InstanceIdMap_Count();
  for (auto* count : {DS_CountMaps, DS_CountLists, DS_CountGrids, DS_CountStacks, DS_CountQueues, DS_CountPriorities})
    c.structures += count(nullptr, nullptr);
  c.buffers = Buffer_CountLive(nullptr, nullptr);
  c.vertexBuffers = VertexBuffer_Count();
  c.surfaces = Surface_Count();
  // The table can have empty slots and entries not in use. Of the rest, only those with a negative
  // dataFileIndex count as made at run time.
  for (int32_t i = 0; i < g_TextureEntryCount; ++i) {
    const TextureEntry* t = g_TextureEntries[i];
    if (t != nullptr && t->inUse && t->dataFileIndex < 0) ++c.runTimeTextures;
  }
  c.textElements = ListLength(run, "__typeset_ecache_name_list");
  c.textModels = ListLength(run, "__typeset_mcache_name_list");
  c.collectorObjects = GC_LiveObjectCount();
  uint64_t used = 0, free = 0, peak = 0;
  Debug_GetMemoryUsage(&used, &free, &peak);
  c.managerMiB = double(used) / kMiB;
  const struct mallinfo2 heap = mallinfo2();
  // Blocks that malloc maps directly are reported in hblkhd and not in uordblks, so large
  // allocations would be missed without the sum.
  c.cHeapUsedMiB = double(heap.uordblks + heap.hblkhd) / kMiB;
  c.cHeapFreeMiB = double(heap.fordblks) / kMiB;
  c.residentMiB = ResidentMiB();
  return c;
}

std::string SessionCounts::Line() const {
  char line[320];
  // The arguments must follow the format's order and types: nine integers, then four doubles. Text
  // beyond the buffer is cut off.
  std::snprintf(line, sizeof line,
                "instances %d, structures %d, buffers %d, vertex buffers %d, surfaces %d, run-time textures %d, "
                "text elements %d, text models %d, collector objects %d; memory manager %.1f MiB, C heap %.1f in "
                "use and %.1f free, resident %.1f",
                instances, structures, buffers, vertexBuffers, surfaces, runTimeTextures, textElements, textModels,
                collectorObjects, managerMiB, cHeapUsedMiB, cHeapFreeMiB, residentMiB);
  return line;
}

}  // namespace game_test
