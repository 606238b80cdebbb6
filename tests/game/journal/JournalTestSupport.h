// A game in the town in the first chapter, set up as the menu's new game leaves it, and the
// journal's pieces read from the run: the book, its buttons by type, its arrows.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScreenShows.h"
#include "tests/game/harness/ScriptedPlayer.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestFolder.h"

namespace journal_test {

using ksl::Value;

constexpr int32_t kRoomTown = 2;
constexpr int32_t kObjJournalNew = 22, kObjJournalBtn = 31, kObjControl = 76, kObjHearts = 83, kObjBtn = 84,
                  kObjMenuSlider = 87;
// Values of a button's "type" variable. All these buttons are instances of kObjBtn, and the type
// is what tells them apart.
constexpr int32_t kTypeToggle = 134, kTypeEntry = 160, kTypeBack = 167, kTypeLeft = 168, kTypeRight = 169,
                  kTypeClose = 174;

class JournalRun : public ::testing::Test {
 protected:
  // The menu's new game, at the story step given, come to rest in the town.
  void StartInTown(double progression = 4) {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    dir = test_folder::Fresh("kv_journal");
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    // Built only when start-up has not already done it.
    if (run->Global("g_data").IsUndefined()) Call("build_data", {});
    run->EnterRoom(1);
    Call("game_start", {true});
    // Written before the frame after which the town is expected, so the room is entered with the
    // asked step in place.
    run->SetGlobal("g_quest_progression", progression);
    run->Frames(1);
    ASSERT_EQ(run->Room(), kRoomTown);
    player = std::make_unique<playthrough::ScriptedPlayer>(*run, dir);
    player->Screen("town", playthrough::shows::Room(*run, playthrough::shows::kRoomTown, "the town"));
    // Waits on the state of the game instead of a fixed number of frames; 240 is the limit before
    // the wait counts as failed.
    ASSERT_TRUE(player->Until("the town to take the pointer", [&] { return Arrived(); }, 240));
    run->Frames(2);
  }
  void TearDown() override {
    // There is no run when the test was skipped for want of the data file.
    if (run) {
      // The streamed message is evaluated only when the expectation fails, so front() is never
      // called on an empty list.
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
    // The player was built on a reference to the run, so it has to go first.
    player.reset();
    run.reset();
    // After a failure the folder is kept, with whatever the test left in it. The path is still
    // empty if the test was skipped before the folder was made.
    if (!dir.empty() && !HasFailure()) std::filesystem::remove_all(dir);
  }
  static Value Call(const char* script, std::initializer_list<Value> arguments) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, nullptr);
  }
  // True once the fade is over, alarm 5 has run out and the journal button is both visible and
  // active. The null check has to stay ahead of the reads of the button.
  bool Arrived() const {
    CInstance* control = run->Instances(kObjControl).at(0);
    return run->Variable(control, "fade_time").Real() <= 0 && run->Alarm(control, 5) <= 0 &&
           Button(kTypeToggle) != nullptr && run->Variable(Button(kTypeToggle), "visible").Truth() &&
           run->Variable(Button(kTypeToggle), "active").Truth();
  }

  playthrough::Shows JournalShown() const {
    // The condition is looked up each time it is asked and captures this fixture, so it must not
    // outlive it.
    return playthrough::ShowsThat("the journal", [this] { return Journal() != nullptr; });
  }
  CInstance* Journal() const {
    const std::vector<CInstance*> all = run->Instances(kObjJournalNew);
    return all.empty() ? nullptr : all.front();
  }
  // Finds the book again on each call, so no stale pointer is kept after it closes. The journal
  // must be open; loops that may outlast it test Journal() first.
  double J(const char* name) const { return run->Variable(Journal(), name).Real(); }
  // The first button of the type, or null. Tests also use the null to show that a button has been
  // removed.
  CInstance* Button(int32_t type) const {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  // Includes rows scrolled out of sight: the all-notes tab gives 29 here while VisibleRows gives
  // 6.
  std::vector<CInstance*> Rows() const {
    std::vector<CInstance*> rows;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == kTypeEntry) rows.push_back(b);
    }
    return rows;
  }
  size_t VisibleRows() const {
    size_t n = 0;
    for (CInstance* r : Rows()) n += run->Variable(r, "visible").Truth() ? 1 : 0;
    return n;
  }
  // The list arrow of the direction (1 up, -1 down).
  CInstance* Arrow(int32_t dir) const {
    for (CInstance* a : run->Instances(kObjJournalBtn)) {
      if (run->Variable(a, "dir").Real() == dir) return a;
    }
    return nullptr;
  }
  // A click in the middle of an instance's box, as a player's hand lands it.
  void ClickOn(CInstance* instance) {
    // Leaves only this function on failure; the caller carries on, so tests check what they need
    // afterwards.
    ASSERT_NE(instance, nullptr);
    // Halved as a real number, so edges of 10 and 21 give 15.5.
    player->ClickAt((run->Variable(instance, "bbox_left").Real() + run->Variable(instance, "bbox_right").Real()) / 2,
                    (run->Variable(instance, "bbox_top").Real() + run->Variable(instance, "bbox_bottom").Real()) / 2);
  }
  void ClickButton(int32_t type) {
    CInstance* b = Button(type);
    ASSERT_NE(b, nullptr) << "no button of type " << type;
    ClickOn(b);
  }
  // Frames until the book rests (no animation running); the frames it took.
  int32_t UntilIdle() {
    int32_t frames = 0;
    // The limit of 60 keeps a stuck animation from hanging the test, and is well above the 17
    // frames of a page turn. Journal() is tested before J, which needs a book.
    while (Journal() != nullptr && J("animation_state") != -1 && frames < 60) {
      run->Frames(1);
      ++frames;
    }
    // Non-fatal because the function returns a count, hence the second null test before J is used.
    EXPECT_NE(Journal(), nullptr);
    if (Journal() != nullptr) {
      EXPECT_EQ(J("animation_state"), -1);
    }
    return frames;
  }
  // The last frame's draws of a sprite.
  std::vector<DrawRecord> DrawsOf(int32_t sprite) const {
    std::vector<DrawRecord> out;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == sprite) out.push_back(d.record);
    }
    return out;
  }

  // Declared before the player, so that even without TearDown the player is destroyed first.
  std::unique_ptr<game_test::GameRun> run;
  std::unique_ptr<playthrough::ScriptedPlayer> player;
  std::filesystem::path dir;
};

}  // namespace journal_test
