// A run of the default data with a game begun (define_globals) for the unlock popup's tests: the
// popup opened as the game's callers open it, read by name, and the sounds played since a mark.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {

constexpr int32_t kObjUnlockPopup = 0;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kKeySpace = 32;

class UnlockPopupRun : public DefaultDataRunTest {
 protected:
  void SetUp() override {
    DefaultDataRunTest::SetUp();
    if (run == nullptr) return;
    run->Frames(1);
    CallScript(ScriptNamed("define_globals"), {});
    SetStartStatTable();
  }
  // show_unlocked_popup(title, text, [attack], [hero], [building], [shard]), as its callers call it.
  ksl::Value Open(std::initializer_list<ksl::Value> arguments) {
    return CallScript(ScriptNamed("show_unlocked_popup"), arguments);
  }
  CInstance* Popup() const {
    const auto popups = run->Instances(kObjUnlockPopup);
    return popups.empty() ? nullptr : popups.front();
  }
  std::vector<CInstance*> Buttons(double type) const {
    std::vector<CInstance*> found;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (Real(b, "type") == type) found.push_back(b);
    }
    return found;
  }
  ksl::Value Get(CInstance* i, const char* name) const { return run->Variable(i, name); }
  double Real(CInstance* i, const char* name) const { return Get(i, name).Real(); }
  bool Truth(CInstance* i, const char* name) const { return Get(i, name).Truth(); }
  // A text of the game's language, as gtxt gives it.
  std::string Text(double id) const { return CallScript(ScriptNamed("gtxt"), {id}).Text(); }
  void Mark() { mark_ = run->Calls().size(); }
  size_t Marked() const { return mark_; }
  size_t SoundsPlayed(double sound) const {
    size_t n = 0;
    const auto& calls = run->Calls();
    for (size_t i = mark_; i < calls.size(); ++i) {
      n += calls[i].name == "sound_play" && !calls[i].args.empty() && calls[i].args[0].Real() == sound ? 1 : 0;
    }
    return n;
  }
  // One frame with the key pressed, then let go.
  void Press(int32_t key) {
    run->KeyPress(key);
    run->Frames(1);
    run->KeyRelease(key);
    run->Frames(1);
  }

 private:
  size_t mark_ = 0;
};

}  // namespace game_test
