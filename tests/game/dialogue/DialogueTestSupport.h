// A run of the default data with a campaign's globals, for the dialogue box: conversations are
// started as the game starts them, the box is stepped frame by frame, and what the neighbours
// were asked is read from the call log. A test of what a conversation's end leads to may move the
// line index itself, as the advance does: the index rises, and past the last line the box closes.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/dialogue/Dialogue.h"
#include "game/items/ItemRecord.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_FUNCTION(event_user);

// with (instance) event_user(n), run as the game's own code runs it.
KV_LAMBDA(DialogueTestRaise) {
  const ksl::Value n = args[1];
  ksl.With(args[0], [&] { ksl.Call(f_event_user, n); });
  return ksl::Value();
}

namespace dialogue_test {

using ksl::Value;
using namespace dialogue;
using items::At;

inline Value Field(const Value& instance, const char* name) {
  return game_test::CallBuiltin("variable_instance_get", {instance, name});
}
inline void SetField(const Value& instance, const char* name, const Value& value) {
  game_test::CallBuiltin("variable_instance_set", {instance, name, value});
}
inline int32_t Length(const Value& array) {
  return array.Kind() == KIND_ARRAY ? int32_t(game_test::ArrayLength(array)) : -1;
}
inline bool Exists(const Value& instance) { return game_test::CallBuiltin("instance_exists", {instance}).Truth(); }
inline int32_t Count(int32_t object) { return game_test::CallBuiltin("instance_number", {object}).Int(); }
// The box buttons (or any obj_btn) of a type now standing.
inline int32_t ButtonsOfType(int32_t type) {
  int32_t n = 0;
  for (int32_t i = 0; i < Count(kObjBtn); ++i) {
    const Value b = game_test::CallBuiltin("instance_find", {kObjBtn, i});
    if (Field(b, "type") == Value(type)) ++n;
  }
  return n;
}
inline KVObjectBase* AsObject(const Value& instance) {
  return static_cast<KVObjectBase*>(Instance_FindById(instance.Int()));
}

// The next line's index, as the advance moves it: past the last line the box closes for good.
inline void PlayLineIn(const Value& box) {
  const Value line = Field(box, "current_text") + Value(1);
  SetField(box, "current_text", line);
  if (line >= Field(box, "length")) {
    SetField(box, "inc", -1);
    SetField(box, "time", Value(1) - Field(box, "anim_speed"));
    SetField(box, "swap_chars", false);
    SetField(box, "deleting", true);
  }
}

class DialogueRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->LogInsteadOf<"award_achievement">();  // what a conversation's end asks of the store
    run->Frames(1);
    Call("build_data", {});
    Call("define_globals", {});
    game_test::SetStartStatTable();
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_gamepad_mode_enabled", false);
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  static Value Call(const char* script, std::initializer_list<Value> arguments, KVObjectBase* self = nullptr) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, self);
  }
  Value Open(const Value& conversation) { return Call("dialog_create", {conversation}); }
  Value Global(const char* name) const { return run->Global(name); }
  void Mark() { mark_ = run->Calls().size(); }
  std::vector<std::string> Logged(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }
  // The same, less the typewriter's voices (sounds 143 and 160) that a typed line plays.
  std::vector<std::string> LoggedUnvoiced(std::initializer_list<const char*> names) const {
    std::vector<std::string> out;
    for (std::string& call : Logged(names)) {
      if (call != "sound_play(143)" && call != "sound_play(160)") out.push_back(std::move(call));
    }
    return out;
  }
  // A new instance of an object; the first one made after the start takes a plain object's id.
  static Value Make(int32_t object, double x = 0, double y = 0) {
    constexpr int32_t kPlainObject = 14;
    if (Count(kPlainObject) == 0) game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject});
    return game_test::CallBuiltin("instance_create_depth", {x, y, 0, object});
  }
  static void PlayLine(const Value& box) { PlayLineIn(box); }
  // The box's advance (its User event 0), as its next-line button raises it.
  static void Advance(const Value& box) { game_test::CallScript(DialogueTestRaise, {box, 0}); }
  // The box at the line before `line`, open, then advanced to it.
  void AdvanceTo(const Value& box, int32_t line) {
    SetField(box, "current_text", line - 1);
    Advance(box);
  }

  std::unique_ptr<game_test::GameRun> run;
  size_t mark_ = 0;
};

}  // namespace dialogue_test
