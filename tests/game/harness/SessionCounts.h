// What a played session holds at a moment, read from the engine's own counts: the live instances,
// the indexed resources the game makes and frees as it goes (data structures, buffers, surfaces,
// textures made at run time), the text engine's cached elements and models, the collector's live
// objects, the memory manager's live bytes, and the process's C heap (in use and held free) and
// resident set. A road reads them as it goes, to tell what a session keeps from what it passes
// through.
#pragma once
#include <cstdint>
#include <string>

#include "tests/game/harness/GameRun.h"

namespace game_test {

struct SessionCounts {
  int32_t instances = 0;      // in the id map, deactivated ones included
  int32_t structures = 0;     // maps, lists, grids, stacks, queues and priorities
  int32_t buffers = 0, vertexBuffers = 0, surfaces = 0;
  int32_t runTimeTextures = 0;  // textures in use that the data file does not hold
  int32_t textElements = 0, textModels = 0;  // the text engine's caches
  int32_t collectorObjects = 0;
  double managerMiB = 0;   // the memory manager's live bytes
  double cHeapUsedMiB = 0, cHeapFreeMiB = 0;  // the C heap's (the driver's included)
  double residentMiB = 0;

  // One line of every figure, for a road's log.
  std::string Line() const;
};

// The counts now, read without touching the run (no collection is asked for: the collector's
// count includes what its next passes will free).
SessionCounts ReadSessionCounts(const GameRun& run);

// The process's resident set (/proc/self/statm), in MiB.
double ResidentMiB();

}  // namespace game_test
