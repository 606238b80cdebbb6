// The frame profiler's call tree and its stack of open markers: what BeginMarker and EndMarker
// keep. The debugger's profiler (runtime/Files/Debug/Profiler.h) starts it, brackets the frames
// and reads it out; it sits here so that code that opens markers needs nothing above the platform.
//
// All times are microseconds of the profiler's clock. The time spent inside BeginMarker is the
// profiler's overhead: marker times are measured in corrected time (the clock less the frame's
// overhead so far).
//
// Invariants: node 0 is the root (key 0); a node's children are linked in order of first
// appearance and the same (category, id) under two parents are two nodes; the node table always
// keeps one slot free.
#pragma once
#include <cstdint>

#include "runtime/Platform/ProfilerSections.h"

// The profiler's clock (Timing_Time); tests put a fake one in.
extern int64_t (*g_ProfilerClock)();
inline uint64_t Profiler_ClockNow() { return uint64_t(g_ProfilerClock()); }

// A node's key: the category in the top 4 bits, the id in the low 28.
inline uint32_t Profiler_MakeKey(int32_t category, int32_t id) {
  return (uint32_t(category) << 28) | (uint32_t(id) & 0x0FFFFFFFu);
}
inline int32_t Profiler_KeyCategory(uint32_t key) { return int32_t(key >> 28); }
inline int32_t Profiler_KeyId(uint32_t key) { return int32_t(key & 0x0FFFFFFFu); }

// One node of the call tree.
struct ProfilerNode {
  uint32_t key;
  uint64_t calls;
  uint64_t totalTime;
  int32_t firstChild;   // -1 for none
  int32_t nextSibling;  // -1 for none
  uint32_t frameTime;   // accumulated in the current frame; cleared by the frame's record
};

// One open marker; start is in corrected time.
struct ProfilerMarker {
  int32_t category;
  int32_t id;
  int32_t node;
  int64_t start;
};

struct ProfilerTree {
  uint64_t overhead = 0;  // µs inside BeginMarker and BeginStep since the frame started
  ProfilerMarker* markers = nullptr;  // grows in steps of 10
  int32_t markerCount = 0;
  int32_t markerCapacity = 0;
  ProfilerNode* nodes = nullptr;  // starts with room for 128, doubles
  int32_t nodeCount = 0;
  int32_t nodeCapacity = 0;
  int32_t currentNode = 0;
};
extern ProfilerTree g_ProfilerTree;

namespace Profiler {
// The current node's child with that key, appended when there is none.
int32_t FindOrAddNode(int32_t category, int32_t id);
// The tree, read-only (tests and the debugger's figures).
inline const ProfilerTree& Tree() { return g_ProfilerTree; }
}  // namespace Profiler

// A fresh tree with room for the first markers (the profiler's start).
void Profiler_StartTree();
// Empties the marker stack and the node table and adds a fresh root (the current node).
void Profiler_ResetTree();
// Frees the tree's tables and clears it.
void Profiler_FreeTree();
