/*
 * Keeps the profiler's life cycle and its per-frame accounting. Init prepares the state and the
 * call tree, then each tick runs StartFrame, the step bracket and EndFrame, which add to the
 * totals in g_ProfilerState while markers fill g_ProfilerTree. StartFrame alone turns
 * g_ProfilerActive on, so a switch made during a frame cannot start half a measurement. EndFrame
 * also appends the frame record and makes the periodic dump.
 */
#include "runtime/Files/Debug/Profiler.h"

#include <cstring>

#include "runtime/Files/Debug/ProfilerInternal.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/SupportVarious.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/Platform/MemoryManager.h"

uint64_t g_ProfilerLastOverhead = 0;
ProfilerState g_ProfilerState;

namespace {

constexpr int32_t kInitialFrameWords = 32768;
constexpr int32_t kResolvedPathSize = 1024;

ProfilerState& S() { return g_ProfilerState; }
ProfilerTree& T() { return g_ProfilerTree; }

// The frame's record: its time, its step time, the node count and, with two nodes or more, a
// (key number, frame time, links) triple per node. Node frame times are cleared as they go out.
void AppendFrameRecord(uint64_t frameTime) {
  ProfilerState& s = S();
  ProfilerTree& t = T();
  // Room for the full form: 5 nodes need 3 + 15 = 18 words. The sum is 64-bit, so doubling the
  // capacity cannot overflow it.
  const int64_t needed = 3 + 3 * int64_t(t.nodeCount);
  int64_t capacity = s.frameWordCapacity > 0 ? s.frameWordCapacity : kInitialFrameWords;
  while (capacity - s.frameWordCount < needed) capacity *= 2;
  if (capacity != s.frameWordCapacity) {
    s.frameWords = static_cast<uint32_t*>(KV_REALLOC(s.frameWords, sizeof(uint32_t) * size_t(capacity)));
    s.frameWordCapacity = int32_t(capacity);
  }
  uint32_t* out = s.frameWords + s.frameWordCount;
  *out++ = uint32_t(frameTime);
  *out++ = uint32_t(s.lastStepTime);
  *out++ = uint32_t(t.nodeCount);
  // A lone root has nothing to report, so its record is just the three leading words.
  if (t.nodeCount >= 2) {
    for (int32_t i = 0; i < t.nodeCount; ++i) {
      // The links share one word, next sibling in the high half and first child in the low half:
      // sibling 5 and child 2 give 0x00050002.
      ProfilerNode& node = t.nodes[i];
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
  // Freed only after `bare` has looked at its first character.
  KV_FREE(directory);
  if (!bare) return CopyText(name);
  char resolved[kResolvedPathSize];
  // Leaves a valid empty text should the resolver write nothing.
  resolved[0] = '\0';
  LoadSave_ResolveWritePath(resolved, sizeof resolved, name);
  return CopyText(resolved);
}

}  // namespace

namespace Profiler {

void Init(const char* fileName, int32_t interval) {
  Shutdown();  // a second start-up begins afresh, from the cleared state
  ProfilerState& s = S();
  const bool named = fileName != nullptr;
  s.initialised = true;
  s.dumpToFile = named;
  // Frame records are for the debugger, so a run that dumps to a file keeps none.
  s.recordFrames = !named && !LayoutGeneration2;
  s.dumpInterval = interval;
  Profiler_StartTree();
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
  Profiler_FreeTree();
  KV_FREE(s.frameWords);
  // Only the array is freed; the names in it belong to the code entries.
  KV_FREE(s.codeNames);
  KV_FREE(s.fileName);
  // Also nulls the freed pointers, so a repeated call returns early and a new Init starts clean.
  s = ProfilerState{};
  g_ProfilerActive = false;
}

void StartFrame() {
  ProfilerState& s = S();
  if (!s.enabled || s.paused) {
    g_ProfilerActive = false;
    // Marks a gap, so the next profiled frame does not count the unprofiled time as a frame
    // period.
    s.frameStart = 0;
    return;
  }
  g_ProfilerActive = true;
  s.frameOpen = true;
  ProfilerTree& t = T();
  // Saved before it is cleared, because the pacing needs the previous frame's figure.
  g_ProfilerLastOverhead = t.overhead;
  t.overhead = 0;
  t.markerCount = 0;
  t.currentNode = 0;
  const uint64_t now = Profiler_ClockNow();
  // Starts at 1000 and 17000 add a period of 16000 µs; the first frame after a gap adds none.
  if (s.frameStart != 0) s.framePeriodTotal += now - s.frameStart;
  s.frameStart = now;
}

void EndFrame() {
  ProfilerState& s = S();
  // Cleared before the early return: a pause in mid-frame drops g_ProfilerActive, and a flag left
  // set would make WriteToBuffer refuse.
  s.frameOpen = false;
  if (!g_ProfilerActive) return;
  ++s.frameCount;
  const uint64_t now = Profiler_ClockNow();
  // Start 1000, now 9000 and overhead 200 give 7800 µs.
  const uint64_t frameTime = now - T().overhead - s.frameStart;
  s.frameTimeTotal += frameTime;
  if (s.recordFrames) AppendFrameRecord(frameTime);
  if (s.dumpToFile && s.dumpInterval > 0) {
    // The first finished frame starts the interval instead of dumping at once.
    if (s.lastDump == 0) s.lastDump = now;
    if (now - s.lastDump > uint64_t(s.dumpInterval) * 1000000u) {
      Dump();
      s.lastDump = now;
    }
  }
}

void BeginStep() {
  ProfilerState& s = S();
  // Taken before the marker opens. Clock 5000 with overhead 100 stores 4900; an end at 8000 with
  // overhead 300 then gives 2800, which is the 3000 elapsed less the 200 of overhead added
  // meanwhile.
  s.stepStart = Profiler_ClockNow() - T().overhead;
  s.lastStepTime = 0;
  BeginMarker(PROFILER_CATEGORY_SECTION, PROFILER_REZ_STEP);
}

void EndStep() {
  ProfilerState& s = S();
  // Closes the marker BeginStep opened, so the two calls must pair up within a frame.
  EndMarker();
  const uint64_t step = Profiler_ClockNow() - T().overhead - s.stepStart;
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
  // Without Init the profiler stays uninitialised, and SetEnabled then has no effect.
  if (g_WadHeader.debuggerOff) return;
  Profiler::Init(g_LaunchSettings.profileFile, g_LaunchSettings.profileFrames);
}
