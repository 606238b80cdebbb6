// The title menu's actions on the default data through the real start-up, played with the
// mouse. The menu pages are not built yet, so the set-up makes each page's buttons where the
// page would, through the game's own button maker (create_btn), and the test clicks them at
// their places read from the instances:
//  - a new game: the start selector's chapter button to chapter 1, the slot page (a stray file
//    in the save folder passed over), an empty slot (the new-game page), start: the town. There
//    save and quit writes the slot and goes back to the title, where the slot page lists it with
//    its date and gold, the frame shows its caption, and a click loads it for the menu's fade;
//  - from chapter 0 the start opens the tutorial fight against the dummy.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/harness/CallSequence.h"
#include "tests/game/town/TownTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

namespace town_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kObjBtn = 84;
constexpr int32_t kObjMenu = 97;
constexpr int32_t kRoomTitle = 1;
constexpr int32_t kRoomBattle = 4;

class TitleMenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    dir = test_folder::Fresh("kv_title_menu");
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    // The pages are made by the test as the title menu's page builder would: its turns are logged.
    run->LogInsteadOf<"menu_goto">();
    run->Frames(1);
    if (run->Global("g_data").IsUndefined()) Call("build_data", {});
    run->EnterRoom(kRoomTitle);
    run->Frames(2);
    // A file a player left in the save folder.
    game_test::CallBuiltin("file_text_close", {game_test::CallBuiltin("file_text_open_write", {"default/notes.hlm"})});
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
  }
  static Value Call(const char* script, std::initializer_list<Value> arguments) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, nullptr);
  }
  // A page's button, made as the page makes it.
  CInstance* Make(int32_t type, int32_t x, int32_t y, int32_t pos = 0) {
    const Value id = Call("create_btn", {x, y, type});
    SetField(id, "pos", pos);
    return Instance_FindById(id.Int());
  }
  // The slot page's three slot buttons, one under the other.
  void MakeSlotPage() {
    for (int32_t i = 0; i < 3; ++i) slots[i] = Make(108, 40, 80 + 30 * i, i);
  }
  // A click of the mouse on the button: the pointer comes, stays, presses and lets go.
  void Click(CInstance* b) {
    ASSERT_NE(b, nullptr);
    const int32_t x = run->Variable(b, "x").Int() + 6, y = run->Variable(b, "y").Int() + 6;
    run->MouseMove(x, y);
    run->Frames(3);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(2);
  }
  std::vector<std::string> Turns() const {
    return game_test::CallSequence(*run, mark, std::vector<const char*>{"menu_goto"});
  }
  std::string Caption(CInstance* b) const { return run->Variable(b, "text").Text(); }
  std::string Text(int32_t id) const { return Call("gtxt", {id}).Text(); }
  CInstance* MenuObject() const { return run->Instances(kObjMenu).empty() ? nullptr : run->Instances(kObjMenu).front(); }
  // The share of the frame's pixels in a room rectangle that differ between two frames.
  static double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t width, int32_t left,
                        int32_t top, int32_t right, int32_t bottom) {
    const double scale = width / 480.0;
    int32_t changed = 0, all = 0;
    for (int32_t y = int32_t(top * scale); y < int32_t(bottom * scale); ++y) {
      for (int32_t x = int32_t(left * scale); x < int32_t(right * scale); ++x) {
        const size_t at = (size_t(y) * width + x) * 4;
        if (at + 3 >= a.size() || a.size() != b.size()) return 0;
        int32_t distance = 0;
        for (int32_t c = 0; c < 3; ++c) distance += std::abs(int32_t(a[at + c]) - int32_t(b[at + c]));
        changed += distance > 24 ? 1 : 0;
        ++all;
      }
    }
    return all > 0 ? double(changed) / all : 0;
  }
  std::vector<uint8_t> KeepFrame(const char* name, int32_t* width) {
    int32_t height = 0;
    EXPECT_TRUE(run->WriteFramePng((dir / name).string())) << name;
    return test_png::Read(dir / name, width, &height);
  }

  std::unique_ptr<game_test::GameRun> run;
  fs::path dir;
  size_t mark = 0;
  CInstance* slots[3] = {};
};

TEST_F(TitleMenuRun, ANewGameFromAnEmptySlotIsSavedAndQuitInTownThenListedAndLoaded) {
  // The start selector's chapter, one step on: chapter 1 starts in the town.
  Click(Make(182, 300, 40));
  ASSERT_EQ(run->Global("g_starting_chapter").Real(), 1);

  // The slot page: nothing saved yet, and the stray file is passed over.
  CInstance* opener = Make(102, 300, 80);
  MakeSlotPage();
  mark = run->Calls().size();
  Click(opener);
  EXPECT_EQ(Turns(), std::vector<std::string>{"menu_goto(202)"});
  EXPECT_EQ(Caption(slots[0]).rfind(Text(5514) + " 1: ", 0), 0u) << Caption(slots[0]);
  EXPECT_TRUE(run->ScriptErrors().empty()) << "the stray file raised no error";

  // The empty slot leads to the new-game page, whose start begins the campaign in the town.
  mark = run->Calls().size();
  Click(slots[0]);
  EXPECT_EQ(Turns(), std::vector<std::string>{"menu_goto(208)"});
  EXPECT_EQ(run->Global("g_current_slot").Real(), 0);
  Click(Make(157, 300, 120));
  ASSERT_EQ(run->Room(), kRoomTown);
  for (int32_t frame = 0; frame < 240 && run->Variable(run->Instances(76).at(0), "fade_time").Real() > 0; ++frame) {
    run->Frames(1);
  }
  const double gold = run->Global("g_gold").Real();
  const double quest = run->Global("g_quest_progression").Real();

  // Save and quit (the pause menu's button): the slot is written and the title comes back.
  Click(Make(175, 200, 150));
  for (int32_t frame = 0; frame < 30 && !run->Instances(58).empty(); ++frame) run->Frames(1);
  ASSERT_EQ(run->Room(), kRoomTitle);
  ASSERT_TRUE(run->Instances(kObjBtn).empty()) << "the town's buttons went with it";

  // The slot page again: slot 1 shows the save's name and its preview has the date and gold.
  CInstance* again = Make(102, 300, 80);
  MakeSlotPage();
  run->Frames(2);
  int32_t width = 0;
  const std::vector<uint8_t> before = KeepFrame("slots_before.png", &width);
  Click(again);
  const std::string name = At(run->Global("g_save_names"), 0).Text();
  EXPECT_NE(name, "");
  EXPECT_EQ(Caption(slots[0]), Text(5514) + " 1: " + name);
  const std::string preview = At(run->Global("g_save_previews"), 0).Text();
  const std::string stamp = game_test::CallBuiltin("ds_map_find_value", {run->Global("save_content"), "filename"}).Text();
  EXPECT_NE(stamp, "");
  EXPECT_NE(preview.find("&" + stamp + "&"), std::string::npos) << preview;
  EXPECT_EQ(preview.substr(preview.rfind('&') + 1), game_test::CallBuiltin("string", {gold}).Text());
  EXPECT_EQ(Caption(slots[1]).rfind(Text(5514) + " 2: ", 0), 0u) << "an empty slot keeps only its number";
  ASSERT_EQ(run->Variable(slots[0], "y").Real(), 80 - 18) << "the listed slot rose";
  // The frame shows the listed slot's caption where the slot button now stands.
  const std::vector<uint8_t> after = KeepFrame("slots_listed.png", &width);
  ASSERT_GT(width, 0);
  EXPECT_GT(Changed(before, after, width, 40, 62, 200, 78), 0.02) << "the new caption is drawn";
  // Its preview hangs under the button, within the 20 rows the listed slot gained before the next.
  constexpr int32_t kSprPreviewRim = 482, kButtonHeight = 20, kListedStep = 40;
  const double slotY = run->Variable(slots[0], "y").Real();
  bool rimDrawn = false;
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    if (d.record.sprite != kSprPreviewRim) continue;
    rimDrawn = true;
    const double height = game_test::CallBuiltin("sprite_get_height", {kSprPreviewRim}).Real();
    EXPECT_GE(d.record.y, slotY + kButtonHeight) << "the preview under the slot's button";
    EXPECT_LE(d.record.y + height, slotY + kListedStep) << "the preview above the next slot";
  }
  EXPECT_TRUE(rimDrawn) << "the listed slot's preview is drawn";

  // A click on the slot loads it as a preview and asks the menu to fade into the game.
  run->SetGlobal("g_gold", gold + 999);
  Click(slots[0]);
  EXPECT_EQ(std::string(run->Global("g_current_save").Text()), "0.hlm");
  EXPECT_EQ(run->Global("g_gold").Real(), gold) << "the saved gold is back";
  EXPECT_EQ(run->Global("g_quest_progression").Real(), quest);
  ASSERT_NE(MenuObject(), nullptr);
  EXPECT_EQ(run->Variable(MenuObject(), "fadeout_dest").Real(), -2);
}

TEST_F(TitleMenuRun, FromChapterZeroTheStartOpensTheTutorialFightAgainstTheDummy) {
  ASSERT_EQ(run->Global("g_starting_chapter").Real(), 0);
  MakeSlotPage();
  Click(slots[1]);
  Click(Make(157, 300, 120));
  EXPECT_EQ(run->Room(), kRoomBattle);
  EXPECT_EQ(std::string(At(run->Global("g_character_name"), 1).Text()), "dummy");
  EXPECT_EQ(At(run->Global("g_life"), 1).Real(), 2);
  EXPECT_EQ(run->Global("g_tutorial_progression").Real(), 1);
  run->Frames(30);
}

}  // namespace
}  // namespace town_test
