// A run of the default data for the cursor tests: the test makes the instances a screen would
// hold, sets their fields, calls the cursor's scripts as the navigation step does and reads what
// they answered, wrote on the controller and logged.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {

constexpr int32_t kObjTown = 1;
constexpr int32_t kObjStatusEffect = 20;
constexpr int32_t kObjJournalNew = 22;
constexpr int32_t kObjMapStructure = 54;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjMap = 78;
constexpr int32_t kObjTownBuilding = 79;
constexpr int32_t kObjDie = 81;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjStaminaBtn = 85;
constexpr int32_t kObjSlider = 87;
constexpr int32_t kObjWoundBtn = 88;
constexpr int32_t kObjGp = 89;
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kObjIngameMenu = 91;

class CursorRun : public ::testing::Test {
 public:
  // Starts the run (in `room` when not -1); the tests that need no pad start without one.
  void Start(int32_t room = -1, int32_t pads = 0) {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    run = std::make_unique<GameRun>(RunOptions{.room = room, .padsAtStart = pads});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->LogInsteadOf<"trace">();
  }
  void SetUp() override { Start(); }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
  }

  // An instance of the object at (x, y), its id.
  ksl::Value Make(int32_t object, double x = 0, double y = 0) {
    return CallBuiltin("instance_create_depth", {x, y, 0, object});
  }
  // A generic button of the type with a 20 x 20 box at (x, y).
  ksl::Value Button(int32_t type, double x, double y) {
    const ksl::Value b = Make(kObjBtn, x, y);
    Set(b, "type", type);
    Box(b, x, y, 20, 20);
    return b;
  }
  // Gives the instance a box of w x h from (x, y) whatever its sprite: a mask of that size.
  void Box(const ksl::Value& i, double x, double y, double w, double h) {
    Set(i, "sprite_index", BoxSprite());
    Set(i, "mask_index", BoxSprite());
    Set(i, "image_xscale", w);
    Set(i, "image_yscale", h);
    Set(i, "x", x);
    Set(i, "y", y);
  }
  static void Set(const ksl::Value& i, const char* name, const ksl::Value& value) {
    CallBuiltin("variable_instance_set", {i, name, value});
  }
  static ksl::Value Get(const ksl::Value& i, const char* name) {
    return CallBuiltin("variable_instance_get", {i, name});
  }
  static double Real(const ksl::Value& i, const char* name) { return Get(i, name).Real(); }
  static ksl::Value ControlId() { return CallBuiltin("instance_find", {kObjControl, 0}); }
  static ksl::Value Gp() { return CallBuiltin("instance_find", {kObjGp, 0}); }
  void SetGlobal(const char* name, const ksl::Value& value) { run->SetGlobal(name, value); }

  // The cursor script of that name, called as the controller calls it.
  ksl::Value Call(const char* script, std::initializer_list<ksl::Value> arguments = {}) {
    CInstance* control = run->Instances(kObjControl).front();
    return CallScript(ScriptNamed(script), arguments, control);
  }

  static std::vector<double> Reals(const ksl::Value& array) {
    std::vector<double> out;
    for (int32_t i = 0; i < int32_t(ArrayLength(array)); ++i) out.push_back(ArrayAt(array, i).Real());
    return out;
  }
  static ksl::Value Array(std::initializer_list<ksl::Value> values) {
    ksl::Value array = CallBuiltin("array_create", {int32_t(values.size()), 0});
    int32_t i = 0;
    for (const ksl::Value& v : values) CallBuiltin("array_set", {array, i++, v});
    return array;
  }

  void Mark() { mark_ = run->Calls().size(); }
  size_t CountOf(const std::string& name, double firstArgument) const {
    size_t n = 0;
    const auto& calls = run->Calls();
    for (size_t i = mark_; i < calls.size(); ++i) {
      n += calls[i].name == name && !calls[i].args.empty() && calls[i].args[0].Real() == firstArgument ? 1 : 0;
    }
    return n;
  }
  std::vector<std::string> Traces() const {
    std::vector<std::string> texts;
    const auto& calls = run->Calls();
    for (size_t i = mark_; i < calls.size(); ++i) {
      if (calls[i].name == "trace" && !calls[i].args.empty()) texts.push_back(calls[i].args[0].Text());
    }
    return texts;
  }

  std::unique_ptr<GameRun> run;

 private:
  // The default data's 1 x 1 white sprite: scaled, its collision box is the scaled frame.
  static ksl::Value BoxSprite() { return CallBuiltin("asset_get_index", {"spr_fill"}); }
  size_t mark_ = 0;
};

}  // namespace game_test
