// A run of the default data with the controller at hand: its fields read and written by name,
// its events called directly, and the calls the stand-ins logged since a mark.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {

constexpr int32_t kObjControl = 76;

class ControllerRun : public DefaultDataRunTest {
 protected:
  void SetUp() override {
    DefaultDataRunTest::SetUp();
    if (run == nullptr) return;
    ASSERT_EQ(run->Instances(kObjControl).size(), 1u);
    // The controller's tests follow what it asks of its bubble and popups, not their drawing.
    run->LogInsteadOf<"tooltip_clear">();
    run->LogInsteadOf<"draw_speech_bubble">();
    run->LogInsteadOf<"show_unlocked_popup">();
    // And what it asks of the town: the windows it opens and the textures it fetches.
    run->LogInsteadOf<"toggle_building">();
    run->LogInsteadOf<"texture_load">();
  }
  // The hero's containers and stat table as a new game's start leaves them (its bag, which the
  // run-end summary lays out, among them), for a test that reaches a run's rooms without a game.
  void StartAGame() {
    CallScript(ScriptNamed("define_globals"), {});
    SetStartStatTable();
  }
  CInstance* Control() { return run->Instances(kObjControl).front(); }
  ksl::Value Get(const char* name) { return run->Variable(Control(), name); }
  void Set(const char* name, const ksl::Value& value) { Set(Control(), name, value); }
  static void Set(CInstance* instance, const char* name, const ksl::Value& value) {
    Variable_SetOnObject(instance, Variable_GetSlotForName(name), ARRAY_NO_INDEX, value.Raw());
  }
  // Runs a controller event (its compiled function) now, outside a frame.
  void Raise(void (*event)(KVObjectBase*, KVObjectBase*)) { event(Control(), Control()); }

  // Runs a drawing event now; the draws it recorded.
  std::vector<RecordedDraw> RaiseAndRecord(void (*event)(KVObjectBase*, KVObjectBase*)) {
    const size_t before = run->Draws().size();
    Raise(event);
    return {run->Draws().begin() + ptrdiff_t(before), run->Draws().end()};
  }
  static void SetGlobal(const char* name, const ksl::Value& v) { CallBuiltin("variable_global_set", {name, v}); }

  void Mark() { mark_ = run->Calls().size(); }
  // The calls of that name since the mark.
  std::vector<LoggedCall> CallsOf(const std::string& name) const {
    std::vector<LoggedCall> found;
    const auto& calls = run->Calls();
    for (size_t i = mark_; i < calls.size(); ++i) {
      if (calls[i].name == name) found.push_back(calls[i]);
    }
    return found;
  }
  // The first arguments of those calls, as numbers.
  std::vector<double> FirstArguments(const std::string& name) const {
    std::vector<double> out;
    for (const LoggedCall& c : CallsOf(name)) out.push_back(c.args.empty() ? -999 : c.args[0].Real());
    return out;
  }
  size_t SoundsPlayed(double sound) const {
    size_t n = 0;
    for (double s : FirstArguments("sound_play")) n += s == sound ? 1 : 0;
    return n;
  }
  CInstance* Make(int32_t object) {
    const ksl::Value made = CallBuiltin("instance_create_depth", {0, 0, 0, object});
    for (CInstance* i : run->Instances(object)) {
      if (i->id == made.Int()) return i;
    }
    return nullptr;
  }

 private:
  size_t mark_ = 0;
};

}  // namespace game_test
