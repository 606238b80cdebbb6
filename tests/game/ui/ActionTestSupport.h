// A run of the default data set up as a campaign's start (the save tests' fixture), for the
// click actions of the title menu, the options and the run start: buttons are made as the game
// makes them (create_btn), clicked through their click event (user event 2), and a script error
// a click raises fails the test with its message.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Script/ScriptError.h"
#include "tests/game/save/SaveTestSupport.h"

void ksl_Object_obj_btn_Other_12(KVObjectBase* self, KVObjectBase* other);

namespace action_test {

using ksl::Value;
using save_test::Array;
using save_test::Field;
using save_test::SetField;

constexpr int32_t kObjDie = 81;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjMenu = 97;
constexpr int32_t kPlainObject = 14;

class ActionRun : public save_test::SaveRun {
 protected:
  void SetUp() override {
    save_test::SaveRun::SetUp();
    if (run == nullptr) return;
    // The actions are checked for what they ask of the menus and the screen's layout.
    run->LogInsteadOf<"menu_goto">();
    run->LogInsteadOf<"pause_resume">();
    run->LogInsteadOf<"change_gamepad_mode">();
  }
  // A button of the type at (x, y), made and captioned by the game's own maker.
  Value Btn(int32_t type, double x = 100, double y = 100) { return Call("create_btn", {x, y, type}); }
  // A stand-in for the title menu object, which holds the fade-out the actions ask for.
  Value MenuObject() {
    const Value menu = save_test::Make(kObjMenu);
    SetField(menu, "fadeout_dest", -1);
    SetField(menu, "fadeout_pos", -1);
    return menu;
  }
  // The button's click (its user event 2) with a press's click-sound request.
  void Click(const Value& button) {
    SetField(button, "sfx", true);
    KVObjectBase* b = town_test::AsObject(button);
    if (b == nullptr) return;
    try {
      ksl_Object_obj_btn_Other_12(b, b);
    } catch (const KVKSLException& e) {
      Value error(e.Value());
      ADD_FAILURE() << "script error: " << game_test::CallBuiltin("variable_struct_get", {error, "message"}).Text()
                    << " at " << game_test::CallBuiltin("string", {game_test::CallBuiltin("variable_struct_get", {error, "stacktrace"})}).Text();
    }
  }
  bool Exists(const Value& instance) const { return game_test::CallBuiltin("instance_exists", {instance}).Truth(); }
  std::vector<Value> ButtonsOfType(int32_t type) const {
    std::vector<Value> out;
    for (CInstance* i : run->Instances(kObjBtn)) {
      const Value id(static_cast<double>(i->id));
      if (Field(id, "type") == Value(type)) out.push_back(id);
    }
    return out;
  }
  // Sounds played since the mark, in order.
  std::vector<double> Sounds() const {
    std::vector<double> out;
    for (size_t i = mark_; i < run->Calls().size(); ++i) {
      const game_test::LoggedCall& c = run->Calls()[i];
      if (c.name == "sound_play" && !c.args.empty()) out.push_back(c.args[0].Real());
    }
    return out;
  }
  // A file in the run's save folder ("default/<name>") with these bytes.
  void WriteSaveFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder = SaveFolder();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The run's save folder "default/", found through a file the game wrote there.
  std::filesystem::path SaveFolder() {
    if (saveFolder_.empty()) {
      game_test::CallBuiltin("file_text_close", {game_test::CallBuiltin("file_text_open_write", {"default/probe.txt"})});
      saveFolder_ = SaveFile("default/probe.txt").parent_path();
      std::filesystem::remove(saveFolder_ / "probe.txt");
    }
    return saveFolder_;
  }
  bool SaveFileExists(const std::string& name) { return std::filesystem::exists(SaveFolder() / name); }
  // A story save of the slot made by the real saver.
  void SaveSlot(int32_t slot, bool checkpointOnly) {
    InTownAfterTheTutorial();
    run->SetGlobal("g_current_slot", slot);
    run->SetGlobal("g_autosave_enabled", !checkpointOnly);
    Call("save_game", {checkpointOnly});
    FinishSaving();
  }

 private:
  std::filesystem::path saveFolder_;
};

}  // namespace action_test
