// The gesture built-ins: setters and getters of the recogniser's thresholds. Times are given and
// answered in seconds, distances in inches, angles in degrees.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/IO/Gesture.h"

namespace {

// Script calls reach one shared GestureSettings object, g_GestureSettings, through small handlers
// that come mostly as a setter and a getter for each threshold. A setter converts its argument to
// the stored unit and writes it at once; the matching getter converts it back into the result.
// Nothing is range-checked or cached here, so a later read sees the last value written. The table
// at the end binds script names to the handlers and is handed over in one registration call.
GestureSettings& S() { return g_GestureSettings; }
// Seconds become whole microseconds, with any remaining fraction cut off toward zero: 0.5 is
// stored as 500000, and the time getters divide by 1000000.0 to answer 0.5 again.
int64_t Microseconds(RValue* args) { return int64_t(KVGR(args, 0) * 1000000.0); }
void Answer(RValue* result, double value) { RValue_FromReal(result, value); }

KV_BUILTIN(F_GestureDragTime) { S().dragTime = Microseconds(args); }
KV_BUILTIN(F_GestureGetDragTime) { Answer(result, double(S().dragTime) / 1000000.0); }
// Distances, speeds and angles are stored as float, so a getter can answer a slightly different
// double: 0.1 comes back as about 0.10000000149.
KV_BUILTIN(F_GestureDragDistance) { S().dragDistance = float(KVGR(args, 0)); }
KV_BUILTIN(F_GestureGetDragDistance) { Answer(result, S().dragDistance); }
KV_BUILTIN(F_GestureFlickSpeed) { S().flickSpeed = float(KVGR(args, 0)); }
KV_BUILTIN(F_GestureGetFlickSpeed) { Answer(result, S().flickSpeed); }
KV_BUILTIN(F_GestureDoubleTapTime) { S().doubleTapTime = Microseconds(args); }
KV_BUILTIN(F_GestureGetDoubleTapTime) { Answer(result, double(S().doubleTapTime) / 1000000.0); }
KV_BUILTIN(F_GestureDoubleTapDistance) { S().doubleTapDistance = float(KVGR(args, 0)); }
KV_BUILTIN(F_GestureGetDoubleTapDistance) { Answer(result, S().doubleTapDistance); }
KV_BUILTIN(F_GesturePinchDistance) { S().pinchDistance = float(KVGR(args, 0)); }
KV_BUILTIN(F_GestureGetPinchDistance) { Answer(result, S().pinchDistance); }
KV_BUILTIN(F_GesturePinchAngleTowards) { S().pinchAngleTowards = float(KVGR(args, 0)); }
KV_BUILTIN(F_GestureGetPinchAngleTowards) { Answer(result, S().pinchAngleTowards); }
KV_BUILTIN(F_GesturePinchAngleAway) { S().pinchAngleAway = float(KVGR(args, 0)); }
KV_BUILTIN(F_GestureGetPinchAngleAway) { Answer(result, S().pinchAngleAway); }
KV_BUILTIN(F_GestureRotateTime) { S().rotateTime = Microseconds(args); }
KV_BUILTIN(F_GestureGetRotateTime) { Answer(result, double(S().rotateTime) / 1000000.0); }
KV_BUILTIN(F_GestureRotateAngle) { S().rotateAngle = float(KVGR(args, 0)); }
KV_BUILTIN(F_GestureGetRotateAngle) { Answer(result, S().rotateAngle); }
// The argument is read as a truth value, so the getter can answer only 1 or 0 and no number of
// taps is kept.
KV_BUILTIN(F_GestureTapCount) { S().tapCount = KVGB(args, 0); }
KV_BUILTIN(F_GestureGetTapCount) { Answer(result, S().tapCount ? 1 : 0); }

// The last column is the argument count: 1 for a setter, which reads argument 0 without looking at
// argc, and 0 for a getter.
constexpr BuiltinTableEntry kGestures[] = {
    {"gesture_drag_time", F_GestureDragTime, 1},
    {"gesture_get_drag_time", F_GestureGetDragTime, 0},
    {"gesture_drag_distance", F_GestureDragDistance, 1},
    {"gesture_get_drag_distance", F_GestureGetDragDistance, 0},
    {"gesture_flick_speed", F_GestureFlickSpeed, 1},
    {"gesture_get_flick_speed", F_GestureGetFlickSpeed, 0},
    {"gesture_double_tap_time", F_GestureDoubleTapTime, 1},
    {"gesture_get_double_tap_time", F_GestureGetDoubleTapTime, 0},
    {"gesture_double_tap_distance", F_GestureDoubleTapDistance, 1},
    {"gesture_get_double_tap_distance", F_GestureGetDoubleTapDistance, 0},
    {"gesture_pinch_distance", F_GesturePinchDistance, 1},
    {"gesture_get_pinch_distance", F_GestureGetPinchDistance, 0},
    {"gesture_pinch_angle_towards", F_GesturePinchAngleTowards, 1},
    {"gesture_get_pinch_angle_towards", F_GestureGetPinchAngleTowards, 0},
    {"gesture_pinch_angle_away", F_GesturePinchAngleAway, 1},
    {"gesture_get_pinch_angle_away", F_GestureGetPinchAngleAway, 0},
    {"gesture_rotate_time", F_GestureRotateTime, 1},
    {"gesture_get_rotate_time", F_GestureGetRotateTime, 0},
    {"gesture_rotate_angle", F_GestureRotateAngle, 1},
    {"gesture_get_rotate_angle", F_GestureGetRotateAngle, 0},
    {"gesture_tap_count", F_GestureTapCount, 1},
    {"gesture_get_tap_count", F_GestureGetTapCount, 0},
};

}  // namespace

void Gesture_RegisterFunctions() { Function_RegisterTable(kGestures); }
