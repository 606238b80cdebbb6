// The town's grid of houses by type, the cell of the current target, the fall-back onto a house
// that is there; and the hover put on a target without its sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/cursor/CursorTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Runs gp_town_init_vars on houses the tests lay out, then gp_mouseover_suppress_sfx on a chosen
// target. In the first fixture SetUp() clears the town and fetches the control instance, House()
// makes a building, Remember() writes the cursor's old cell and target onto the control, and the
// result is read back through Cell() and GridAt(). The second fixture needs no grid: it writes
// gp_current_btn itself and checks hover fields, logged calls and globals.
class TownGrid : public CursorRun {
 public:
  void SetUp() override {
    Start(2);
    // Given an object index, instance_destroy removes every instance of it, so the houses in the
    // grid are the ones a test makes itself.
    CallBuiltin("instance_destroy", {kObjTownBuilding});
    SetGlobal("g_town_window", -1);
    SetGlobal("g_amsidian_tutorial", false);
    control = ControlId();
    Set(control, "speech_bubble_button", -1);
  }
  // The type spaces the houses 60 apart (type 3 stands at x 220), so their 40 wide boxes never
  // overlap. A tinted house is grey, 8421504. The hover time starts at 6 so that a reset to 0
  // shows.
  Value House(int32_t type, bool white = true) {
    const Value h = Make(kObjTownBuilding, 40 + 60 * type, 100);
    Box(h, 40 + 60 * type, 100, 40, 40);
    Set(h, "type", type);
    Set(h, "image_blend", white ? 16777215 : 8421504);
    Set(h, "mouseover", false);
    Set(h, "mouseover_time", 6);
    return h;
  }
  // The row goes into the y field and the column into the x field; -1 as current stands for no
  // target.
  void Remember(int32_t row, int32_t column, const Value& current) {
    Set(control, "gp_town_grid_y", row);
    Set(control, "gp_town_grid_x", column);
    Set(control, "gp_current_btn", current);
  }
  // The row comes first, in the order Remember() takes them.
  std::pair<double, double> Cell() { return {Real(control, "gp_town_grid_y"), Real(control, "gp_town_grid_x")}; }
  Value GridAt(int32_t row, int32_t column) { return ArrayAt(ArrayAt(Get(control, "gp_town_grid"), row), column); }

  Value control;
};

// The house of type 4 is the current target while the remembered cell is a wrong one, (1, 1). The
// script must look the target up in the grid and correct the cell to row 0, column 2.
TEST_F(TownGrid, TheHousesTakeTheirCellsByTypeAndTheCurrentOneItsCell) {
  Value houses[6];
  for (int32_t type = 0; type < 6; ++type) houses[type] = House(type);
  Remember(1, 1, houses[4]);
  Call("gp_town_init_vars");
  EXPECT_EQ(Cell(), std::make_pair(0.0, 2.0));
  EXPECT_EQ(Get(control, "gp_current_btn"), houses[4]);
  // The expected house type in each cell; type 4 at [0][2] is what makes the cell above (0, 2).
  const int32_t layout[2][3] = {{1, 0, 4}, {3, 5, 2}};
  for (int32_t r = 0; r < 2; ++r) {
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(GridAt(r, c), houses[layout[r][c]]) << r << "," << c;
  }
  EXPECT_FALSE(Get(houses[4], "mouseover").Truth()) << "nothing else changes";
}

// The target is a shop button, so it has no cell of its own. The remembered (1, 1) is the cell of
// type 5, which is filled, and both cell and target stay.
TEST_F(TownGrid, AnotherTargetKeepsTheRememberedCellWhileItHoldsAHouse) {
  House(5);
  const Value shop = Button(5, 300, 200);
  Remember(1, 1, shop);
  Call("gp_town_init_vars");
  EXPECT_EQ(Cell(), std::make_pair(1.0, 1.0));
  EXPECT_EQ(Get(control, "gp_current_btn"), shop);
}

// Cell (0, 2) belongs to type 4, whose one house is tinted and so does not count, even though it
// is the current target. The cursor moves to the bottom middle, (1, 1), and that house gets a
// fresh hover.
TEST_F(TownGrid, AnEmptyRememberedCellSendsTheCursorToTheBottomMiddleOrTheFirstHouse) {
  const Value tinted = House(4, false);
  const Value middle = House(5);
  Remember(0, 2, tinted);
  Call("gp_town_init_vars");
  EXPECT_EQ(Cell(), std::make_pair(1.0, 1.0));
  EXPECT_EQ(Get(control, "gp_current_btn"), middle);
  EXPECT_TRUE(Get(middle, "mouseover").Truth());
  EXPECT_EQ(Real(middle, "mouseover_time"), 0);
  CallBuiltin("instance_destroy", {middle});
  // With the middle house gone, type 2 at (1, 2) is the one white house left, so the second call
  // has to pass over the bottom middle as well.
  const Value last = House(2);
  Remember(0, 2, tinted);
  Call("gp_town_init_vars");
  EXPECT_EQ(Cell(), std::make_pair(1.0, 2.0));
  EXPECT_EQ(Get(control, "gp_current_btn"), last);
}

TEST_F(TownGrid, OnlyTheFirstOfTwoHousesOfATypeIsPlacedAndNoHouseChangesNothing) {
  const Value first = House(0), second = House(0);
  // Moved away so that the two houses of type 0 do not share a place.
  Set(second, "x", 300);
  // No house of type 5 exists, so the remembered cell is empty and the cursor falls back onto the
  // first house of type 0, at (0, 1).
  Remember(1, 1, -1);
  Call("gp_town_init_vars");
  EXPECT_EQ(GridAt(0, 1), first);
  EXPECT_EQ(Get(control, "gp_current_btn"), first);
  CallBuiltin("instance_destroy", {kObjTownBuilding});
  // With no houses there is nothing to fall back onto: the remembered cell and the target -1 must
  // survive the call, and the grid cell reads -1 too.
  Remember(0, 1, -1);
  Call("gp_town_init_vars");
  EXPECT_EQ(Cell(), std::make_pair(0.0, 1.0));
  EXPECT_EQ(Get(control, "gp_current_btn").Real(), -1);
  EXPECT_EQ(GridAt(0, 1).Real(), -1);
}

class QuietHover : public CursorRun {
 public:
  void SetUp() override {
    Start(2);
    // Logged in place of being run, so a test can read the arguments the script passed.
    run->LogInsteadOf<"show_tooltip">();
  }
};

TEST_F(QuietHover, TheTargetIsHoveredWithoutItsSoundButNotInABattleWithoutThePauseMenu) {
  const Value b = Button(5, 100, 100);
  Set(b, "hover_sound", 69);
  Set(b, "mouseover", false);
  Set(ControlId(), "gp_current_btn", b);
  Mark();
  Call("gp_mouseover_suppress_sfx");
  EXPECT_TRUE(Get(b, "mouseover").Truth());
  EXPECT_EQ(Real(b, "mouseover_time"), 0);
  EXPECT_EQ(CountOf("sound_play", 69), 0u);
  run->EnterRoom(4);
  // Made after the room change, so the target belongs to the battle room. No pause menu is created
  // here, which is why its hover must stay off.
  const Value battle = Button(5, 100, 100);
  Set(battle, "mouseover", false);
  Set(ControlId(), "gp_current_btn", battle);
  Call("gp_mouseover_suppress_sfx");
  EXPECT_FALSE(Get(battle, "mouseover").Truth());
}

TEST_F(QuietHover, TheQuestChoiceSwitchesTheHeroAndShowsTheQuestUnlessTheStoryHoldsIt) {
  // Runs ahead of the SetGlobal calls, so nothing it assigns can replace the values chosen below.
  CallScript(ScriptNamed("define_globals"), {});
  SetStartStatTable();
  SetGlobal("g_character_class", 0);
  SetGlobal("g_quest_progression", 0);
  SetGlobal("g_current_quest", 3);
  SetGlobal("g_current_zone", 1);
  SetGlobal("g_quest_intro", Array({0, 7}));
  SetGlobal("g_quest_desc", Array({"[c_yellow]zero", "one", "two", "three", "four", "five"}));
  const Value b = Button(144, 100, 100);
  for (auto [name, value] :
       {std::pair<const char*, Value>{"character", 1}, {"zone", 4}, {"quest", 5}, {"subimage", 0}}) {
    Set(b, name, value);
  }
  Set(ControlId(), "gp_current_btn", b);
  Mark();
  Call("gp_mouseover_suppress_sfx");
  EXPECT_EQ(run->Global("g_character_class").Real(), 1);
  EXPECT_EQ(run->Global("g_current_zone").Real(), 4);
  EXPECT_EQ(run->Global("g_current_quest").Real(), 5);
  size_t shown = 0;
  for (const LoggedCall& c : run->Calls()) {
    if (c.name != "show_tooltip") continue;
    ++shown;
    EXPECT_EQ(std::string(c.args[0].Text()), "five");
    ASSERT_GE(c.args.size(), 3u);
    EXPECT_EQ(c.args[2].Real(), 145) << "a quest seen once or never";
  }
  // The loop alone would pass with no tooltip at all; the count demands exactly one.
  EXPECT_EQ(shown, 1u);
  // While the story holds the quest (quest 2), only the hero changes.
  SetGlobal("g_current_quest", 2);
  Set(b, "character", 2);
  // Differs from the current zone 4, so a zone switch that should not happen would show as 9.
  Set(b, "zone", 9);
  Call("gp_mouseover_suppress_sfx");
  EXPECT_EQ(run->Global("g_character_class").Real(), 2);
  EXPECT_EQ(run->Global("g_current_zone").Real(), 4);
}

}  // namespace
}  // namespace game_test
