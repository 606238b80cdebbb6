// The grid built-ins, with the release-mode fast forms of ds_grid_get and ds_grid_set.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Function/FunctionDSSupport.h"
#include "runtime/Files/Function/FunctionDataStructures.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// A grid operation: the built-in's work once argument 0 names a grid.
using GridOperation = void (*)(RValue* result, CDS_Grid* grid, int32_t id, int32_t argc,
                               RValue* args);

// Wraps an operation as a built-in handler. The operation is a template argument, so each
// instantiation is a plain function that fits in the registration table. When argument 0 names no
// grid, the operation is not run and the result stays as the caller set it.
template <GridOperation Operation>
void GridBuiltin(RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  const int32_t id = KVGI32(args, 0);
  if (CDS_Grid* grid = DS_GetGridChecked(id)) Operation(result, grid, id, argc, args);
}

// Gives every operation the exact signature of GridOperation, which the template argument
// requires. The parameters are marked because few operations use them all.
#define DS_GRID_OPERATION(name)                                               \
  void name([[maybe_unused]] RValue* result, [[maybe_unused]] CDS_Grid* grid, \
            [[maybe_unused]] int32_t id, [[maybe_unused]] int32_t argc,       \
            [[maybe_unused]] RValue* args)

// The rectangle of arguments first .. first + 3, the disk of arguments first .. first + 2.
DSGridArea RectangleOf(const CDS_Grid* grid, RValue* args, int32_t first) {
  // With first = 1 the corners are arguments 1 to 4, so a value that follows is argument 5.
  return grid->Rectangle(KVGI32(args, first), KVGI32(args, first + 1), KVGI32(args, first + 2),
                         KVGI32(args, first + 3));
}
// Centre and radius are read as reals, unlike the whole-number corners of a rectangle. With first
// = 1 a following value is argument 4.
DSGridArea DiskOf(const CDS_Grid* grid, RValue* args, int32_t first) {
  return grid->Disk(KVGR(args, first), KVGR(args, first + 1), KVGR(args, first + 2));
}

// Registered without GridBuiltin, because there is no grid yet for argument 0 to name.
KV_BUILTIN(F_DsGridCreate) {
  DSResult_Real(result, DS_GridCreateFast(KVGI32(args, 0), KVGI32(args, 1)));
}

// Works on the table index and not on a grid pointer, so this one also does without GridBuiltin.
KV_BUILTIN(F_DsGridDestroy) { DS_GridDestroyIndex(KVGI32(args, 0)); }

// Argument 0 is the destination and argument 1 the source. If the source does not exist, the
// destination keeps its contents.
DS_GRID_OPERATION(DsGridCopy) {
  if (CDS_Grid* source = DS_GetGridChecked(KVGI32(args, 1))) grid->Assign(source);
}

DS_GRID_OPERATION(DsGridResize) { grid->Resize(KVGI32(args, 1), KVGI32(args, 2)); }
DS_GRID_OPERATION(DsGridWidth) { DSResult_Real(result, grid->width); }
DS_GRID_OPERATION(DsGridHeight) { DSResult_Real(result, grid->height); }
DS_GRID_OPERATION(DsGridClear) { grid->Clear(BuiltinArg(args, argc, 1)); }

DS_GRID_OPERATION(DsGridSet) {
  // The last parameter is where Set may leave a result; this form wants none and passes null.
  grid->Set(id, KVGI32(args, 1), KVGI32(args, 2), BuiltinArg(args, argc, 3), nullptr);
}

DS_GRID_OPERATION(DsGridSetPre) {
  const RValue* value = BuiltinArg(args, argc, 3);
  // The new value becomes the result only when Set reports success; otherwise the result is
  // untouched.
  if (grid->Set(id, KVGI32(args, 1), KVGI32(args, 2), value, nullptr)) DSResult_Copy(result, value);
}

DS_GRID_OPERATION(DsGridSetPost) {
  // Here Set fills the result itself, so nothing is copied afterwards.
  grid->Set(id, KVGI32(args, 1), KVGI32(args, 2), BuiltinArg(args, argc, 3), result);
}

// One body serves both add and multiply, as the operation number is fixed at compile time. OpCell
// takes that number before the coordinates.
template <int32_t Op>
DS_GRID_OPERATION(DsGridCellOp) {
  grid->OpCell(id, Op, KVGI32(args, 1), KVGI32(args, 2), BuiltinArg(args, argc, 3));
}

template <int32_t Op>
DS_GRID_OPERATION(DsGridRegionOp) {
  // Arguments 1 to 4 are the rectangle and 5 the value, which together with the id make the 6
  // arguments in the table.
  grid->OpArea(Op, RectangleOf(grid, args, 1), BuiltinArg(args, argc, 5));
}

template <int32_t Op>
DS_GRID_OPERATION(DsGridDiskOp) {
  // A disk takes one argument less than a rectangle, so the value moves to argument 4.
  grid->OpArea(Op, DiskOf(grid, args, 1), BuiltinArg(args, argc, 4));
}

template <int32_t Op>
DS_GRID_OPERATION(DsGridGridRegionOp) {
  // Nothing here keeps both ids from naming the same grid, so ApplyGridRegion can be handed one
  // grid twice.
  CDS_Grid* source = DS_GetGridChecked(KVGI32(args, 1));
  if (!source) return;
  grid->ApplyGridRegion(Op, source, KVGI32(args, 2), KVGI32(args, 3), KVGI32(args, 4),
                        KVGI32(args, 5), KVGI32(args, 6), KVGI32(args, 7));
}

DS_GRID_OPERATION(DsGridGet) { grid->Get(id, KVGI32(args, 1), KVGI32(args, 2), result); }

// The rectangle sum goes through Sum while the disk sum uses SumOfNumbers, so a change to one does
// not reach the other.
DS_GRID_OPERATION(DsGridGetSum) { DSResult_Real(result, grid->Sum(RectangleOf(grid, args, 1))); }
// Extreme writes the result itself. Rectangles and disks pass different mode constants, so keep
// each mode with its own kind of area.
DS_GRID_OPERATION(DsGridGetMax) { grid->Extreme(RectangleOf(grid, args, 1), DS_GRID_MAX, result); }
DS_GRID_OPERATION(DsGridGetMin) { grid->Extreme(RectangleOf(grid, args, 1), DS_GRID_MIN, result); }
DS_GRID_OPERATION(DsGridGetMean) {
  // Both means, over a rectangle and over a disk, share MeanOfNumbers.
  DSResult_Real(result, grid->MeanOfNumbers(RectangleOf(grid, args, 1)));
}
DS_GRID_OPERATION(DsGridGetDiskSum) {
  DSResult_Real(result, grid->SumOfNumbers(DiskOf(grid, args, 1)));
}
DS_GRID_OPERATION(DsGridGetDiskMax) {
  grid->Extreme(DiskOf(grid, args, 1), DS_GRID_DISK_MAX, result);
}
DS_GRID_OPERATION(DsGridGetDiskMin) {
  grid->Extreme(DiskOf(grid, args, 1), DS_GRID_DISK_MIN, result);
}
DS_GRID_OPERATION(DsGridGetDiskMean) {
  DSResult_Real(result, grid->MeanOfNumbers(DiskOf(grid, args, 1)));
}

// What a value search answers: 0 exists, 1 the x, 2 the y.
template <int32_t Answer>
void SearchResult(RValue* result, const CDS_Grid* grid, const DSGridArea& area,
                  const RValue* value) {
  // The searches for existence, column and row all run the same FindValue and differ only in which
  // part of its answer they return.
  int32_t x = -1;
  int32_t y = -1;
  const bool found = grid->FindValue(area, value, &x, &y);
  if (Answer == 0) DSResult_Real(result, found ? 1 : 0);
  // A miss must be -1, since 0 is a valid column. A match at column 3, row 0 answers 1 for exists,
  // 3 for x and 0 for y.
  if (Answer == 1) DSResult_Real(result, found ? x : -1);
  if (Answer == 2) DSResult_Real(result, found ? y : -1);
}

template <int32_t Answer>
DS_GRID_OPERATION(DsGridValueSearch) {
  // The value sought follows the four corners, hence argument 5; the disk form below finds it at
  // 4.
  SearchResult<Answer>(result, grid, RectangleOf(grid, args, 1), BuiltinArg(args, argc, 5));
}

template <int32_t Answer>
DS_GRID_OPERATION(DsGridValueDiskSearch) {
  SearchResult<Answer>(result, grid, DiskOf(grid, args, 1), BuiltinArg(args, argc, 4));
}

DS_GRID_OPERATION(DsGridShuffle) { grid->Shuffle(); }
DS_GRID_OPERATION(DsGridWrite) { DSResult_Text(result, grid->WriteText()); }
// The legacy setting is worked out from argc as well as the arguments, while the table lists only
// the first two.
DS_GRID_OPERATION(DsGridRead) { grid->ReadText(KVGS(args, 1), DS_ReadLegacyArgument(argc, args)); }
// The flag becomes a direction: true passes 1 and false passes -1.
DS_GRID_OPERATION(DsGridSort) { grid->SortColumn(KVGI32(args, 1), KVGB(args, 2) ? 1 : -1); }

// Release mode: no id or bounds report, but a missing grid or cell is still never touched.
KV_BUILTIN(F_DsGridGetFast) {
  CDS_Grid* grid = DS_FindGrid(KVGI32(args, 0));
  if (!grid) return;
  // Cell gives null for a position it cannot supply, and the result then stays as the caller set
  // it.
  if (RValue* cell = grid->Cell(KVGI32(args, 1), KVGI32(args, 2))) DSResult_Copy(result, cell);
}

KV_BUILTIN(F_DsGridSetFast) {
  // Kept in a variable because Set needs the id as well as the grid.
  const int32_t id = KVGI32(args, 0);
  CDS_Grid* grid = DS_FindGrid(id);
  if (!grid) return;
  const int32_t x = KVGI32(args, 1);
  const int32_t y = KVGI32(args, 2);
  // Cell is tested first so that Set is never called for a missing cell and has none to report.
  // The write itself still goes through Set, as in the checked form.
  if (grid->Cell(x, y)) grid->Set(id, x, y, BuiltinArg(args, argc, 3), nullptr);
}

// Each count must cover the highest argument its operation reads: id and rectangle make 5, a value
// after them makes 6, the disk forms need one less, and a grid region needs 8. The rows hold the
// checked forms of ds_grid_get and ds_grid_set.
constexpr BuiltinTableEntry kGridBuiltins[] = {
    {"ds_grid_create", F_DsGridCreate, 2},
    {"ds_grid_destroy", F_DsGridDestroy, 1},
    {"ds_grid_copy", GridBuiltin<DsGridCopy>, 2},
    {"ds_grid_resize", GridBuiltin<DsGridResize>, 3},
    {"ds_grid_width", GridBuiltin<DsGridWidth>, 1},
    {"ds_grid_height", GridBuiltin<DsGridHeight>, 1},
    {"ds_grid_clear", GridBuiltin<DsGridClear>, 2},
    {"ds_grid_set", GridBuiltin<DsGridSet>, 4},
    {"ds_grid_set_pre", GridBuiltin<DsGridSetPre>, 4},
    {"ds_grid_set_post", GridBuiltin<DsGridSetPost>, 4},
    {"ds_grid_add", GridBuiltin<DsGridCellOp<DS_GRID_ADD>>, 4},
    {"ds_grid_multiply", GridBuiltin<DsGridCellOp<DS_GRID_MULTIPLY>>, 4},
    {"ds_grid_set_region", GridBuiltin<DsGridRegionOp<DS_GRID_SET>>, 6},
    {"ds_grid_add_region", GridBuiltin<DsGridRegionOp<DS_GRID_ADD>>, 6},
    {"ds_grid_multiply_region", GridBuiltin<DsGridRegionOp<DS_GRID_MULTIPLY>>, 6},
    {"ds_grid_set_disk", GridBuiltin<DsGridDiskOp<DS_GRID_SET>>, 5},
    {"ds_grid_add_disk", GridBuiltin<DsGridDiskOp<DS_GRID_ADD>>, 5},
    {"ds_grid_multiply_disk", GridBuiltin<DsGridDiskOp<DS_GRID_MULTIPLY>>, 5},
    {"ds_grid_set_grid_region", GridBuiltin<DsGridGridRegionOp<DS_GRID_SET>>, 8},
    {"ds_grid_add_grid_region", GridBuiltin<DsGridGridRegionOp<DS_GRID_ADD>>, 8},
    {"ds_grid_multiply_grid_region", GridBuiltin<DsGridGridRegionOp<DS_GRID_MULTIPLY>>, 8},
    {"ds_grid_get", GridBuiltin<DsGridGet>, 3},
    {"ds_grid_get_sum", GridBuiltin<DsGridGetSum>, 5},
    {"ds_grid_get_max", GridBuiltin<DsGridGetMax>, 5},
    {"ds_grid_get_min", GridBuiltin<DsGridGetMin>, 5},
    {"ds_grid_get_mean", GridBuiltin<DsGridGetMean>, 5},
    {"ds_grid_get_disk_sum", GridBuiltin<DsGridGetDiskSum>, 4},
    {"ds_grid_get_disk_max", GridBuiltin<DsGridGetDiskMax>, 4},
    {"ds_grid_get_disk_min", GridBuiltin<DsGridGetDiskMin>, 4},
    {"ds_grid_get_disk_mean", GridBuiltin<DsGridGetDiskMean>, 4},
    {"ds_grid_value_exists", GridBuiltin<DsGridValueSearch<0>>, 6},
    {"ds_grid_value_x", GridBuiltin<DsGridValueSearch<1>>, 6},
    {"ds_grid_value_y", GridBuiltin<DsGridValueSearch<2>>, 6},
    {"ds_grid_value_disk_exists", GridBuiltin<DsGridValueDiskSearch<0>>, 5},
    {"ds_grid_value_disk_x", GridBuiltin<DsGridValueDiskSearch<1>>, 5},
    {"ds_grid_value_disk_y", GridBuiltin<DsGridValueDiskSearch<2>>, 5},
    {"ds_grid_shuffle", GridBuiltin<DsGridShuffle>, 1},
    {"ds_grid_write", GridBuiltin<DsGridWrite>, 1},
    {"ds_grid_read", GridBuiltin<DsGridRead>, 2},
    {"ds_grid_sort", GridBuiltin<DsGridSort>, 3},
};

}  // namespace

void FunctionDS_RegisterGrid() { Function_RegisterTable(kGridBuiltins); }

// Swaps the two handlers by name, so the names here must match their rows in kGridBuiltins. It
// belongs after FunctionDS_RegisterGrid, which registers those rows. Passing true puts the checked
// forms back.
void DS_BindGridAccessors(bool checked) {
  // Both choices have the same handler type, which lets the conditional pick between a template
  // instance and a plain function.
  Function_Rebind("ds_grid_get", checked ? GridBuiltin<DsGridGet> : F_DsGridGetFast);
  Function_Rebind("ds_grid_set", checked ? GridBuiltin<DsGridSet> : F_DsGridSetFast);
}
