// The pause menu on the default data through the real start-up, in a first fight: Escape opens
// the panel over the battle, which stands still; the frame shows the panel and its main page;
// Escape again closes it after its eight-frame fold and the battle goes on. In a window on a
// display the panel's pixels come and go with the two presses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Win32/Window.h"
#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "tests/game/battle/WeaselFightSupport.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kRoomBattle = 4;
constexpr int32_t kObjBtn = 84, kObjIngameMenu = 91, kObjCogOverlay = 72;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kOpening = 9, kClosing = 8;

class PauseMenuGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    game_test::SetUpWeaselFight(*run);
    run->EnterRoom(kRoomBattle);
    run->Frames(30);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  void TearDown() override {
    if (!run) return;
    EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
  }
  void Escape() {
    run->KeyPress(kKeyEscape);
    run->Frames(1);
    run->KeyRelease(kKeyEscape);
  }
  bool MenuOpen() const { return !run->Instances(kObjIngameMenu).empty(); }
  CInstance* Button(double type) const {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  bool Shown(double type) const {
    CInstance* b = Button(type);
    return b != nullptr && run->Variable(b, "visible").Truth();
  }
  std::vector<uint8_t> Frame(const char* name, int* width, int* height) const {
    const fs::path png = fs::path(run->DataHome()) / name;
    EXPECT_TRUE(run->WriteFramePng(png.string()));
    return test_png::Read(png, width, height);
  }

  std::unique_ptr<game_test::GameRun> run;
};

TEST_F(PauseMenuGame, EscapeOpensTheMenuOverTheStillBattleAndEscapeClosesIt) {
  int width = 0, height = 0;
  const std::vector<uint8_t> before = Frame("battle.png", &width, &height);
  Escape();
  ASSERT_TRUE(MenuOpen());
  EXPECT_TRUE(run->Global("g_paused").Truth());
  EXPECT_EQ(run->Global("g_menu_current").Real(), 203);
  run->Frames(kOpening + 2);
  CInstance* menu = run->Instances(kObjIngameMenu).front();
  EXPECT_EQ(run->Variable(menu, "anim_counter").Real(), 10) << "the opening has run";
  EXPECT_FALSE(run->Variable(menu, "just_created").Truth());
  // A battle offers no return to town outside a quest's first floor: options, quit and resume.
  for (double type : {166.0, 107.0, 106.0}) EXPECT_TRUE(Shown(type)) << type;
  for (double type : {110.0, 167.0, 142.0}) EXPECT_FALSE(Shown(type)) << type;
  EXPECT_TRUE(run->Variable(Button(166), "active").Truth()) << "clickable once the opening is over";

  const std::vector<uint8_t> paused = Frame("pause_203.png", &width, &height);
  ASSERT_EQ(paused.size(), before.size());
  // The backdrop darkens the whole view: a corner far from the panel is darker than before.
  const size_t corner = (size_t(4) * size_t(width) + 4) * 4;
  EXPECT_LT(paused[corner] + paused[corner + 1] + paused[corner + 2],
            before[corner] + before[corner + 1] + before[corner + 2] + 1);
  // The panel covers its middle column, where the main page's buttons sit.
  const int scale = width / 480;
  size_t changed = 0;
  for (int y = 80 * scale; y < 180 * scale; ++y) {
    for (int x = 200 * scale; x < 280 * scale; ++x) {
      const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
      changed += paused[at] != before[at] || paused[at + 1] != before[at + 1] || paused[at + 2] != before[at + 2];
    }
  }
  EXPECT_GT(changed, size_t(80 * 100 * scale * scale / 2));

  Escape();
  EXPECT_TRUE(run->Variable(run->Instances(kObjIngameMenu).front(), "destroying").Truth());
  run->Frames(kClosing);
  EXPECT_FALSE(MenuOpen());
  EXPECT_FALSE(run->Global("g_paused").Truth());
  EXPECT_TRUE(run->Instances(kObjCogOverlay).empty());
  for (double type : {166.0, 107.0, 106.0, 167.0, 168.0, 169.0, 110.0}) EXPECT_EQ(Button(type), nullptr) << type;
  run->Frames(5);
  EXPECT_TRUE(run->Running());
}

// In a window: a first fight entered after the start; Escape at a frame, the panel's middle read
// before it and once the opening has run; Escape again, and read once the close has run.
constexpr int32_t kWaitInBattle = 30;
int32_t g_Frame = 0, g_InBattle = 0;
std::vector<uint8_t> g_Before, g_Open, g_Shut;
std::vector<size_t> g_Panel;
std::string g_States;

void SendKey(uint32_t message, int32_t key, int64_t lparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, uint64_t(key), lparam);
}
bool MenuExists() { return game_test::CallBuiltin("instance_exists", {kObjIngameMenu}).Truth(); }

void BeforeFrame() {
  ++g_Frame;
  if (g_Frame == 2) {
    game_test::CallScript(game_test::ScriptNamed("define_globals"), {}, nullptr);
    game_test::SetStartStatTable();
    for (const auto& [name, value] : {std::pair<const char*, Value>{"g_character_class", 0}, {"g_current_quest", 2},
                                      {"g_tutorial_progression", 0}, {"boss", false}, {"challenge", false}}) {
      game_test::CallBuiltin("variable_global_set", {name, value});
    }
    const Value names = game_test::CallBuiltin("array_create", {2, 0});
    game_test::CallBuiltin("array_set", {names, 0, "fleet"});
    game_test::CallBuiltin("array_set", {names, 1, "weasel"});
    game_test::CallBuiltin("variable_global_set", {"g_character_name", names});
    game_test::CallBuiltin("room_goto", {kRoomBattle});
    g_InBattle = g_Frame + kWaitInBattle;
  }
  if (g_InBattle == 0) return;
  const int32_t t = g_Frame - g_InBattle;
  if (t == 0) {
    g_Panel = game_test::WindowPixelsShowing(200, 80, 280, 180);
    g_Before = game_test::ReadWindowPixels();
  }
  if (t == 1 || t == 30) SendKey(host::WM_KEYDOWN, kKeyEscape, 1);
  if (t == 2 || t == 31) SendKey(host::WM_KEYUP, kKeyEscape, int64_t(0xC0000001u));
  if (t == 20) {
    g_Open = game_test::ReadWindowPixels();
    g_States += MenuExists() ? "open " : "shut ";
  }
  if (t == 50) {
    g_Shut = game_test::ReadWindowPixels();
    g_States += MenuExists() ? "open" : "shut";
  }
}

std::string Report() {
  const int64_t opened = game_test::ChangedPixels(g_Before, g_Open, g_Panel);
  const int64_t closed = game_test::ChangedPixels(g_Open, g_Shut, g_Panel);
  return g_States + "\n" + (opened > 0 ? "the panel shows" : "no panel") + "\n" +
         (closed > 0 ? "the panel went" : "the panel stayed") + "\n";
}

TEST(PauseMenuWindow, EscapeOpensAndClosesThePanelInABattleOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({"kv_pause_menu_window", 120, true, BeforeFrame, Report}),
              ::testing::ExitedWithCode(0), "report:\nopen shut\nthe panel shows\nthe panel went\n$");
}

}  // namespace
