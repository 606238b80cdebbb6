#include "runtime/Files/Debug/Profiler.h"

#include <cstring>

#include "runtime/Files/Debug/ProfilerInternal.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/SupportVarious.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

bool g_ProfilerActive = false;
uint64_t g_ProfilerLastOverhead = 0;
int64_t (*g_ProfilerClock)() = Timing_Time;
ProfilerState g_ProfilerState;

namespace {

constexpr int32_t kMarkerStackStep = 10;
constexpr int32_t kInitialNodeCapacity = 128;
constexpr int32_t kInitialFrameWords = 32768;
constexpr int32_t kResolvedPathSize = 1024;

ProfilerState& S() { return g_ProfilerState; }
uint64_t Now() { return uint64_t(g_ProfilerClock()); }

void PushMarker(const ProfilerMarker& marker) {
  ProfilerState& s = S();
  if (s.markerCount == s.markerCapacity) {
    const int32_t capacity = s.markerCapacity + kMarkerStackStep;
    auto* block = static_cast<ProfilerMarker*>(KV_ALLOC(sizeof(ProfilerMarker) * size_t(capacity)));
    if (s.markerCount > 0) std::memcpy(block, s.markers, sizeof(ProfilerMarker) * size_t(s.markerCount));
    KV_FREE(s.markers);
    s.markers = block;
    s.markerCapacity = capacity;
  }
  s.markers[s.markerCount++] = marker;
}

// Appends a node; one slot always stays free.
int32_t AddNode(uint32_t key) {
  ProfilerState& s = S();
  if (s.nodeCount >= s.nodeCapacity - 1) {
    const int32_t capacity = s.nodeCapacity > 0 ? s.nodeCapacity * 2 : kInitialNodeCapacity;
    s.nodes = static_cast<ProfilerNode*>(KV_REALLOC(s.nodes, sizeof(ProfilerNode) * size_t(capacity)));
    s.nodeCapacity = capacity;
  }
  s.nodes[s.nodeCount] = ProfilerNode{key, 0, 0, -1, -1, 0};
  return s.nodeCount++;
}

// The frame's record: its time, its step time, the node count and, with two nodes or more, a
// (key number, frame time, links) triple per node. Node frame times are cleared as they go out.
void AppendFrameRecord(uint64_t frameTime) {
  ProfilerState& s = S();
  const int64_t needed = 3 + 3 * int64_t(s.nodeCount);
  int64_t capacity = s.frameWordCapacity > 0 ? s.frameWordCapacity : kInitialFrameWords;
  while (capacity - s.frameWordCount < needed) capacity *= 2;
  if (capacity != s.frameWordCapacity) {
    s.frameWords = static_cast<uint32_t*>(KV_REALLOC(s.frameWords, sizeof(uint32_t) * size_t(capacity)));
    s.frameWordCapacity = int32_t(capacity);
  }
  uint32_t* out = s.frameWords + s.frameWordCount;
  *out++ = uint32_t(frameTime);
  *out++ = uint32_t(s.lastStepTime);
  *out++ = uint32_t(s.nodeCount);
  if (s.nodeCount >= 2) {
    for (int32_t i = 0; i < s.nodeCount; ++i) {
      ProfilerNode& node = s.nodes[i];
      *out++ = Profiler_KeyNumber(node.key);
      *out++ = node.frameTime;
      node.frameTime = 0;
      *out++ = ((uint32_t(node.nextSibling) & 0xFFFFu) << 16) | (uint32_t(node.firstChild) & 0xFFFFu);
    }
  }
  s.frameWordCount = int32_t(out - s.frameWords);
}

char* CopyText(const char* text) {
  const size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// A name without a directory is a file of the save area.
char* ResolveDumpName(const char* name) {
  char* directory = Support_FilenamePath(name, false);
  const bool bare = directory == nullptr || directory[0] == '\0';
  KV_FREE(directory);
  if (!bare) return CopyText(name);
  char resolved[kResolvedPathSize];
  resolved[0] = '\0';
  LoadSave_ResolveWritePath(resolved, sizeof resolved, name);
  return CopyText(resolved);
}

}  // namespace

void Profiler_ResetTree() {
  ProfilerState& s = S();
  s.markerCount = 0;
  s.nodeCount = 0;
  AddNode(0);
  s.currentNode = 0;
}

namespace Profiler {

void Init(const char* fileName, int32_t interval) {
  Shutdown();  // a second start-up begins afresh, from the cleared state
  ProfilerState& s = S();
  const bool named = fileName != nullptr;
  s.initialised = true;
  s.dumpToFile = named;
  s.recordFrames = !named && !LayoutGeneration2;
  s.dumpInterval = interval;
  s.markers = static_cast<ProfilerMarker*>(KV_ALLOC(sizeof(ProfilerMarker) * kMarkerStackStep));
  s.markerCapacity = kMarkerStackStep;
  Profiler_ResetTree();
  g_ProfilerActive = false;
  if (s.recordFrames) {
    s.frameWords = static_cast<uint32_t*>(KV_ALLOC(sizeof(uint32_t) * kInitialFrameWords));
    s.frameWordCapacity = kInitialFrameWords;
  }
  if (named) {
    s.enabled = true;  // "-profiledump" profiles from the first frame
    s.fileName = ResolveDumpName(fileName);
  }
}

void Shutdown() {
  ProfilerState& s = S();
  if (!s.initialised) return;
  KV_FREE(s.markers);
  KV_FREE(s.nodes);
  KV_FREE(s.frameWords);
  KV_FREE(s.codeNames);
  KV_FREE(s.fileName);
  s = ProfilerState{};
  g_ProfilerActive = false;
}

void StartFrame() {
  ProfilerState& s = S();
  if (!s.enabled || s.paused) {
    g_ProfilerActive = false;
    s.frameStart = 0;
    return;
  }
  g_ProfilerActive = true;
  s.frameOpen = true;
  g_ProfilerLastOverhead = s.overhead;
  s.overhead = 0;
  s.markerCount = 0;
  s.currentNode = 0;
  const uint64_t now = Now();
  if (s.frameStart != 0) s.framePeriodTotal += now - s.frameStart;
  s.frameStart = now;
}

void EndFrame() {
  ProfilerState& s = S();
  s.frameOpen = false;
  if (!g_ProfilerActive) return;
  ++s.frameCount;
  const uint64_t now = Now();
  const uint64_t frameTime = now - s.overhead - s.frameStart;
  s.frameTimeTotal += frameTime;
  if (s.recordFrames) AppendFrameRecord(frameTime);
  if (s.dumpToFile && s.dumpInterval > 0) {
    if (s.lastDump == 0) s.lastDump = now;
    if (now - s.lastDump > uint64_t(s.dumpInterval) * 1000000u) {
      Dump();
      s.lastDump = now;
    }
  }
}

int32_t FindOrAddNode(int32_t category, int32_t id) {
  ProfilerState& s = S();
  const uint32_t key = Profiler_MakeKey(category, id);
  int32_t last = -1;
  for (int32_t child = s.nodes[s.currentNode].firstChild; child != -1; child = s.nodes[child].nextSibling) {
    if (s.nodes[child].key == key) return child;
    last = child;
  }
  const int32_t parent = s.currentNode;
  const int32_t node = AddNode(key);  // may move the table
  if (last == -1) {
    s.nodes[parent].firstChild = node;
  } else {
    s.nodes[last].nextSibling = node;
  }
  return node;
}

void BeginMarker(int32_t category, int32_t id) {
  ProfilerState& s = S();
  const uint64_t t0 = Now();
  const int32_t node = FindOrAddNode(category, id);
  s.currentNode = node;
  PushMarker(ProfilerMarker{category, id, node, int64_t(t0 - s.overhead)});
  const uint64_t t1 = Now();
  s.overhead += t1 - t0;
}

void EndMarker() {
  ProfilerState& s = S();
  const uint64_t now = Now();
  if (s.markerCount == 0) return;  // unpaired: nothing to close
  const ProfilerMarker marker = s.markers[--s.markerCount];
  const uint32_t elapsed = uint32_t(now - s.overhead - uint64_t(marker.start));
  ProfilerNode& node = s.nodes[marker.node];
  ++node.calls;
  node.totalTime += elapsed;
  node.frameTime += elapsed;
  s.currentNode = s.markerCount > 0 ? s.markers[s.markerCount - 1].node : 0;
}

void BeginStep() {
  ProfilerState& s = S();
  s.stepStart = Now() - s.overhead;
  s.lastStepTime = 0;
  BeginMarker(PROFILER_CATEGORY_SECTION, PROFILER_REZ_STEP);
}

void EndStep() {
  ProfilerState& s = S();
  EndMarker();
  const uint64_t step = Now() - s.overhead - s.stepStart;
  s.stepTimeTotal += step;
  s.lastStepTime = step;
}

void SetEnabled(bool on) {
  ProfilerState& s = S();
  s.enabled = on && s.initialised;  // a profiler never started (debugging disabled) stays off
  if (!s.enabled) g_ProfilerActive = false;
}

void SetPaused(bool paused) {
  S().paused = paused;
  if (paused) g_ProfilerActive = false;
}

void DumpAtExit() {
  const ProfilerState& s = S();
  if (s.initialised && s.dumpToFile && s.fileName != nullptr) Dump();
}

const ProfilerState& State() { return S(); }

}  // namespace Profiler

void Profiler_StartForRun() {
  if (g_WadHeader.debuggerOff) return;
  Profiler::Init(g_LaunchSettings.profileFile, g_LaunchSettings.profileFrames);
}
