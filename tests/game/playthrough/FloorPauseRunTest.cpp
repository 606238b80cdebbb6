// The bottom bar's Pause on the first floor of the first quest, clicked as a player clicks it:
// the pause menu opens over the still floor with its captions, and Resume closes it again.
#include <string>

#include "tests/game/playthrough/CampaignRoad.h"

namespace playthrough {
namespace {

constexpr int32_t kBtnPause = 121;
constexpr int32_t kPagePause = 203;
constexpr int32_t kClosing = 8;
constexpr const char* kSaveAndQuit = "Save and quit";

class CampaignRoadFloorPause : public CampaignRoad {
 protected:
  bool MenuOpen() const { return !run->Instances(kObjIngameMenu).empty(); }
  bool OnTheFloor() const {
    return run->Room() == kRoomMap && FloorBuilt() && !Talking() && !HeroOnHisWay();
  }
  // The bar's Pause clicked where it shows: the menu's main page over the still floor, its
  // captions in the kept frame; Resume closes it and the floor goes on.
  void PauseAndResume(const std::string& where) {
    ASSERT_TRUE(player->Until(where.c_str(), [&] { return OnTheFloor(); }, 600));
    player->Wait(60);
    ASSERT_NE(ButtonOfType(kBtnPause), nullptr) << "the bar's Pause on the floor";
    player->Screen("pause menu " + where);
    ASSERT_TRUE(player->Click("Pause"));
    ASSERT_TRUE(player->Until("the pause menu's buttons", [&] {
      SeenButton b;
      return MenuOpen() && player->FindButton(kResume, &b);
    }, 120)) << player->Captions();
    EXPECT_EQ(run->Global("g_menu_current").Real(), kPagePause);
    EXPECT_TRUE(run->Global("g_paused").Truth()) << "the floor stands still";
    player->Wait(12);
    const Picture paused = player->Keep("floor_pause_" + std::to_string(++pauses));
    for (const char* caption : {kOptions, kSaveAndQuit, kResume}) EXPECT_TRUE(player->Sees(caption)) << player->Captions();
    EXPECT_GT(paused.Colours(188, 85, 370, 194), 4u) << "the panel and its captions";

    ASSERT_TRUE(player->Click(kResume));
    ASSERT_TRUE(player->Until("the menu closed", [&] { return !MenuOpen(); }, 60));
    player->Wait(kClosing);
    EXPECT_FALSE(run->Global("g_paused").Truth());
    EXPECT_EQ(run->Room(), kRoomMap);
  }
  int32_t pauses = 0;
};

TEST_F(CampaignRoadFloorPause, PauseClickedOnTheFloorOpensTheMenuAndResumeClosesIt) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());
  PauseAndResume("on the first floor");
  ASSERT_FALSE(HasFatalFailure());

  // Once the hero has walked and fought, the view has moved away from where the bar was made.
  seekFights = true;
  ASSERT_TRUE(WalkTheFloors("a fight won", [&] { return walked.won >= 1 && OnTheFloor(); }));
  PauseAndResume("after a fight");
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

}  // namespace
}  // namespace playthrough
