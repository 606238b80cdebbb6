// The view built-ins: each reads or writes one view variable of the current room at the view
// index (an index of 8 or more is view 0; without a room view_camera reads 0, the others -1, and
// writes do nothing), so they follow exactly the rules of the variables themselves.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/FunctionCamera.h"
#include "runtime/Files/Variable/VariableHandlers.h"

namespace {

using ViewGetter = bool (*)(CInstance*, int32_t, RValue*);
using ViewSetter = bool (*)(CInstance*, int32_t, const RValue*);

template <ViewGetter Get>
void ViewGet(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  RValue_FromReal(result, -1.0);
  Get(nullptr, KVGI32(args, 0), result);
}

// The value is read as a real before the variable rounds it.
template <ViewSetter Set>
void ViewSet(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  RValue_FromReal(result, -1.0);
  RValue value;
  RValue_FromReal(&value, KVGR(args, 1));
  Set(nullptr, KVGI32(args, 0), &value);
}

}  // namespace

void View_RegisterFunctions() {
  Function_Register("view_get_camera", ViewGet<VarGet_view_camera>, 1);
  Function_Register("view_get_visible", ViewGet<VarGet_view_visible>, 1);
  Function_Register("view_get_xport", ViewGet<VarGet_view_xport>, 1);
  Function_Register("view_get_yport", ViewGet<VarGet_view_yport>, 1);
  Function_Register("view_get_wport", ViewGet<VarGet_view_wport>, 1);
  Function_Register("view_get_hport", ViewGet<VarGet_view_hport>, 1);
  Function_Register("view_get_surface_id", ViewGet<VarGet_view_surface_id>, 1);
  Function_Register("view_set_camera", ViewSet<VarSet_view_camera>, 2);
  Function_Register("view_set_visible", ViewSet<VarSet_view_visible>, 2);
  Function_Register("view_set_xport", ViewSet<VarSet_view_xport>, 2);
  Function_Register("view_set_yport", ViewSet<VarSet_view_yport>, 2);
  Function_Register("view_set_wport", ViewSet<VarSet_view_wport>, 2);
  Function_Register("view_set_hport", ViewSet<VarSet_view_hport>, 2);
  Function_Register("view_set_surface_id", ViewSet<VarSet_view_surface_id>, 2);
}
