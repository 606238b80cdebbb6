// The room built-ins: a room definition's settings, views and start-up instance records changed
// (the running room takes them when it is next entered), and rooms added, copied and assigned.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Each handler finds a room definition by argument 0 and reads or writes its fields directly, so a
// setter on a missing room does nothing. View and camera built-ins go one step further through
// ViewOf, which folds a missing room, a bad view number and an empty view slot into one null.
// Adding, copying and assigning rooms is left to the Room_ functions, with the copy's cameras
// adjusted afterwards. The table at the end ties script names to handlers, and Resource_RoomRows
// hands it out.
CRoom* RoomArg(RValue* args) { return Room_Get(KVGI32(args, 0)); }

// View `view` of the room when it is 0..7 and has a record.
RoomView* ViewOf(CRoom* room, int32_t view) {
  return room && view >= 0 && view < ROOM_VIEW_COUNT ? room->views[view] : nullptr;
}

KV_BUILTIN(F_RoomExists) { RValue_FromReal(result, Room_Exists(KVGI32(args, 0)) ? 1 : 0); }
KV_BUILTIN(F_RoomGetName) { RValue_SetString(result, Room_GetName(KVGI32(args, 0))); }

KV_BUILTIN(F_RoomSetWidth) {
  if (CRoom* room = RoomArg(args)) room->width = KVGI32(args, 1);
}
KV_BUILTIN(F_RoomSetHeight) {
  if (CRoom* room = RoomArg(args)) room->height = KVGI32(args, 1);
}
KV_BUILTIN(F_RoomSetCaption) {
  CRoom* room = RoomArg(args);
  if (room == nullptr) return;
  // The new text is copied before the old caption is freed, so the room is never left pointing at
  // released memory. The room owns this copy, and the next call releases it with KV_FREE.
  char* caption = Wad_CopyText(KVGS(args, 1));
  KV_FREE(room->caption);
  room->caption = caption;
}
KV_BUILTIN(F_RoomSetPersistent) {
  if (CRoom* room = RoomArg(args)) room->persistent = KVGB(args, 1);
}
KV_BUILTIN(F_RoomSetBackgroundColour) {
  CRoom* room = RoomArg(args);
  if (room == nullptr) return;
  // The signed argument is kept bit for bit as unsigned, so -1 is stored as 0xFFFFFFFF.
  room->backgroundColour = uint32_t(KVGI32(args, 1));
  room->showBackgroundColour = KVGB(args, 2);
}
KV_BUILTIN(F_RoomSetViewEnabled) {
  if (CRoom* room = RoomArg(args)) room->viewsEnabled = KVGB(args, 1);
}

KV_BUILTIN(F_RoomSetViewport) {
  // View numbers 0 to 7 can pass. For 8, -1 or a slot without a record the built-in ends here with
  // nothing changed.
  RoomView* view = ViewOf(RoomArg(args), KVGI32(args, 1));
  if (view == nullptr) return;
  view->visible = KVGB(args, 2);
  view->portX = KVGI32(args, 3);
  view->portY = KVGI32(args, 4);
  view->portWidth = KVGI32(args, 5);
  view->portHeight = KVGI32(args, 6);
}

KV_BUILTIN(F_RoomGetViewport) {
  // The array is made and grown before the view is looked up, so a script always gets five
  // elements back, all zero when there is no such view.
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  array->Grow(5);  // zeros
  const RoomView* view = ViewOf(RoomArg(args), KVGI32(args, 1));
  if (view == nullptr) return;
  // The order matches arguments 2 to 6 of room_set_viewport: visible, x, y, width, height.
  // Changing one side means changing the other.
  const double fields[5] = {view->visible ? 1.0 : 0.0, double(view->portX), double(view->portY),
                            double(view->portWidth), double(view->portHeight)};
  for (int32_t i = 0; i < 5; ++i) RValue_FromReal(array->ElementAt(i), fields[i]);
}

KV_BUILTIN(F_RoomGetCamera) {
  const RoomView* view = ViewOf(RoomArg(args), KVGI32(args, 1));
  // A missing view answers -1, and so does a view whose cameraId is -1, so the two cases look the
  // same to a script.
  RValue_FromReal(result, view ? view->cameraId : -1);
}
KV_BUILTIN(F_RoomSetCamera) {
  if (RoomView* view = ViewOf(RoomArg(args), KVGI32(args, 1))) view->cameraId = KVGI32(args, 2);
}

KV_BUILTIN(F_RoomAdd) { RValue_FromReal(result, Room_Add()); }

KV_BUILTIN(F_RoomDuplicate) {
  // Room_Duplicate is only called for a room that exists; otherwise the answer is -1.
  const int32_t copy = Room_Exists(KVGI32(args, 0)) ? Room_Duplicate(KVGI32(args, 0)) : -1;
  RValue_FromReal(result, copy);
  CRoom* room = Room_Get(copy);
  if (room == nullptr) return;
  // The copy's cameras stay when the camera manager cleans up at room end.
  for (RoomView* view : room->views) {
    // A cameraId of -1 marks a view without a camera, and a slot may hold no view at all. Both are
    // passed over.
    if (view == nullptr || view->cameraId == -1) continue;
    if (CCamera* camera = g_CameraManager.GetCamera(view->cameraId)) camera->SetRoomOwned(false);
  }
}

KV_BUILTIN(F_RoomAssign) {
  if (!Room_Assign(KVGI32(args, 0), KVGI32(args, 1))) Error_Report("Error assigning a room.");
}

KV_BUILTIN(F_RoomInstanceAdd) {
  CRoom* room = RoomArg(args);
  // Positions are read as whole numbers and then turned into floats, so fractions do not reach the
  // record. A missing room gives the id -1.
  const int32_t id =
      room ? room->AddInstanceRecord(float(KVGI32(args, 1)), float(KVGI32(args, 2)), KVGI32(args, 3)) : -1;
  // Any reference the result still holds is released before the instance reference is written over
  // it.
  RValue_FreeIfRef(result);
  RValue_SetInstanceRef(result, id);
}

KV_BUILTIN(F_RoomInstanceClear) {
  if (CRoom* room = RoomArg(args)) room->ClearInstanceRecords();
}

// Both spellings of the background colour built-in share one handler. Counts include the room
// argument, so room_set_viewport has 7: room, view and five fields.
constexpr BuiltinTableEntry kRoomBuiltins[] = {
    {"room_exists", F_RoomExists, 1},
    {"room_get_name", F_RoomGetName, 1},
    {"room_set_width", F_RoomSetWidth, 2},
    {"room_set_height", F_RoomSetHeight, 2},
    {"room_set_caption", F_RoomSetCaption, 2},
    {"room_set_persistent", F_RoomSetPersistent, 2},
    {"room_set_background_color", F_RoomSetBackgroundColour, 3},
    {"room_set_background_colour", F_RoomSetBackgroundColour, 3},
    {"room_set_viewport", F_RoomSetViewport, 7},
    {"room_get_viewport", F_RoomGetViewport, 2},
    {"room_set_view_enabled", F_RoomSetViewEnabled, 2},
    {"room_get_camera", F_RoomGetCamera, 2},
    {"room_set_camera", F_RoomSetCamera, 3},
    {"room_add", F_RoomAdd, 0},
    {"room_duplicate", F_RoomDuplicate, 1},
    {"room_assign", F_RoomAssign, 2},
    {"room_instance_add", F_RoomInstanceAdd, 4},
    {"room_instance_clear", F_RoomInstanceClear, 1},
};

}  // namespace

// This is the table's way out of the unnamed namespace, since the table and its handlers have no
// name outside it.
BuiltinRows Resource_RoomRows() { return RowsOf(kRoomBuiltins); }
