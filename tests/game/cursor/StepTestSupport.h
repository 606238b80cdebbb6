// The navigation step run by a test: in gamepad mode, the test sets this step's input actions in
// obj_gp's table (as obj_gp leaves them), raises the controller's Begin Step outside a frame and
// reads what it changed.
#pragma once
#include <initializer_list>
#include <utility>

#include <string>

#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Script/ScriptError.h"
#include "tests/game/cursor/CursorTestSupport.h"

void ksl_Object_obj_control_Step_1(KVObjectBase* self, KVObjectBase* other);

namespace game_test {

constexpr int32_t kActUp = 0, kActDown = 1, kActLeft = 2, kActRight = 3, kActConfirm = 4, kActBack = 5;
constexpr int32_t kActFourth = 9, kActLeftShoulder = 10, kActRightShoulder = 11, kActSelect = 12;
constexpr int32_t kHeld = 0, kPressed = 1, kReleased = 2;

class StepRun : public CursorRun {
 public:
  void StartStep(int32_t room) {
    Start(room);
    SetGlobal("g_gamepad_mode_enabled", true);
    control = ControlId();
    ClearInput();
  }
  // One Begin Step of the controller.
  void Step() {
    CInstance* c = run->Instances(kObjControl).front();
    try {
      ksl_Object_obj_control_Step_1(c, c);
    } catch (const KVKSLException& e) {
      const ksl::Value error(e.Value());
      ADD_FAILURE() << "the step failed: " << CallBuiltin("variable_struct_get", {error, "longMessage"}).Text();
    }
  }
  void State(int32_t action, int32_t state, bool on) {
    CallBuiltin("array_set", {ArrayAt(Get(Gp(), "inputs"), action), state, on});
  }
  void ClearInput() {
    for (int32_t a = 0; a < 18; ++a) {
      for (int32_t s = 0; s < 3; ++s) State(a, s, false);
    }
  }
  // A press: held and pressed in this step, then held only.
  void Press(int32_t action) {
    State(action, kHeld, true);
    State(action, kPressed, true);
  }
  void Settle(int32_t action) { State(action, kPressed, false); }
  void Release(int32_t action) {
    State(action, kHeld, false);
    State(action, kPressed, false);
    State(action, kReleased, true);
  }
  // A step with the action pressed, then the press spent.
  void StepPressing(int32_t action) {
    Press(action);
    Step();
    ClearInput();
  }
  // A key as the frame's input leaves it for the step (held, pressed this frame).
  static void Key(int32_t key, bool held, bool pressed = false) {
    g_InputFrame.keyHeld[key] = held ? 1 : 0;
    g_InputFrame.keyPressed[key] = pressed ? 1 : 0;
  }
  ksl::Value Current() { return Get(control, "gp_current_btn"); }
  void SetCurrent(const ksl::Value& target) { Set(control, "gp_current_btn", target); }

  // An instance of the object with a 16 x 16 box at (x, y) and the fields.
  ksl::Value Thing(int32_t object, double x, double y, std::initializer_list<std::pair<const char*, ksl::Value>> fields = {}) {
    const ksl::Value i = Make(object, x, y);
    Box(i, x, y, 16, 16);
    for (const auto& [name, value] : fields) Set(i, name, value);
    return i;
  }

  ksl::Value control;
};

}  // namespace game_test
