// The pause menu's pages on the default data through the real start-up, played with the keys and
// the mouse in a first fight: Escape opens the menu; options (211), next (210: the music knob
// dragged to its right end), next (209), next (211), back (options.ini holds the music at 1, the
// main page again), quit (the question of text 5802), no, resume: the menu goes and the battle
// goes on. The frames of page 203 and page 210 show the panel over the battle. In the title room
// the options open page 211 and back rebuilds the main menu's first page. In a window on a
// display the options button clicked with the mouse turns the panel to its options page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Win32/Window.h"
#include "tests/game/battle/WeaselFightSupport.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kRoomTitle = 1, kRoomBattle = 4;
constexpr int32_t kObjBtn = 84, kObjSlider = 87, kObjIngameMenu = 91, kObjMenu = 97;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kTypeMusic = 110;
constexpr int32_t kSprSliderBar = 790;
constexpr int32_t kPageChange = 17, kOpening = 9, kClosing = 8;

class PauseMenuPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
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
  // The shown, clickable button of the type (the last made); null when none.
  CInstance* Shown(double type, int32_t object = kObjBtn) const {
    CInstance* found = nullptr;
    for (CInstance* b : run->Instances(object)) {
      if (run->Variable(b, "type").Real() == type && run->Variable(b, "visible").Truth()) found = b;
    }
    return found;
  }
  void PointAt(CInstance* b) {
    const double x = (run->Variable(b, "bbox_left").Real() + run->Variable(b, "bbox_right").Real()) / 2;
    const double y = (run->Variable(b, "bbox_top").Real() + run->Variable(b, "bbox_bottom").Real()) / 2;
    run->MouseMove(int32_t(x), int32_t(y));
  }
  // The pointer comes to the button, stays, presses and lets go; then the page change runs.
  void Click(double type, int32_t settle = kPageChange + 2) {
    CInstance* b = Shown(type);
    ASSERT_NE(b, nullptr) << "no button " << type << " on page " << run->Global("g_menu_current").Real();
    PointAt(b);
    run->Frames(3);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(settle);
  }
  double Page() const { return run->Global("g_menu_current").Real(); }
  std::vector<uint8_t> Frame(const char* name) {
    const fs::path png = fs::path(run->DataHome()) / name;
    EXPECT_TRUE(run->WriteFramePng(png.string()));
    return test_png::Read(png, &width, &height);
  }
  // Pixels of the panel's middle that differ from the frame before the menu.
  size_t PanelChanged(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) const {
    if (before.size() != after.size() || width < 480) return 0;
    const int scale = width / 480;
    size_t changed = 0;
    for (int y = 80 * scale; y < 180 * scale; ++y) {
      for (int x = 200 * scale; x < 280 * scale; ++x) {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
        changed += before[at] != after[at] || before[at + 1] != after[at + 1] || before[at + 2] != after[at + 2];
      }
    }
    return changed;
  }
  std::string OptionsFile() const {
    for (const auto& entry : fs::recursive_directory_iterator(run->DataHome())) {
      if (entry.path().filename() == "options.ini") {
        return test_files::ReadFile(entry.path());
      }
    }
    return "";
  }
  bool DrewSprite(int32_t sprite) const {
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == sprite) return true;
    }
    return false;
  }

  std::unique_ptr<game_test::GameRun> run;
  int width = 0, height = 0;
};

TEST_F(PauseMenuPages, TheOptionsPagesAreLeafedWithTheMouseAndBackWritesThemInABattle) {
  game_test::SetUpWeaselFight(*run);
  run->EnterRoom(kRoomBattle);
  run->Frames(30);
  const std::vector<uint8_t> battle = Frame("battle.png");
  Escape();
  run->Frames(kOpening + 2);
  ASSERT_FALSE(run->Instances(kObjIngameMenu).empty());
  ASSERT_EQ(Page(), 203);
  EXPECT_GT(PanelChanged(battle, Frame("page_203.png")), size_t(2000)) << "page 203 over the battle";

  Click(166);
  EXPECT_EQ(Page(), 211);
  Click(169);
  ASSERT_EQ(Page(), 210);
  // The music knob, pressed and dragged past the track's right end, lets go there.
  CInstance* knob = Shown(kTypeMusic, kObjSlider);
  ASSERT_NE(knob, nullptr);
  EXPECT_TRUE(DrewSprite(kSprSliderBar)) << "the sliders are drawn with the bar sprite";
  EXPECT_GT(PanelChanged(battle, Frame("page_210.png")), size_t(2000)) << "page 210 over the battle";
  PointAt(knob);
  run->Frames(3);
  run->MousePress();
  run->Frames(2);
  run->MouseMove(int32_t(run->Variable(knob, "x2").Real()) + 30, int32_t(run->Variable(knob, "y").Real()));
  run->Frames(3);
  run->MouseRelease();
  run->Frames(2);
  EXPECT_EQ(run->Global("g_music_volume").Real(), 1);
  Click(169);
  EXPECT_EQ(Page(), 209);
  Click(169);
  EXPECT_EQ(Page(), 211) << "the arrows wrap";
  Click(167);
  EXPECT_EQ(Page(), 203);
  const std::string options = OptionsFile();
  EXPECT_NE(options.find("music_volume=\"1"), std::string::npos) << options;

  // Quit asks first in a battle; no turns back; resume closes.
  Click(107);
  EXPECT_EQ(Page(), 213);
  Click(143);
  EXPECT_EQ(Page(), 203);
  Click(106, 1);
  run->Frames(kClosing);
  EXPECT_TRUE(run->Instances(kObjIngameMenu).empty());
  EXPECT_FALSE(run->Global("g_paused").Truth());
  EXPECT_EQ(run->Room(), kRoomBattle);
  run->Frames(5);
  EXPECT_TRUE(run->Running());
}

TEST_F(PauseMenuPages, InTheTitleRoomTheOptionsOpenTheirPageAndBackRebuildsTheMainMenu) {
  run->EnterRoom(kRoomTitle);
  run->Frames(40);
  ASSERT_FALSE(run->Instances(kObjMenu).empty());
  // The main menu's own options button opens the pause menu on the options page.
  Click(104, kOpening + 4);
  ASSERT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  ASSERT_FALSE(run->Instances(kObjIngameMenu).empty());
  EXPECT_EQ(Page(), 211);
  Click(167, kClosing + 4);
  EXPECT_TRUE(run->Instances(kObjIngameMenu).empty());
  EXPECT_EQ(Page(), 201);
  EXPECT_NE(Shown(102), nullptr) << "the main menu's first page is back";
}

// In a window: a first fight after the start; Escape, and once the menu is open a click of the
// mouse sent to the window where the options button shows; the panel's pixels read before and
// after the page change.
int32_t g_Frame = 0, g_InBattle = 0, g_ClickAt = 0;
int32_t g_WindowX = 0, g_WindowY = 0;
std::vector<uint8_t> g_Main, g_Options;
std::vector<size_t> g_Panel;
std::string g_Pages;

void SendKey(uint32_t message, int32_t key, int64_t lparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, uint64_t(key), lparam);
}
void SendMouse(uint32_t message, uint64_t wparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(g_WindowX, g_WindowY));
}
double CurrentPage() { return game_test::CallBuiltin("variable_global_get", {"g_menu_current"}).Real(); }

// The middle of the shown options button, in room coordinates.
bool OptionsButtonAt(int32_t* x, int32_t* y) {
  const int32_t n = game_test::CallBuiltin("instance_number", {kObjBtn}).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value b = game_test::CallBuiltin("instance_find", {kObjBtn, i});
    const auto get = [&](const char* f) { return game_test::CallBuiltin("variable_instance_get", {b, f}); };
    if (get("type").Real() != 166 || !get("visible").Truth()) continue;
    *x = int32_t((get("bbox_left").Real() + get("bbox_right").Real()) / 2);
    *y = int32_t((get("bbox_top").Real() + get("bbox_bottom").Real()) / 2);
    return true;
  }
  return false;
}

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
    g_InBattle = g_Frame + 30;
  }
  if (g_InBattle == 0) return;
  const int32_t t = g_Frame - g_InBattle;
  if (t == 1) SendKey(host::WM_KEYDOWN, kKeyEscape, 1);
  if (t == 2) SendKey(host::WM_KEYUP, kKeyEscape, int64_t(0xC0000001u));
  if (t == 20 && g_ClickAt == 0) {
    int32_t x = 0, y = 0;
    g_Pages += std::to_string(int32_t(CurrentPage()));
    if (!OptionsButtonAt(&x, &y) || !game_test::WindowPointShowing(x, y, &g_WindowX, &g_WindowY)) return;
    g_Panel = game_test::WindowPixelsShowing(200, 60, 280, 200);
    g_Main = game_test::ReadWindowPixels();
    g_ClickAt = g_Frame + 4;
    SendMouse(host::WM_MOUSEMOVE, 0);
  }
  if (g_ClickAt == 0) return;
  if (g_Frame == g_ClickAt) SendMouse(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  if (g_Frame == g_ClickAt + 1) SendMouse(host::WM_LBUTTONUP, 0);
  if (g_Frame == g_ClickAt + 30) {
    g_Options = game_test::ReadWindowPixels();
    g_Pages += " " + std::to_string(int32_t(CurrentPage()));
  }
}

std::string Report() {
  const int64_t changed = game_test::ChangedPixels(g_Main, g_Options, g_Panel);
  return g_Pages + "\n" + (changed > 0 ? "the panel turned" : "the panel stayed") + "\n";
}

TEST(PauseMenuPagesWindow, TheOptionsButtonTurnsThePanelOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({"kv_pause_pages_window", 120, true, BeforeFrame, Report}),
              ::testing::ExitedWithCode(0), "report:\n203 211\nthe panel turned\n$");
}

}  // namespace
