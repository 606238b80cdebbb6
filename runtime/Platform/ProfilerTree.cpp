/*
 * Times nested markers into a call tree held in one global. Opening a marker finds or adds its
 * node below the current one and pushes it with a start time; closing pops the marker, adds the
 * elapsed time to that node and makes the enclosing marker's node current again.
 * Profiler_StartTree has to run before the first marker, because the child search reads the
 * current node from the table. Nodes refer to each other by index, so their links stay valid when
 * the table moves.
 */
#include "runtime/Platform/ProfilerTree.h"

#include <cstring>

#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

bool g_ProfilerActive = false;
int64_t (*g_ProfilerClock)() = Timing_Time;
ProfilerTree g_ProfilerTree;

namespace {

constexpr int32_t kMarkerStackStep = 10;
constexpr int32_t kInitialNodeCapacity = 128;

void PushMarker(const ProfilerMarker& marker) {
  ProfilerTree& t = g_ProfilerTree;
  if (t.markerCount == t.markerCapacity) {
    const int32_t capacity = t.markerCapacity + kMarkerStackStep;
    auto* block = static_cast<ProfilerMarker*>(KV_ALLOC(sizeof(ProfilerMarker) * size_t(capacity)));
    if (t.markerCount > 0) std::memcpy(block, t.markers, sizeof(ProfilerMarker) * size_t(t.markerCount));
    KV_FREE(t.markers);
    t.markers = block;
    t.markerCapacity = capacity;
  }
  t.markers[t.markerCount++] = marker;
}

// Appends a node; one slot always stays free.
int32_t AddNode(uint32_t key) {
  ProfilerTree& t = g_ProfilerTree;
  // With 128 slots the table grows to 256 when an addition finds 127 nodes in use.
  if (t.nodeCount >= t.nodeCapacity - 1) {
    const int32_t capacity = t.nodeCapacity > 0 ? t.nodeCapacity * 2 : kInitialNodeCapacity;
    t.nodes = static_cast<ProfilerNode*>(KV_REALLOC(t.nodes, sizeof(ProfilerNode) * size_t(capacity)));
    t.nodeCapacity = capacity;
  }
  t.nodes[t.nodeCount] = ProfilerNode{key, 0, 0, -1, -1, 0};
  return t.nodeCount++;
}

}  // namespace

void Profiler_StartTree() {
  Profiler_FreeTree();
  ProfilerTree& t = g_ProfilerTree;
  t.markers = static_cast<ProfilerMarker*>(KV_ALLOC(sizeof(ProfilerMarker) * kMarkerStackStep));
  t.markerCapacity = kMarkerStackStep;
  Profiler_ResetTree();
}

void Profiler_ResetTree() {
  ProfilerTree& t = g_ProfilerTree;
  t.markerCount = 0;
  t.nodeCount = 0;
  // The count is 0 here, so the root lands at index 0, where currentNode points; after a start
  // this call also allocates the table.
  AddNode(0);
  t.currentNode = 0;
}

void Profiler_FreeTree() {
  ProfilerTree& t = g_ProfilerTree;
  KV_FREE(t.markers);
  KV_FREE(t.nodes);
  t = ProfilerTree{};
}

namespace Profiler {

int32_t FindOrAddNode(int32_t category, int32_t id) {
  ProfilerTree& t = g_ProfilerTree;
  const uint32_t key = Profiler_MakeKey(category, id);
  int32_t last = -1;
  for (int32_t child = t.nodes[t.currentNode].firstChild; child != -1; child = t.nodes[child].nextSibling) {
    if (t.nodes[child].key == key) return child;
    last = child;
  }
  // Parent and last sibling are kept as indices, since a node pointer taken before AddNode could
  // dangle after it.
  const int32_t parent = t.currentNode;
  const int32_t node = AddNode(key);  // may move the table
  if (last == -1) {
    t.nodes[parent].firstChild = node;
  } else {
    t.nodes[last].nextSibling = node;
  }
  return node;
}

void BeginMarker(int32_t category, int32_t id) {
  ProfilerTree& t = g_ProfilerTree;
  const uint64_t t0 = Profiler_ClockNow();
  const int32_t node = FindOrAddNode(category, id);
  t.currentNode = node;
  PushMarker(ProfilerMarker{category, id, node, int64_t(t0 - t.overhead)});
  const uint64_t t1 = Profiler_ClockNow();
  t.overhead += t1 - t0;
}

void EndMarker() {
  ProfilerTree& t = g_ProfilerTree;
  const uint64_t now = Profiler_ClockNow();
  if (t.markerCount == 0) return;  // unpaired: nothing to close
  const ProfilerMarker marker = t.markers[--t.markerCount];
  // Start and end both have the overhead taken off. Opened at 1000 with overhead 30, the start is
  // 970; if openings, its own included, then add 20 and it closes at 1100, the result is 1100 - 50
  // - 970 = 80.
  const uint32_t elapsed = uint32_t(now - t.overhead - uint64_t(marker.start));
  ProfilerNode& node = t.nodes[marker.node];
  ++node.calls;
  node.totalTime += elapsed;
  node.frameTime += elapsed;
  t.currentNode = t.markerCount > 0 ? t.markers[t.markerCount - 1].node : 0;
}

}  // namespace Profiler
