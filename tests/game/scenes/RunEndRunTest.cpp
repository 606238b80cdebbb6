// The end of a fight and of a run, on the default data through the real start-up: a won fight
// with the third hero at attack level 3 opens the victory room on its spoils and the popup of the
// new attack, which the player closes with Space; a lost run shows its summary; a challenge run's
// end posts its score through the store library. Frames are kept and checked for what a player
// must see: the dimmed screen and the popup's panel, the spoils' row, both summaries' panels and
// poses; once in a real window too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kRoomTown = 2;
constexpr int32_t kRoomVictory = 5;
constexpr int32_t kRoomRunEnd = 6;
constexpr int32_t kObjUnlockPopup = 0;
constexpr int32_t kObjGameover = 15;
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kRoomMap = 3;
constexpr int32_t kTypeTakeAll = 178;
constexpr int32_t kTypeClosePopup = 162;
constexpr int32_t kTypeBackToTown = 101;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kHero = 2;  // the third hero, "slade"

struct Frame {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;
  // The brightness (0 to 765) at a point of the 480 x 270 canvas.
  int32_t At(double x, double y) const {
    const int32_t px = std::clamp(int32_t(x * width / 480), 0, width - 1);
    const int32_t py = std::clamp(int32_t(y * height / 270), 0, height - 1);
    const uint8_t* p = &rgba[(size_t(py) * width + px) * 4];
    return p[0] + p[1] + p[2];
  }
  // The mean brightness of a canvas rectangle.
  double Mean(double x1, double y1, double x2, double y2) const {
    double sum = 0;
    int32_t n = 0;
    for (double y = y1; y < y2; y += 2) {
      for (double x = x1; x < x2; x += 2, ++n) sum += At(x, y);
    }
    return n > 0 ? sum / n : 0;
  }
};

class RunEndRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    dir = test_folder::Fresh("kv_run_end");
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
      // The pointer's place outlives the run: a click's test leaves it in the corner, where the
      // next run's screens have nothing to hover.
      if (clicked) {
        run->MouseMove(0, 0);
        run->Frames(1);
      }
    }
    run.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // The game's start and a new game with the third hero, its attack line at level 3.
  void StartGame() {
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    CallScript(ScriptNamed("define_globals"), {});
    SetStartStatTable();
    run->SetGlobal("g_character_class", kHero);
    run->SetGlobal("g_tutorial_progression", 1000);
    CallScript(ScriptNamed("select_character"), {kHero, false});
    CallBuiltin("array_set", {run->Global("g_attack_unlocks"), kHero, 3});
    Value names = CallBuiltin("array_create", {2, ""});
    CallBuiltin("array_set", {names, 0, "slade"});
    CallBuiltin("array_set", {names, 1, "weasel"});
    run->SetGlobal("g_character_name", names);
    run->SetGlobal("choice", false);
    run->SetGlobal("challenge", false);
    run->EnterRoom(kRoomTown);
  }
  // What a won fight against the weasel leaves: its spoils, then the victory room.
  void WinTheFight() {
    CallScript(ScriptNamed("inv_init"), {1});
    CallScript(ScriptNamed("inv_push"), {1, 5});
    CallScript(ScriptNamed("inv_push"), {1, 6});
    run->EnterRoom(kRoomVictory);
    ASSERT_EQ(run->Room(), kRoomVictory);
  }
  // What a run's end leaves: its counters, then the room after a run.
  void EndTheRun(bool won, bool challengeRun) {
    run->SetGlobal("boss_slain", won);
    run->SetGlobal("g_challenge_mode", challengeRun);
    run->SetGlobal("g_gold", 350);
    run->SetGlobal("g_gold_collected", 420);
    run->SetGlobal("g_dungeon_floor", 7);
    run->SetGlobal("g_total_enemies", 12);
    run->SetGlobal("g_run_time", 3600 * 5);
    run->EnterRoom(kRoomRunEnd);
    ASSERT_EQ(run->Room(), kRoomRunEnd);
  }
  CInstance* First(int32_t object) const {
    const auto all = run->Instances(object);
    return all.empty() ? nullptr : all.front();
  }
  Frame Keep(const char* name) const {
    const fs::path path = dir / name;
    Frame frame;
    EXPECT_TRUE(run->WriteFramePng(path.string())) << name;
    frame.rgba = test_png::Read(path, &frame.width, &frame.height);
    EXPECT_GT(frame.width, 0) << name;
    return frame;
  }
  // A click of the mouse on the button of the type, at the middle of its box.
  void ClickButton(int32_t type) {
    CInstance* button = nullptr;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type) button = b;
    }
    ASSERT_NE(button, nullptr) << "no button of type " << type;
    const int32_t x = (run->Variable(button, "bbox_left").Int() + run->Variable(button, "bbox_right").Int()) / 2;
    const int32_t y = (run->Variable(button, "bbox_top").Int() + run->Variable(button, "bbox_bottom").Int()) / 2;
    clicked = true;
    run->MouseMove(x, y);
    run->Frames(3);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(1);
  }
  // The won fight's popup of the new attack, once shown, closed by a click on its button.
  void CloseTheNewAttacksPopupByItsButton() {
    run->Frames(1);
    CInstance* popup = First(kObjUnlockPopup);
    ASSERT_NE(popup, nullptr);
    for (int32_t i = 0; i < 300 && run->Variable(popup, "appear_time").Real() < 1; ++i) run->Frames(1);
    ClickButton(kTypeClosePopup);
    EXPECT_EQ(First(kObjUnlockPopup), nullptr) << "the popup's button closes it";
    run->Frames(5);
  }
  void Press(int32_t key) {
    run->KeyPress(key);
    run->Frames(1);
    run->KeyRelease(key);
    run->Frames(1);
  }
  // The dimming over the whole screen, and the popup's dark panel with its bright title and text
  // standing out of it. The popup lays itself out on the GUI layer, whose pixels are the
  // window's.
  void ExpectThePopupShown(const Frame& open, const Frame& closed, CInstance* popup) {
    const double toCanvas = 480 / CallBuiltin("display_get_gui_width", {}).Real();
    const double px = run->Variable(popup, "popup_x").Real(), py = run->Variable(popup, "popup_y").Real();
    const double w = run->Variable(popup, "total_width").Real(), h = run->Variable(popup, "total_height").Real();
    const double x1 = (px + 6) * toCanvas, y1 = (py + 6) * toCanvas;
    const double x2 = (px + w - 6) * toCanvas, y2 = (py + h - 6) * toCanvas;
    const double dimmed = open.Mean(420, 60, 470, 110);
    EXPECT_LT(dimmed, closed.Mean(420, 60, 470, 110) * 0.7) << "the screen is dimmed";
    // The panel's ground (its pixels less the bright letters) against the dimmed screen.
    int32_t bright = 0, ground = 0;
    double groundSum = 0;
    for (double y = y1; y < y2; y += 0.5) {
      for (double x = x1; x < x2; x += 0.5) {
        const double v = open.At(x, y);
        if (v > 600) {
          ++bright;
        } else {
          groundSum += v;
          ++ground;
        }
      }
    }
    ASSERT_GT(ground, 0);
    EXPECT_LT(groundSum / ground, dimmed) << "the panel is darker than the dimmed screen";
    EXPECT_GT(bright, 40) << "its title and text show";
  }

  std::unique_ptr<GameRun> run;
  fs::path dir;
  bool clicked = false;
};

TEST_F(RunEndRun, AWonFightOpensTheSpoilsAndTheNewAttackUntilSpaceClosesIt) {
  StartGame();
  const Frame town = Keep("before.png");
  WinTheFight();
  run->Frames(1);
  CInstance* popup = First(kObjUnlockPopup);
  ASSERT_NE(popup, nullptr) << "the new attack's popup";
  EXPECT_STREQ(run->Variable(popup, "txt").Text(), CallScript(ScriptNamed("gtxt"), {5109}).Text());
  EXPECT_EQ(run->Variable(popup, "attack_enum").Real(), 13);
  EXPECT_EQ(ArrayAt(run->Global("g_attack_unlocks"), kHero).Real(), 4);
  for (int32_t i = 0; i < 300 && run->Variable(popup, "appear_time").Real() < 1; ++i) run->Frames(1);
  run->Frames(2);
  const Frame open = Keep("open_popup.png");
  Press(kKeySpace);
  EXPECT_EQ(First(kObjUnlockPopup), nullptr) << "Space closes it";
  run->Frames(5);
  const Frame spoils = Keep("spoils_row.png");
  ExpectThePopupShown(open, spoils, popup);
  // The spoils' slots stand in one row at y 136 from x 160, drawn where the player sees them.
  int32_t slotsDrawn = 0;
  for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    if (d.record.y >= 126 && d.record.y <= 150 && d.record.x >= 150 && d.record.x <= 200 && d.record.sprite >= 0) {
      ++slotsDrawn;
    }
  }
  EXPECT_GT(slotsDrawn, 0) << "the first spoils' slots are drawn";
  EXPECT_GT(std::abs(spoils.Mean(150, 126, 200, 150) - town.Mean(150, 126, 200, 150)), 3) << "the row shows";
  (void)kObjInvBtn;
}

TEST_F(RunEndRun, ALostRunShowsItsSummaryAndAWonOneRevealsIt) {
  StartGame();
  EndTheRun(false, false);
  run->Frames(3);
  CInstance* summary = First(kObjGameover);
  ASSERT_NE(summary, nullptr);
  const Frame lost = Keep("lost_summary.png");
  // The panel at (164, 89), the pose above it: both stand out of the black of a lost run.
  const double background = lost.Mean(10, 10, 60, 60);
  EXPECT_GT(lost.Mean(170, 92, 300, 130), background + 20) << "the summary's panel";
  EXPECT_GT(lost.Mean(180, 10, 230, 70), background + 5) << "the hero's pose";
  EXPECT_TRUE(run->Variable(summary, "inv_created").Truth());

  EndTheRun(true, false);
  for (int32_t i = 0; i < 240; ++i) run->Frames(1);
  summary = First(kObjGameover);
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(run->Variable(summary, "anim_state").Real(), 5);
  const Frame won = Keep("won_summary.png");
  // After a win the scene shows behind the summary; its figures and closing line show as text.
  int32_t bright = 0;
  for (double y = 105; y < 190; y += 0.5) {
    for (double x = 170; x < 340; x += 0.5) bright += won.At(x, y) > 600 ? 1 : 0;
  }
  EXPECT_GT(bright, 100) << "the rows' figures and the gold";
}

TEST_F(RunEndRun, AChallengeRunsEndPostsItsScore) {
  StartGame();
  EndTheRun(false, true);
  run->Frames(2);
  // The store library keeps its board in the save area.
  const std::string posted = test_files::ReadFile(std::filesystem::path(run->DataHome()) / "kvdice/store/board.txt");
  EXPECT_EQ(posted, "73502 Player\n") << "the packed score 73502 goes to the store library";
}

TEST_F(RunEndRun, AClickTakesAllTheSpoilsAndLeavesForTheMapWhichThenSaves) {
  StartGame();
  WinTheFight();
  CloseTheNewAttacksPopupByItsButton();
  ClickButton(kTypeTakeAll);
  EXPECT_EQ(ArrayAt(run->Global("g_inv_size"), 1).Real(), 0) << "every spoil taken";
  for (int32_t i = 0; i < 120 && run->Room() != kRoomMap; ++i) run->Frames(1);
  EXPECT_EQ(run->Room(), kRoomMap);
  for (int32_t i = 0; i < 120 && run->Global("post_battle_save").Truth(); ++i) run->Frames(1);
  EXPECT_FALSE(run->Global("post_battle_save").Truth()) << "the map saved once it was reached";
}

// In a real window: the spoils are taken by a click and the map is reached.
TEST_F(RunEndRun, TheSpoilsTakenByAClickOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  StartGame();
  WinTheFight();
  CloseTheNewAttacksPopupByItsButton();
  ClickButton(kTypeTakeAll);
  EXPECT_EQ(run->ConsoleText().find("No display"), std::string::npos) << "drawn in a window";
  EXPECT_EQ(ArrayAt(run->Global("g_inv_size"), 1).Real(), 0) << "every spoil taken";
  run->Frames(2);
  EXPECT_EQ(run->Room(), kRoomMap);
}

TEST_F(RunEndRun, AClickOnTheSummarysButtonLeavesIt) {
  StartGame();
  EndTheRun(false, false);
  for (int32_t i = 0; i < 240; ++i) run->Frames(1);
  CInstance* summary = First(kObjGameover);
  ASSERT_NE(summary, nullptr);
  ClickButton(kTypeBackToTown);
  EXPECT_TRUE(run->Variable(summary, "really_exiting").Truth()) << "the summary closes towards the town";
}

// In a real window: the summary shows.
TEST_F(RunEndRun, RunEndOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  StartGame();
  EndTheRun(false, false);
  run->Frames(3);
  EXPECT_EQ(run->ConsoleText().find("No display"), std::string::npos) << "drawn in a window";
  const Frame lost = Keep("window.png");
  EXPECT_GT(lost.Mean(170, 92, 300, 130), lost.Mean(10, 10, 60, 60) + 20) << "the summary's panel in a window";
}

}  // namespace
}  // namespace game_test
