// The profile dump: a text table of the figures since the start, one row per (category, id) with
// the nodes of the same key under different parents merged, largest total time first.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Debug/ProfilerInternal.h"
#include "runtime/Files/Function/OsFacts.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Indexed by section id, so the order must match the section enumeration.
const char* const kProfilerSectionNames[PROFILER_SECTION_COUNT] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision",
    "HandleStep", "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists",
    "HandleAlarm", "HandleMouse", "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom",
    "DrawTheRoom", "GraphicsFlush", "SpriteDraw", "SpriteDrawSimple", "SoundTick",
    "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "ReZStep", "RoundTrip", "ProfileCode",
    "TickDebugger", "Start_Frame", "End_Frame"};

namespace {

constexpr int32_t kLineSize = 1024;
// 1021 characters and the newline fit the line buffer.
constexpr int32_t kLineTextLimit = 1021;
constexpr float kMillisPerMicro = 0.001f;

FILE* g_ProfileFile = nullptr;  // open only during a dump

const char* const kPlatformNames[] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WindowsPhone", "Tizen",
    "Windows8Native", "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360",
    "Windows UWP"};

const char* PlatformName(int32_t type) {
  constexpr int32_t count = int32_t(sizeof kPlatformNames / sizeof kPlatformNames[0]);
  return type >= 0 && type < count ? kPlatformNames[type] : "?";
}

// The names of the code entries by index, borrowed from the entries. The array reaches the
// highest index listed, so that every entry's name is found.
void MakeCodeNames(ProfilerState& s) {
  // With a g_CodeCount of 10 and an entry of index 12, the array gets 13 slots.
  int32_t count = g_CodeCount;
  for (const CCode* code = g_CodeList; code != nullptr; code = code->next) {
    if (code->index >= count) count = code->index + 1;
  }
  s.codeNameCount = count;
  // At least one slot is allocated even with no code, and cleared slots mark indices that no entry
  // claims, which RowName prints as "<?>".
  s.codeNames = static_cast<const char**>(KV_ALLOC_CLEAR(sizeof(const char*) * size_t(count > 0 ? count : 1)));
  for (const CCode* code = g_CodeList; code != nullptr; code = code->next) {
    if (code->index >= 0 && code->index < count) s.codeNames[code->index] = code->name;
  }
}

// The result is either a borrowed name or `text` itself, so it holds only until the next call with
// the same buffer.
const char* RowName(const ProfilerState& s, uint32_t key, char (&text)[kLineSize]) {
  const int32_t id = Profiler_KeyId(key);
  switch (Profiler_KeyCategory(key)) {
    case PROFILER_CATEGORY_SECTION:
      // An id beyond its table prints as unknown instead of reading past the end; the code and
      // built-in cases do the same.
      if (id >= PROFILER_SECTION_COUNT) return "<?>";
      std::snprintf(text, sizeof text, "[%s]", kProfilerSectionNames[id]);
      return text;
    case PROFILER_CATEGORY_CODE:
      if (id >= s.codeNameCount || s.codeNames[id] == nullptr) return "<?>";
      return s.codeNames[id];
    case PROFILER_CATEGORY_BUILTIN: {
      if (id >= Function_BuiltinCount()) return "<?>";
      const char* name = nullptr;
      Function_GetEntry(id, &name, nullptr, nullptr);
      return name != nullptr ? name : "<?>";
    }
    default:
      return "<?>";
  }
}

struct Row {
  uint32_t key;
  uint64_t calls;
  uint64_t totalTime;
};

// Nodes 1 .. n-1 merged by key, in order of first appearance.
std::vector<Row> Aggregate(const ProfilerTree& t) {
  std::vector<Row> rows;
  // Node 0 is the root, which stands for no call of its own.
  for (int32_t i = 1; i < t.nodeCount; ++i) {
    const ProfilerNode& node = t.nodes[i];
    // A linear search keeps the rows in order of first appearance, which later decides ties in the
    // sort.
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.key == node.key; });
    if (row == rows.end()) {
      rows.push_back(Row{node.key, node.calls, node.totalTime});
    } else {
      // A key with 3 calls and 400 µs under one parent and 2 calls and 100 µs under another
      // becomes one row of 5 calls and 500 µs.
      row->calls += node.calls;
      row->totalTime += node.totalTime;
    }
  }
  return rows;
}

void Profiler_PrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints one line of the table and adds the newline itself; a format that ends in one gives a
// blank line after it.
void Profiler_PrintLine(const char* format, ...) {
  char line[kLineSize];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(line, kLineTextLimit + 1, format, args);
  va_end(args);
  // After a formatting error the buffer's content is not to be relied on, so the line is left
  // empty.
  if (written < 0) line[0] = '\0';
  // Measured again because vsnprintf returns the untruncated length, which for a long line would
  // lie outside the buffer.
  const size_t length = std::strlen(line);
  // Replaces the terminator, which fwrite does not need as it is given the length.
  line[length] = '\n';
  if (g_ProfileFile) std::fwrite(line, 1, length + 1, g_ProfileFile);
}

// Strictly greater, as a sort requires: equal times must compare false both ways.
bool Profiler_CompareByTime(const Row& a, const Row& b) { return a.totalTime > b.totalTime; }

}  // namespace

// Writes the figures gathered so far and resets none of them, so each periodic dump replaces the
// file with a longer collection.
void Profiler::Dump() {
  ProfilerState& s = g_ProfilerState;
  const char* name = s.fileName != nullptr ? s.fileName : "";
  if (*name) File_CreateDirectoriesFor(name);  // the save area may not exist yet
  g_ProfileFile = File_OpenUTF8(name, "w");
  if (g_DebugConsole) g_DebugConsole->Output("Dumping profile data to %s\n", name);
  if (g_ProfileFile == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("...FAILED to open file\n");
    return;
  }
  // Made once and kept until Shutdown; later dumps reuse the same names.
  if (s.codeNames == nullptr) MakeCodeNames(s);
  std::vector<Row> rows = Aggregate(g_ProfilerTree);
  // Stable, so rows with equal times keep their tree order from one dump to the next.
  std::stable_sort(rows.begin(), rows.end(), Profiler_CompareByTime);

  const double frames = double(s.frameCount);
  const float frameMillis = float(double(s.frameTimeTotal) / 1000.0);
  const float stepMillis = float(double(s.stepTimeTotal) / 1000.0);
  Profiler_PrintLine("%s (%s)\n", DataFileName != nullptr ? DataFileName : "", PlatformName(g_OsFacts.type));
  Profiler_PrintLine("%-30s %d", "Frame Count:", s.frameCount);
  // The total is cut to whole milliseconds for display only; the average below uses the uncut
  // value.
  Profiler_PrintLine("%-30s %d", "Frame total ms:", int32_t(frameMillis));
  Profiler_PrintLine("%-30s %.2f", "Average frame time(ms):", double(frameMillis) / frames);
  Profiler_PrintLine("%-30s %.2f", "Average step time(ms):", double(stepMillis) / frames);
  Profiler_PrintLine("%s", "");
  Profiler_PrintLine("%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
  // One buffer serves all rows, as each is printed before the next name is made.
  char text[kLineSize];
  for (const Row& row : rows) {
    const double total = double(row.totalTime);
    // 50000 µs and 200 calls over 100 frames print as 0.500 ms per frame, 0.250 ms per call and
    // 2.000 calls per frame.
    const float perFrame = float(total / frames * double(kMillisPerMicro));
    const float perCall = float(total / double(row.calls) * double(kMillisPerMicro));
    const float callsPerFrame = float(double(row.calls) / frames);
    Profiler_PrintLine("%-50s %-12.3f %-12.3f %.3f", RowName(s, row.key, text), double(perFrame),
                       double(perCall), double(callsPerFrame));
  }
  std::fclose(g_ProfileFile);
  // PrintLine tests this pointer, so it must not keep pointing at a closed file.
  g_ProfileFile = nullptr;
}
