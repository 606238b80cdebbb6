// The page builder: the page table as the boot lands it, each page's layout and rules, the back
// button's page, the leaderboard tabs, and the buttons of other screens left alone.
#include "tests/game/menus/MenuTestSupport.h"

namespace menus_test {
namespace {

// Drives the game's page builder through menu_goto and compares the buttons it leaves behind with
// the page table and with fixed positions. Entry reads a page's row of g_menu_buttons, while Types
// and OfType read the buttons actually built, so a test can tell an entry the builder left out
// from one missing in the table. Set-up enters the menu first, because the tests rely on its room
// and its globals. Tests that depend on a caller page, a room or a tutorial step set that state
// before calling Goto, since the buttons are laid out during that call.
class MenuPages : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so it is checked
    // here before the run is used.
    if (IsSkipped() || HasFatalFailure()) return;
    EnterMenu();
  }
  void Goto(int32_t page) { Call("menu_goto", {page}); }
  std::vector<double> Types() const {
    std::vector<double> out;
    for (CInstance* b : PageButtons()) out.push_back(run->Variable(b, "type").Real());
    return out;
  }
  // Gives the row as the table holds it, in order and before any rule of the builder leaves out or
  // swaps an entry.
  std::vector<double> Entry(int32_t page) const {
    const Value list = game_test::ArrayAt(run->Global("g_menu_buttons"), page);
    std::vector<double> out;
    for (int32_t i = 0; i < int32_t(game_test::ArrayLength(list)); ++i) out.push_back(game_test::ArrayAt(list, i).Real());
    return out;
  }
  // Gives the first match in page order, or null when the page built no such button; on a page
  // with repeated types the later ones are not reached.
  CInstance* OfType(int32_t type) const {
    for (CInstance* b : PageButtons()) {
      if (run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  using Places_ = std::vector<std::pair<double, double>>;
};

// The vectors compare order and length as well as content, so a moved entry fails just like a
// missing one.
TEST_F(MenuPages, TheBootLandsThePageTableOfADesktopReleaseRun) {
  const struct {
    int32_t page;
    std::vector<double> types;
  } table[] = {
      {201, {102, 103, 104, 181, 105}},
      {202, {108, 108, 108, 109}},
      {203, {141, 166, 107, 106}},
      {204, {110, 111, 113, 112, 156, 118, 109}},
      {205, {109}},
      {206, {142, 143}},
      {207, {154, 154, 154, 154, 139, 2009, 109}},
      {208, {156, 157, 109}},
      {209, {113, 112, 170, 167}},
      {210, {110, 111, 198, 167}},
      {211, {156, 199, 167}},
      {212, {108, 172, 109}},
      {213, {175, 143}},
      {214, {182, 190, 191, 193, 192, 109}},
      {215, {197, 167}},
  };
  for (const auto& row : table) EXPECT_EQ(Entry(row.page), row.types) << row.page;
}

// The column keeps its middle at y 194 whatever its length: five entries start at 194 - 2 * 22 =
// 150, four at 194 - 1.5 * 22 = 161. The x starts at 20 either way and grows by 8 per entry.
TEST_F(MenuPages, TheTopPageLeansDownTheLeftWithFiveOrFourEntries) {
  EXPECT_EQ(run->Global("g_menu_current").Real(), 201);
  EXPECT_EQ(Types(), (std::vector<double>{102, 103, 104, 181, 105}));
  EXPECT_EQ(Places(PageButtons()), (Places_{{20, 150}, {28, 172}, {36, 194}, {44, 216}, {52, 238}}));
  // The table of a system without a quit entry.
  const Value four = game_test::CallBuiltin("array_create", {4, 0});
  // The first four types are copied while the table still holds the full row; the row is replaced
  // only afterwards.
  for (int32_t i = 0; i < 4; ++i) game_test::CallBuiltin("array_set", {four, i, Entry(201)[i]});
  game_test::CallBuiltin("array_set", {run->Global("g_menu_buttons"), 201, four});
  Goto(201);
  EXPECT_EQ(Places(PageButtons()), (Places_{{20, 161}, {28, 183}, {36, 205}, {44, 227}}));
  // Rebuilding the page that is already current records that same page as the previous one.
  EXPECT_EQ(run->Global("g_menu_previous").Real(), 201);
}

// In town, entry 141 of the table gets no button at progression 5, and at progression 1 a button
// of type 153 stands first instead. The three remaining buttons are centred on y 113.
TEST_F(MenuPages, ThePausePageInTownLeavesOutTheReturnButOffersTheTutorialsEnd) {
  run->EnterRoom(kRoomTown);
  run->SetGlobal("g_tutorial_progression", 5);
  Goto(203);
  EXPECT_EQ(Types(), (std::vector<double>{166, 107, 106}));
  EXPECT_EQ(Places(PageButtons()), (Places_{{240, 91}, {240, 113}, {240, 135}}));
  run->SetGlobal("g_tutorial_progression", 1);
  Goto(203);
  EXPECT_EQ(Types(), (std::vector<double>{153, 166, 107, 106}));
  EXPECT_EQ(Entry(203).front(), 141) << "the table keeps its entry";
}

TEST_F(MenuPages, TheOptionsPageInTheMenuRoomHasNoDifficultyAndItsBackReturnsToTheCaller) {
  // The page current at the time of the call becomes the caller, so 203 is planted here for the
  // back button to pick up.
  run->SetGlobal("g_menu_current", 203);
  Goto(204);
  EXPECT_EQ(Types(), (std::vector<double>{110, 111, 113, 112, 118, 109}));
  // Entry 156 is left out and takes no space. The second gap is 16 where the others are 22, so the
  // six rows are not evenly spaced.
  EXPECT_EQ(Places(PageButtons()), (Places_{{240, 64}, {240, 86}, {240, 102}, {240, 124}, {240, 146}, {240, 168}}));
  EXPECT_EQ(run->Variable(OfType(kTypeBack), "menu_back").Real(), 203);
  Goto(202);
  // The caller is now 202, which shows that page 208 uses a fixed back target and not the page it
  // came from.
  Goto(208);
  EXPECT_EQ(run->Variable(OfType(kTypeBack), "menu_back").Real(), 201) << "the new game page backs to the top";
  EXPECT_EQ(run->Global("g_difficulty").Real(), 0);
}

TEST_F(MenuPages, TheChallengePageRowsItsCharactersAndChoosesNone) {
  // A class is chosen beforehand so that the -1 read later must come from building the page.
  run->SetGlobal("g_character_class", 2);
  Goto(207);
  std::vector<double> xs;
  for (CInstance* b : PageButtons()) {
    if (run->Variable(b, "type").Real() != kTypeCharacter) continue;
    xs.push_back(run->Variable(b, "x").Real());
    EXPECT_EQ(run->Variable(b, "y").Real(), 66);
    EXPECT_FALSE(run->Variable(b, "active").Truth());
  }
  // The columns are 70 apart from x 29, but the buttons are built in the column order first,
  // third, second, fourth.
  EXPECT_EQ(xs, (std::vector<double>{29, 169, 99, 239}));
  EXPECT_EQ(run->Global("g_character_class").Real(), -1);
  CInstance* back = OfType(kTypeBack);
  EXPECT_EQ(run->Variable(back, "x").Real(), 480 - run->Variable(back, "width").Real() - 40);
  EXPECT_EQ(run->Variable(back, "y").Real(), 197);
  EXPECT_EQ(run->Variable(back, "menu_back").Real(), 201);
  CInstance* board = OfType(kTypeLeaderboard);
  // The board is placed from both widths together, so a longer caption on the back button also
  // moves the board.
  const double w = run->Variable(board, "width").Real() + run->Variable(back, "width").Real();
  EXPECT_EQ(run->Variable(board, "x").Real(), 223 - w / 2);
  EXPECT_EQ(run->Variable(board, "y").Real(), 190);
  EXPECT_EQ(run->Variable(board, "height").Real(), 43);
  EXPECT_EQ(run->Variable(board, "image_xscale").Real(), 8.125);
  // The width is cut to a whole number and then halved as an integer: a width of 51.5 gives 65 -
  // 25 = 40.
  EXPECT_EQ(run->Variable(board, "text_xoffset").Real(), 65 - int(run->Variable(board, "width").Real()) / 2);
  CInstance* resume = OfType(kTypeContinueChallenge);
  EXPECT_EQ(run->Variable(resume, "x").Real(), 30);
  EXPECT_EQ(run->Variable(resume, "y").Real(), 190);
  EXPECT_EQ(run->Variable(resume, "base_depth").Real(), -10);
}

TEST_F(MenuPages, TheDeleteQuestionNamesItsSlot) {
  game_test::CallBuiltin("array_set", {run->Global("g_save_names"), 1, "Ann"});
  run->SetGlobal("save_to_delete_pos", 1);
  Goto(212);
  EXPECT_EQ(Places(PageButtons()), (Places_{{20, 124}, {220, 124}, {220, 146}}));
  CInstance* slot = OfType(kTypeSlot);
  EXPECT_EQ(run->Variable(slot, "pos").Real(), 1);
  // Slots count from 0 in the data and from 1 on screen, so pos 1 reads as 2.
  EXPECT_EQ(std::string(run->Variable(slot, "text").Text()), std::string(Call("gtxt", {5514}).Text()) + " 2: Ann");
}

TEST_F(MenuPages, TheLeaderboardPageMakesItsTwoTabsAndAnyOtherBuildRemovesThem) {
  CInstance* control = run->Instances(kObjControl).at(0);
  // Filled with 4 so that the 0 found later proves the array was written anew.
  game_test::CallBuiltin("variable_instance_set", {IdOf(control), "lb_stats", game_test::CallBuiltin("array_create", {8, 4})});
  const Value other = Call("create_btn", {10, 10, 133});
  Mark();
  // The second build starts with the first one's tabs in place; finding two again, not four, shows
  // that a rebuild removes the old pair.
  for (int32_t build = 0; build < 2; ++build) {
    Goto(205);
    const auto tabs = run->Instances(kObjLeaderboardTab);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(run->Variable(tabs[0], "mode").Real(), 0);
    EXPECT_EQ(run->Variable(tabs[0], "x").Real(), 32);
    EXPECT_EQ(run->Variable(tabs[1], "mode").Real(), 1);
    EXPECT_EQ(run->Variable(tabs[1], "x").Real(), 96);
    EXPECT_EQ(run->Variable(tabs[1], "y").Real(), 10);
  }
  EXPECT_TRUE(run->Variable(control, "lb_first_req").Truth()) << "the board is asked for";
  EXPECT_EQ(Places(PageButtons()), (Places_{{421, 235}}));
  EXPECT_EQ(game_test::ArrayAt(run->Variable(control, "lb_stats"), 3).Real(), 0) << "the statistics are reloaded";
  EXPECT_EQ(std::string(game_test::ArrayAt(run->Variable(control, "lb_names"), 7).Text()), "-");
  Goto(201);
  EXPECT_TRUE(run->Instances(kObjLeaderboardTab).empty());
  EXPECT_EQ(Field(other, "type").Real(), 133) << "a button of no page stays";
  EXPECT_EQ(MenuField("menu_timer").Real(), -1);
  EXPECT_EQ(MenuField("lb_anim_timer").Real(), 0);
}

}  // namespace
}  // namespace menus_test
