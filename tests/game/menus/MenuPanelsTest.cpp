// What the main menu draws over its pages: the leaderboard and challenge panels sliding with
// the slide between the pages, and the Draw End's banner, switch list and covers.
#include <cmath>

#include "tests/game/menus/MenuTestSupport.h"

namespace menus_test {
namespace {

constexpr int32_t kSprBoard = 748, kSprStats = 441, kSprDescription = 401, kSprHeader = 153, kSprIcons = 453;

class MenuPanels : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EnterMenu(5);
  }
  // The x where the last frame drew the sprite; NaN when it did not.
  double XOf(int32_t sprite) const {
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == sprite) return d.record.x;
    }
    return std::nan("");
  }
  bool DrewText(const std::string& part) const {
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // A frame drawn at slide time t (0 or 1): the Step moves the timer on before the Draw.
  void FrameAt(double t) {
    SetMenuField("lb_anim_timer", t == 0 ? -1 : 16);
    run->Frames(1);
  }
};

TEST_F(MenuPanels, ThePanelsSlideFromOffScreenToTheirPlaces) {
  const struct {
    int32_t page, sprite;
    double out, in;
  } panels[] = {{205, kSprBoard, -287, 17}, {205, kSprStats, 480, 327}, {207, kSprDescription, 608, 323}};
  for (const auto& p : panels) {
    Call("menu_goto", {p.page});
    SetMenuField("lb_anim_state", 0);
    FrameAt(0);
    EXPECT_EQ(XOf(p.sprite), p.out) << p.sprite;
    FrameAt(1);
    EXPECT_EQ(XOf(p.sprite), p.in) << p.sprite;
  }
  // Sliding out towards the leaderboard: at t 1 the challenge panel is off-screen again.
  SetMenuField("lb_anim_state", 2);
  FrameAt(1);
  EXPECT_EQ(XOf(kSprDescription), 608);
}

// The text engine's own drawing is not recorded; the icon and the name are.
TEST_F(MenuPanels, TheDescriptionPanelShowsTheHoveredCharactersIconAndNameAndNoneOtherwise) {
  Call("menu_goto", {207});
  run->MouseMove(470, 5);
  run->Frames(40);
  EXPECT_EQ(XOf(kSprHeader), 17);
  EXPECT_TRUE(std::isnan(XOf(kSprIcons))) << "no icon";
  EXPECT_FALSE(DrewText(Call("gtxt", {700}).Text())) << "no name";
  // The second character button (pos 1) stands in the third column and is named by text 703.
  CInstance* second = nullptr;
  for (CInstance* b : PageButtons()) {
    if (run->Variable(b, "type").Real() == kTypeCharacter && run->Variable(b, "pos").Real() == 1) second = b;
  }
  ASSERT_NE(second, nullptr);
  run->MouseMove(run->Variable(second, "x").Int() + 10, run->Variable(second, "y").Int() + 10);
  run->Frames(10);
  ASSERT_TRUE(run->Variable(second, "mouseover").Truth());
  EXPECT_TRUE(DrewText(Call("gtxt", {703}).Text()));
  bool icon = false;
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    icon = icon || (d.record.sprite == kSprIcons && d.record.frame == 1 && d.record.y == 74);
  }
  EXPECT_TRUE(icon);
}

TEST_F(MenuPanels, AReleaseRunDrawsOnlyTheFadeAndTheCover) {
  ASSERT_FALSE(run->Global("g_debug_enabled").Truth());
  run->KeyPress(16);
  run->KeyPress('D');
  run->Frames(2);
  EXPECT_FALSE(MenuField("DIP_is_enabled").Truth());
  EXPECT_FALSE(DrewText("DIP Switches"));
  EXPECT_FALSE(DrewText("ENABLED"));
  run->KeyRelease(16);
  run->KeyRelease('D');

  run->SetGlobal("g_debug_enabled", true);
  run->SetGlobal("g_ide_mode", true);
  run->KeyPress(16);
  run->KeyPress('D');
  run->Frames(1);
  EXPECT_TRUE(MenuField("DIP_is_enabled").Truth());
  EXPECT_TRUE(DrewText("* IDE MODE ENABLED\n* DEBUG OPTIONS ENABLED"));
  EXPECT_TRUE(DrewText("[4] Unlock All Map Tiles: OFF"));
  run->KeyRelease(16);
  run->KeyRelease('D');
  run->KeyPress('4');
  run->Frames(1);
  EXPECT_TRUE(run->Global("DIP_map_unlock_all_tiles").Truth());
  EXPECT_TRUE(DrewText("[4] Unlock All Map Tiles: ON"));
  run->KeyRelease('4');
  Call("menu_goto", {204});
  run->Frames(2);
  EXPECT_FALSE(MenuField("DIP_is_enabled").Truth()) << "the list closes off the top and slot pages";
}

TEST_F(MenuPanels, TheDialogueTestsNumberStaysInItsRange) {
  run->SetGlobal("g_debug_enabled", true);
  Call("menu_goto", {205});
  SetMenuField("DEBUG_dialog_test_enabled", 1);
  SetMenuField("DIP_dialog_num", 94);
  run->KeyPress(221);
  run->Frames(1);
  EXPECT_EQ(MenuField("DIP_dialog_num").Real(), 94);
  run->KeyRelease(221);
  SetMenuField("DIP_dialog_num", 0);
  run->KeyPress(219);
  run->Frames(1);
  EXPECT_EQ(MenuField("DIP_dialog_num").Real(), 0);
}

}  // namespace
}  // namespace menus_test
