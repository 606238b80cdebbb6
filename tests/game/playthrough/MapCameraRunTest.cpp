// The map's camera and its bar as a new player meets them on the first floor, by mouse and keys
// from the program's start: the free camera (the mode a floor starts in) scrolls at the view's
// edge only as far as the floor goes, the bar's Centre brings the hero to the middle of the view,
// and the bar's buttons, hovered, show their captions once.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/playthrough/CampaignRoad.h"

namespace playthrough {
namespace {

constexpr int32_t kObjMap = 78, kObjRoom = 66, kBtnCentre = 155, kKeyTab = 9, kKeyA = 65;

class MapCameraRun : public CampaignRoad {
 protected:
  ksl::Value Camera() const { return run->Variable(run->Instances(kObjMap).back(), "camera"); }
  double ViewX() const { return game_test::CallBuiltin("camera_get_view_x", {Camera()}).Real(); }
  double ViewY() const { return game_test::CallBuiltin("camera_get_view_y", {Camera()}).Real(); }
  // Where the hero figure stands on the screen.
  std::pair<double, double> HeroOnScreen() const {
    CInstance* hero = HeroFigureSeen();
    if (hero == nullptr) return {-1, -1};
    return {hero->x - ViewX(), hero->y - ViewY()};
  }
  // The pointer at a point of the screen (the view's coordinates).
  void PointAt(double x, double y) { run->MouseMove(int32_t(x + ViewX()), int32_t(y + ViewY())); }
  bool ViewStands() {
    const double x = ViewX(), y = ViewY();
    run->Frames(2);
    return x == ViewX() && y == ViewY();
  }
  // A row (across: a column) of the lit rooms' floor tiles lies inside the stretch of the view
  // (its coordinates), wherever it lies along the other way: the view has not scrolled past the
  // part of the floor the player sees into the black.
  bool LitFloorWithin(bool across, double from, double to) const {
    constexpr int32_t kObjFloor = 61, kTile = 24;
    const double view = across ? ViewX() : ViewY();
    std::vector<double> lit;
    for (CInstance* r : run->Instances(kObjRoom)) {
      if (run->Variable(r, "lit").Truth()) lit.push_back(r->id);
    }
    for (CInstance* t : run->Instances(kObjFloor)) {
      if (t->object_index != kObjFloor) continue;
      if (std::find(lit.begin(), lit.end(), run->Variable(t, "parent_room").Real()) == lit.end()) continue;
      const double at = (across ? t->x : t->y) - view;
      if (at >= from && at + kTile <= to) return true;
    }
    return false;
  }
  // The drawn texts of the last frame whose words are the caption's.
  int32_t CaptionsDrawn(const std::string& caption) const {
    int32_t n = 0;
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) n += TextWords(d.text) == caption;
    return n;
  }
};

TEST_F(MapCameraRun, TheFreeCameraStaysOverTheFloorCentreBringsTheHeroBackAndTheBarShowsEachCaptionOnce) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("floor 1", shows::Floor(*run));
  ASSERT_TRUE(player->Until("the floor", [&] { return FloorBuilt(); }, 900));
  player->Wait(90);
  ASSERT_EQ(run->Global("cam_mode").Real(), 1) << "a floor starts with the free camera";

  // Each of the bar's buttons, hovered, shows its caption once: its panel's, no copy beside it.
  for (const char* caption : {"Centre", "Map", "Pause", "Journal"}) {
    SeenButton b;
    ASSERT_TRUE(player->FindButton(caption, &b)) << player->Captions();
    run->MouseMove(int32_t(b.CentreX()), int32_t(b.CentreY()));
    player->Wait(20);
    EXPECT_EQ(CaptionsDrawn(caption), 1) << "\"" << caption << "\" hovered";
  }
  player->Screen("floor 1, the bar's Journal hovered", shows::Floor(*run));
  player->Keep("journal_hovered");

  // The pointer left at each edge of the view: the view scrolls until the lit rooms' end on that
  // side reaches the view's edge (or the hero's room its middle), so the half of the view on that
  // side still shows lit floor.
  struct Edge {
    const char* name;
    double x, y;
    bool across;      // the edge scrolls the view across (left, right), else up or down
    double from, to;  // the half of the view on the edge's side
  } edges[] = {{"top", 240, 3, false, 0, 135}, {"left", 3, 135, true, 0, 240}, {"right", 477, 135, true, 240, 480},
               {"bottom", 240, 267, false, 135, 270}};
  for (const Edge& e : edges) {
    player->Screen(std::string("floor 1, the pointer at the ") + e.name + " edge", shows::Floor(*run));
    PointAt(e.x, e.y);
    player->Wait(420);  // seven seconds: more than the floor's height and width at this pace
    ASSERT_TRUE(ViewStands()) << "the view still scrolls at the " << e.name << " edge";
    player->Keep(std::string("edge_") + e.name);
    EXPECT_TRUE(LitFloorWithin(e.across, e.from, e.to)) << "the view scrolled off the lit floor at the " << e.name << " edge";
    // Back near the middle, where nothing scrolls.
    PointAt(240, 135);
    player->Wait(5);
  }

  // Centre brings the hero to the middle of the view, wherever the view was left.
  player->Screen("floor 1 after Centre", shows::Floor(*run));
  ASSERT_TRUE(player->Click("Centre"));
  ASSERT_TRUE(player->Until("the view at rest", [&] { return ViewStands(); }, 300));
  const auto [hx, hy] = HeroOnScreen();
  EXPECT_NEAR(hx, 240, 1) << "the hero across the view after Centre";
  EXPECT_NEAR(hy, 135, 1) << "the hero down the view after Centre";
  player->Keep("after_centre");

  // Tab sets the camera following the hero: the hint names the mode beside the key's cap.
  player->Screen("floor 1, the camera following", shows::Floor(*run));
  player->Press(kKeyTab);
  player->Wait(20);
  EXPECT_EQ(run->Global("cam_mode").Real(), 0) << "Tab sets the camera following";
  EXPECT_EQ(CaptionsDrawn("Camera (follow)"), 1) << "the camera hint after Tab";
  player->Keep("camera_following");

  // A held moves the following camera off the hero: the hint shows the keys and how the map moves.
  player->Screen("floor 1, the map moved by the keys", shows::Floor(*run));
  run->KeyPress(kKeyA);
  player->Wait(10);
  run->KeyRelease(kKeyA);
  player->Wait(20);
  EXPECT_EQ(CaptionsDrawn("Scroll to move the map"), 1) << "the scroll hint after A";
  player->Keep("map_moved_by_the_keys");
  player->Press(kKeyTab);  // the free camera again, which stops the keys' scrolling
  player->Wait(20);

  // The journal's page after its front: the notes, their title on its plate on the left page.
  const auto journalPage = [&] {
    const std::vector<CInstance*> journal = run->Instances(kObjJournal);
    return journal.empty() ? -3.0 : run->Variable(journal.back(), "menu").Real();
  };
  ASSERT_TRUE(player->Click("Journal"));
  ASSERT_TRUE(player->Until("the journal", [&] { return journalPage() == -2; }, 60));
  player->Wait(60);
  ASSERT_TRUE(player->Click(" > "));
  ASSERT_TRUE(player->Until("the journal's notes", [&] { return journalPage() == -1; }, 60));
  player->Wait(60);  // the page turned
  player->Screen("the journal's notes", ShowsThat("the journal's notes", [&] { return journalPage() == -1; }));
  EXPECT_GT(CaptionsDrawn("JOURNAL"), 0) << "the notes' title";
  player->Keep("journal_notes");
}

}  // namespace
}  // namespace playthrough
