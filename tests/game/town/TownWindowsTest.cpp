// The town room and its windows: what the room builds at its start, what each window offers,
// frames and makes, the story's moments and the quest board by chapter, the elevator's prompt,
// what closing writes back, the controller's timed moments, and the signs over the houses.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/town/TownTestSupport.h"

void ksl_Object_obj_town_Other_11(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_town_Alarm_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_town_Alarm_2(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_town_KeyRelease_98(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_town_KeyRelease_99(KVObjectBase* self, KVObjectBase* other);

namespace town_test {
namespace {

constexpr int32_t kObjTownBuilding = 79, kObjStartTalk = 107, kObjBtn = 84, kObjMenuSlider = 87;
// The elevator is a house type like the other five, but it has no entry in g_building_level, which
// holds levels for types 0 to 4 only.
constexpr int32_t kElevator = 5, kSprSign = 829, kPlainObject = 14;

// The unlock popup's stand-in answers a plain instance (the real popup pauses the game).
RValue* PopupInstance(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // Logging under the script's own name lets Logged find the call although the script itself is
  // replaced.
  ksl::LogCall("show_unlocked_popup", ksl::Arguments(argc, args));
  // The caller may store an after_action on the popup it gets back, so the answer has to be an
  // instance that can hold fields.
  return ksl::Return(result, game_test::CallBuiltin("instance_create_depth", {0, 0, 0, kPlainObject}));
}

class TownRoom : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    // A skip or a failed assertion in the base SetUp returns from that function only. Without this
    // check a missing data file would go on to use a null run.
    if (!run || HasFatalFailure()) return;
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"show_tooltip">();
    run->LogInsteadOf<"create_bottom_bar_btn">();  // the windows' buttons, as asked
    run->SetGlobal("g_autosave_enabled", true);
    // The mark comes before the entry, so a test can still read what the arrival asked for.
    Mark();
    run->EnterRoom(kRoomTown);
    run->Frames(2);
    ASSERT_EQ(run->Room(), kRoomTown);
    // The pointer is used for the whole test. It stays valid when the room is entered again,
    // because the controller is carried over while the houses are made anew.
    town = First(kObjTown);
    ASSERT_NE(town, nullptr);
  }
  Value TownField(const char* name) const { return run->Variable(town, name); }
  CInstance* Building(int32_t type) const {
    for (CInstance* b : run->Instances(kObjTownBuilding)) {
      if (run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  std::vector<CInstance*> Buttons(int32_t type) const {
    std::vector<CInstance*> out;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() == type) out.push_back(b);
    }
    return out;
  }
  // Runs the controller's closing event directly, with the controller as both self and other, so
  // what it removes or writes back can be checked without running a frame.
  void Close() { ksl_Object_obj_town_Other_11(town, town); }
  std::string Text(int32_t id) const { return Call("gtxt", {id}).Text(); }

  CInstance* town = nullptr;
};

TEST_F(TownRoom, TheRoomBuildsItsHousesAndTheFirstArrivalSaves) {
  const struct {
    int32_t type;
    double x, y;
  } kHouses[] = {{3, -10, 86}, {0, 150, -44}, {2, 358, 44}, {1, 10, 14}, {4, 284, 6}, {5, 0, 0}};
  const std::vector<CInstance*> made = run->Instances(kObjTownBuilding);
  ASSERT_EQ(made.size(), 6u);
  for (const auto& h : kHouses) {
    CInstance* b = Building(h.type);
    ASSERT_NE(b, nullptr) << h.type;
    EXPECT_EQ(run->Variable(b, "x").Real(), h.x) << h.type;
    // ystart keeps the height a house was created at, so the check does not depend on where y
    // stands after the two frames already run.
    EXPECT_EQ(run->Variable(b, "ystart").Real(), h.y) << h.type;
  }
  EXPECT_EQ(run->Variable(Building(kShop), "sprite_index").Real(), 850);
  EXPECT_EQ(run->Variable(Building(kBank), "mask_index").Real(), 999);
  EXPECT_EQ(run->Instances(kObjStartTalk).size(), 1u);
  // The log keeps the order of the calls, so this also checks that the save comes after the three
  // buttons.
  EXPECT_EQ(Logged({"create_bottom_bar_btn", "save_game"}),
            (std::vector<std::string>{"create_bottom_bar_btn(120)", "create_bottom_bar_btn(121)",
                                      "create_bottom_bar_btn(134)", "save_game()"}))
      << "the bottom bar, then the first arrival's save";
  EXPECT_EQ(At(At(Global("g_stat_value"), kStamina), 0).Real(), 0) << "a new story's hero starts without stamina";
  EXPECT_TRUE(Global("g_tutorial_beaten").Truth());
  // Not from a run: the town opens 40 below its rest and eases up (the backdrop moves it).
  EXPECT_NEAR(TownField("ycam").Real(), 40, 2);
  EXPECT_LT(TownField("town_fade").Real(), 1) << "the fade from black began";
  EXPECT_GT(TownField("town_fade").Real(), 0.9);

  // Home from a run: the scene opens above its rest, and nothing more is saved here.
  run->SetGlobal("returning_from_dungeon", true);
  // The story is moved past its opening, so that nothing of a first arrival applies to this second
  // entry.
  run->SetGlobal("g_quest_progression", 9);
  Mark();
  run->EnterRoom(kRoomTown);
  run->Frames(1);
  EXPECT_NEAR(TownField("ycam").Real(), -20, 1);
  // The arrival clears the flag, so a later entry does not count as a return from a run again.
  EXPECT_FALSE(Global("returning_from_dungeon").Truth());
  EXPECT_TRUE(Logged({"save_game"}).empty());
  EXPECT_EQ(run->Instances(kObjTownBuilding).size(), 6u) << "the houses are the room's, made again";
  EXPECT_EQ(run->Instances(kObjTown).size(), 1u) << "the controller is kept";
}

TEST_F(TownRoom, EachWindowOffersItsStockInItsFrameWithItsButtons) {
  run->SetGlobal("g_quest_progression", 9);  // no story moment: the keepers speak
  run->SetGlobal("g_quests_completed", 0);
  run->SetGlobal("g_buildings_introduced", 0);
  run->SetGlobal("in_town", true);
  Call("shop_init", {});
  // The row count follows the container's capacity rather than a fixed number. The shop's list is
  // five rows longer than that capacity and is the one window with a slider.
  const int32_t listSlots = At(Global("g_inv_max_size"), kTradeContainer).Int();
  const struct {
    int32_t window;
    double height, y;
    std::vector<double> stock;  // empty: the shop's own
    int32_t rows;
  } kCases[] = {
      {kRest, 84, 80, {75, 79}, listSlots},
      {kBank, 25, 110, {}, 0},
      {kWitch, 55, 90, {72}, listSlots},
      {kShop, 89, 68, {}, listSlots + 5},
  };
  for (const auto& c : kCases) {
    // A fresh mark for each window keeps the buttons and tooltips of the earlier ones out of the
    // comparison.
    Mark();
    Call("toggle_building", {c.window});
    EXPECT_EQ(Global("g_town_window").Real(), c.window);
    EXPECT_EQ(Global("g_town_window_bump").Real(), 4);
    EXPECT_EQ(TownField("building_bg_height").Real(), c.height) << c.window;
    EXPECT_EQ(TownField("building_bg_y").Real(), c.y) << c.window;
    if (c.window != kShop) { EXPECT_EQ(Contents(kTradeContainer), c.stock) << c.window; }
    // The shop's stock comes from shop_init, so only its size is checked: four items, fewer than
    // the rows on offer.
    if (c.window == kShop) { EXPECT_EQ(Contents(kTradeContainer).size(), 4u); }
    EXPECT_EQ(Buttons(131).size(), size_t(c.rows)) << c.window;
    EXPECT_EQ(run->Instances(kObjMenuSlider).size(), c.window == kShop ? 1u : 0u) << c.window;
    EXPECT_EQ(Logged({"create_bottom_bar_btn"}),
              (std::vector<std::string>{"create_bottom_bar_btn(132)", "create_bottom_bar_btn(129)"}))
        << "the upgrade and close buttons of window " << c.window;
    // The keeper's lines are kept by window, and the first one is expected, so the text is read
    // from the table instead of being repeated here.
    const std::string line = At(At(Global("shopkeep_dialog"), c.window), 0).Text();
    EXPECT_EQ(Logged({"show_tooltip"}), std::vector<std::string>{"show_tooltip(\"" + line + "\",false)"}) << c.window;
    Close();
    // -1 stands for no open window. No frame runs after Close, so the rows and the slider must be
    // gone as soon as it returns.
    EXPECT_EQ(Global("g_town_window").Real(), -1);
    EXPECT_TRUE(Buttons(131).empty()) << "closing removes the rows' buttons";
    EXPECT_TRUE(run->Instances(kObjMenuSlider).empty());
  }
}

TEST_F(TownRoom, TheSmithSaysHowManyUpgradesAreLeftToPick) {
  run->SetGlobal("g_quest_progression", 9);
  const struct {
    int32_t limit, bought;
    std::string line;
  } kCases[] = {{3, 3, Text(994)}, {2, 2, Text(1006)}, {2, 0, Call("gtxt", {990, Call("gtxt", {1008})}).Text()}};
  for (const auto& c : kCases) {
    run->SetGlobal("g_smith_buff_limit", c.limit);
    // The whole count sits in one cell of the four rows, so that cell alone decides how many
    // upgrades count as bought.
    run->SetGlobal("g_smith_buff", Array({Array({c.bought, 0, 0, 0}), Array({0, 0, 0, 0}), Array({0, 0, 0, 0}),
                                          Array({0, 0, 0, 0})}));
    Mark();
    Call("toggle_building", {kSmith});
    EXPECT_EQ(Logged({"show_tooltip"}), std::vector<std::string>{"show_tooltip(\"" + c.line + "\",false)"}) << c.limit;
    EXPECT_EQ(Logged({"create_bottom_bar_btn"}).front(), "create_bottom_bar_btn(497)") << "the smith's own button";
    Close();
  }
}

TEST_F(TownRoom, TheKeypadGivesItsItemsOnlyWithDebuggingOn) {
  for (const bool debug : {false, true}) {
    run->SetGlobal("g_debug_enabled", debug);
    // Container 2 is emptied in each pass, so what it holds afterwards came from these two key
    // events.
    Call("inv_init", {2});
    // The 98 and 99 in the event names are the key codes of keypad 2 and 3. The 98 among the
    // expected contents is an item number and only happens to be the same.
    ksl_Object_obj_town_KeyRelease_98(town, town);
    ksl_Object_obj_town_KeyRelease_99(town, town);
    EXPECT_EQ(Contents(2), debug ? (std::vector<double>{92, 98}) : std::vector<double>{}) << debug;
  }
}

TEST_F(TownRoom, TheStorysMomentsPauseForTheirConversations) {
  const struct {
    double progression;
    // At progression 1002 the counts choose the house: with 2 quests finished and 1 building
    // introduced, the bank opens conversation 28. At progression 9 no moment is due, so nothing is
    // asked for and the game runs on.
    int32_t finished, introduced, building, conversation;
  } kCases[] = {{0, 0, 0, kRest, 3}, {4, 0, 0, kShop, 8}, {1002, 1, 0, kSmith, 27},
                {1002, 2, 1, kBank, 28}, {1002, 3, 2, kWitch, 29}, {9, 0, 0, kShop, -1}};
  for (const auto& c : kCases) {
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_quests_completed", c.finished);
    run->SetGlobal("g_buildings_introduced", c.introduced);
    // The previous case's conversation left the game paused. Without this reset the last case
    // would find the pause still set.
    run->SetGlobal("g_paused", false);
    Mark();
    Call("toggle_building", {c.building});
    const std::vector<std::string> expected =
        c.conversation < 0 ? std::vector<std::string>{} : std::vector<std::string>{"dialog_create(" + std::to_string(c.conversation) + ")"};
    EXPECT_EQ(Logged({"dialog_create"}), expected) << c.progression;
    EXPECT_EQ(Global("g_paused").Truth(), c.conversation >= 0) << c.progression;
    Close();
  }
}

TEST_F(TownRoom, TheQuestBoardShowsTheChaptersQuests) {
  // Without this the elevator could ask its question first instead of opening the board.
  run->SetGlobal("skip_elevator_promt", true);
  // Chapter 1: the one quest's box, taken at once.
  run->SetGlobal("g_quest_progression", 2);
  run->SetGlobal("g_current_quest", 1);
  Call("toggle_building", {kElevator});
  std::vector<CInstance*> boxes = Buttons(144);
  ASSERT_EQ(boxes.size(), 1u);
  // The sprite is looked up by name, so the check holds when asset numbers shift.
  EXPECT_EQ(run->Variable(boxes[0], "image").Real(), game_test::CallBuiltin("asset_get_index", {"spr_quest_box_1"}).Real());
  EXPECT_EQ(run->Variable(boxes[0], "subimage").Real(), 0);
  EXPECT_EQ(run->Variable(boxes[0], "width").Real(), 73) << "a 64 x 40 box with its margin";
  // The scales are sixteenths: 73 / 16 = 4.5625 and 48 / 16 = 3. Both are exact in binary, so a
  // plain equality is enough.
  EXPECT_EQ(run->Variable(boxes[0], "image_xscale").Real(), 4.5625);
  EXPECT_EQ(run->Variable(boxes[0], "image_yscale").Real(), 3);
  EXPECT_EQ(run->Variable(boxes[0], "depth").Real(), -1);
  // The slot count is read while the board is open. Both 270 and 20 times the count are even, so
  // the integer division drops nothing: a count of 4 would give (270 - 80) / 2 - 20 = 75.
  EXPECT_EQ(TownField("building_bg_y").Real(), (270 - 20 * At(Global("g_inv_size"), kTradeContainer).Int()) / 2 - 20);
  Close();

  // Chapter 2: three quests, the one whose introduction was played is clicked again.
  run->SetGlobal("g_quest_progression", 1001);
  // The index is that of the middle box. Opening the board uses it up, which is why it reads -1
  // afterwards.
  run->SetGlobal("quest_intro_played", 1);
  game_test::CallBuiltin("array_set", {Global("g_quest_intro"), 1, true});  // as its first click left it
  Call("toggle_building", {kElevator});
  boxes = Buttons(144);
  ASSERT_EQ(boxes.size(), 3u);
  const struct {
    double x, character, zone, quest, dialog;
    const char* sprite;
  } kBoxes[] = {{160, 2, 1, 3, 15, "spr_quest_box_3_1"}, {255, 1, 3, 4, 19, "spr_quest_box_3_2"}, {350, 3, 2, 5, 23, "spr_quest_box_3_3"}};
  for (size_t i = 0; i < 3; ++i) {
    CInstance* box = nullptr;
    // Boxes are matched by subimage, because the order in which instances are listed is not part
    // of what is tested.
    for (CInstance* b : boxes) box = run->Variable(b, "subimage").Real() == double(i) ? b : box;
    ASSERT_NE(box, nullptr) << i;
    EXPECT_EQ(run->Variable(box, "x").Real(), kBoxes[i].x) << i;
    EXPECT_EQ(run->Variable(box, "character").Real(), kBoxes[i].character) << i;
    EXPECT_EQ(run->Variable(box, "zone").Real(), kBoxes[i].zone) << i;
    EXPECT_EQ(run->Variable(box, "quest").Real(), kBoxes[i].quest) << i;
    EXPECT_EQ(run->Variable(box, "dialog").Real(), kBoxes[i].dialog) << i;
    EXPECT_EQ(run->Variable(box, "image").Real(), game_test::CallBuiltin("asset_get_index", {kBoxes[i].sprite}).Real()) << i;
  }
  EXPECT_EQ(Global("quest_intro_played").Real(), -1);
  Close();
  EXPECT_TRUE(Buttons(144).empty());

  // Chapter 6: the heroes to choose from, left to right.
  run->SetGlobal("g_quest_progression", 30009);
  Call("toggle_building", {kElevator});
  std::vector<double> heroes;
  for (CInstance* b : Buttons(154)) heroes.push_back(run->Variable(b, "pos").Real());
  std::sort(heroes.begin(), heroes.end());
  EXPECT_EQ(heroes, (std::vector<double>{0, 1, 2, 3}));
  for (CInstance* b : Buttons(154)) {
    const double x = run->Variable(b, "x").Real(), pos = run->Variable(b, "pos").Real();
    // The heroes do not stand in number order. Places are 71 apart from x 160, so x 231 is place 1
    // and holds hero 2, while x 302 is place 2 and holds hero 1.
    const double kOrder[4] = {0, 2, 1, 3};
    EXPECT_EQ(kOrder[int32_t(std::lround((x - 160) / 71))], pos);
  }
  EXPECT_EQ(Global("g_current_zone").Real(), 5);
}

TEST_F(TownRoom, AfterARunLeftByTheElevatorItAsksFirstAndOpensNothing) {
  run->SetGlobal("skip_elevator_promt", false);
  run->SetGlobal("elevator_used", 1);
  run->SetGlobal("in_battle", true);
  // An item is put into the trade container so that finding it empty afterwards proves the call
  // cleared it.
  Call("inv_push", {kTradeContainer, 75});
  Mark();
  Call("toggle_building", {kElevator});
  EXPECT_EQ(Logged({"show_tooltip"}), std::vector<std::string>{"show_tooltip(\"" + Text(958) + "\",false,177)"});
  EXPECT_EQ(Buttons(176).size(), 1u) << "the prompt's way back down";
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_EQ(Global("g_town_window").Real(), -1);
  EXPECT_TRUE(Contents(kTradeContainer).empty());
  EXPECT_TRUE(Global("in_battle").Truth()) << "the run state stays for the way back";
}

TEST_F(TownRoom, ClosingTheShopWritesItsRowsBackAndRemovesItsExtraSlots) {
  run->SetGlobal("in_town", true);
  Call("shop_init", {});
  // Counted before the window opens, as the base for both the slots added on opening and their
  // removal on closing.
  const size_t slotsBefore = run->Instances(kObjInvBtn).size();
  run->SetGlobal("g_quest_progression", 9);
  Call("toggle_building", {kShop});
  // Five list slots past the container's: its own spare slot is the first of them.
  EXPECT_EQ(run->Instances(kObjInvBtn).size(), slotsBefore + 4);
  Call("inv_delete", {kTradeContainer, 0});
  std::vector<double> left;
  // The three remaining rows are encoded while the window is still open, in the form Close is
  // expected to store. Four items less the deleted one leave three.
  for (int32_t i = 0; i < 3; ++i) left.push_back(Call("write_items_data", {i, Global("g_e_inv")}).Real());
  Close();
  EXPECT_EQ(Numbers(At(Global("g_current_shop_items"), 0)), left);
  EXPECT_EQ(run->Instances(kObjInvBtn).size(), slotsBefore) << "the list's extra slots go with the window";
  // An emptied shop leaves no row.
  Call("toggle_building", {kShop});
  // The container is emptied after the opening, which fills it with the stock, so Close finds no
  // row to write. The entry then holds the number -1 in place of an array.
  Call("inv_init", {kTradeContainer});
  Close();
  EXPECT_EQ(At(Global("g_current_shop_items"), 0).Real(), -1);
}

TEST_F(TownRoom, TheArrivalLineAndTheNewHeroPopups) {
  // A new game's first arrival: its opening conversation, paused, and the story steps on.
  run->SetGlobal("g_quest_progression", 0);
  Mark();
  // The alarm's event is called directly, so the test does not have to wait for its timer.
  ksl_Object_obj_town_Alarm_0(town, town);
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_EQ(Global("g_quest_progression").Real(), 1);
  EXPECT_EQ(Logged({"dialog_create", "show_tooltip"}),
            (std::vector<std::string>{"dialog_create(4)", "show_tooltip(\"" + Text(927) + "\",false)"}));
  run->SetGlobal("g_paused", false);
  Mark();
  // The story now stands at 1, so the same event gives only the arrival line and leaves the game
  // running.
  ksl_Object_obj_town_Alarm_0(town, town);
  EXPECT_FALSE(Global("g_paused").Truth());
  EXPECT_EQ(Logged({"dialog_create", "show_tooltip"}), std::vector<std::string>{"show_tooltip(\"" + Text(927) + "\",false)"});

  run->OverrideScript("ksl_Script_show_unlocked_popup", PopupInstance);
  const struct {
    std::vector<bool> unlocked;
    std::vector<std::string> popups;  // the heroes shown at once
    bool queued;                      // hero 3's popup waits for the first one's closing
  } kCases[] = {
      {{true, true, true, true}, {"1"}, true},
      {{true, false, false, true}, {"3"}, false},
      {{true, false, true, false}, {}, false},
  };
  for (const auto& c : kCases) {
    run->SetGlobal("g_character_unlocked", Array({c.unlocked[0], c.unlocked[1], c.unlocked[2], c.unlocked[3]}));
    // The tips are cleared for each case; a hero already marked as announced would otherwise stay
    // silent.
    run->SetGlobal("g_character_unlock_tip", Array({false, false, false, false}));
    Mark();
    ksl_Object_obj_town_Alarm_2(town, town);
    std::vector<std::string> heroes;
    for (const std::string& call : Logged({"show_unlocked_popup"})) {
      // The hero's number follows the last ",false," in the logged call. That text is 7 characters
      // long, so the one digit after it is taken.
      heroes.push_back(call.substr(call.rfind(",false,") + 7, 1));
    }
    EXPECT_EQ(heroes, c.popups);
    const auto plain = run->Instances(kPlainObject);
    bool queued = false;
    for (CInstance* p : plain) queued = queued || run->Variable(p, "after_action").Kind() == KIND_STRUCT;
    EXPECT_EQ(queued, c.queued);
    // The popups of this case are removed, or a queued action left on one would be counted in the
    // next case.
    for (CInstance* p : plain) game_test::CallBuiltin("instance_destroy", {double(p->id)});
    EXPECT_EQ(At(Global("g_character_unlock_tip"), 1).Truth(), c.unlocked[1]);
    // Hero 3 counts as announced as soon as its popup is queued, before it has been shown.
    EXPECT_EQ(At(Global("g_character_unlock_tip"), 3).Truth(), c.unlocked[3]);
  }
}

TEST_F(TownRoom, TheStorysNextHouseCarriesTheSignAndTheLockedOnesAreGrey) {
  const struct {
    double progression;
    int32_t finished, introduced, house;
    double dx, dy;
  } kCases[] = {{2, 0, 0, kElevator, 230, 155}, {4, 0, 0, kShop, 58, 0}, {1002, 1, 0, kSmith, 70, 10},
                {1002, 2, 1, kBank, 75, -5},    {1002, 3, 2, kWitch, 57, 50}};
  for (const auto& c : kCases) {
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_quests_completed", c.finished);
    run->SetGlobal("g_buildings_introduced", c.introduced);
    // The sign and the colours are read from the newest frame's draws, so frames must run after
    // the globals change.
    run->Frames(2);
    CInstance* b = Building(c.house);
    const double x = run->Variable(b, "x").Real(), y = run->Variable(b, "y").Real();
    std::vector<DrawRecord> signs;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprSign) signs.push_back(d.record);
    }
    ASSERT_EQ(signs.size(), 1u) << c.progression << " F" << c.finished;
    // The sign hangs at a fixed distance from its house: the elevator stands at x 0, so its sign
    // is at x 230. Only the height moves, by at most 7 either way.
    EXPECT_EQ(signs[0].x, x + c.dx) << c.house;
    EXPECT_LE(std::abs(signs[0].y - (y + c.dy)), 7.0) << "it bobs around its place over house " << c.house;
    // The other houses are locked: grey, the smith and the witch a lighter grey.
    for (int32_t other = 0; other <= kElevator; ++other) {
      const int32_t sprite = run->Variable(Building(other), "sprite_index").Int();
      // 0 means that no draw of the house was found. It matches none of the expected colours, so a
      // house missing from the frame fails too.
      uint32_t colour = 0;
      for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
        if (d.record.sprite == sprite && d.record.frame < 4) colour = d.record.colour;
      }
      const uint32_t expected = other == c.house ? 0xFFFFFF : (other == kSmith || other == kWitch ? 0xB0B0B0 : 0x808080);
      EXPECT_EQ(colour, expected) << "house " << other << " when " << c.house << " is next";
    }
  }
  // With a window open no sign shows.
  Call("toggle_building", {kShop});
  run->Frames(1);
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) EXPECT_NE(d.record.sprite, kSprSign);
}

}  // namespace
}  // namespace town_test
