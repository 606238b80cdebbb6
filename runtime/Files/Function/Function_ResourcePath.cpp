// The path built-ins: thin wrappers over the path table and the path's own operations. A missing
// path gives the stated default and makes the editing built-ins do nothing.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Path/Path_Class.h"
#include "runtime/Files/Path/Path_Main.h"

namespace {

// Each handler turns argument 0 into a path through Path_Get or one of the Path_ table functions
// and writes its answer into result. The numeric queries share Answer, which does the lookup and
// the missing-path default, and PointField adds a point number test on top of it. The editing
// built-ins look the path up themselves, change it in place and leave result untouched. Duplicate,
// assign, append and delete report an error when they fail. The table at the end ties each script
// name to its handler and argument count, and Resource_PathRows hands that table out.
CPath* PathArg(RValue* args) { return Path_Get(KVGI32(args, 0)); }

KV_BUILTIN(F_PathExists) { RValue_FromReal(result, Path_Exists(KVGI32(args, 0)) ? 1 : 0); }

KV_BUILTIN(F_PathGetName) {
  const char* name = Path_GetName(KVGI32(args, 0));
  // A null name from the table is replaced before it reaches the result, so a script gets text for
  // a missing path too.
  RValue_SetString(result, name ? name : "<undefined>");
}

// The queries answering -1 for a missing path.
template <typename Query>
void Answer(RValue* result, RValue* args, Query query) {
  const CPath* path = PathArg(args);
  // The query runs only when a path was found, so the lambdas passed in can use their reference
  // without a test of their own.
  RValue_FromReal(result, path ? query(*path) : -1.0);
}

KV_BUILTIN(F_PathGetLength) { Answer(result, args, [](const CPath& p) { return double(p.GetLength()); }); }
KV_BUILTIN(F_PathGetKind) { Answer(result, args, [](const CPath& p) { return double(p.GetKind()); }); }
KV_BUILTIN(F_PathGetPrecision) { Answer(result, args, [](const CPath& p) { return double(p.GetPrecision()); }); }
KV_BUILTIN(F_PathGetNumber) { Answer(result, args, [](const CPath& p) { return double(p.GetPointCount()); }); }

KV_BUILTIN(F_PathGetClosed) {
  const CPath* path = PathArg(args);
  // A missing path answers 0 here, not the -1 of the other queries, so a script cannot tell it
  // from an open path.
  RValue_FromReal(result, path && path->IsClosed() ? 1 : 0);
}

// A control point's field: 0 for a point number out of range, -1 for a missing path.
template <typename Field>
void PointField(RValue* result, RValue* args, Field field) {
  // With 3 points, number 2 gives the field of the last point, while 3 and -1 both give 0. The
  // range test needs the path's count, so it sits inside the query and a missing path still ends
  // as -1.
  const int32_t n = KVGI32(args, 1);
  Answer(result, args, [&](const CPath& p) {
    return n >= 0 && n < p.GetPointCount() ? double(field(p.GetPoint(n))) : 0.0;
  });
}

KV_BUILTIN(F_PathGetPointX) { PointField(result, args, [](const PathPoint& p) { return p.x; }); }
KV_BUILTIN(F_PathGetPointY) { PointField(result, args, [](const PathPoint& p) { return p.y; }); }
KV_BUILTIN(F_PathGetPointSpeed) { PointField(result, args, [](const PathPoint& p) { return p.speed; }); }

KV_BUILTIN(F_PathGetX) {
  // The position is captured by value and passed on as read, with no clamping in this built-in.
  const float t = KVGF(args, 1);
  Answer(result, args, [t](const CPath& p) { return double(p.GetX(t)); });
}
KV_BUILTIN(F_PathGetY) {
  const float t = KVGF(args, 1);
  Answer(result, args, [t](const CPath& p) { return double(p.GetY(t)); });
}
KV_BUILTIN(F_PathGetSpeed) {
  const float t = KVGF(args, 1);
  Answer(result, args, [t](const CPath& p) { return double(p.GetSpeed(t)); });
}

KV_BUILTIN(F_PathSetKind) {
  if (CPath* p = PathArg(args)) {
    const int32_t kind = KVGI32(args, 1);
    // Only 1 selects kind 1. Any other number, such as 0, 2 or -1, is stored as kind 0, so SetKind
    // never receives another value from here.
    p->SetKind(kind == 1 ? 1 : 0);
  }
}
KV_BUILTIN(F_PathSetClosed) {
  if (CPath* p = PathArg(args)) p->SetClosed(KVGB(args, 1));
}
KV_BUILTIN(F_PathSetPrecision) {
  if (CPath* p = PathArg(args)) p->SetPrecision(KVGI32(args, 1));
}

KV_BUILTIN(F_PathAdd) { RValue_FromReal(result, Path_Add()); }

KV_BUILTIN(F_PathDuplicate) {
  const int32_t index = KVGI32(args, 0);
  // The test comes first so that Path_Duplicate is only called with an index that exists. The
  // failure answer is 0, unlike the -1 of the queries.
  if (!Path_Exists(index)) {
    Error_Report("Trying to duplicate non-existing path.");
    RValue_FromReal(result, 0);
    return;
  }
  RValue_FromReal(result, Path_Duplicate(index));
}

KV_BUILTIN(F_PathAssign) {
  // Argument 0 and argument 1 are passed on in script order. Nothing is written to result, so the
  // report is the only sign of a failure.
  if (!Path_Assign(KVGI32(args, 0), KVGI32(args, 1))) Error_Report("Error assigning a path.");
}

KV_BUILTIN(F_PathAppend) {
  CPath* path = PathArg(args);
  const CPath* source = Path_Get(KVGI32(args, 1));
  // Both paths are looked up before either is used, and the destination is tested first. When both
  // are missing, only the destination's message appears.
  if (path == nullptr) {
    Error_Report("Appending to non-existing path.");
  } else if (source == nullptr) {
    Error_Report("Appending a non-existing path.");
  } else {
    path->Append(source);
  }
}

KV_BUILTIN(F_PathDelete) {
  // The delete itself tells whether the path was there, so no separate existence test is needed.
  // The answer is 1 for a deleted path and 0 after the report.
  if (!Path_Delete(KVGI32(args, 0))) {
    Error_Report("Trying to delete non-existing path.");
    RValue_FromReal(result, 0);
    return;
  }
  RValue_FromReal(result, 1);
}

KV_BUILTIN(F_PathAddPoint) {
  if (CPath* p = PathArg(args)) p->AddPoint(KVGF(args, 1), KVGF(args, 2), KVGF(args, 3));
}
KV_BUILTIN(F_PathInsertPoint) {
  // The point number is handed over without the range test of the change and delete built-ins.
  // That test would turn away a number equal to the point count, the position just after the last
  // point.
  if (CPath* p = PathArg(args)) p->InsertPoint(KVGI32(args, 1), KVGF(args, 2), KVGF(args, 3), KVGF(args, 4));
}
KV_BUILTIN(F_PathChangePoint) {
  CPath* p = PathArg(args);
  const int32_t n = KVGI32(args, 1);
  // The path is tested first because the upper bound is read from it. With 4 points, numbers 0 to
  // 3 pass and 4 is ignored without a report.
  if (p && n >= 0 && n < p->GetPointCount()) p->ChangePoint(n, KVGF(args, 2), KVGF(args, 3), KVGF(args, 4));
}
KV_BUILTIN(F_PathDeletePoint) {
  CPath* p = PathArg(args);
  const int32_t n = KVGI32(args, 1);
  // It keeps the same range rule as changing a point, so on an empty path no number passes and
  // nothing is deleted.
  if (p && n >= 0 && n < p->GetPointCount()) p->DeletePoint(n);
}
KV_BUILTIN(F_PathClearPoints) {
  if (CPath* p = PathArg(args)) p->Clear();
}
KV_BUILTIN(F_PathReverse) {
  if (CPath* p = PathArg(args)) p->Reverse();
}
KV_BUILTIN(F_PathMirror) {
  if (CPath* p = PathArg(args)) p->Mirror();
}
KV_BUILTIN(F_PathFlip) {
  if (CPath* p = PathArg(args)) p->Flip();
}
KV_BUILTIN(F_PathRotate) {
  if (CPath* p = PathArg(args)) p->Rotate(KVGF(args, 1));
}
KV_BUILTIN(F_PathRescale) {
  if (CPath* p = PathArg(args)) p->Scale(KVGF(args, 1), KVGF(args, 2));
}
KV_BUILTIN(F_PathShift) {
  if (CPath* p = PathArg(args)) p->Shift(KVGF(args, 1), KVGF(args, 2));
}

// The number in each row is the argument count, path included. Handlers read args by fixed index
// without looking at argc, so a count must cover the highest index read: F_PathInsertPoint reads
// up to args 4 and its row says 5.
constexpr BuiltinTableEntry kPathBuiltins[] = {
    {"path_exists", F_PathExists, 1},
    {"path_get_name", F_PathGetName, 1},
    {"path_get_length", F_PathGetLength, 1},
    {"path_get_kind", F_PathGetKind, 1},
    {"path_get_closed", F_PathGetClosed, 1},
    {"path_get_precision", F_PathGetPrecision, 1},
    {"path_get_number", F_PathGetNumber, 1},
    {"path_get_point_x", F_PathGetPointX, 2},
    {"path_get_point_y", F_PathGetPointY, 2},
    {"path_get_point_speed", F_PathGetPointSpeed, 2},
    {"path_get_x", F_PathGetX, 2},
    {"path_get_y", F_PathGetY, 2},
    {"path_get_speed", F_PathGetSpeed, 2},
    {"path_set_kind", F_PathSetKind, 2},
    {"path_set_closed", F_PathSetClosed, 2},
    {"path_set_precision", F_PathSetPrecision, 2},
    {"path_add", F_PathAdd, 0},
    {"path_duplicate", F_PathDuplicate, 1},
    {"path_assign", F_PathAssign, 2},
    {"path_append", F_PathAppend, 2},
    {"path_delete", F_PathDelete, 1},
    {"path_add_point", F_PathAddPoint, 4},
    {"path_insert_point", F_PathInsertPoint, 5},
    {"path_change_point", F_PathChangePoint, 5},
    {"path_delete_point", F_PathDeletePoint, 2},
    {"path_clear_points", F_PathClearPoints, 1},
    {"path_reverse", F_PathReverse, 1},
    {"path_mirror", F_PathMirror, 1},
    {"path_flip", F_PathFlip, 1},
    {"path_rotate", F_PathRotate, 2},
    {"path_rescale", F_PathRescale, 3},
    {"path_shift", F_PathShift, 3},
};

}  // namespace

// The table has static storage, so rows that refer to it stay valid for the whole run.
BuiltinRows Resource_PathRows() { return RowsOf(kPathBuiltins); }
