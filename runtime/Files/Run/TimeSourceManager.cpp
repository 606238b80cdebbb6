/*
 * Carries out time source operations by id: each call resolves the id to a source, checks that its
 * kind allows the operation, and passes the work to the source's own methods. A failed lookup
 * prints a console line and ends in -1, null or no action, so no script error is raised for a bad
 * id. General lookups search the trees of roots 0 and 1; sources under root 2 are reached only
 * through the call_later functions at the end.
 */
#include "runtime/Files/Run/TimeSourceManager.h"

#include <limits>

#include "runtime/Platform/Console.h"

namespace {

void Say(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

// Kinds 0 and 1 are the roots, so any higher kind is a CConfigurableTimeSource or derived from it.
// The downcasts below rely on this test.
bool IsCreated(const CTimeSource* source) { return source->kind >= TIME_SOURCE_KIND_CONFIGURABLE; }

// The source, or null after the missing-index line.
CTimeSource* FindOrSay(int32_t id) {
  CTimeSource* source = TimeSource_Find(id);
  if (source == nullptr && g_DebugConsole) {
    g_DebugConsole->Output("Error: Index %d does not correspond to an existing time source\n", id);
  }
  return source;
}

// A created source; null for a root (silently) or, after the missing-index line, when none exists.
CConfigurableTimeSource* FindCreated(int32_t id) {
  CTimeSource* source = FindOrSay(id);
  return source != nullptr && IsCreated(source) ? static_cast<CConfigurableTimeSource*>(source)
                                                : nullptr;
}

// A created source, after the missing-index line or the root's refusal.
CConfigurableTimeSource* FindCreatedOrSay(int32_t id, const char* rootRefusal) {
  CTimeSource* source = FindOrSay(id);
  if (source == nullptr) return nullptr;
  if (!IsCreated(source)) {
    Say(rootRefusal);
    return nullptr;
  }
  return static_cast<CConfigurableTimeSource*>(source);
}

// A created source or root 1, after the missing-index line or the stateless root's refusal.
CTimeSource* FindStatefulOrSay(int32_t id) {
  CTimeSource* source = FindOrSay(id);
  if (source == nullptr) return nullptr;
  // Root 1 passes because it has a state word; only kind 0 is refused.
  if (source->kind == TIME_SOURCE_KIND_ROOT) {
    Say("Error: Cannot change the state of a stateless built-in time source\n");
    return nullptr;
  }
  return source;
}

// Deletes the source with its subtree, or only marks the subtree while a callback in it runs.
void DestroyOrMark(CTimeSource* source) {
  // The search covers the source and its whole subtree, since deleting either would destroy an
  // object whose Fire has not returned yet. For a root, GetParent gives the root itself, and
  // DestroyChild then deletes all its children while the root stays.
  if (source->FindRunningCallback() != nullptr) {
    source->MarkForDestruction(true);
  } else {
    source->GetParent()->DestroyChild(source);
  }
}

}  // namespace

CTimeSource* TimeSource_Find(int32_t id) {
  CTimeSource* source = g_TimeSourceGlobal.FindById(id);
  if (source == nullptr) source = g_TimeSourceGame.FindById(id);
  // A marked source stays in its tree until the next dispatch removes it, but for callers it is
  // already gone, even while its callback still runs.
  if (source != nullptr && IsCreated(source) &&
      static_cast<CConfigurableTimeSource*>(source)->markedForDestruction) {
    return nullptr;
  }
  return source;
}

bool TimeSource_Exists(int32_t id) { return TimeSource_Find(id) != nullptr; }

int32_t TimeSource_Create(int32_t parentId, double period, int32_t units, const RValue* callback,
                          const RValue* args, int64_t repetitions, int32_t expiry) {
  CTimeSource* parent = FindOrSay(parentId);
  // Created ids start above 2, so -1 can't be mistaken for a source.
  if (parent == nullptr) return -1;
  CConfigurableTimeSource* child =
      parent->CreateChild(period, units, callback, args, repetitions, expiry);
  if (child == nullptr) {
    Say("Error: Failed to create the time source\n");
    return -1;
  }
  return child->id;
}

void TimeSource_Destroy(int32_t id) {
  CConfigurableTimeSource* source =
      FindCreatedOrSay(id, "Error: Cannot destroy a built-in time source\n");
  if (source == nullptr) return;
  // Marked children count too until a dispatch takes them out of the list.
  if (source->children.Length() > 0) {
    if (g_DebugConsole) {
      g_DebugConsole->Output(
          "Error: Cannot destroy the time source (index %d) until its children have been destroyed\n",
          id);
    }
    return;
  }
  // With no children left, the source's own flag is enough and the mark need not recurse.
  if (source->callbackRunning) {
    source->MarkForDestruction(false);
  } else {
    source->GetParent()->DestroyChild(source);
  }
}

void TimeSource_DestroyTree(int32_t id) {
  if (CTimeSource* source = FindOrSay(id)) DestroyOrMark(source);
}

const TimeSourceChildren* TimeSource_GetChildren(int32_t id) {
  CTimeSource* source = FindOrSay(id);
  // This is the live list, not a copy: it changes as children come and go, and dies with a created
  // source.
  return source != nullptr ? &source->children : nullptr;
}

double TimeSource_GetParent(int32_t id) {
  CConfigurableTimeSource* source = FindCreated(id);
  return source != nullptr ? source->parent->id : -1;
}

double TimeSource_GetPeriod(int32_t id) {
  CConfigurableTimeSource* source = FindCreated(id);
  return source != nullptr ? source->PeriodInUnits() : -1;
}

double TimeSource_GetRepsCompleted(int32_t id) {
  CConfigurableTimeSource* source = FindCreated(id);
  return source != nullptr ? static_cast<double>(source->completed) : -1;
}

double TimeSource_GetRepsRemaining(int32_t id) {
  CConfigurableTimeSource* source = FindCreated(id);
  // An endless source also gives -1, because Fire only lowers counts above zero.
  return source != nullptr ? static_cast<double>(source->remaining) : -1;
}

double TimeSource_GetTimeRemaining(int32_t id) {
  CConfigurableTimeSource* source = FindCreated(id);
  // With a 0.5 s period and 200000 µs elapsed this gives 0.3. After an early expiry the count is
  // negative, so the result can exceed the period: firing at 490000 µs leaves -10000, which reads
  // as 0.51.
  return source != nullptr ? source->TimeRemainingInUnits() : -1;
}

double TimeSource_GetUnits(int32_t id) {
  CConfigurableTimeSource* source = FindCreated(id);
  return source != nullptr ? source->units : -1;
}

double TimeSource_GetState(int32_t id) {
  CTimeSource* source = FindOrSay(id);
  // The kind test must come before the read, as StateField is null for a plain root.
  if (source == nullptr || source->kind == TIME_SOURCE_KIND_ROOT) return -1;
  return *source->StateField();
}

void TimeSource_Start(int32_t id) {
  if (CTimeSource* source = FindStatefulOrSay(id)) source->Start();
}

void TimeSource_Pause(int32_t id) {
  if (CTimeSource* source = FindStatefulOrSay(id)) source->Pause();
}

void TimeSource_Resume(int32_t id) {
  if (CTimeSource* source = FindStatefulOrSay(id)) source->Resume();
}

void TimeSource_Stop(int32_t id) {
  if (CConfigurableTimeSource* source =
          FindCreatedOrSay(id, "Error: Cannot stop a built-in time source\n")) {
    source->Stop();
  }
}

void TimeSource_Reset(int32_t id) {
  if (CConfigurableTimeSource* source =
          FindCreatedOrSay(id, "Error: Cannot reset a built-in time source\n")) {
    source->Reset();
  }
}

void TimeSource_Reconfigure(int32_t id, double period, int32_t units, const RValue* callback,
                            const RValue* args, int64_t repetitions, int32_t expiry) {
  if (CConfigurableTimeSource* source =
          FindCreatedOrSay(id, "Error: Cannot reset a built-in time source\n")) {
    // The id and the place in the tree are kept, but the source and its subtree fall back to state
    // 0 and need a new start. Calling this from the source's own callback is allowed, since
    // Configure retires the data in use.
    source->Configure(period, units, callback, args, repetitions, expiry);
  }
}

int32_t TimeSource_CallLater(double period, int32_t units, const RValue* callback, bool loop) {
  CConfigurableTimeSource* source =
      g_TimeSourceCallLater.CreateSelfDestructingChild(period, units, callback, loop);
  if (source == nullptr) {
    Say("Error: Failed to create the time source\n");
    return -1;
  }
  return source->id;
}

void TimeSource_CallCancel(int32_t id) {
  // Only root 2's tree is searched, so the id of an ordinary source is reported as missing. A
  // source that is marked already is still found here, and marking it again changes nothing.
  CTimeSource* source = g_TimeSourceCallLater.FindById(id);
  if (source == nullptr) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Error: Index %d does not correspond to an existing time source\n", id);
    }
    return;
  }
  if (!IsCreated(source)) {
    Say("Error: Cannot destroy a built-in time source\n");
    return;
  }
  DestroyOrMark(source);
}

int32_t TimeSource_CountUser() {
  // CountSources includes the root it is called on, hence the 3. Two sources under root 0 and one
  // under root 2 count as 3 + 1 + 2 - 3 = 3. Marked sources are included until they are removed.
  return g_TimeSourceGlobal.CountSources() + g_TimeSourceGame.CountSources() +
         g_TimeSourceCallLater.CountSources() - 3;
}

double TimeSource_BpmConvert(double x) {
  // The conversion is its own inverse: 120 beats per minute give 0.5 seconds per beat, and 0.5
  // gives 120. Zero, negative values and NaN fail the comparison and give infinity.
  return x > 0 ? 60.0 / x : std::numeric_limits<double>::infinity();
}
