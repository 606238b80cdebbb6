// A run of the default data for the button tests: the pointer and its press come from the test,
// localised texts answer "T<id>", outlined captions are logged rather than drawn, and the test
// makes buttons and other objects, sets and reads their fields, raises their events and reads
// what the stand-ins logged since a mark.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

void ksl_Object_obj_btn_Other_10(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_btn_Other_12(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_btn_Other_13(KVObjectBase* self, KVObjectBase* other);

namespace game_test {

constexpr int32_t kObjSpeechBubble = 10;
constexpr int32_t kObjJournalNew = 22;
constexpr int32_t kObjDialog = 46;
constexpr int32_t kObjMapUi = 75;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjDie = 81;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjIngameMenu = 91;
constexpr int32_t kObjUnlockPopup = 0;

// Where the test puts the pointer, and whether the left button is pressed in this step.
struct TestPointer {
  double x = -100;
  double y = -100;
  bool pressed = false;
};
inline TestPointer g_Pointer;

inline RValue* PointerX(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value(g_Pointer.x));
}
inline RValue* PointerY(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value(g_Pointer.y));
}
inline RValue* PointerPressed(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value(g_Pointer.pressed));
}
inline RValue* TextById(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const int32_t id = argc > 0 ? ksl::Value(args[0]).Int() : -1;
  return ksl::Return(result, ksl::Value(("T" + std::to_string(id)).c_str()));
}
inline RValue* Yes(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, ksl::Value(true));
}

class ButtonRun : public DefaultDataRunTest {
 public:
  static void Set(CInstance* i, const char* name, const ksl::Value& value) {
    Variable_SetOnObject(i, Variable_GetSlotForName(name), ARRAY_NO_INDEX, value.Raw());
  }
  // The pointer on (or off) a point; a press lasts one frame.
  void PointAt(double x, double y) { g_Pointer.x = x, g_Pointer.y = y; }

 protected:
  void SetUp() override {
    g_Pointer = {};
    DefaultDataRunTest::SetUp();
    if (run == nullptr) return;
    run->OverrideScript("ksl_Script_get_mouse_x", PointerX);
    run->OverrideScript("ksl_Script_get_mouse_y", PointerY);
    run->OverrideScript("ksl_Script_mouse_btn_pressed", PointerPressed);
    run->OverrideScript("ksl_Script_gtxt", TextById);
    run->LogInsteadOf<"draw_text_outline">();
    run->SetGlobal("g_battle_ui_visible", true);
  }

  // An instance of the object at (x, y), depth 0.
  CInstance* Make(int32_t object, double x = 0, double y = 0) {
    const ksl::Value made = CallBuiltin("instance_create_depth", {x, y, 0, object});
    for (CInstance* i : run->Instances(object)) {
      if (i->id == made.Int()) return i;
    }
    ADD_FAILURE() << "no instance of object " << object;
    return nullptr;
  }
  // A button of the type at (x, y) whose caption setup is already done.
  CInstance* Button(int32_t type, double x = 100, double y = 100) {
    CInstance* b = Make(kObjBtn, x, y);
    Set(b, "type", type);
    Set(b, "init", true);
    return b;
  }
  void Destroy(CInstance* i) { CallBuiltin("instance_destroy", {i->id}); }
  ksl::Value Get(CInstance* i, const char* name) const { return run->Variable(i, name); }
  double Real(CInstance* i, const char* name) const { return Get(i, name).Real(); }
  bool Truth(CInstance* i, const char* name) const { return Get(i, name).Truth(); }
  CInstance* Control() { return run->Instances(kObjControl).front(); }

  void PressFrame() {
    g_Pointer.pressed = true;
    run->Frames(1);
    g_Pointer.pressed = false;
  }

  void Mark() { mark_ = run->Calls().size(); }
  std::vector<LoggedCall> CallsOf(const std::string& name) const {
    std::vector<LoggedCall> found;
    const auto& calls = run->Calls();
    for (size_t i = mark_; i < calls.size(); ++i) {
      if (calls[i].name == name) found.push_back(calls[i]);
    }
    return found;
  }
  size_t SoundsPlayed(double sound) const {
    size_t n = 0;
    for (const LoggedCall& c : CallsOf("sound_play")) n += !c.args.empty() && c.args[0].Real() == sound ? 1 : 0;
    return n;
  }

 private:
  size_t mark_ = 0;
};

}  // namespace game_test
