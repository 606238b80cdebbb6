// pause_resume: each open pause menu starts closing once with its sound, the shop's layout is
// redone outside the battle and the map, and only the colour-blind preview dice go.
#include "tests/game/menus/ScreenTestSupport.h"

namespace screen_test {
namespace {

class PauseResume : public ScreenRun {
 protected:
  void SetUp() override {
    ScreenRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->LogInsteadOf<"scroll_shop">();
  }
  // A pause menu as its Create leaves it (the menu object is not built: an instance of its own).
  static Value Menu(bool closing = false) {
    const Value menu = Make(kObjIngameMenu);
    Set(menu, "destroying", closing);
    Set(menu, "anim_counter", 3);
    Set(menu, "anim_counter_def", 20);
    return menu;
  }
  std::vector<std::string> Resume() {
    Mark();
    Call("pause_resume", {});
    return Logged({"sound_play", "scroll_shop"});
  }
};

TEST_F(PauseResume, EachOpenMenuStartsClosingOnceWithItsSound) {
  EnterMap();
  EXPECT_TRUE(Resume().empty()) << "no menu open";
  const Value a = Menu(), b = Menu(), closing = Menu(true);
  EXPECT_EQ(Resume(), (std::vector<std::string>{"sound_play(13)", "sound_play(13)"})) << "no shop layout on the map";
  for (const Value& m : {a, b}) {
    EXPECT_TRUE(Get(m, "destroying").Truth());
    EXPECT_EQ(Get(m, "anim_counter").Real(), 20);
  }
  EXPECT_EQ(Get(closing, "anim_counter").Real(), 3) << "a closing menu is left to close";
  EXPECT_TRUE(Resume().empty()) << "a second call while they close";
  EXPECT_TRUE(Exists(a)) << "the menu removes itself when its animation has run";
}

TEST_F(PauseResume, OutsideTheBattleAndTheMapTheShopIsLaidOutAgainPerMenu) {
  run->EnterRoom(kRoomTown);
  Menu(), Menu();
  EXPECT_EQ(Resume(), (std::vector<std::string>{"sound_play(13)", "scroll_shop()", "sound_play(13)", "scroll_shop()"}));
}

// The first-boot menu (room 0) and the main menu's options (room 1) lay the shop out as well.
TEST_F(PauseResume, TheTitleRoomsLayTheShopOutToo) {
  for (const int32_t room : {0, 1}) {
    run->EnterRoom(room);
    Menu();
    EXPECT_EQ(Resume(), (std::vector<std::string>{"sound_play(13)", "scroll_shop()"})) << "room " << room;
  }
}

TEST_F(PauseResume, OnlyTheColourBlindPreviewDiceGo) {
  EnterMap();
  const Value preview = Make(kObjDie, 100, 100), battle = Make(kObjDie, 140, 100), kept = Make(kObjDie, 180, 100);
  Set(preview, "colorblind", true);
  Set(battle, "colorblind", false);
  Set(kept, "colorblind", true);
  Call("pause_resume", {});
  EXPECT_TRUE(Exists(kept)) << "with no menu open nothing is tidied";
  Menu();
  Call("pause_resume", {});
  EXPECT_FALSE(Exists(preview));
  EXPECT_FALSE(Exists(kept));
  EXPECT_TRUE(Exists(battle));
}

}  // namespace
}  // namespace screen_test
