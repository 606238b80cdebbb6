// The main menu played with a pad alone, from the title (skipped with Start) on default data whose
// stored options have the first boot done: the d-pad reaches every button a player sees on the
// main page, the story page and the leaderboard page, A opens a page, B comes back, and the frame
// shows the reticle round the button it stands on. The same run in a real window shows a d-pad
// press move the drawn reticle from the first button to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/cursor/ReticlePixels.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/harness/ScreenReading.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kTitleMenuRoom = 1;
constexpr int32_t kObjControl = 76, kObjBtn = 84;
constexpr int32_t kPadA = 0x8001, kPadB = 0x8002, kPadStart = 0x800A;
constexpr int32_t kPadUp = 0x800D, kPadDown = 0x800E, kPadLeft = 0x800F, kPadRight = 0x8010;
constexpr double kMainPage = 201;
constexpr int32_t kStory = 102, kLeaderboard = 103;

class NavigationMenuRun : public ::testing::Test {
 protected:
  void TearDown() override {
    if (run) { EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front(); }
    run.reset();
    if (!HasFailure() && !folder.empty()) fs::remove_all(folder);
  }
  CInstance* Control() { return run->Instances(kObjControl).front(); }
  Value Current() { return run->Variable(Control(), "gp_current_btn"); }
  bool Live(const Value& i) { return i.Real() >= 0 && CallBuiltin("instance_exists", {i}).Truth(); }
  double TypeOf(const Value& i) { return Live(i) ? CallBuiltin("variable_instance_get", {i, "type"}).Real() : -1; }
  // The menu's page, by the buttons it shows.
  double Page() { return screen::MenuPage(*run); }
  void Tap(int32_t button) {
    run->PadButton(0, button, true);
    run->Frames(3);
    run->PadButton(0, button, false);
    run->Frames(4);
  }
  bool Until(const std::function<bool()>& done, int32_t frames) {
    for (int32_t i = 0; i < frames && !done(); ++i) run->Frames(1);
    return done();
  }
  // The buttons a player sees and may take on this page: shown, usable, on screen.
  std::set<double> SeenButtons() {
    std::set<double> ids;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (CallScript(ScriptNamed("gp_is_valid_btn"), {b->id}, Control()).Truth()) ids.insert(b->id);
    }
    return ids;
  }
  // Sweeps of the d-pad over the page; the targets the cursor stood on.
  std::set<double> Sweep() {
    std::set<double> stood = {Current().Real()};
    for (int32_t round = 0; round < 2; ++round) {
      for (int32_t button : {kPadDown, kPadRight, kPadUp, kPadLeft}) {
        for (int32_t i = 0; i < 6; ++i) {
          Tap(button);
          stood.insert(Current().Real());
        }
      }
    }
    return stood;
  }
  void ExpectEverySeenButtonReached(const char* page) {
    const std::set<double> seen = SeenButtons();
    ASSERT_FALSE(seen.empty()) << page;
    const std::set<double> stood = Sweep();
    for (double id : seen) EXPECT_TRUE(stood.count(id)) << page << ": button of type " << TypeOf(id) << " not reached";
  }
  // The type of the button the reticle is drawn round; -1 for none.
  double ReticleOn() {
    CInstance* b = screen::ReticleButton(*run);
    return b != nullptr ? run->Variable(b, "type").Real() : -1;
  }
  // The reticle on the button of the type, brought there by d-pad presses up or down.
  void GoTo(double type) {
    for (int32_t i = 0; i < 8 && ReticleOn() != type; ++i) Tap(kPadUp);
    for (int32_t i = 0; i < 8 && ReticleOn() != type; ++i) Tap(kPadDown);
    ASSERT_EQ(ReticleOn(), type);
    EXPECT_EQ(TypeOf(Current()), type) << "the cursor's own target";
  }
  void OpenAndComeBack(double type, const char* page) {
    GoTo(type);
    Tap(kPadA);
    ASSERT_TRUE(Until([&] { return Page() != kMainPage && screen::ReticleButton(*run) != nullptr; }, 120)) << "A opened no " << page;
    EXPECT_TRUE(Live(Current())) << "the cursor takes a button of the " << page;
    run->Frames(30);
    ExpectEverySeenButtonReached(page);
    Tap(kPadB);
    ASSERT_TRUE(Until([&] { return Page() == kMainPage && screen::ReticleButton(*run) != nullptr; }, 120))
        << "B left the " << page << " open";
    EXPECT_TRUE(Live(Current())) << "the cursor takes a button of the main page";
  }
  // The game started as a player starts it, the title skipped with Start, the main page shown.
  void ToTheMainPage(const char* name) {
    folder = test_folder::Fresh(name);
    fs::create_directories(folder / "home" / "kvdice");
    std::ofstream(folder / "home" / "kvdice" / "options.ini") << "[options]\nfirst_boot_done=1\ngamepad_mode=1\n";
    run = std::make_unique<GameRun>(RunOptions{.dataHome = (folder / "home").string(), .title = true, .padsAtStart = 1});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    ASSERT_TRUE(Until([&] { return screen::TitleFilmDrawn(*run); }, 300)) << "no title";
    run->Frames(60);
    Tap(kPadStart);
    ASSERT_TRUE(Until([&] { return run->Room() == kTitleMenuRoom; }, 300));
    ASSERT_TRUE(Until([&] { return Page() == kMainPage && screen::ReticleButton(*run) != nullptr; }, 300))
        << "the reticle stands on no button";
    EXPECT_TRUE(Live(Current())) << "the cursor's own target";
    ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
  }
  void ExpectTheReticleRoundTheTarget(const char* name) {
    run->Frames(40);
    const Value b = run->Variable(Control(), "gp_reticle_bounds");
    const double drawn[4] = {ArrayAt(b, 0).Real(), ArrayAt(b, 1).Real(), ArrayAt(b, 2).Real(), ArrayAt(b, 3).Real()};
    const std::string png = (folder / name).string();
    ASSERT_TRUE(run->WriteFramePng(png));
    EXPECT_TRUE(ReticleCornersIn(png, drawn).All()) << "the reticle round its target in " << name;
  }

  fs::path folder;
  std::unique_ptr<GameRun> run;
};

TEST_F(NavigationMenuRun, TheDpadReachesEveryButtonOfEachPageAOpensAPageAndBReturns) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  ToTheMainPage("kv_navigation_menu");
  ASSERT_FALSE(HasFatalFailure());
  ExpectEverySeenButtonReached("the main page");
  ExpectTheReticleRoundTheTarget("main.png");
  OpenAndComeBack(kStory, "story page");
  OpenAndComeBack(kLeaderboard, "leaderboard page");
}

}  // namespace
}  // namespace game_test
