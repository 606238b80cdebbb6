/*
 * Keeps the timelines in three parallel tables (timeline, name, whether the name is owned) that
 * share one count, so code that grows, shifts or clears one must do the same to all three.
 * TimeLine_Load rebuilds them from the data file, handing each record to
 * CTimeLine::LoadFromRecord, and TimeLine_Add appends slots at run time. Inside a timeline two
 * parallel arrays hold times and action words; the binary searches rely on ascending times, and
 * FreeAction tells from a word's low bit whether it owns an event.
 */
#include "runtime/Files/TimeLine/TimeLine_Main.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr uint32_t kRecordHeader = 8;  // name offset, moment count
constexpr uint32_t kMomentBytes = 8;   // time, event record offset
constexpr uint32_t kEventActionField = 4;
constexpr uint32_t kActionCodeField = 32;

CTimeLine** g_TimeLines = nullptr;  // null entries are empty slots
const char** g_TimeLineNames = nullptr;
bool* g_NameOwned = nullptr;  // the name is a copy of the table's own
int32_t g_TimeLineCount = 0;

bool IsScript(uintptr_t word) { return (word & 1) != 0; }
// Script 5 becomes 11. An allocated CEvent has an even address, so the low bit tells the two
// apart; going through uint32_t keeps a negative id from being sign-extended.
uintptr_t ScriptWord(int32_t script) { return uintptr_t(uint32_t(script)) * 2 + 1; }

void FreeName(int32_t i) {
  if (g_NameOwned[i]) KV_FREE(const_cast<char*>(g_TimeLineNames[i]));
  g_TimeLineNames[i] = nullptr;
  g_NameOwned[i] = false;
}

void FreeTables() {
  for (int32_t i = 0; i < g_TimeLineCount; ++i) {
    delete g_TimeLines[i];
    FreeName(i);
  }
  KV_FREE(g_TimeLines);
  KV_FREE(g_TimeLineNames);
  KV_FREE(g_NameOwned);
  g_TimeLines = nullptr;
  g_TimeLineNames = nullptr;
  g_NameOwned = nullptr;
  g_TimeLineCount = 0;
}

// Grows (or makes) the tables to `count` slots, new slots empty.
void Resize(int32_t count) {
  g_TimeLines = static_cast<CTimeLine**>(KV_REALLOC(g_TimeLines, sizeof(CTimeLine*) * size_t(count)));
  g_TimeLineNames = static_cast<const char**>(KV_REALLOC(g_TimeLineNames, sizeof(char*) * size_t(count)));
  g_NameOwned = static_cast<bool*>(KV_REALLOC(g_NameOwned, sizeof(bool) * size_t(count)));
  // The new slots are emptied by hand, since FreeTables deletes whatever a slot holds.
  for (int32_t i = g_TimeLineCount; i < count; ++i) {
    g_TimeLines[i] = nullptr;
    g_TimeLineNames[i] = nullptr;
    g_NameOwned[i] = false;
  }
  g_TimeLineCount = count;
}

// The code index of a moment's event record, every offset checked before it is followed.
bool ReadMomentCode(const WadChunk& chunk, int32_t moment, uint32_t eventAt, int32_t* codeIndex) {
  if (eventAt == 0) return Wad_Fail(chunk.tag, "timeline moment %d has no event record", moment);
  uint32_t actionAt = 0;
  if (!chunk.FileU32(eventAt + kEventActionField, &actionAt, "timeline moment event record")) return false;
  if (actionAt == 0) return Wad_Fail(chunk.tag, "timeline moment %d: its event record has no action", moment);
  uint32_t code = 0;
  if (!chunk.FileU32(actionAt + kActionCodeField, &code, "timeline moment action record")) return false;
  *codeIndex = int32_t(code);
  const int32_t entries = g_CompiledGame != nullptr ? g_CompiledGame->codeEntryCount : 0;
  // -1 is accepted as well as every index below the entry count; with no entry count known, the
  // index is taken as read.
  if (entries > 0 && (*codeIndex < -1 || *codeIndex >= entries)) {
    return Wad_Fail(chunk.tag, "timeline moment %d names code index %d, outside the %d code entries", moment,
                    *codeIndex, entries);
  }
  return true;
}

}  // namespace

CTimeLine::~CTimeLine() { Clear(); }

void CTimeLine::FreeAction(int32_t moment) {
  const uintptr_t word = actions_[moment];
  actions_[moment] = 0;
  if (word != 0 && !IsScript(word)) delete reinterpret_cast<CEvent*>(word);
}

void CTimeLine::Clear() {
  for (int32_t i = 0; i < count_; ++i) FreeAction(i);
  KV_FREE(times_);
  KV_FREE(actions_);
  times_ = nullptr;
  actions_ = nullptr;
  count_ = 0;
}

bool CTimeLine::LoadFromRecord(const WadChunk& chunk, uint32_t recordOffset) {
  Clear();
  uint32_t rawCount = 0;
  if (!chunk.FileU32(recordOffset + 4, &rawCount, "timeline moment count")) return false;
  const int32_t count = int32_t(rawCount);
  if (count < 0) return Wad_Fail(chunk.tag, "timeline moment count %d", count);
  const uint32_t moments = recordOffset + kRecordHeader;
  // The size is computed in 64 bits because a count such as 0x20000000 times 8 would wrap to 0 in
  // 32 bits and pass. Once the whole array is in range, the loop reads its entries directly.
  if (!chunk.CheckFileRange(moments, uint64_t(count) * kMomentBytes, "timeline moments")) return false;
  if (count == 0) return true;
  times_ = static_cast<int32_t*>(KV_ALLOC_CLEAR(sizeof(int32_t) * size_t(count)));
  actions_ = static_cast<uintptr_t*>(KV_ALLOC_CLEAR(sizeof(uintptr_t) * size_t(count)));
  for (int32_t j = 0; j < count; ++j) {
    const uint8_t* entry = chunk.image + moments + uint32_t(j) * kMomentBytes;
    int32_t codeIndex = -1;
    if (!ReadMomentCode(chunk, j, Wad_LoadU32(entry + 4), &codeIndex)) return false;
    times_[j] = int32_t(Wad_LoadU32(entry));
    auto* event = new CEvent();
    event->Load(codeIndex);
    actions_[j] = reinterpret_cast<uintptr_t>(event);
    count_ = j + 1;  // the moments read so far are freed with the timeline on a later failure
  }
  return true;
}

// When p is not the end, slot p still repeats the word that moved to p + 1. The caller must
// overwrite both arrays at p before anything frees the moment, or one event would be deleted
// twice.
void CTimeLine::OpenAt(int32_t p) {
  times_ = static_cast<int32_t*>(KV_REALLOC(times_, sizeof(int32_t) * size_t(count_ + 1)));
  actions_ = static_cast<uintptr_t*>(KV_REALLOC(actions_, sizeof(uintptr_t) * size_t(count_ + 1)));
  std::memmove(times_ + p + 1, times_ + p, sizeof(int32_t) * size_t(count_ - p));
  std::memmove(actions_ + p + 1, actions_ + p, sizeof(uintptr_t) * size_t(count_ - p));
  ++count_;
}

void CTimeLine::AddScriptMoment(int32_t step, int32_t script) {
  int32_t p = 0;
  // The test against the first time guarantees that the search finds a moment, so i is not -1.
  // With times 0, 10, 30 and step 20 it gives 1 and the new moment opens at 2; a step before the
  // first opens at 0.
  if (count_ > 0 && step >= times_[0]) {
    const int32_t i = FindLastMomentAtOrBefore(step);
    if (times_[i] == step) return;
    p = i + 1;
  }
  OpenAt(p);
  times_[p] = step;
  actions_[p] = ScriptWord(script);
}

void CTimeLine::SetMomentScript(int32_t step, int32_t script) {
  const int32_t i = FindMomentByTime(step);
  if (i < 0) return;
  FreeAction(i);  // the replaced event record is no one else's
  actions_[i] = ScriptWord(script);
}

void CTimeLine::DeleteMoment(int32_t step) {
  if (count_ == 0) return;
  int32_t i = FindMomentIndex(step);
  // A step later than every moment gives the count; falling back to the last moment keeps the read
  // in bounds, and its time then differs from step.
  if (i == count_) i = count_ - 1;
  if (times_[i] != step) return;
  FreeAction(i);
  std::memmove(times_ + i, times_ + i + 1, sizeof(int32_t) * size_t(count_ - i - 1));
  std::memmove(actions_ + i, actions_ + i + 1, sizeof(uintptr_t) * size_t(count_ - i - 1));
  --count_;
}

void CTimeLine::AppendEventMoment(int32_t step, CEvent* event) {
  OpenAt(count_);
  times_[count_ - 1] = step;
  actions_[count_ - 1] = reinterpret_cast<uintptr_t>(event);
}

int32_t CTimeLine::FindMomentByTime(int32_t step) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (times_[i] == step) return i;
  }
  return -1;
}

// Halving keeps everything below low earlier than t and everything from high on not earlier. Times
// 0, 10, 10, 30 with t = 10 give 1. A double holds every int32_t exactly, so a fractional t
// compares without rounding the times.
int32_t CTimeLine::FindMomentIndex(double t) const {
  int32_t low = 0, high = count_;
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    if (double(times_[middle]) < t) low = middle + 1;
    else high = middle;
  }
  return low;
}

// The <= moves low one past the last match: times 0, 10, 10, 30 with t = 10 end at low = 3 and
// return 2, while t = -1 leaves low at 0 and returns -1.
int32_t CTimeLine::FindLastMomentAtOrBefore(double t) const {
  int32_t low = 0, high = count_;
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    if (double(times_[middle]) <= t) low = middle + 1;
    else high = middle;
  }
  return low - 1;
}

bool CTimeLine::Prepare() const { return true; }

void TimeLine_Init() { FreeTables(); }

bool TimeLine_Load(const WadChunk& chunk) {
  FreeTables();
  uint32_t n = 0;
  if (!chunk.ListCount(&n)) return false;
  if (n == 0) return true;
  Resize(int32_t(n));
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = 0;
    if (!chunk.ListRecord(i, kRecordHeader, &at)) return false;
    if (at == 0) continue;
    const char* name = nullptr;
    if (!chunk.String(Wad_LoadU32(chunk.image + at), &name, "timeline name")) return false;
    auto* timeline = new CTimeLine();
    // Entered in the table before its record is read, so that after a failure the next FreeTables
    // still finds and deletes it.
    g_TimeLines[i] = timeline;
    g_TimeLineNames[i] = name;  // inside the image, which outlives the table
    if (!timeline->LoadFromRecord(chunk, at)) return false;
  }
  return true;
}

void TimeLine_Free() { FreeTables(); }

int32_t TimeLine_Add() {
  const int32_t index = g_TimeLineCount;
  Resize(index + 1);
  char name[64];
  std::snprintf(name, sizeof name, "__newtimeline%d", index);
  g_TimeLineNames[index] = Wad_CopyText(name);
  g_NameOwned[index] = true;
  g_TimeLines[index] = new CTimeLine();
  return index;
}

bool TimeLine_Delete(int32_t index) {
  if (!TimeLine_Exists(index)) return false;
  delete g_TimeLines[index];
  FreeName(index);
  // Closing the gap in all three tables keeps each name and its ownership beside their timeline.
  // Deleting slot 1 of 4 moves 2 entries down and empties slot 3; the count stays 4, so the next
  // TimeLine_Add uses index 4.
  const size_t later = size_t(g_TimeLineCount - index - 1);
  std::memmove(g_TimeLines + index, g_TimeLines + index + 1, sizeof(CTimeLine*) * later);
  std::memmove(g_TimeLineNames + index, g_TimeLineNames + index + 1, sizeof(char*) * later);
  std::memmove(g_NameOwned + index, g_NameOwned + index + 1, sizeof(bool) * later);
  const int32_t last = g_TimeLineCount - 1;
  // After a move the last slot still repeats its neighbour's pointers, and must be emptied so that
  // neither is freed twice.
  g_TimeLines[last] = nullptr;
  g_TimeLineNames[last] = nullptr;
  g_NameOwned[last] = false;
  return true;
}

CTimeLine* TimeLine_Get(int32_t index) { return index >= 0 && index < g_TimeLineCount ? g_TimeLines[index] : nullptr; }

bool TimeLine_Exists(int32_t index) { return TimeLine_Get(index) != nullptr; }

const char* TimeLine_GetName(int32_t index) {
  return TimeLine_Exists(index) ? g_TimeLineNames[index] : "<undefined>";
}

int32_t TimeLine_Find(const char* name) {
  for (int32_t i = 0; i < g_TimeLineCount; ++i) {
    if (g_TimeLines[i] != nullptr && g_TimeLineNames[i] != nullptr && std::strcmp(g_TimeLineNames[i], name) == 0) {
      return i;
    }
  }
  return -1;
}

int32_t TimeLine_Count() { return g_TimeLineCount; }

int32_t TimeLine_CountLive() {
  int32_t live = 0;
  for (int32_t i = 0; i < g_TimeLineCount; ++i) live += g_TimeLines[i] != nullptr ? 1 : 0;
  return live;
}

bool TimeLine_Prepare() {
  for (int32_t i = 0; i < g_TimeLineCount; ++i) {
    const CTimeLine* timeline = g_TimeLines[i];
    if (timeline == nullptr) continue;
    for (int32_t m = 0; m < timeline->GetMomentCount(); ++m) {
      // The context an error raised while preparing a moment would name.
      ErrorContextScope context(ERROR_EVENT_TIMELINE, timeline->GetMomentTime(m), i);
      if (!timeline->Prepare()) return false;
    }
  }
  return true;
}
