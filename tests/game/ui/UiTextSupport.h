// A run of the default data with a save area of the test's own, for the text, prompt, colour and
// drawing scripts: the test writes localised text files there (read before the game's own),
// calls the scripts as game code would and reads what they drew since a mark.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {

class UiTextRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    home = (std::filesystem::temp_directory_path() / ("kv_ui_text_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/kvdice");
    WriteSaveFile("options.ini", "[options]\n" + options);
    run = std::make_unique<GameRun>(RunOptions{.dataHome = home});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
    run.reset();
    if (!home.empty()) std::filesystem::remove_all(home);
  }

  // A file of the game's save area.
  void WriteSaveFile(const std::string& name, const std::string& text) {
    std::ofstream(home + "/kvdice/" + name, std::ios::binary) << text;
  }
  void RemoveSaveFile(const std::string& name) { std::filesystem::remove(home + "/kvdice/" + name); }

  // A game script of the running program, with the global struct (or an instance) as self.
  ksl::Value Call(const char* script, std::initializer_list<ksl::Value> arguments, KVObjectBase* self = nullptr) {
    return CallScript(ScriptNamed(script), arguments, self);
  }
  std::string Text(const char* script, std::initializer_list<ksl::Value> arguments) {
    const ksl::Value v = Call(script, arguments);
    EXPECT_EQ(v.Kind(), uint32_t(KIND_STRING)) << script;
    return v.Text();
  }
  std::string Gtxt(std::initializer_list<ksl::Value> arguments) { return Text("gtxt", arguments); }

  CInstance* Make(int32_t object, double x = 0, double y = 0) {
    const ksl::Value made = CallBuiltin("instance_create_depth", {x, y, 0, object});
    for (CInstance* i : run->Instances(object)) {
      if (i->id == made.Int()) return i;
    }
    ADD_FAILURE() << "no instance of object " << object;
    return nullptr;
  }
  static void Set(CInstance* i, const char* name, const ksl::Value& value) {
    Variable_SetOnObject(i, Variable_GetSlotForName(name), ARRAY_NO_INDEX, value.Raw());
  }
  ksl::Value Get(CInstance* i, const char* name) const { return run->Variable(i, name); }

  // What was drawn since the mark.
  void Mark() { mark_ = run->Draws().size(); }
  std::vector<RecordedDraw> Drawn() const {
    return std::vector<RecordedDraw>(run->Draws().begin() + long(mark_), run->Draws().end());
  }

  std::string options = "window_scale=2\nfullscreen=0\n";  // set before SetUp to change them
  std::string home;
  std::unique_ptr<GameRun> run;

 private:
  size_t mark_ = 0;
};

}  // namespace game_test
