// The town's and the run end's buttons on the default data through the real start-up, played with
// the mouse: in chapter 4 the quest board (the elevator's window) shows its quest, whose box is
// clicked twice and whose embark starts the run on the map's first floor with that quest and its
// hero; with the shop open the hero switch shows each hero's own stock from the top, and the
// first hero's stock comes back as it was left; after a checkpoint made by the real saver, the
// lost run's continue goes to the title room and on into the game from the checkpoint.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game/town/TownTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

namespace town_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kObjTownBuilding = 79;
constexpr int32_t kObjSave = 58;
constexpr int32_t kObjBtn = 84;
constexpr int32_t kRoomTitle = 1, kRoomMap = 3, kRoomRunEnd = 6;
constexpr int32_t kElevator = 5;
constexpr double kChapterFour = 30001;

class TownButtonsRun : public ::testing::Test {
 protected:
  // A new game from the menu room, at the story step given, arrived in the town.
  void StartAt(double progression) {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    dir = test_folder::Fresh("kv_town_buttons");
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    if (run->Global("g_data").IsUndefined()) Call("build_data", {});
    run->EnterRoom(kRoomTitle);
    Call("game_start", {true});
    run->SetGlobal("g_quest_progression", progression);
    run->SetGlobal("g_gold", 500);
    run->Frames(1);
    ASSERT_EQ(run->Room(), kRoomTown);
    for (int32_t frame = 0; frame < 240 && !Arrived(); ++frame) run->Frames(1);
    ASSERT_TRUE(Arrived()) << "the town never took the pointer";
    run->Frames(2);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(ErrorsOnTheConsole(), 0) << run->ConsoleText();
    }
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
  }
  // The console's errors, less the floor layout of the quest these runs leave unset (quest 0 has
  // no layout: the game says so, and that floor has no cells).
  int32_t ErrorsOnTheConsole() const {
    const std::string text = run->ConsoleText();
    int32_t n = 0;
    for (size_t at = text.find("ERROR"); at != std::string::npos; at = text.find("ERROR", at + 1)) {
      const std::string_view here = std::string_view(text).substr(at);
      const bool noLayout = here.starts_with("ERROR!!! :: Failed to open file: Q0") || here.starts_with("ERROR: layout Q0F");
      n += noLayout ? 0 : 1;
    }
    return n;
  }
  static Value Call(const char* script, std::initializer_list<Value> arguments) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, nullptr);
  }
  bool Arrived() const {
    CInstance* control = run->Instances(kObjControl).at(0);
    return run->Variable(control, "fade_time").Real() <= 0 && run->Alarm(control, 5) <= 0;
  }
  void ClickAt(int32_t x, int32_t y) {
    run->MouseMove(x, y);
    run->Frames(3);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(2);
  }
  CInstance* Building(int32_t type) const {
    for (CInstance* b : run->Instances(kObjTownBuilding)) {
      if (run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  void ClickBuilding(int32_t type) {
    CInstance* b = Building(type);
    ASSERT_NE(b, nullptr);
    ClickAt(CentreX(b), CentreY(b));
  }
  int32_t CentreX(CInstance* b) const {
    return int32_t((run->Variable(b, "bbox_left").Real() + run->Variable(b, "bbox_right").Real()) / 2);
  }
  int32_t CentreY(CInstance* b) const {
    return int32_t((run->Variable(b, "bbox_top").Real() + run->Variable(b, "bbox_bottom").Real()) / 2);
  }
  // The shown button of the type (the last made); null when none.
  CInstance* Button(double type) const {
    CInstance* found = nullptr;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type && run->Variable(b, "visible").Truth()) found = b;
    }
    return found;
  }
  // A click in the middle of the button's box.
  void ClickButton(double type) {
    CInstance* b = Button(type);
    ASSERT_NE(b, nullptr) << "no button " << type;
    ClickAt(CentreX(b), CentreY(b));
  }
  std::vector<double> Stock() const {
    std::vector<double> out;
    const Value container = Call("get_inv", {kTradeContainer});
    for (int32_t i = 0; i < At(run->Global("g_inv_size"), kTradeContainer).Int(); ++i) {
      out.push_back(At(At(container, i), 0).Real());
    }
    return out;
  }
  // A hero's kept stock, as item rows (the lowest three digits of each saved number).
  std::vector<double> KeptStock(int32_t hero) const {
    std::vector<double> out;
    const Value kept = At(run->Global("g_current_shop_items"), hero);
    for (int32_t i = 0; i < Length(kept); ++i) out.push_back(std::fmod(At(kept, i).Real(), 1000));
    return out;
  }
  std::vector<double> Rows(const std::vector<double>& stock) const {
    std::vector<double> out;
    for (double n : stock) out.push_back(std::fmod(n, 1000));
    return out;
  }

  std::unique_ptr<game_test::GameRun> run;
  fs::path dir;
};

TEST_F(TownButtonsRun, TheQuestBoardsBoxClickedTwiceAndEmbarkStartTheRunOnTheFirstFloor) {
  StartAt(kChapterFour);
  ClickBuilding(kElevator);
  run->Frames(10);
  ASSERT_EQ(run->Global("g_town_window").Real(), kElevator);
  CInstance* box = Button(144);
  ASSERT_NE(box, nullptr) << "the board shows its quest";
  const double quest = run->Variable(box, "quest").Real();
  const double hero = run->Variable(box, "character").Real();
  ClickButton(144);
  ClickButton(144);
  run->Frames(6);
  ASSERT_NE(Button(145), nullptr) << "the description offers the embark";
  const fs::path png = dir / "quest_board.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int32_t width = 0, height = 0;
  EXPECT_FALSE(test_png::Read(png, &width, &height).empty());
  ClickButton(145);
  for (int32_t frame = 0; frame < 60 && run->Room() != kRoomMap; ++frame) run->Frames(1);
  ASSERT_EQ(run->Room(), kRoomMap);
  EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 1);
  EXPECT_EQ(run->Global("g_current_quest").Real(), quest);
  EXPECT_EQ(run->Global("g_character_class").Real(), hero);
  run->Frames(10);
}

TEST_F(TownButtonsRun, TheHeroSwitchShowsEachHerosOwnStockAndKeepsTheFirstAsLeft) {
  StartAt(kChapterFour);
  ClickBuilding(kShop);
  run->Frames(12);
  ASSERT_EQ(run->Global("g_town_window").Real(), kShop);
  const double first = run->Global("g_character_class").Real();
  const std::vector<double> left = Stock();
  ASSERT_FALSE(left.empty());
  // Each click shows the next hero's own stock, scrolled to the top.
  for (int32_t click = 0; click < 3; ++click) {
    const double leaving = run->Global("g_character_class").Real();
    ClickButton(195);
    const double hero = run->Global("g_character_class").Real();
    ASSERT_NE(hero, leaving) << "click " << click;
    EXPECT_EQ(Rows(Stock()), KeptStock(int32_t(hero))) << "hero " << hero;
    EXPECT_EQ(run->Global("g_shop_scroll").Real(), 0);
  }
  EXPECT_EQ(KeptStock(int32_t(first)), Rows(left)) << "the first hero's stock is kept";
  ClickButton(195);
  EXPECT_EQ(run->Global("g_character_class").Real(), first);
  EXPECT_EQ(Stock(), left) << "the first hero's stock comes back as it was left";
}

TEST_F(TownButtonsRun, TheLostRunsContinueResumesFromTheCheckpoint) {
  StartAt(kChapterFour);
  run->SetGlobal("g_tutorial_beaten", true);
  run->SetGlobal("g_current_slot", 1);
  run->SetGlobal("g_gold", 321);
  Call("save_game", {true});
  for (int32_t i = 0; i < 30 && !run->Instances(kObjSave).empty(); ++i) run->Frames(1);
  ASSERT_TRUE(run->Instances(kObjSave).empty()) << "the saver never finished";
  ASSERT_TRUE(game_test::CallBuiltin("file_exists", {"default/1.checkpoint.hlm"}).Truth());

  // The run is lost later, poorer.
  run->SetGlobal("g_gold", 7);
  run->SetGlobal("boss_slain", false);
  run->EnterRoom(kRoomRunEnd);
  for (int32_t frame = 0; frame < 200 && Button(196) == nullptr; ++frame) run->Frames(1);
  ASSERT_NE(Button(196), nullptr) << "the run end offers the checkpoint";
  run->Frames(30);
  CInstance* next = Button(196);
  run->MouseMove(CentreX(next), CentreY(next));
  run->Frames(3);
  run->MousePress();
  bool title = false;
  for (int32_t frame = 0; frame < 10 && !title; ++frame) {
    run->Frames(1);
    if (frame == 0) run->MouseRelease();
    title = run->Room() == kRoomTitle;
  }

  EXPECT_TRUE(title) << "the continue passes through the title room";
  EXPECT_EQ(std::string(run->Global("g_current_save").Text()), "1.checkpoint.hlm");
  for (int32_t frame = 0; frame < 120 && run->Room() != kRoomTown; ++frame) run->Frames(1);
  EXPECT_EQ(run->Room(), kRoomTown);
  EXPECT_EQ(run->Global("g_gold").Real(), 321) << "the checkpoint's state";
  EXPECT_EQ(run->Global("g_quest_progression").Real(), kChapterFour);
}

}  // namespace
}  // namespace town_test
