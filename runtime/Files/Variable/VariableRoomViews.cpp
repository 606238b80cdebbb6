// The legacy background and view variables of the current room. Slot variables take the slot as
// array index, clamped to 0..7 (an index outside, negative ones and the no-index value select
// slot 0). Without a current room every read is -1 (background sizes 0, view_camera 0) and every
// write changes nothing.
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"
#include "runtime/Files/Variable/VariableSeams.h"

namespace {

// Yields null without a room, and every generated getter and setter tests that null before
// touching a field. The clamp compares as unsigned, so one test covers both ends: -1 becomes
// 4294967295, is not below the count and selects slot 0, just as 8 does.
RoomBackground* Background(int32_t index) {
  CRoom* room = Run_CurrentRoom;
  return room ? room->backgrounds[Variable_ClampIndex(index, ROOM_BACKGROUND_COUNT)] : nullptr;
}
// The pointer leads into the running room itself, so what Store writes through it changes that
// room at once. It is looked up afresh on each access and not kept.
RoomView* View(int32_t index) {
  CRoom* room = Run_CurrentRoom;
  return room ? room->views[Variable_ClampIndex(index, ROOM_VIEW_COUNT)] : nullptr;
}

// The three ways a slot setting is written.
inline void Store(bool* field, const RValue* value) { *field = Variable_SwitchValue(value); }
// The overload is picked by the field's type, so changing a field's type in the room structures
// also changes how script values are converted. Here 0.1 is narrowed and reads back as about
// 0.100000001.
inline void Store(float* field, const RValue* value) { *field = Variable_FloatValue(value); }
// Halves go to the even neighbour: 2.5 stores 2 and 3.5 stores 4. NaN and numbers outside the
// range store INT32_MIN.
inline void Store(int32_t* field, const RValue* value) { *field = Variable_RoundValue(value); }
// The number is rounded as a signed one first and its bits are then kept, so -1 is stored as
// 4294967295 and reads back as that.
inline void Store(uint32_t* field, const RValue* value) {
  *field = static_cast<uint32_t>(Variable_RoundValue(value));
}

inline double Read(bool field) { return field ? 1.0 : 0.0; }
inline double Read(float field) { return field; }
inline double Read(int32_t field) { return field; }
// Returning a double matters most here: in the getter's conditional, a bare uint32_t beside the
// int -1 would turn the no-room answer into 4294967295. As a double it stays -1.
inline double Read(uint32_t field) { return field; }

// A setting of slot `index` (Slot is Background or View); `none` is its read without a room.
#define KV_SLOT_FIELD(name, Slot, field, none)                                \
  bool VarGet_##name(CInstance*, int32_t index, RValue* out) {                \
    auto* slot = Slot(index);                                                 \
    return Variable_Answer(out, slot ? Read(slot->field) : (none));          \
  }                                                                           \
  bool VarSet_##name(CInstance*, int32_t index, const RValue* value) {        \
    if (auto* slot = Slot(index)) Store(&slot->field, value);                 \
    return true;                                                              \
  }

// A setting of the room itself (no index).
#define KV_ROOM_FIELD(name, field)                                            \
  bool VarGet_##name(CInstance*, int32_t, RValue* out) {                      \
    return Variable_Answer(out, Run_CurrentRoom ? Read(Run_CurrentRoom->field) : -1); \
  }                                                                           \
  bool VarSet_##name(CInstance*, int32_t, const RValue* value) {              \
    if (Run_CurrentRoom) Store(&Run_CurrentRoom->field, value);               \
    return true;                                                              \
  }

// The size of the background asset a slot names; 0 when it names none.
bool AnswerBackgroundSize(int32_t index, RValue* out, bool width) {
  const RoomBackground* slot = Background(index);
  int32_t w = 0, h = 0;
  // The order of the tests matters: the slot is proved present before its index is read, and the
  // hook before it is called. The sizes count only when the hook returns true; after a false one,
  // whatever it left in them is ignored.
  if (slot == nullptr || g_RoomHooks.backgroundSize == nullptr ||
      !g_RoomHooks.backgroundSize(slot->index, &w, &h)) {
    return Variable_Answer(out, 0);
  }
  // The hook delivers both sizes in one call and the flag picks one, so reading width and height
  // makes two calls.
  return Variable_Answer(out, width ? w : h);
}

}  // namespace

// --- Backgrounds ----------------------------------------------------------------------------------

KV_ROOM_FIELD(background_color, backgroundColour)
KV_ROOM_FIELD(background_showcolor, showBackgroundColour)
KV_SLOT_FIELD(background_visible, Background, visible, -1)
KV_SLOT_FIELD(background_foreground, Background, foreground, -1)
KV_SLOT_FIELD(background_index, Background, index, -1)
KV_SLOT_FIELD(background_x, Background, x, -1)
KV_SLOT_FIELD(background_y, Background, y, -1)
KV_SLOT_FIELD(background_htiled, Background, tileX, -1)
KV_SLOT_FIELD(background_vtiled, Background, tileY, -1)
KV_SLOT_FIELD(background_xscale, Background, xScale, -1)
KV_SLOT_FIELD(background_yscale, Background, yScale, -1)
KV_SLOT_FIELD(background_hspeed, Background, speedX, -1)
KV_SLOT_FIELD(background_vspeed, Background, speedY, -1)
KV_SLOT_FIELD(background_blend, Background, blend, -1)
KV_SLOT_FIELD(background_alpha, Background, alpha, -1)

bool VarGet_background_width(CInstance*, int32_t index, RValue* out) {
  return AnswerBackgroundSize(index, out, true);
}
bool VarGet_background_height(CInstance*, int32_t index, RValue* out) {
  return AnswerBackgroundSize(index, out, false);
}

// --- Views ------------------------------------------------------------------------------------------

KV_ROOM_FIELD(view_enabled, viewsEnabled)
KV_SLOT_FIELD(view_visible, View, visible, -1)
KV_SLOT_FIELD(view_xview, View, viewX, -1)
KV_SLOT_FIELD(view_yview, View, viewY, -1)
KV_SLOT_FIELD(view_wview, View, viewWidth, -1)
KV_SLOT_FIELD(view_hview, View, viewHeight, -1)
KV_SLOT_FIELD(view_xport, View, portX, -1)
KV_SLOT_FIELD(view_yport, View, portY, -1)
KV_SLOT_FIELD(view_wport, View, portWidth, -1)
KV_SLOT_FIELD(view_hport, View, portHeight, -1)
KV_SLOT_FIELD(view_angle, View, angle, -1)
KV_SLOT_FIELD(view_hborder, View, borderX, -1)
KV_SLOT_FIELD(view_vborder, View, borderY, -1)
KV_SLOT_FIELD(view_hspeed, View, speedX, -1)
KV_SLOT_FIELD(view_vspeed, View, speedY, -1)
KV_SLOT_FIELD(view_object, View, followedObject, -1)
KV_SLOT_FIELD(view_surface_id, View, surfaceId, -1)
KV_SLOT_FIELD(view_camera, View, cameraId, 0)

bool VarGet_view_current(CInstance*, int32_t, RValue* out) {
  // The view number comes from the drawing state, not from the room; the room only decides whether
  // it is answered or -1 is.
  return Variable_Answer(out, Run_CurrentRoom ? g_RoomDraw.currentView : -1);
}
