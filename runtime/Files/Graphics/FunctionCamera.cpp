// The camera built-ins: argument checks and conversion over the camera manager (Camera.h).
// Every handler except camera_set_default first answers the real -1; a camera id that names no
// camera leaves it there and changes nothing.
#include "runtime/Files/Graphics/FunctionCamera.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/CameraScriptReference.h"

namespace {

// Gives every handler the signature the registration table needs. The two object parameters have
// no names because no handler here uses them, and the rest are marked because some handlers ignore
// the arguments.
#define KV_CAMERA_BUILTIN(name)                                              \
  void name([[maybe_unused]] RValue* result, KVObjectBase*, KVObjectBase*, \
            [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* args)

// The real -1, then the count check with the built-in's own text; false when it failed.
bool Begin(RValue* result, int32_t argc, int32_t wanted, const char* name) {
  // Written before any check, so each later early return already has its answer. Getters overwrite
  // it on success; the setters don't, so -1 from a setter says nothing about whether it worked.
  RValue_FromReal(result, -1.0);
  if (argc == wanted) return true;
  Error_Report("%s() - wrong number of arguments", name);
  return false;
}

// The camera named by the first argument, after the count check; null when either fails.
CCamera* CameraArgument(RValue* result, int32_t argc, RValue* args, int32_t wanted,
                        const char* name) {
  // The count is checked before the first argument is read, so a call with too few arguments never
  // reaches args[0]. Only a wrong count is reported here; an id without a camera just gives null.
  if (!Begin(result, argc, wanted, name)) return nullptr;
  return g_CameraManager.GetCamera(KVGI32(args, 0));
}

// Answers a new array of 16 reals in the order the matrix stores them. The result still holds the
// real -1 from Begin, so its fields can be overwritten directly with nothing to release first.
void AnswerMatrix(RValue* result, const Matrix4& matrix) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->Grow(16);
  for (int32_t i = 0; i < 16; ++i) RValue_FromReal(array->ElementAt(i), matrix.m[i]);
  result->arr = array;
  result->flags = 0;
  result->kind = KIND_ARRAY;
}

// camera_set_view_mat and camera_set_proj_mat: 16 entries of an array, row-major.
void SetMatrixFromArray(RValue* result, int32_t argc, RValue* args, const char* name,
                        bool projection) {
  // Every check comes before the camera is touched, so a call refused for its count, its id, its
  // array or its length leaves both matrices as they were.
  CCamera* camera = CameraArgument(result, argc, args, 2, name);
  if (camera == nullptr) return;
  const RValue* value = &args[1];
  // The kind is tested first because arr only means something in an array value.
  if (RValue_Kind(value) != KIND_ARRAY || value->arr == nullptr) {
    Error_Report("%s() - array invalid (has it been created properly?)", name);
    return;
  }
  RefDynamicArrayOfRValue* array = value->arr;
  if (array->Length() != 16) {
    Error_Report("%s() - must be 16 entries in array", name);
    return;
  }
  // All entries are converted into a local copy before the camera changes. Script numbers are
  // doubles and are narrowed to float here.
  float m[16];
  for (int32_t i = 0; i < 16; ++i) m[i] = float(RValue_ToReal(array->ElementAt(i)));
  // A pending rebuild would overwrite the new matrix.
  if (camera->IsViewDirty()) camera->Rebuild();
  if (projection) {
    camera->SetProjMat(m);
  } else {
    camera->SetViewMat(m);
  }
}

// Shared by the three script setters, with `which` choosing the slot. The built-in's name is
// passed on so that errors can name the function the script called.
void SetScriptFromArgument(RValue* result, int32_t argc, RValue* args, const char* name,
                           CameraScript which) {
  CCamera* camera = CameraArgument(result, argc, args, 2, name);
  // The order matters for errors: when the camera is missing, the script reference is not examined
  // at all, so the call ends without a complaint about it.
  if (camera == nullptr || !Script_CheckReference(&args[1], name)) return;
  camera->SetScript(which, &args[1]);
}

// Copies the stored script value over the -1, in whatever form the camera holds it.
void AnswerScript(RValue* result, int32_t argc, RValue* args, const char* name, CameraScript which) {
  CCamera* camera = CameraArgument(result, argc, args, 1, name);
  if (camera != nullptr) RValue_Assign(result, &camera->GetScript(which));
}

// A getter of one float field.
template <float (CCamera::*Field)() const>
void AnswerField(RValue* result, int32_t argc, RValue* args, const char* name) {
  if (CCamera* camera = CameraArgument(result, argc, args, 1, name)) {
    RValue_FromReal(result, (camera->*Field)());
  }
}

KV_CAMERA_BUILTIN(F_CameraCreate) {
  RValue_FromReal(result, -1.0);
  // Checks the count itself instead of calling Begin because its error text is different.
  if (argc != 0) {
    Error_Report("camera_create() - doesn't take any arguments");
    return;
  }
  RValue_FromReal(result, g_CameraManager.CreateCamera()->GetID());
}

KV_CAMERA_BUILTIN(F_CameraCreateView) {
  RValue_FromReal(result, -1.0);
  // Refused before the camera is created, so a short call leaves no unused camera in the manager.
  if (argc < 4) {
    Error_Report("camera_create_view() - must have at least 4 arguments");
    return;
  }
  CCamera* camera = g_CameraManager.CreateCamera();
  camera->SetViewX(KVGF(args, 0));
  camera->SetViewY(KVGF(args, 1));
  camera->SetViewWidth(KVGF(args, 2));
  camera->SetViewHeight(KVGF(args, 3));
  // Arguments from the fifth on are optional and each has its own default. With seven arguments,
  // args[6] is the horizontal speed, the vertical speed falls back to -1 and both borders to 0.
  camera->SetViewAngle(argc > 4 ? KVGF(args, 4) : 0.0f);
  camera->SetTarget(argc > 5 ? KVGI32(args, 5) : -1);
  camera->SetSpeed(argc > 6 ? KVGF(args, 6) : -1.0f, argc > 7 ? KVGF(args, 7) : -1.0f);
  camera->SetBorder(argc > 8 ? KVGF(args, 8) : 0.0f, argc > 9 ? KVGF(args, 9) : 0.0f);
  // Builds the matrices at once from the values just set, where the setters below only mark the
  // view dirty. It has to follow all the setters above.
  camera->Rebuild();
  RValue_FromReal(result, camera->GetID());
}

KV_CAMERA_BUILTIN(F_CameraDestroy) {
  CCamera* camera = CameraArgument(result, argc, args, 1, "camera_destroy");
  if (camera == nullptr) return;
  // Cleared before the camera is destroyed, so that the manager isn't left with a destroyed camera
  // as its active one.
  if (g_CameraManager.GetActive() == camera) g_CameraManager.SetActive(-1);
  g_CameraManager.DestroyCamera(camera->GetID());
}

KV_CAMERA_BUILTIN(F_CameraApply) {
  if (CCamera* camera = CameraArgument(result, argc, args, 1, "camera_apply")) camera->Apply();
}

KV_CAMERA_BUILTIN(F_CameraGetActive) {
  // Takes no arguments and doesn't check the count; extra ones are ignored. Having no active
  // camera is a normal answer of -1, not an error.
  const CCamera* active = g_CameraManager.GetActive();
  RValue_FromReal(result, active ? active->GetID() : -1);
}

KV_CAMERA_BUILTIN(F_CameraGetDefault) {
  // Looks the stored id up instead of answering it directly, so a default whose camera can no
  // longer be found gives -1 and not a stale id.
  const CCamera* camera = g_CameraManager.GetCamera(g_DefaultCameraId);
  RValue_FromReal(result, camera ? camera->GetID() : -1);
}

KV_CAMERA_BUILTIN(F_CameraSetDefault) {
  // The default changes only when the id finds a camera; otherwise the previous default stays.
  if (const CCamera* camera = g_CameraManager.GetCamera(KVGI32(args, 0))) {
    g_DefaultCameraId = camera->GetID();
  }
}

// This and the next handler differ only in the last flag, which picks the view or the projection
// matrix.
KV_CAMERA_BUILTIN(F_CameraSetViewMat) {
  SetMatrixFromArray(result, argc, args, "camera_set_view_mat", false);
}
KV_CAMERA_BUILTIN(F_CameraSetProjMat) {
  SetMatrixFromArray(result, argc, args, "camera_set_proj_mat", true);
}
KV_CAMERA_BUILTIN(F_CameraSetUpdateScript) {
  SetScriptFromArgument(result, argc, args, "camera_set_update_script", CameraScript::Update);
}
KV_CAMERA_BUILTIN(F_CameraSetBeginScript) {
  SetScriptFromArgument(result, argc, args, "camera_set_begin_script", CameraScript::Begin);
}
KV_CAMERA_BUILTIN(F_CameraSetEndScript) {
  SetScriptFromArgument(result, argc, args, "camera_set_end_script", CameraScript::End);
}

KV_CAMERA_BUILTIN(F_CameraSetViewPos) {
  if (CCamera* camera = CameraArgument(result, argc, args, 3, "camera_set_view_pos")) {
    camera->SetViewX(KVGF(args, 1));
    camera->SetViewY(KVGF(args, 2));
    // Only marks the view; the rebuild waits until something needs the matrices, as
    // camera_get_view_mat does. Without the mark, that getter would answer a matrix for the old
    // position.
    camera->SetViewDirty(true);
  }
}
KV_CAMERA_BUILTIN(F_CameraSetViewSize) {
  if (CCamera* camera = CameraArgument(result, argc, args, 3, "camera_set_view_size")) {
    camera->SetViewWidth(KVGF(args, 1));
    camera->SetViewHeight(KVGF(args, 2));
    // The size needs the same mark as the position, since camera_get_proj_mat also rebuilds only
    // when it is set.
    camera->SetViewDirty(true);
  }
}
KV_CAMERA_BUILTIN(F_CameraSetViewSpeed) {
  if (CCamera* camera = CameraArgument(result, argc, args, 3, "camera_set_view_speed")) {
    // Speed, border and target are stored without marking the view dirty, unlike position, size
    // and angle, so setting them doesn't ask for a rebuild.
    camera->SetSpeed(KVGF(args, 1), KVGF(args, 2));
  }
}
KV_CAMERA_BUILTIN(F_CameraSetViewBorder) {
  if (CCamera* camera = CameraArgument(result, argc, args, 3, "camera_set_view_border")) {
    camera->SetBorder(KVGF(args, 1), KVGF(args, 2));
  }
}
KV_CAMERA_BUILTIN(F_CameraSetViewAngle) {
  if (CCamera* camera = CameraArgument(result, argc, args, 2, "camera_set_view_angle")) {
    camera->SetViewAngle(KVGF(args, 1));
    // The angle is part of the view too, so a change to it must also set the mark.
    camera->SetViewDirty(true);
  }
}
KV_CAMERA_BUILTIN(F_CameraSetViewTarget) {
  if (CCamera* camera = CameraArgument(result, argc, args, 2, "camera_set_view_target")) {
    camera->SetTarget(KVGI32(args, 1));
  }
}

KV_CAMERA_BUILTIN(F_CameraGetViewMat) {
  if (CCamera* camera = CameraArgument(result, argc, args, 1, "camera_get_view_mat")) {
    // Catches up with setters called since the last rebuild: after camera_set_view_pos(id, 100,
    // 50), the array answered here already reflects 100 and 50.
    if (camera->IsViewDirty()) camera->Rebuild();
    AnswerMatrix(result, camera->GetViewMatrix());
  }
}
KV_CAMERA_BUILTIN(F_CameraGetProjMat) {
  if (CCamera* camera = CameraArgument(result, argc, args, 1, "camera_get_proj_mat")) {
    // The same flag covers both matrices, so the projection also needs the pending rebuild before
    // it is read.
    if (camera->IsViewDirty()) camera->Rebuild();
    AnswerMatrix(result, camera->ProjectionForDrawing());
  }
}
KV_CAMERA_BUILTIN(F_CameraGetUpdateScript) {
  AnswerScript(result, argc, args, "camera_get_update_script", CameraScript::Update);
}
KV_CAMERA_BUILTIN(F_CameraGetBeginScript) {
  AnswerScript(result, argc, args, "camera_get_begin_script", CameraScript::Begin);
}
KV_CAMERA_BUILTIN(F_CameraGetEndScript) {
  AnswerScript(result, argc, args, "camera_get_end_script", CameraScript::End);
}

// This and the field getters below read the stored value directly and never rebuild, so a new
// position or size shows up here at once, even while the view is still dirty.
KV_CAMERA_BUILTIN(F_CameraGetViewX) { AnswerField<&CCamera::GetViewX>(result, argc, args, "camera_get_view_x"); }
KV_CAMERA_BUILTIN(F_CameraGetViewY) { AnswerField<&CCamera::GetViewY>(result, argc, args, "camera_get_view_y"); }
KV_CAMERA_BUILTIN(F_CameraGetViewWidth) {
  AnswerField<&CCamera::GetViewWidth>(result, argc, args, "camera_get_view_width");
}
KV_CAMERA_BUILTIN(F_CameraGetViewHeight) {
  AnswerField<&CCamera::GetViewHeight>(result, argc, args, "camera_get_view_height");
}
KV_CAMERA_BUILTIN(F_CameraGetViewSpeedX) {
  AnswerField<&CCamera::GetSpeedX>(result, argc, args, "camera_get_view_speed_x");
}
KV_CAMERA_BUILTIN(F_CameraGetViewSpeedY) {
  AnswerField<&CCamera::GetSpeedY>(result, argc, args, "camera_get_view_speed_y");
}
KV_CAMERA_BUILTIN(F_CameraGetViewBorderX) {
  AnswerField<&CCamera::GetBorderX>(result, argc, args, "camera_get_view_border_x");
}
KV_CAMERA_BUILTIN(F_CameraGetViewBorderY) {
  AnswerField<&CCamera::GetBorderY>(result, argc, args, "camera_get_view_border_y");
}
KV_CAMERA_BUILTIN(F_CameraGetViewAngle) {
  AnswerField<&CCamera::GetViewAngle>(result, argc, args, "camera_get_view_angle");
}

// A target is an instance or object: a reference value whose payload carries the quiet-NaN bits
// over the target; none stays the real it is.
KV_CAMERA_BUILTIN(F_CameraGetViewTarget) {
  const CCamera* camera = CameraArgument(result, argc, args, 1, "camera_get_view_target");
  if (camera == nullptr) return;
  const int32_t target = camera->GetTarget();
  // Any negative target counts as none and is answered unchanged as a real. Zero is a valid target
  // and takes the reference path below.
  if (target < 0) {
    RValue_FromReal(result, target);
    return;
  }
  RValue_SetInstanceRef(result, target);
}

}  // namespace

// The handlers above are local to this file, so this table is the only way to them: a new built-in
// needs a row here as well as its handler.
void Camera_RegisterFunctions() {
  struct Entry {
    const char* name;
    BuiltinFunctionHandler handler;
    // The count handed over at registration. Handlers with a count check still make it themselves;
    // for camera_create_view the 4 is a minimum, as its handler reads up to ten arguments.
    int32_t argc;
  };
  static const Entry kCameraFunctions[] = {
      {"camera_create", F_CameraCreate, 0},
      {"camera_create_view", F_CameraCreateView, 4},
      {"camera_destroy", F_CameraDestroy, 1},
      {"camera_apply", F_CameraApply, 1},
      {"camera_get_active", F_CameraGetActive, 0},
      {"camera_get_default", F_CameraGetDefault, 0},
      {"camera_set_default", F_CameraSetDefault, 1},
      {"camera_set_view_mat", F_CameraSetViewMat, 2},
      {"camera_set_proj_mat", F_CameraSetProjMat, 2},
      {"camera_set_update_script", F_CameraSetUpdateScript, 2},
      {"camera_set_begin_script", F_CameraSetBeginScript, 2},
      {"camera_set_end_script", F_CameraSetEndScript, 2},
      {"camera_set_view_pos", F_CameraSetViewPos, 3},
      {"camera_set_view_size", F_CameraSetViewSize, 3},
      {"camera_set_view_speed", F_CameraSetViewSpeed, 3},
      {"camera_set_view_border", F_CameraSetViewBorder, 3},
      {"camera_set_view_angle", F_CameraSetViewAngle, 2},
      {"camera_set_view_target", F_CameraSetViewTarget, 2},
      {"camera_get_view_mat", F_CameraGetViewMat, 1},
      {"camera_get_proj_mat", F_CameraGetProjMat, 1},
      {"camera_get_update_script", F_CameraGetUpdateScript, 1},
      {"camera_get_begin_script", F_CameraGetBeginScript, 1},
      {"camera_get_end_script", F_CameraGetEndScript, 1},
      {"camera_get_view_x", F_CameraGetViewX, 1},
      {"camera_get_view_y", F_CameraGetViewY, 1},
      {"camera_get_view_width", F_CameraGetViewWidth, 1},
      {"camera_get_view_height", F_CameraGetViewHeight, 1},
      {"camera_get_view_speed_x", F_CameraGetViewSpeedX, 1},
      {"camera_get_view_speed_y", F_CameraGetViewSpeedY, 1},
      {"camera_get_view_border_x", F_CameraGetViewBorderX, 1},
      {"camera_get_view_border_y", F_CameraGetViewBorderY, 1},
      {"camera_get_view_angle", F_CameraGetViewAngle, 1},
      {"camera_get_view_target", F_CameraGetViewTarget, 1},
  };
  for (const Entry& entry : kCameraFunctions) Function_Register(entry.name, entry.handler, entry.argc);
  // The view built-ins are registered here as well, so one call sets up both groups.
  View_RegisterFunctions();
}
