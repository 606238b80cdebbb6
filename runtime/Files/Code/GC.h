// The garbage collector: what the start-up, the frame, the built-ins and the shutdown call.
//
// Every KVObjectBase is owned by the collector: generational (five generations; 0-3 collected
// by the per-frame policy, 4 holding what was made while the data file loaded), incremental
// (marking spreads over frames within a time budget), precise (it follows only references held
// in members, fixed slots, array elements and the fields classes mark themselves), and relying
// on a write barrier and per-generation remembered sets instead of scanning older objects. What a
// sweep finds unreachable is freed on the "GC Thread" or, single-threaded, at once.
//
// Roots of a collection of generations 0..g: the remembered set of generation g (forced), and,
// while a room is current, the runtime-held objects (GC_SetRuntimeRoot). Everything else
// lives because it is reachable from those, e.g. the global object (generation 4's remembered
// set) and the object container it holds.
#pragma once
#include <cstdint>

class KVObjectBase;

constexpr int32_t GC_GENERATION_COUNT = 5;
constexpr int32_t GC_LOAD_GENERATION = 4;  // objects made while the data file loads

// --- Start-up ------------------------------------------------------------------------------------

// Numbers the five generation records 0-4 and sets the allocation generation to 4 (before the
// global object and the object container are made).
void GC_InitGenerations();
// The generation new objects take: 4 while the data file loads, 0 from its end on.
void GC_SetAllocationGeneration(int32_t generation);
// Inserts an object into a generation's remembered set (start-up puts the global object into
// generation 4's).
void GC_RememberInGeneration(int32_t generation, KVObjectBase* object);
// Removes an object from a generation's remembered set.
void GC_ForgetInGeneration(int32_t generation, KVObjectBase* object);
bool GC_IsRemembered(int32_t generation, const KVObjectBase* object);
// Starts the "GC Thread" once (after the global object and the object container exist).
void GC_StartThread();
bool GC_IsThreadRunning();

// The objects other subsystems hold outside any script value; each registers the address
// of its pointer once. While a room is current they are forced roots of every collection.
enum GCRuntimeRoot : int32_t {
  GC_ROOT_LAYER_SCRIPT_SELF_INSTANCE = 0,
  GC_ROOT_LAYER_SCRIPT_SELF_OBJECT = 1,
  GC_ROOT_DEBUG_SELF_INSTANCE = 2,
  GC_ROOT_ROLLBACK_EVENT_PARAM = 3,
  GC_RUNTIME_ROOT_COUNT = 4,
};
void GC_SetRuntimeRoot(GCRuntimeRoot which, KVObjectBase* const* holder);

// --- Per frame -----------------------------------------------------------------------------------

// One collection step: gen -1 is the frame's call (continue or start a collection of 0 through
// the policy's next generation, within the time budget); gen 0-4 restarts and runs a collection
// of 0 through gen to its end. Above 4 nothing happens.
void GC_Collect(int32_t generation);
// One step of a collection of generations 0..generation; restart runs it to its end in this
// call. `frame` is the collector's frame counter. Above 4 nothing happens.
void GC_MarkAndSweep(int32_t generation, int32_t frame, bool restart);
// True while a collection is under way (marking may continue in later frames).
bool GC_IsCollecting();

// --- Settings the built-ins change ---------------------------------------------------------------

void GC_SetEnabled(bool enabled);  // gc_enable
bool GC_IsEnabled();               // gc_is_enabled
// gc_collect: the next step collects generations 0-3 to the end, even while disabled.
void GC_RequestCollect();
// gc_target_frame_time: the marking budget per frame in microseconds (negative counts as 0).
void GC_SetTargetFrameTime(int64_t microseconds);
int64_t GC_GetTargetFrameTime();
// debug_event "MultithreadGCOn" / "MultithreadGCOff": takes effect when a collection's marking
// completes; a batch already handed to the thread still finishes there.
void GC_SetThreaded(bool threaded);
bool GC_IsThreaded();
// "-headless": no per-frame collection, and a full collection does nothing.
void GC_SetHeadless(bool headless);

// gc_get_stats.
struct GCStats {
  int32_t objectsTouched;    // of generationCollected, while the figures are valid; else 0
  int32_t objectsCollected;
  int64_t traversalTime;     // microseconds
  int32_t collectionTime;    // microseconds of the thread's last pass; 0 when nothing was handed
  int32_t gcFrame;
  int32_t generationCollected;
  int32_t objectsInGeneration[GC_GENERATION_COUNT];
};
void GC_GetStats(GCStats* stats);

// --- End of the game and shutdown ----------------------------------------------------------------

// A full collection (generation 4, run to its end, waiting for the thread). Nothing while
// headless; runs while disabled.
void GC_CollectAll();
// Waits for the thread, forgets the global object in the remembered sets and drops the runtime's
// pointers to the global object, the object container and the shared prototypes, and forgets the
// cached slot ids. The next GC_CollectAll then frees everything they kept alive.
void GC_Shutdown();
// Waits for the thread and resets the policy and the five generation records.
void GC_Reset();
// Main thread, while the thread is idle: takes over the objects and cells the thread recycled
// and releases the values it deferred.
void GC_MergeThreadResults();
// Waits for the thread's last batch, merges, and stops and joins the thread. Later sweeps free
// on the main thread. Call after the last full collection, before GC_FreeObjectPools.
void GC_StopThread();
