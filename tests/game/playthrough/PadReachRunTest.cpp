// Every button on the road's screens reached and left by the cursor, with the pad and with the
// keys as a pad: the main menu, its options and credits, the slot and new-game pages, the
// tutorial fight and its pause menu, the town, its inn and quest board, its pause menu and
// journal, and the first floor with its pause menu and journal. A button the mouse can press
// (shown, active, with a caption) that the directions never bring the cursor onto, or that the
// cursor cannot move off again, fails the road with the screen's name; so does a screen that the
// back button does not leave.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/playthrough/CursorRoad.h"

namespace playthrough {
namespace {

constexpr int32_t kRoomCredits = 8;
constexpr int32_t kTypeInert = 131, kTypePageBack = 168, kTypePageOn = 169;

class PadReach : public CursorRoad, public ::testing::WithParamInterface<Device> {
 protected:
  // Each captioned button of the screen as it stands: walked onto by the directions, then left by
  // one of them.
  void VisitEveryButton(const std::string& screen) {
    const std::vector<SeenButton> seen = player->Buttons();
    std::string unreached, stuck;
    for (const SeenButton& b : seen) {
      // A button another's press took away (a page turned) is no longer there to reach; an inert
      // one does nothing when pressed; the page arrows turn by the shoulders, whose prompts they show.
      const int32_t type = int32_t(Field(b.instance, "type"));
      if (!Shown(b.instance) || type == kTypeInert || type == kTypePageBack || type == kTypePageOn) continue;
      if (!cursor->Reach(b.instance, 40) && Shown(b.instance)) {
        unreached += " \"" + b.caption + "\" (type " + std::to_string(type) + ")";
        continue;
      }
      if (!Shown(b.instance)) continue;
      ++reached;
      bool left = seen.size() == 1;
      for (Act a : {Act::kDown, Act::kRight, Act::kUp, Act::kLeft}) {
        if (left) break;
        cursor->Tap(a);
        left = !cursor->On(b.instance);
      }
      if (!left) stuck += " \"" + b.caption + "\"";
    }
    EXPECT_TRUE(unreached.empty()) << NameOf(cursor->Using()) << " never brought the cursor onto" << unreached << " on " << screen
                                   << " (shown: " << player->Captions() << ")";
    EXPECT_TRUE(stuck.empty()) << NameOf(cursor->Using()) << " could not move the cursor off" << stuck << " on " << screen;
  }

  bool Shown(CInstance* b) const {
    const std::vector<CInstance*> all = run->Instances(kObjBtn);
    if (std::find(all.begin(), all.end(), b) == all.end()) return false;
    return run->Variable(b, "visible").Truth() && run->Variable(b, "active").Truth();
  }

  // A page of the pause menu opened by the start button, its buttons visited, closed by back.
  void VisitThePauseMenu(const std::string& where) {
    player->Screen(where + ": pause menu", shows::PausePage(*run, shows::kPauseMain, "the pause menu"));
    cursor->Tap(Act::kStart);
    ASSERT_TRUE(player->Until("the pause menu", [&] {
      return game_test::screen::PauseMenuPage(*run) == shows::kPauseMain && game_test::screen::PauseMenuAtRest(*run);
    }, 120));
    player->Keep(Picture(where + "_pause"));
    VisitEveryButton(where + "'s pause menu");
    cursor->Tap(Act::kBack);
    ASSERT_TRUE(player->Until("the pause menu closed", [&] { return run->Instances(kObjIngameMenu).empty(); }, 120))
        << "back leaves the pause menu on " << where;
    player->Wait(30);
  }

  // The journal opened by the right shoulder, its front page visited, closed by back.
  void VisitTheJournal(const std::string& where) {
    player->Screen(where + ": journal", ShowsThat("the journal", [&] { return !run->Instances(kObjJournal).empty(); }));
    cursor->Tap(Act::kRightShoulder);
    ASSERT_TRUE(player->Until("the journal", [&] { return !run->Instances(kObjJournal).empty(); }, 120));
    ASSERT_TRUE(player->Until("the journal's Close", [&] { return ButtonOfType(kBtnJournalClose) != nullptr; }, 180));
    player->Wait(30);
    player->Keep(Picture(where + "_journal"));
    VisitEveryButton(where + "'s journal");
    // Back from a tab's page to the front page, and from there out.
    for (int32_t i = 0; i < 3 && !run->Instances(kObjJournal).empty(); ++i) {
      cursor->Tap(Act::kBack);
      for (int32_t f = 0; f < 90 && !run->Instances(kObjJournal).empty(); ++f) player->Wait(1);
    }
    ASSERT_TRUE(run->Instances(kObjJournal).empty()) << "back leaves the journal on " << where;
    player->Wait(30);
  }

  void AtRest(const char* screen) override {
    const std::string name = screen;
    if (name == "main menu") {
      VisitEveryButton(name);
      // The options page and back.
      ASSERT_TRUE(PressCaption(kOptions));
      player->Screen("options", ShowsText(kBack));
      ASSERT_TRUE(player->Until("the options", [&] { return !player->Sees(kStory); }, 120));
      player->Wait(40);
      player->Keep("options");
      VisitEveryButton("the options");
      cursor->Tap(Act::kBack);
      player->Screen("main menu after the options", shows::MainMenu(*run));
      ASSERT_TRUE(player->Until("the main menu", [&] { return player->Sees(kStory) && cursor->Current() != nullptr; }, 180))
          << "back leaves the options";
      // The scene climbs back to the title under the logo: the player looks at the menu once it
      // stands, its logo whole.
      ASSERT_TRUE(player->Until("the scene back at the title", [&] { return !game_test::screen::TitleCameraClimbing(*run); }, 300));
      player->Keep("main_menu_after_the_options");
      // The credits and back.
      ASSERT_TRUE(PressCaption("Credits"));
      player->Screen("the credits", shows::Room(*run, kRoomCredits, "the credits' room"));
      ASSERT_TRUE(player->UntilRoom(kRoomCredits, 240));
      player->Wait(120);
      cursor->Tap(Act::kBack);
      player->Screen("main menu after the credits", shows::MainMenu(*run));
      ASSERT_TRUE(player->UntilRoom(kRoomMenu, 300)) << "back leaves the credits";
      ASSERT_TRUE(player->Until("the main menu", [&] {
        return player->Sees(kStory) && cursor->Current() != nullptr && game_test::screen::MenuLogoAtRest(*run);
      }, 600));
      player->Screen("main menu", shows::MainMenu(*run));
      player->Wait(2);  // looked at before the road goes on (the logo fades as a page opens)
    } else if (name == "slot page" || name == "new-game page" || name == "the inn" || name == "the quest board") {
      VisitEveryButton(name);
    } else if (name == "the tutorial fight") {
      VisitEveryButton(name);
      VisitThePauseMenu("the tutorial fight");
    } else if (name == "town") {
      VisitAPlace(name, shows::Town(*run));
    } else if (name == "floor 1") {
      VisitAPlace(name, shows::Floor(*run));
    }
  }
  // The town's or a floor's buttons, its pause menu and its journal, and the place again.
  void VisitAPlace(const std::string& name, const Shows& place) {
    VisitEveryButton(name);
    VisitThePauseMenu(name);
    ASSERT_FALSE(HasFatalFailure());
    VisitTheJournal(name);
    player->Screen(name + " after its journal", place);
  }
  static std::string Picture(std::string name) {
    for (char& c : name) c = c == ' ' ? '_' : c;
    return name;
  }
  int32_t reached = 0;
};

TEST_P(PadReach, EveryButtonOfTheRoadsScreensIsReachedAndLeftByTheCursor) {
  PlayToTheTown(GetParam());
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownByTheCursor();
  ASSERT_FALSE(HasFatalFailure());
  WalkIntoTheFirstRoom();
  EXPECT_GT(reached, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, PadReach, ::testing::Values(Device::kPad, Device::kKeyboard),
                         [](const ::testing::TestParamInfo<Device>& info) {
                           return std::string(info.param == Device::kPad ? "Pad" : "KeysAsAPad");
                         });

}  // namespace
}  // namespace playthrough
