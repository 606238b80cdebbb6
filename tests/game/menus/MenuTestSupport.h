// A run of the default data for the menus' tests: the game's own start-up, then the main menu
// room entered as the title sequence enters it; the menu scripts are called as the game calls
// them, and what the neighbouring stand-ins were asked is read from the call log.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/menus/Menus.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/game/town/TownTestSupport.h"

namespace menus_test {

using ksl::Value;
using namespace menus;

using town_test::AsObject;
using town_test::Field;
using town_test::SetField;
inline Value IdOf(CInstance* instance) { return Value(double(instance->id)); }

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  // The main menu room, as the title sequence leaves for it; `frames` run after.
  void EnterMenu(int32_t frames = 2) {
    run->EnterRoom(kRoomMenu);
    run->Frames(frames);
    ASSERT_EQ(run->Room(), kRoomMenu);
  }
  static Value Call(const char* script, std::initializer_list<Value> arguments, KVObjectBase* self = nullptr) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, self);
  }
  static Value As(const Value& instance, const char* script, std::initializer_list<Value> arguments = {}) {
    return Call(script, arguments, AsObject(instance));
  }
  CInstance* Menu() const {
    const auto all = run->Instances(kObjMenu);
    return all.empty() ? nullptr : all.front();
  }
  Value MenuField(const char* name) const { return run->Variable(Menu(), name); }
  void SetMenuField(const char* name, const Value& value) const { SetField(IdOf(Menu()), name, value); }
  // The page buttons of the screen, in the order they were made.
  std::vector<CInstance*> PageButtons() const {
    std::vector<CInstance*> out;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "menu").Truth()) out.push_back(b);
    }
    return out;
  }
  std::vector<std::pair<double, double>> Places(const std::vector<CInstance*>& buttons) const {
    std::vector<std::pair<double, double>> out;
    for (CInstance* b : buttons) out.emplace_back(run->Variable(b, "x").Real(), run->Variable(b, "y").Real());
    return out;
  }
  void Mark() { mark_ = run->Calls().size(); }
  std::vector<std::string> Logged(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }
  size_t CallsOf(const char* name) const {
    size_t n = 0;
    for (size_t i = mark_; i < run->Calls().size(); ++i) n += run->Calls()[i].name == name ? 1 : 0;
    return n;
  }

  std::unique_ptr<game_test::GameRun> run;
  size_t mark_ = 0;
};

}  // namespace menus_test
