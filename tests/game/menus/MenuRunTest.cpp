// The main menu on the default data through the game's own start-up: the title room (its
// sequence not built yet) leaves for the menu room, where the top page shows its five captioned
// buttons over the scene; the mouse clicks them, Backspace and 1500 idle steps return to the
// title. In a real window the menu shows and the play button takes the click.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(room);

namespace menus_test {
namespace {

constexpr int32_t kKeyBackspace = 8;

class MenuByInput : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->LogInsteadOf<"sound_play">();
    EnterMenu(5);
  }
  CInstance* Button(int32_t type) const {
    for (CInstance* b : PageButtons()) {
      if (run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  // A click in the middle of the button, the pointer resting on it first.
  void Click(CInstance* b) {
    run->MouseMove(run->Variable(b, "x").Int() + 8, run->Variable(b, "y").Int() + 8);
    run->Frames(15);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(2);
  }
  bool WaitForRoom(int32_t room, int32_t limit) {
    for (int32_t i = 0; i < limit && run->Room() != room; ++i) run->Frames(1);
    return run->Room() == room;
  }
  double ExpectedTitleState() const {
    const Value state = run->Global("intro_state");
    return state.IsNumber() && (state.Real() == 0 || state.Real() == 9) ? 1 : 0;
  }
};

TEST_F(MenuByInput, TheTopPageShowsItsFiveCaptionedButtonsOverTheScene) {
  const struct {
    int32_t type, x, y;
  } expected[] = {{102, 20, 150}, {103, 28, 172}, {104, 36, 194}, {181, 44, 216}, {105, 52, 238}};
  const auto buttons = PageButtons();
  ASSERT_EQ(buttons.size(), 5u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(run->Variable(buttons[i], "type").Real(), expected[i].type);
    EXPECT_EQ(run->Variable(buttons[i], "x").Real(), expected[i].x);
    EXPECT_EQ(run->Variable(buttons[i], "y").Real(), expected[i].y);
    const std::string caption = Call("gtxt", {expected[i].type}).Text();
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(run->Variable(buttons[i], "text").Text(), caption);
  }
  EXPECT_EQ(run->Instances(kObjBg).size(), 1u) << "the scene behind the menu";

  const std::filesystem::path png = std::filesystem::path(run->DataHome()) / "menu.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgba = test_png::Read(png, &width, &height);
  ASSERT_GE(width, 480);
  const int scale = width / 480;  // the application surface at the window's scale
  // The play button's box and caption against the scene above the column (view coordinates).
  const auto pixel = [&](int x, int y) {
    const uint8_t* p = &rgba[(size_t(y * scale) * size_t(width) + size_t(x * scale)) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  };
  // Inside the play button's frame, which is as wide as its caption and the insets.
  const int boxRight = 20 + int(run->Variable(buttons[0], "width").Real() +
                                2 * run->Variable(buttons[0], "text_xoffset").Real()) - 2;
  std::set<uint32_t> inPlay;
  for (int y = 151; y < 168; ++y) {
    for (int x = 21; x < boxRight; ++x) inPlay.insert(pixel(x, y));
  }
  EXPECT_GE(inPlay.size(), 2u) << "the box and its caption";
  EXPECT_EQ(inPlay.count(pixel(240, 40)), 0u) << "the scene shows beside the buttons";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// The play, slot and start actions are not built yet: a click reaches the play button's action,
// which plays the click sound and leaves the page as it is.
TEST_F(MenuByInput, APlayClickReachesTheButtonsAction) {
  CInstance* play = Button(102);
  ASSERT_NE(play, nullptr);
  Mark();
  Click(play);
  EXPECT_EQ(Logged({"sound_play"}).back(), "sound_play(19)");
  EXPECT_EQ(run->Room(), kRoomMenu);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(MenuByInput, BackspaceFadesBackToTheTitle) {
  const double state = ExpectedTitleState();
  run->KeyPress(kKeyBackspace);
  run->Frames(1);
  run->KeyRelease(kKeyBackspace);
  EXPECT_EQ(MenuField("fadeout_dest").Real(), 0);
  ASSERT_TRUE(WaitForRoom(0, 70));
  EXPECT_EQ(run->Global("intro_state").Real(), state);
}

TEST_F(MenuByInput, FifteenHundredIdleStepsFadeBackToTheTitle) {
  const double state = ExpectedTitleState();
  run->Frames(1490);
  EXPECT_EQ(MenuField("fadeout_dest").Real(), -1);
  ASSERT_TRUE(WaitForRoom(0, 80));
  EXPECT_EQ(run->Global("intro_state").Real(), state);
}

// --- In a real window ---
int32_t g_Frame = 0, g_InMenu = 0;
std::vector<uint8_t> g_Shots[2];
std::vector<size_t> g_UnderPlay;
std::string g_Report;

RValue* NoteSound(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const int sound = argc > 0 ? ksl::Value(args[0]).Int() : -1;
  if (sound == 19 && game_test::OnScriptStack("ksl_Object_obj_btn_Other_12")) g_Report += "a button took the click\n";
  return ksl::Return(result, ksl::Value(-1));
}

void SendAtPlay(uint32_t message, uint64_t held) {
  int32_t x = 0, y = 0;
  if (game_test::WindowPointShowing(30, 158, &x, &y)) {
    host::SendWindowMessage(g_GameWindow.handle, message, held, host::PackPoint(x, y));
  }
}

void InAWindow() {
  ++g_Frame;
  if (g_InMenu == 0) {
    // The title sequence is not built: the title room leaves for the menu at once.
    if (ksl::BuiltInVariable(v_room).Int() != kRoomMenu) {
      game_test::CallBuiltin("room_goto", {kRoomMenu});
      return;
    }
    g_InMenu = g_Frame;
  }
  const int32_t f = g_Frame - g_InMenu;
  if (f == 2) {
    g_Shots[0] = game_test::ReadWindowPixels();  // the black start
    g_UnderPlay = game_test::WindowPixelsShowing(21, 151, 60, 168);
  }
  if (f == 12) {
    g_Shots[1] = game_test::ReadWindowPixels();
    SendAtPlay(host::WM_MOUSEMOVE, 0);
  }
  if (f == 30) SendAtPlay(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  if (f == 31) SendAtPlay(host::WM_LBUTTONUP, 0);
}

std::string WindowReport() {
  const int64_t changed = game_test::ChangedPixels(g_Shots[0], g_Shots[1], g_UnderPlay);
  return std::string(changed > 0 ? "the menu shows\n" : "no menu\n") + g_Report;
}

TEST(MenuKvrun, TheMenuShowsAndItsPlayButtonTakesAClickOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CompiledGame_OverrideScript("ksl_Script_sound_play", NoteSound);
        game_test::RunKvrunInProcess({.folderPrefix = "kv_game_menus_run",
                                      .frames = 60,
                                      .inAWindow = true,
                                      .beforeFrame = InAWindow,
                                      .report = WindowReport,
                                      .options = "window_scale=2\nfullscreen=0\n"});
      },
      ::testing::ExitedWithCode(0), "report:\nthe menu shows\na button took the click\n$");
}

}  // namespace
}  // namespace menus_test
