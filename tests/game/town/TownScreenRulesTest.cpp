// The town screen's rules, case by case: which house the story lets the player use, which shows
// corrupted, the town's recount of its progress, the list's layout, the window's height and
// scale animations, and the title's town backdrop through the draw recorder.
#include <cmath>

#include "game/town/TownScreen.h"
#include "tests/game/town/TownTestSupport.h"

// Puts the town screen into chosen story steps, building levels and open windows, then checks the
// fields, globals and draws that its rules leave behind. The lock rule is called directly and
// needs no game, while the other tests start a run and make a town instance, to which the layout
// tests add the list's slots. g_town_window must be set before scroll_shop, because the open
// window decides how the rows are placed. Animations are stepped by whole frames and counted, and
// the title's backdrop is read from the draws recorded after a remembered index.
void ksl_Object_obj_town_Other_13(KVObjectBase* self, KVObjectBase* other);

namespace town_test {
namespace {

// One past the five buildings that have a level, 0 to 4, and the last type the lock loop tries.
constexpr int32_t kElevator = 5;

// Which houses are usable at a point of the story (F quests finished, H introduced).
TEST(TownLocks, TheStoryLeavesOnlyItsNextHouseUsable) {
  // When more quests are finished than houses introduced, the newest house alone is usable: 1002
  // with F1 H0 leaves {4}, and H1 then gives {0, 3, 4, 5}. The same happens for house 1 at F2 H1
  // and house 2 at F3 H2.
  const struct {
    double progression;
    int32_t finished, introduced;
    std::vector<int32_t> usable;
  } kCases[] = {
      {0, 0, 0, {0}},          {1, 0, 0, {0}},          {2, 0, 0, {5}},
      {3, 0, 0, {}},           {4, 0, 0, {3}},          {5, 0, 0, {0, 1, 2, 3, 4, 5}},
      {6, 0, 0, {}},           {9, 0, 0, {0, 3, 5}},    {1002, 1, 0, {4}},
      {1002, 1, 1, {0, 3, 4, 5}}, {10001, 2, 1, {1}},   {10001, 2, 2, {0, 1, 3, 4, 5}},
      {10001, 3, 2, {2}},      {20001, 3, 3, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : kCases) {
    std::vector<int32_t> usable;
    for (int32_t type = 0; type <= kElevator; ++type) {
      // Types are tried in rising order, so the expected lists have to be written in that order
      // too.
      if (!town::BuildingLocked({c.progression, c.finished, c.introduced}, type)) usable.push_back(type);
    }
    EXPECT_EQ(usable, c.usable) << c.progression << " F" << c.finished << " H" << c.introduced;
  }
}

class TownScreen : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    // The town can be made only in a running game, so a skip or failure in the base set-up ends
    // this one as well.
    if (!run || HasFatalFailure()) return;
    town = MakeTown();
  }
  void SetTown(const char* field, const Value& value) { SetField(town, field, value); }
  Value TownField(const char* field) const { return Field(town, field); }
  Value town;
};

TEST_F(TownScreen, ABuildingShowsCorruptedByItsLevelTheTownsStepAndTheSequence) {
  // Neighbouring rows mostly differ in one input, which is then the cause of the changed answer.
  // The last row keeps the sequence underway but moves from step 30005 to 30001, so the chapter
  // alone turns the shop back to normal.
  const struct {
    bool challenge;
    int32_t townLevel;
    int32_t level;  // of every building
    bool underway;
    double progression;  // sets the chapter
    bool upgraded;       // the bank raised above its first level
    int32_t building;
    bool ignoreLevel, corrupted;
  } kCases[] = {
      {false, 0, 1, false, 9, false, kShop, false, false},
      {false, 0, 3, false, 9, false, kShop, false, true},
      {false, 0, 3, false, 9, false, kShop, true, false},     // the upgrade asks past the level
      {false, 0, 3, false, 9, false, kElevator, false, false},  // the elevator has no level
      {false, 2, 1, false, 9, false, kElevator, false, true},
      {true, 2, 3, true, 30005, true, kShop, false, false},   // never in challenge mode
      {false, 1, 1, true, 30005, false, kShop, false, true},  // the sequence in chapter 5
      {false, 1, 1, true, 30005, false, kRest, false, false},
      {false, 1, 1, true, 30005, true, kRest, false, true},   // once a building was upgraded
      {false, 1, 1, true, 30001, false, kShop, false, false},  // chapter 4: not yet
  };
  for (const auto& c : kCases) {
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_town_corruption_level", c.townLevel);
    // An upgrade is shown by the bank, entry 1, standing at level 2; the other four keep the row's
    // level.
    run->SetGlobal("g_building_level", Array({c.level, c.upgraded ? 2 : c.level, c.level, c.level, c.level}));
    run->SetGlobal("g_quest_progression", c.progression);
    SetTown("town_corruption_underway", c.underway);
    // The flag is left out instead of passed as false, so the script's own default is tested too.
    const Value result = c.ignoreLevel ? Call("get_building_corrupted", {c.building, true})
                                       : Call("get_building_corrupted", {c.building});
    EXPECT_EQ(result.Truth(), c.corrupted) << "building " << c.building << " at " << c.progression << " level " << c.level;
  }
}

TEST_F(TownScreen, TheTownRecountsItsQuestsBuildingsAndCorruptionAtItsStart) {
  // A stage of 4 counts as a finished quest and 5 as finished with its house introduced: {4, 5, 0}
  // gives two finished and one introduced.
  const struct {
    std::vector<int32_t> stages;  // g_quest_intro
    double progression;
    int32_t levelBefore;
    int32_t finished, introduced, level;
    bool underway;
  } kCases[] = {
      {{0, 0, 0}, 9, 0, 0, 0, 0, false},
      {{4, 5, 0}, 1001, 0, 2, 1, 0, false},
      {{5, 5, 5}, 1005, 0, 3, 3, 0, false},
      {{0, 0, 0}, 20001, 0, 3, 3, 0, false},  // from chapter 3 on all count as done
      {{0, 0, 0}, 30003, 0, 3, 3, 1, false},  // the corruption begins at this step of chapter 4
      {{0, 0, 0}, 30005, 0, 3, 3, 1, true},
      {{0, 0, 0}, 30009, 0, 3, 3, 2, true},
      {{0, 0, 0}, 9, 2, 0, 0, 2, false},  // it never goes back
  };
  for (const auto& c : kCases) {
    run->SetGlobal("g_quest_intro", Array({c.stages[0], c.stages[1], c.stages[2]}));
    run->SetGlobal("g_quest_progression", c.progression);
    // The recount can raise this level but not lower it: the last row starts at 2, and step 9,
    // which gives 0 in the first row, leaves it at 2.
    run->SetGlobal("g_town_corruption_level", c.levelBefore);
    // Cleared for each row, since the last row follows one that sets it and must find it false.
    SetTown("town_corruption_underway", false);
    ksl_Object_obj_town_Other_13(AsObject(town), AsObject(town));
    EXPECT_EQ(Global("g_quests_completed").Real(), c.finished) << c.progression;
    EXPECT_EQ(Global("g_buildings_introduced").Real(), c.introduced) << c.progression;
    EXPECT_EQ(Global("g_town_corruption_level").Real(), c.level) << c.progression;
    EXPECT_EQ(TownField("town_corruption_underway").Truth(), c.underway) << c.progression;
  }
}

// The list's slots, laid out for the open window.
class ShopLayout : public TownScreen {
 protected:
  // Finds the slot of a row in the trade list (alignment 1, with the row as its type) or makes
  // one. Reusing an existing slot matters, as a second one for the same row would make the
  // position read back ambiguous.
  Value Slot(int32_t row) {
    for (CInstance* b : run->Instances(kObjInvBtn)) {
      if (run->Variable(b, "alignment").Real() == 1 && run->Variable(b, "type").Real() == row) return double(b->id);
    }
    // Made well off the list, so a slot that the layout did not place gives a position no check
    // expects.
    const Value made = Make(kObjInvBtn, -100, -100);
    SetField(made, "alignment", 1);
    SetField(made, "type", row);
    return made;
  }
  double Y(int32_t row) { return Field(Slot(row), "y").Real(); }
  void Stock(std::initializer_list<int32_t> items) {
    // Starts the container afresh, so the items given here take rows 0, 1, 2 and so on.
    Call("inv_init", {kTradeContainer});
    for (int32_t item : items) Call("inv_push", {kTradeContainer, item});
  }
};

TEST_F(ShopLayout, TheShopsRowsFollowTheScrollWithAGapBeforeTheBuyBack) {
  run->SetGlobal("g_town_window", kShop);
  Stock({1, 2, 3, 4, 5});
  // With index 4 for each hero, rows 0 to 3 are stock and row 4 is the first buy-back row.
  run->SetGlobal("g_buyback_index", Array({4, 4, 4, 4}));
  const double top = 6 + TownField("building_bg_y").Real();
  // The slots must exist before scroll_shop runs, because one made afterwards would still stand at
  // -100.
  for (int32_t row = 0; row < 5; ++row) Slot(row);
  run->SetGlobal("g_shop_scroll", 0);
  run->SetGlobal("g_shop_scroll_mod", 0);
  Call("scroll_shop", {});
  // Rows are 19 apart and the buy-back row gets a further 19, so row 4 lies at top + 95 instead of
  // top + 76.
  EXPECT_EQ(std::vector<double>({Y(0), Y(1), Y(2), Y(3), Y(4)}),
            std::vector<double>({top, top + 19, top + 38, top + 57, top + 4 * 19 + 19}));
  EXPECT_EQ(Field(Slot(0), "x").Real(), 132);
  run->SetGlobal("g_shop_scroll", 1);
  // One whole row of 19 plus the part row of 7.6 moves the list up by 26.6.
  run->SetGlobal("g_shop_scroll_mod", 7.6);
  Call("scroll_shop", {});
  EXPECT_NEAR(Y(0), top - 26.6, 1e-4);  // positions are single floats
  EXPECT_NEAR(Y(4), top + 95 - 26.6, 1e-4);
}

TEST_F(ShopLayout, TheOtherListsGiveEachRowItsDescriptionAndTheBankOneRowOfCells) {
  const double top = TownField("building_bg_y").Real(), left = TownField("building_bg_x").Real();
  run->SetGlobal("g_town_window", kRest);
  Stock({75, 79});
  // The first argument is the row to unfold, as the smith's test shows with 0; this number matches
  // no row, so the list stays folded.
  Call("scroll_shop", {10000000000.0, false});
  EXPECT_EQ(Y(0), top + 6);
  // The rows are 39 apart here, not the shop's 19, which leaves room for a description under each.
  EXPECT_EQ(Y(1), top + 45);
  run->SetGlobal("g_town_window", kBank);
  // Were the scroll applied, two rows would lift the cells by 38, so an unchanged height proves
  // that it is ignored.
  run->SetGlobal("g_shop_scroll", 2);
  Call("scroll_shop", {});
  const double step = Global("g_inv_xstep").Real();
  for (int32_t row = 0; row < 2; ++row) {
    EXPECT_EQ(Field(Slot(row), "x").Real(), left + 18 + row * step) << row;
    EXPECT_EQ(Y(row), top + 5) << "the bank ignores the scroll";
  }
}

TEST_F(ShopLayout, TheSmithsUnfoldedEntryMakesRoomAndTheRowsGlideThere) {
  run->SetGlobal("g_town_window", kSmith);
  Stock({1, 2, 3});
  const double top = 6 + TownField("building_bg_y").Real();
  // Places the rows at their folded positions first, so that the glide's start_y has known values.
  for (int32_t row = 0; row < 3; ++row) SetField(Slot(row), "y", top + 19 * row);
  Call("scroll_shop", {0, true});
  for (int32_t row = 0; row < 3; ++row) {
    // Row 0 unfolds in place and the rows below make way by 12: row 1 goes from top + 19 to top +
    // 31, row 2 from top + 38 to top + 50. The target is checked because y reaches it only over
    // the following frames.
    EXPECT_EQ(Field(Slot(row), "target_y").Real(), top + 19 * row + (row > 0 ? 12 : 0)) << row;
    EXPECT_EQ(Field(Slot(row), "start_y").Real(), top + 19 * row) << row;
    // A timer equal to its full duration means that the glide has been armed but has not yet
    // advanced.
    EXPECT_EQ(Field(Slot(row), "scroll_time").Real(), Field(Slot(row), "scroll_speed").Real()) << "it glides";
    EXPECT_EQ(Field(Slot(row), "desc_bump").Real(), 3);
  }
  EXPECT_EQ(TownField("scroll_time").Real(), 0) << "the town's smith window keeps its height";
  Call("scroll_shop", {});
  EXPECT_EQ(Field(Slot(2), "target_y").Real(), top + 38) << "folded back";
}

TEST_F(TownScreen, TheWindowsHeightFollowsThePickCurveInNineSteps) {
  run->SetGlobal("g_town_window", kShop);
  SetTown("building_bg_height", 20);
  Call("shop_window_resize", {80, true});
  EXPECT_EQ(TownField("start_height").Real(), 20);
  int32_t steps = 0;
  // The limit of 20 turns a timer that never runs out into a failed count instead of an endless
  // loop.
  while (TownField("scroll_time").Real() > 0 && steps < 20) {
    run->Frames(1);
    ++steps;
  }
  EXPECT_EQ(steps, 9);
  const double end = game_test::CallBuiltin("animcurve_channel_evaluate", {Global("g_AI_pick_curve"), 0.9}).Real();
  // The height starts at 20 and has 60 to go to reach 80, scaled by the curve. The last step
  // samples the curve at 0.9, not at 1, so the resting height depends on the curve's value there.
  EXPECT_NEAR(TownField("building_bg_height").Real(), 20 + 60 * end, 1e-9) << "it stops at the curve's value at 0.9";
  // With false the height is set in the call itself, so no frame is run before the check.
  Call("shop_window_resize", {50, false});
  EXPECT_EQ(TownField("building_bg_height").Real(), 50) << "at once";
}

TEST_F(TownScreen, TheMapsWindowScalesInAndOutInSixteenSteps) {
  run->SetGlobal("g_town_window", kShop);
  // Each frame adds 0.06: fifteen steps reach 0.96, still below 1, and the sixteenth ends at 1.02.
  SetTown("appear_time", 0.06);
  SetTown("appear_inc", 1);
  int32_t steps = 0;
  while (TownField("appear_time").Real() < 1 && steps < 30) {
    run->Frames(1);
    ++steps;
  }
  EXPECT_EQ(steps, 16);
  EXPECT_NEAR(TownField("appear_time").Real(), 1.02, 1e-9);
  SetTown("appear_time", 0.94);
  SetTown("appear_inc", -1);
  // The way back is 0.94 - 16 * 0.06 = -0.02, and passing below zero is what closes the window.
  run->Frames(16);
  EXPECT_NEAR(TownField("appear_time").Real(), -0.02, 1e-9);
  EXPECT_EQ(Global("g_town_window").Real(), -1) << "shrunk away, the window closed";
  // Two more frames at the same speed would reach -0.14, so an unchanged value shows that the
  // closed window has stopped its clock.
  run->Frames(2);
  EXPECT_NEAR(TownField("appear_time").Real(), -0.02, 1e-9) << "and stays";
}

// The title's town: nine layers at their factors, descending eased over one unit of its clock.
TEST_F(TownScreen, TheTitlesTownDescendsEasedIntoItsLayers) {
  constexpr int32_t kLayers = 355;
  const double kFactors[9] = {6.75, 6, 6, 5, 4, 4, 3, 3, 2};
  // Inside this test the name hides the house constant kRest.
  const double kRest[9] = {-100, 0, 0, 20, 0, 0, 20, 20, 300};  // each layer's own offset
  const struct {
    // The clock starts at 10, the script's second argument: until then the town is held 300 units
    // up, halfway through the lift is 150, and from 11 on it is 0.
    double time, lift, front;  // the descent's offset (units) and the front layer's darkness
  } kCases[] = {{0, 300, 1}, {10, 300, 1}, {10.5, 150, 0.5}, {11, 0, 0}, {12, 0, 0}};
  const double pan = 0.25;
  for (const auto& c : kCases) {
    // Draws pile up over the cases, so each one reads from the count taken before its own call.
    const int32_t from = int32_t(run->Draws().size());
    Call("draw_intro_town", {c.time, 10, pan});
    std::vector<DrawRecord> layers;
    for (size_t i = size_t(from); i < run->Draws().size(); ++i) {
      if (run->Draws()[i].record.sprite == kLayers) layers.push_back(run->Draws()[i].record);
    }
    // Fatal, because the checks below index up to layers[9].
    ASSERT_EQ(layers.size(), 10u) << "nine layers and the front one's dark copy";
    for (int32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(layers[i].frame, i);
      // Units are doubled on screen. For layer 0 at time 10 this is 2 * (-220 + 0.25 * 40 * 6.75 -
      // 100 - 300) = -1105, and once the descent is over it is -505.
      EXPECT_NEAR(layers[i].y, 2 * (-220 + pan * 40 * kFactors[i] + kRest[i] - c.lift), 1e-3) << "layer " << i << " at " << c.time;
      EXPECT_EQ(layers[i].xScale, 2);
    }
    EXPECT_NEAR(layers[8].y, 2 * (-220 + pan * 40 * 2 + 300 - c.lift), 1e-3) << c.time;
    // The dark copy is the front layer in black, drawn last; its alpha falls with the lift, from 1
    // through 0.5 to 0.
    EXPECT_EQ(layers[9].colour, 0u);
    EXPECT_NEAR(layers[9].alpha, c.front, 1e-6) << c.time;
    EXPECT_NEAR(layers[6].x, 2 * 150 * pan, 1e-3) << "layer 6 drifts with the pan";
  }
  // The credits' form: its own lift, no descent, the sky's alpha.
  const int32_t from = int32_t(run->Draws().size());
  // The fourth argument takes the pan's place in the height: the sky lies at 2 * (-220 + 135 -
  // 100) = -370. Time 0 would otherwise have added the full lift of 300.
  Call("draw_intro_town", {0, 10, pan, 0.5, 0.3});
  const DrawRecord& sky = run->Draws()[size_t(from)].record;
  EXPECT_EQ(sky.sprite, kLayers);
  EXPECT_NEAR(sky.y, 2 * (-220 + 0.5 * 40 * 6.75 - 100), 1e-3);
  EXPECT_NEAR(sky.alpha, 0.3, 1e-6);
}

}  // namespace
}  // namespace town_test
