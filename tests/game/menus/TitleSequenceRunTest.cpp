// The title sequence as a player meets it, through the real start-up with a returning player's
// options file: the two logos, the film's first panel with its streaks and subtitle, the slide to
// the second, the third panel over the town; Space fades into the main menu's room. In a real
// window the first logo shows within two seconds and Enter brings the menu's room.
#include <cstdlib>
#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/menus/TitleSequenceTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);

namespace title_test {
namespace {

constexpr int32_t kSprPanels = 1046, kSprTown = 355, kSprSkyDetail = 567, kSprStreak = 68, kSprLogoA = 657, kSprLogoB = 1024;


TEST_F(TitleRun, TheLogosAndTheFilmPlayAndSpaceFadesIntoTheMainMenu) {
  Returning();
  Start();
  UntilFilm(1.5);
  EXPECT_EQ(DrawsOf(kSprLogoA).size(), 1u);
  ExpectPicture("logo", "title_logo.png");
  UntilFilm(4.5);
  EXPECT_EQ(DrawsOf(kSprLogoB).size(), 2u);  // the logo and its shine
  ExpectPicture("second logo", "title_logo2.png");

  UntilFilm(10);
  ASSERT_EQ(DrawsOf(kSprPanels).size(), 2u);
  EXPECT_EQ(DrawsOf(kSprPanels)[1].record.frame, 0);
  const auto streaks = DrawsOf(kSprStreak);
  EXPECT_EQ(streaks.size(), 204u);
  EXPECT_EQ(streaks.front().record.blend, 1);  // additive
  bool subtitle = false;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) subtitle |= d.record.y == 230 && !d.text.empty();
  EXPECT_TRUE(subtitle);
  ExpectPicture("panel 0", "title_10.png");

  UntilFilm(17);
  const auto slide = DrawsOf(kSprPanels);
  ASSERT_EQ(slide.size(), 2u);
  EXPECT_EQ(slide[0].record.frame, 0);
  EXPECT_EQ(slide[1].record.frame, 1);
  EXPECT_GT(slide[1].record.x, 0);  // the new panel slides in from the right
  ExpectPicture("slide", "title_17.png");

  UntilFilm(29);
  EXPECT_EQ(DrawsOf(kSprPanels).back().record.frame, 2);
  EXPECT_EQ(DrawsOf(kSprTown).size(), 1u);
  ExpectPicture("panel 2", "title_29.png");
  {  // its top, where the town's nearest ground lies over the panel: the dusk and the houses show
    int width = 0, height = 0;
    const std::vector<uint8_t> crept = Frame("title_29.png", &width, &height);
    ASSERT_EQ(width, 960);
    EXPECT_GT(Colours(crept, width, 0, 0, width, 110), 4u) << "the top of the panel is no flat band";
  }

  // The town panel: its sky and hills (the layers that do not drift sideways) and the sky's
  // detail span the whole 960-pixel screen, so no half of it stays black.
  UntilFilm(47);
  const double townWidth = game_test::CallBuiltin("sprite_get_width", {kSprTown}).Real();
  const double detailWidth = game_test::CallBuiltin("sprite_get_width", {kSprSkyDetail}).Real();
  size_t spans = 0;
  for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
    const auto& r = d.record;
    const bool hills = r.sprite == kSprTown && r.frame != 6 && r.frame != 7;
    if (!hills && r.sprite != kSprSkyDetail) continue;
    const double right = r.x + r.xScale * (r.sprite == kSprTown ? townWidth : detailWidth);
    EXPECT_LE(r.x, 0) << "sprite " << r.sprite << " frame " << r.frame;
    EXPECT_GE(right, 960) << "sprite " << r.sprite << " frame " << r.frame;
    ++spans;
  }
  EXPECT_GE(spans, 7u);  // layers 0 to 5 and 8, and the sky's detail
  int width = 0, height = 0;
  const std::vector<uint8_t> town = Frame("title_47.png", &width, &height);
  ASSERT_EQ(width, 960);
  EXPECT_GT(Colours(town, width, 720, 100, 960, 540), 4u) << "the town's right side";

  Tap(kKeySpace);
  EXPECT_TRUE(Var("intro_is_ending").Truth());
  run->Frames(48);
  EXPECT_EQ(run->Room(), 0);
  run->Frames(3);
  EXPECT_EQ(run->Room(), 1);
  EXPECT_EQ(SurfaceWidth(), 480);
}

TEST_F(TitleRun, TwoQuickClicksFadeIntoTheMainMenuAndTwoSlowOnesDoNot) {
  for (const int32_t apart : {30, 91}) {
    SCOPED_TRACE(apart);
    Returning();
    Start();
    UntilFilm(2);
    Click();
    run->Frames(apart - 1);
    Click();
    run->Frames(60);
    EXPECT_EQ(run->Room(), apart < 90 ? 1 : 0);
    EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    run.reset();
  }
}

// In a window: the middle of the title (its room is 960 x 540 while the film plays) at frame 100,
// the first logo's time, then Enter.
std::string g_Report;

void AfterFrame() {
  game_test::KeepADisplaysPace();  // the film keeps its time on the wall clock
  static int32_t frame = 0;
  ++frame;
  if (frame == 100) {
    const std::vector<uint8_t> window = game_test::ReadWindowPixels();
    size_t lit = 0;
    for (size_t at : game_test::WindowPixelsShowing(400, 220, 560, 320)) {
      if (at + 2 < window.size()) lit += window[at] > 16 || window[at + 1] > 16 || window[at + 2] > 16 ? 1 : 0;
    }
    g_Report += lit > 0 ? "logo shown\n" : "no logo\n";
  }
  if (frame == 110) host::SendWindowMessage(g_GameWindow.handle, host::WM_KEYDOWN, uint64_t(kKeyEnter), 1);
  if (frame == 112) host::SendWindowMessage(g_GameWindow.handle, host::WM_KEYUP, uint64_t(kKeyEnter), int64_t(0xC0000001u));
  if (frame == 200) g_Report += "room " + std::to_string(ksl::BuiltInVariable(v_room).Int()) + "\n";
}

TEST(TitleWindow, TheFirstLogoShowsAndEnterBringsTheMenuOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = "kv_title_run",
                                            .frames = 200,
                                            .inAWindow = true,
                                            .report = [] { return g_Report; },
                                            .afterFrame = AfterFrame,
                                            .options = "first_boot_done=1\nwindow_scale=1\nfullscreen=0\n",
                                            .title = true}),
              ::testing::ExitedWithCode(0), "report:\nlogo shown\nroom 1\n");
}

}  // namespace
}  // namespace title_test
