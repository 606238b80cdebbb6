// The time-source built-ins: argument reading and result forms; the work is the manager's
// (TimeSourceManager.h). Ids are read as int32, periods as reals, repetitions as 64-bit integers.
#include "runtime/Files/Function/Function_Time.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Run/TimeSourceManager.h"

namespace {

// The arguments of time_source_create and time_source_reconfigure: the id, period, units and
// callback, then optionally the argument array, repetitions and expiry type.
struct SourceSettings {
  // The -1 here is only a placeholder: once ReadSettings returns true, the id, period, units and
  // callback have all come from the script's arguments. The defaults that can survive a successful
  // read are those of the last three fields.
  int32_t id = -1;
  double period = 0;
  int32_t units = 0;
  const RValue* callback = nullptr;
  const RValue* args = nullptr;  // null: no arguments
  // With four or five arguments the source runs once, because repetitions keeps this default.
  int64_t repetitions = 1;
  int32_t expiry = 1;
};

// False (after the report) when the argument count is outside 4-7.
bool ReadSettings(const char* name, RValue* args, int32_t argc, SourceSettings* settings) {
  // The two callers are registered with a count of -1 and test nothing themselves, so this check
  // is what guarantees that args[0] to args[3] exist before they are read below.
  if (argc < 4 || argc > 7) {
    Error_Report("%s: 4-7 arguments are required", name);
    return false;
  }
  settings->id = KVGI32(args, 0);
  settings->period = KVGR(args, 1);
  settings->units = KVGI32(args, 2);
  // The callback and the argument array are kept as pointers into the caller's args, not as
  // copies, so a SourceSettings must not outlive the built-in call that filled it.
  settings->callback = &args[3];
  // Optional arguments are positional. Five arguments set args but leave repetitions and expiry at
  // 1; to choose an expiry type a script has to pass all seven.
  if (argc >= 5) settings->args = &args[4];
  if (argc >= 6) settings->repetitions = Arg_GetInt64(args, 5);
  if (argc >= 7) settings->expiry = KVGI32(args, 6);
  return true;
}

// A manager answer of -1 is undefined; anything else a number.
void SetAnswer(RValue* result, double answer) {
  // The test is exact and covers every getter that answers through here, so a new getter whose
  // valid range includes -1 could not use this helper.
  if (answer == -1) {
    RValue_AssignUndefined(result);
  } else {
    RValue_AssignReal(result, answer);
  }
}

KV_BUILTIN(F_TimeSourceCreate) {
  SourceSettings settings;
  if (!ReadSettings("time_source_create", args, argc, &settings)) {
    // The script gets -1 in place of an id, after ReadSettings has already reported the wrong
    // count.
    RValue_AssignReal(result, -1);
    return;
  }
  RValue_AssignReal(result,
                    TimeSource_Create(settings.id, settings.period, settings.units, settings.callback,
                                      settings.args, settings.repetitions, settings.expiry));
}

KV_BUILTIN(F_TimeSourceDestroy) {
  const int32_t id = KVGI32(args, 0);
  // The count is tested first, so args[1] is read only when the script passed it. With one
  // argument the plain destroy is used.
  if (argc >= 2 && KVGB(args, 1)) {
    TimeSource_DestroyTree(id);
  } else {
    TimeSource_Destroy(id);
  }
}

KV_BUILTIN(F_TimeSourceStart) { TimeSource_Start(KVGI32(args, 0)); }
KV_BUILTIN(F_TimeSourceStop) { TimeSource_Stop(KVGI32(args, 0)); }
KV_BUILTIN(F_TimeSourcePause) { TimeSource_Pause(KVGI32(args, 0)); }
KV_BUILTIN(F_TimeSourceResume) { TimeSource_Resume(KVGI32(args, 0)); }
KV_BUILTIN(F_TimeSourceReset) { TimeSource_Reset(KVGI32(args, 0)); }

KV_BUILTIN(F_TimeSourceReconfigure) {
  SourceSettings settings;
  // On a wrong count the manager is not called, so the existing source keeps its settings, and the
  // result is left as it came in.
  if (!ReadSettings("time_source_reconfigure", args, argc, &settings)) return;
  TimeSource_Reconfigure(settings.id, settings.period, settings.units, settings.callback, settings.args,
                         settings.repetitions, settings.expiry);
}

KV_BUILTIN(F_TimeSourceGetPeriod) { SetAnswer(result, TimeSource_GetPeriod(KVGI32(args, 0))); }
KV_BUILTIN(F_TimeSourceGetRepsCompleted) {
  SetAnswer(result, TimeSource_GetRepsCompleted(KVGI32(args, 0)));
}
KV_BUILTIN(F_TimeSourceGetRepsRemaining) {
  SetAnswer(result, TimeSource_GetRepsRemaining(KVGI32(args, 0)));
}
KV_BUILTIN(F_TimeSourceGetUnits) { SetAnswer(result, TimeSource_GetUnits(KVGI32(args, 0))); }
KV_BUILTIN(F_TimeSourceGetTimeRemaining) {
  SetAnswer(result, TimeSource_GetTimeRemaining(KVGI32(args, 0)));
}
KV_BUILTIN(F_TimeSourceGetState) { SetAnswer(result, TimeSource_GetState(KVGI32(args, 0))); }
KV_BUILTIN(F_TimeSourceGetParent) { SetAnswer(result, TimeSource_GetParent(KVGI32(args, 0))); }

KV_BUILTIN(F_TimeSourceGetChildren) {
  const TimeSourceChildren* children = TimeSource_GetChildren(KVGI32(args, 0));
  // Null and an empty list give different answers: null becomes undefined, while a list of length
  // 0 becomes an empty array.
  if (children == nullptr) {
    RValue_AssignUndefined(result);
    return;
  }
  const int32_t count = static_cast<int32_t>(children->Length());
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  if (count > 0) array->Grow(count);  // new elements are numbers
  // Only the real field is written, which relies on Grow having made each new element a number. An
  // element of another kind would need its kind set as well.
  for (int32_t i = 0; i < count; ++i) array->ElementAt(i)->real = (*children)[i]->id;
  // The old value is released before arr and kind are overwritten, since afterwards the reference
  // it held could no longer be found.
  RValue_FreeIfRef(result);
  result->arr = array;
  result->kind = KIND_ARRAY;
}

KV_BUILTIN(F_TimeSourceExists) { RValue_AssignBool(result, TimeSource_Exists(KVGI32(args, 0))); }

// Seconds per beat and beats per minute are each 60 divided by the other, so one handler serves
// both names in the table: 120 beats per minute is 0.5 seconds, and 0.5 seconds is 120 beats per
// minute.
KV_BUILTIN(F_TimeBpmConvert) { RValue_AssignReal(result, TimeSource_BpmConvert(KVGR(args, 0))); }

KV_BUILTIN(F_CallLater) {
  const double period = KVGR(args, 0);
  const int32_t units = KVGI32(args, 1);
  // The fourth argument is optional, and leaving it out means the callback does not loop.
  const bool loop = argc >= 4 && KVGB(args, 3);
  RValue_AssignReal(result, TimeSource_CallLater(period, units, BuiltinArg(args, argc, 2), loop));
}

KV_BUILTIN(F_CallCancel) { TimeSource_CallCancel(KVGI32(args, 0)); }

// The rows with -1 belong to handlers that look at argc; the handlers with a fixed count index
// args without checking. A handler that gains an optional argument needs its row changed too.
const BuiltinTableEntry kTimeBuiltins[] = {
    {"time_source_create", F_TimeSourceCreate, -1},
    {"time_source_destroy", F_TimeSourceDestroy, -1},
    {"time_source_start", F_TimeSourceStart, 1},
    {"time_source_stop", F_TimeSourceStop, 1},
    {"time_source_pause", F_TimeSourcePause, 1},
    {"time_source_resume", F_TimeSourceResume, 1},
    {"time_source_reset", F_TimeSourceReset, 1},
    {"time_source_reconfigure", F_TimeSourceReconfigure, -1},
    {"time_source_get_period", F_TimeSourceGetPeriod, 1},
    {"time_source_get_reps_completed", F_TimeSourceGetRepsCompleted, 1},
    {"time_source_get_reps_remaining", F_TimeSourceGetRepsRemaining, 1},
    {"time_source_get_units", F_TimeSourceGetUnits, 1},
    {"time_source_get_time_remaining", F_TimeSourceGetTimeRemaining, 1},
    {"time_source_get_state", F_TimeSourceGetState, 1},
    {"time_source_get_parent", F_TimeSourceGetParent, 1},
    {"time_source_get_children", F_TimeSourceGetChildren, 1},
    {"time_source_exists", F_TimeSourceExists, 1},
    {"time_seconds_to_bpm", F_TimeBpmConvert, 1},
    {"time_bpm_to_seconds", F_TimeBpmConvert, 1},
    {"call_later", F_CallLater, -1},
    {"call_cancel", F_CallCancel, 1},
};

}  // namespace

void FunctionTime_Register() { Function_RegisterTable(kTimeBuiltins); }
