// What scripts may do to time sources, by id: finding sources in the trees of roots 0 and 1 (and,
// for call_later, root 2) and refusing what may not be done to a root. Every refusal and every id
// without a source writes one line to the debug console and leaves the sources unchanged; the
// script goes on. Getters answer -1 where there is nothing to answer.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Run/TimeSource.h"

// A source under root 0 or 1 (the roots included); a created source marked for destruction
// counts as not found. Writes nothing.
CTimeSource* TimeSource_Find(int32_t id);
bool TimeSource_Exists(int32_t id);

// A new source (state 0) under the parent; its id, or -1. args may be null (no arguments).
int32_t TimeSource_Create(int32_t parentId, double period, int32_t units, const RValue* callback,
                          const RValue* args, int64_t repetitions, int32_t expiry);
// A created source without children: marked while its callback runs, else deleted.
void TimeSource_Destroy(int32_t id);
// A source with its subtree (for a root: every descendant): marked while a callback in it runs,
// else deleted.
void TimeSource_DestroyTree(int32_t id);
// The children of any found source, roots included; null when there is none.
const TimeSourceChildren* TimeSource_GetChildren(int32_t id);

// Getters of created sources; -1 otherwise (an id without a source writes its line). The state
// also answers for root 1.
double TimeSource_GetParent(int32_t id);
double TimeSource_GetPeriod(int32_t id);
double TimeSource_GetRepsCompleted(int32_t id);
double TimeSource_GetRepsRemaining(int32_t id);
double TimeSource_GetTimeRemaining(int32_t id);
double TimeSource_GetUnits(int32_t id);
double TimeSource_GetState(int32_t id);

// Start, pause and resume take created sources and root 1; the rest only created sources.
void TimeSource_Start(int32_t id);
void TimeSource_Pause(int32_t id);
void TimeSource_Resume(int32_t id);
void TimeSource_Stop(int32_t id);
void TimeSource_Reset(int32_t id);
void TimeSource_Reconfigure(int32_t id, double period, int32_t units, const RValue* callback,
                            const RValue* args, int64_t repetitions, int32_t expiry);

// A self-destructing source under root 2, running at once; its id, or -1.
int32_t TimeSource_CallLater(double period, int32_t units, const RValue* callback, bool loop);
// A source under root 2 (marked ones too): marked while its callback runs, else deleted.
void TimeSource_CallCancel(int32_t id);

// The sources of the three trees less the three roots.
int32_t TimeSource_CountUser();
// 60 / x for x > 0, else positive infinity: seconds per beat <-> beats per minute.
double TimeSource_BpmConvert(double x);
