// Timelines: assets that list moments, each a step number and one action to run when an
// instance's timeline position reaches it. The table holds them by index with a parallel table of
// names (names read from the data file point into its image; names made by TimeLine_Add are owned
// copies). Running the moments belongs to the frame's timeline pass.
//
// A moment's action word is a CEvent pointer (owned by the timeline; compiled event code from the
// data file) or a script reference, script id * 2 + 1 (lowest bit set, not owned). A timeline's
// times ascend: loading keeps the file's order, script additions insert at their place.
// Main thread only.
#pragma once
#include <cstdint>

struct CEvent;
struct WadChunk;

class CTimeLine {
 public:
  CTimeLine() = default;
  ~CTimeLine();
  CTimeLine(const CTimeLine&) = delete;
  CTimeLine& operator=(const CTimeLine&) = delete;

  // A timeline record of the "TMLN" chunk at a file offset: name offset, moment count, then per
  // moment its time and the offset of its event record, whose word at +4 is the offset of an
  // action record holding the code index at +32. False, with the reason reported, when any of it
  // lies outside the file or names no record.
  bool LoadFromRecord(const WadChunk& chunk, uint32_t recordOffset);
  // Removes every moment (events deleted, script references dropped).
  void Clear();
  // A moment at `step` running the script; nothing when a moment already has that time.
  void AddScriptMoment(int32_t step, int32_t script);
  // The moment at `step` runs the script instead (its event record is freed); nothing when no
  // moment has that time.
  void SetMomentScript(int32_t step, int32_t script);
  // Removes the moment at `step`, if there is one.
  void DeleteMoment(int32_t step);
  // Appends a moment with an event (taken over); `step` must not be before the last moment's.
  void AppendEventMoment(int32_t step, CEvent* event);
  // The index of the moment at `step`; -1 when none.
  int32_t FindMomentByTime(int32_t step) const;
  // The first moment whose time is t or later; the moment count when none is.
  int32_t FindMomentIndex(double t) const;
  // The last moment whose time is t or earlier; -1 when none is.
  int32_t FindLastMomentAtOrBefore(double t) const;
  // The moment's action word; 0 when out of range.
  uintptr_t GetMomentEvent(int32_t moment) const {
    return moment >= 0 && moment < count_ ? actions_[moment] : 0;
  }
  // The moment's time; 0 when out of range.
  int32_t GetMomentTime(int32_t moment) const { return moment >= 0 && moment < count_ ? times_[moment] : 0; }
  int32_t GetMomentCount() const { return count_; }
  // The per-moment preparation after loading; always true.
  bool Prepare() const;

 private:
  // Room for one more moment at index p, later moments moved up.
  void OpenAt(int32_t p);
  void FreeAction(int32_t moment);

  int32_t* times_ = nullptr;       // owned, count_ entries, ascending
  uintptr_t* actions_ = nullptr;   // owned, count_ action words
  int32_t count_ = 0;
};

// Deletes the tables (and their timelines) and creates them empty: before the first chunk.
void TimeLine_Init();
// The "TMLN" reader: a count and one record offset per slot (0: an empty slot).
bool TimeLine_Load(const WadChunk& chunk);
// Deletes both tables (the loaded game is released).
void TimeLine_Free();
// A new empty timeline at the end, named "__newtimeline<index>"; its index.
int32_t TimeLine_Add();
// Deletes the timeline; the later ones (and their names) move down one place and the last slot
// becomes empty. False for no such timeline.
bool TimeLine_Delete(int32_t index);
// The timeline, or null.
CTimeLine* TimeLine_Get(int32_t index);
bool TimeLine_Exists(int32_t index);
// The stored name (null for a data-file timeline without one); "<undefined>" for no timeline.
const char* TimeLine_GetName(int32_t index);
// The first index whose timeline has that name, byte for byte; -1 when none.
int32_t TimeLine_Find(const char* name);
// Slots, empty ones included.
int32_t TimeLine_Count();
// Filled slots (the resource counts).
int32_t TimeLine_CountLive();
// Prepares every timeline once the game is loaded; always true.
bool TimeLine_Prepare();
