// The timeline built-ins: adding, deleting and querying timelines, and their moments. A timeline
// argument is its index; one that does not exist makes the changing built-ins do nothing.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathMethods.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"
#include "runtime/Platform/Console.h"

namespace {

// Reads argument 0 as the timeline index. Callers test the returned pointer for null, and that
// test is what turns a missing timeline into a no-op or a -1.
CTimeLine* TimelineArg(RValue* args) { return TimeLine_Get(KVGI32(args, 0)); }

KV_BUILTIN(F_TimelineAdd) { RValue_FromReal(result, TimeLine_Add()); }

KV_BUILTIN(F_TimelineDelete) {
  const int32_t index = KVGI32(args, 0);
  bool deleted = false;
  // The existence test comes first, so an unknown index is reported and never reaches
  // TimeLine_Delete. Both an unknown index and a failed delete answer 0.
  if (TimeLine_Exists(index)) deleted = TimeLine_Delete(index);
  else Error_Report("Trying to delete non-existing timeline.");
  RValue_FromReal(result, deleted ? 1 : 0);
}

KV_BUILTIN(F_TimelineExists) { RValue_FromReal(result, TimeLine_Exists(KVGI32(args, 0)) ? 1 : 0); }

KV_BUILTIN(F_TimelineGetName) {
  const char* name = TimeLine_GetName(KVGI32(args, 0));
  // A null name becomes empty text, so RValue_InitString is handed a real string either way.
  RValue_InitString(result, name != nullptr ? name : "");
}

KV_BUILTIN(F_TimelineClear) {
  RValue_InitUndefined(result);
  if (CTimeLine* line = TimelineArg(args)) line->Clear();
}

KV_BUILTIN(F_TimelineSize) {
  const CTimeLine* line = TimelineArg(args);
  // -1 marks a missing timeline, which keeps it apart from an existing one without moments, whose
  // size is 0.
  RValue_FromReal(result, line != nullptr ? line->GetMomentCount() : -1);
}

// Moments are kept in step order: the last one has the highest step.
KV_BUILTIN(F_TimelineMaxMoment) {
  const CTimeLine* line = TimelineArg(args);
  // A missing timeline gets count 0 here, so the next line can test for null first and then for
  // emptiness. With moments at steps 0, 10 and 30 the count is 3 and index 2 answers 30. An empty
  // timeline answers 0, the same as one whose single moment is at step 0.
  const int32_t count = line != nullptr ? line->GetMomentCount() : 0;
  RValue_FromReal(result, line == nullptr ? -1 : count > 0 ? line->GetMomentTime(count - 1) : 0);
}

KV_BUILTIN(F_TimelineMomentAdd) {
  RValue_InitUndefined(result);
  g_DebugConsole->Output("timeline_moment_add :: deprecated function\n");
}

// The script is a method or function value (its function id) or a number.
KV_BUILTIN(F_TimelineMomentAddScript) {
  RValue_InitUndefined(result);
  CTimeLine* line = TimelineArg(args);
  if (line == nullptr) return;
  const int32_t step = KVGI32(args, 1);
  // A struct value is resolved to its function index, while any other kind is read as a number
  // that already is one.
  const int32_t script =
      RValue_Kind(&args[2]) == KIND_STRUCT ? Method_GetFunctionIndex(args[2].obj) : KVGI32(args, 2);
  // -1 from FindMomentByTime means the step is free. A step that already has a moment gets its
  // script replaced, so calling this twice for one step does not add a second moment.
  if (line->FindMomentByTime(step) == -1) line->AddScriptMoment(step, script);
  else line->SetMomentScript(step, script);
}

KV_BUILTIN(F_TimelineMomentClear) {
  RValue_InitUndefined(result);
  if (CTimeLine* line = TimelineArg(args)) line->DeleteMoment(KVGI32(args, 1));
}

// The number in each row is the argument count. The handlers read arguments by position without
// looking at argc, so a count must cover the highest index its handler reads, such as 3 for
// args[2].
constexpr BuiltinTableEntry kTimelineBuiltins[] = {
    {"timeline_add", F_TimelineAdd, 0},
    {"timeline_delete", F_TimelineDelete, 1},
    {"timeline_exists", F_TimelineExists, 1},
    {"timeline_get_name", F_TimelineGetName, 1},
    {"timeline_clear", F_TimelineClear, 1},
    {"timeline_size", F_TimelineSize, 1},
    {"timeline_max_moment", F_TimelineMaxMoment, 1},
    {"timeline_moment_add", F_TimelineMomentAdd, 3},
    {"timeline_moment_add_script", F_TimelineMomentAddScript, 3},
    {"timeline_moment_clear", F_TimelineMomentClear, 2},
};

}  // namespace

// The table and its handlers are private to this unit, so this function is the way other code gets
// at the rows.
BuiltinRows Resource_TimelineRows() { return RowsOf(kTimelineBuiltins); }
