// Time sources: timers arranged in trees under three built-in roots.
//
// Invariants:
// - Every tree hangs from one of the three static roots: id 0 (real time, every tick), id 1 (the
//   frame's delta, stateful) and id 2 (real time; holds the call_later sources). Every other
//   source is configurable (kind 2) or self-destructing (kind 3) and belongs to exactly one
//   parent's `children`, which deletes it; deleting a source deletes its subtree.
// - Ids of created sources come from one counter that starts after the highest root id and is
//   never reset, so an id is never reused.
// - Only an active source (state 1) counts time and fires. Time reaches a source only through
//   its parent: the roots accumulate it (`pending`) and `PropagateTime` hands it down once per
//   frame; `DispatchExpiries` then fires what expired, walking a snapshot of each child list so
//   that callbacks that add or remove sources change only the live list.
// - A source whose callback (or a descendant's callback) is running is never deleted; it is only
//   marked, and marked sources are removed by the next dispatch before they could fire.
// - A callback runs with the argument block it started with: reconfiguring a source from inside
//   its own callback keeps the old callback data alive until the callback returns.
// Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Platform/cArray.h"

class CConfigurableTimeSource;
class TSCallback_GCProxy;

enum TimeSourceKind : int32_t {
  TIME_SOURCE_KIND_ROOT = 0,
  TIME_SOURCE_KIND_STATEFUL_ROOT = 1,
  TIME_SOURCE_KIND_CONFIGURABLE = 2,
  TIME_SOURCE_KIND_SELF_DESTRUCTING = 3,
};

enum TimeSourceState : int32_t {
  TIME_SOURCE_STATE_INITIAL = 0,  // configured, not started
  TIME_SOURCE_STATE_ACTIVE = 1,
  TIME_SOURCE_STATE_PAUSED = 2,
  TIME_SOURCE_STATE_STOPPED = 3,
};

enum TimeSourceUnits : int32_t {
  TIME_SOURCE_UNITS_SECONDS = 0,  // the period and the count are microseconds
  TIME_SOURCE_UNITS_FRAMES = 1,   // the period and the count are frames
};

constexpr int32_t TIME_SOURCE_ID_GLOBAL = 0;
constexpr int32_t TIME_SOURCE_ID_GAME = 1;
constexpr int32_t TIME_SOURCE_ID_CALL_LATER = 2;

using TimeSourceChildren = cOwningArrayDelete<CConfigurableTimeSource*>;

// A root (kind 0), and the base of every other kind.
class CTimeSource {
 public:
  CTimeSource(int32_t kind, int32_t id) : kind(kind), id(id) {}
  CTimeSource(const CTimeSource&) = delete;
  CTimeSource& operator=(const CTimeSource&) = delete;

  // Virtual operations, in slot order.
  // Deletes a child (and its subtree); on a root, the root itself as child deletes all children.
  virtual void DestroyChild(CTimeSource* child);
  // A root is its own parent.
  virtual CTimeSource* GetParent() { return this; }
  // A root accumulates the time; a configurable source ticks (see CConfigurableTimeSource).
  virtual void AddTime(int64_t micros) { pending += micros; }
  // The first source of the subtree (itself first, then depth-first) whose callback is running.
  virtual CConfigurableTimeSource* FindRunningCallback();
  // Marks the descendants when recursive (a configurable source also marks itself).
  virtual void MarkForDestruction(bool recursive);
  // A plain root has no state to start.
  virtual void Start() {}
  virtual ~CTimeSource() = default;

  // A new configurable source under this one, configured (reports as Configure does), in state 0.
  CConfigurableTimeSource* CreateChild(double period, int32_t units, const RValue* callback,
                                       const RValue* args, int64_t repetitions, int32_t expiry);
  // A new self-destructing source under this one, already active.
  CConfigurableTimeSource* CreateSelfDestructingChild(double period, int32_t units,
                                                      const RValue* callback, bool loop);
  // Ticks every child with the pending time, then clears it.
  void PropagateTime();
  // Removes marked children and fires expired ones, each child's subtree after the child.
  void DispatchExpiries();
  // This source when the id matches, else the first match depth-first among the children.
  CTimeSource* FindById(int32_t wanted);
  // The state of this source (when it has one) and of every descendant.
  void SetStateRecursive(int32_t state);
  // Over the subtree: active -> paused.
  void Pause();
  // Over the subtree: paused -> active.
  void Resume();
  // Over the subtree: every started source with repetitions left stops, its count cleared.
  void Stop();
  // Over the subtree: state 0, repetitions restored, counts cleared.
  void Reset();
  // The sources of the subtree, this one included.
  int32_t CountSources() const;

  // The state word of a stateful or configurable source; null for a plain root.
  int32_t* StateField();

  int64_t pending = 0;  // µs received and not yet passed to the children
  TimeSourceChildren children;
  int32_t kind;
  int32_t id;
};

// The game-clock root (kind 1): a root with a state.
class CStatefulTimeSource : public CTimeSource {
 public:
  CStatefulTimeSource(int32_t kind, int32_t id, int32_t state) : CTimeSource(kind, id), state(state) {}
  // State 1 for this source and every descendant.
  void Start() override { SetStateRecursive(TIME_SOURCE_STATE_ACTIVE); }

  int32_t state;
};

// What a source calls when it fires, as one unit so that it can be kept alive while it runs.
struct TimeSourceCallback {
  TSCallback_GCProxy* keeper = nullptr;          // keeps a method's object alive; null for a function id
  RValue function{{0}, 0, KIND_UNSET};           // the method value or function id; unset when none
  RefDynamicArrayOfRValue* arguments = nullptr;  // a private copy, kept in the object container
  RValue** argumentPointers = nullptr;           // argc pointers into `arguments`
  int32_t argc = 0;
};

// A source that counts seconds or frames towards its period and calls its callback.
class CConfigurableTimeSource : public CStatefulTimeSource {
 public:
  // Period 1, no repetitions, expiry 1, state 0; Configure gives the real settings.
  CConfigurableTimeSource(CTimeSource* parent, int32_t id, int32_t kind);
  ~CConfigurableTimeSource() override;

  void DestroyChild(CTimeSource* child) override;
  CTimeSource* GetParent() override { return parent; }
  // The tick: an active source counts µs (seconds) or one (frames), then ticks its children.
  void AddTime(int64_t micros) override;
  CConfigurableTimeSource* FindRunningCallback() override;
  void MarkForDestruction(bool recursive) override;
  // Restarts the repetitions when none remain, then state 1 for the subtree.
  void Start() override;
  // Counts a repetition, stops (or, self-destructing, marks itself) after the last one, keeps
  // the time past the period, and calls the callback with the global object as self and other.
  void Fire();

  // Checks and stores the settings (reports bad values and goes on with clipped ones), takes a
  // private copy of the argument array, and puts the subtree back to state 0.
  void Configure(double periodValue, int32_t unitsValue, const RValue* callbackValue, const RValue* args,
                 int64_t repetitionsValue, int32_t expiry);
  // Active and due: the count reached the period, or (expiry 0, seconds) the period ends closer
  // to now than to the end of the next step of the same length.
  bool IsDue() const;
  // The period in its units: seconds or frames.
  double PeriodInUnits() const;
  // max(0, period - elapsed), in seconds or frames.
  double TimeRemainingInUnits() const;

  int64_t elapsed = 0;  // µs or frames towards the period; negative after an early expiry
  int64_t period = 1;   // µs or frames
  uint8_t markedForDestruction = 0;
  CTimeSource* parent;
  TimeSourceCallback callback;
  int32_t units = TIME_SOURCE_UNITS_SECONDS;
  int64_t repetitions = 0;  // -1 forever
  int64_t remaining = 0;
  int64_t completed = 0;
  int32_t expiryType = 1;
  uint8_t callbackRunning = 0;
  int64_t lastTick = 0;  // µs of the latest tick, for the expiry-0 test

 private:
  // The callback data in use by a running callback that Configure replaced; released when the
  // callback returns.
  TimeSourceCallback retired_;
  bool hasRetired_ = false;
};

// A configurable source of kind 3: its last call marks it for destruction instead of stopping it.
class CSelfDestructingTimeSource : public CConfigurableTimeSource {
 public:
  CSelfDestructingTimeSource(CTimeSource* parent, int32_t id)
      : CConfigurableTimeSource(parent, id, TIME_SOURCE_KIND_SELF_DESTRUCTING) {}
};

// --- The roots and the frame's entry points -----------------------------------------------------

extern CTimeSource g_TimeSourceGlobal;        // id 0: real time
extern CStatefulTimeSource g_TimeSourceGame;  // id 1: the frame's g_DeltaTime
extern CTimeSource g_TimeSourceCallLater;     // id 2: call_later's sources
// The id the next created source takes.
extern int32_t g_TimeSourceNextId;

// The tick: the real time since the previous tick, added to roots 0 and 2.
void TimeSources_AddRealTime(int64_t micros);
// The update's time-source step: roots 0 and 2 hand their time down, root 1 receives
// g_DeltaTime and hands it down, then roots 0, 2 and 1 dispatch their expiries.
void TimeSources_Step();
// Removes every created source of the three trees (marking those under a running callback), and
// clears the roots' pending time and gives root 1 back its active state: for shutdown and tests.
void TimeSources_DestroyAll();
