// Entering a room that holds no fight: the stairs' chain of story dialogues by chapter, floor,
// class and progress (else the descend bubble), the dialogue structures by their room's place,
// each trade's bubble and slot, the floor shortcut's floor, the elevator and fishing bubbles,
// river sources, webs, whirlpools, switches, volcanoes, lights, journal pages and the bunker's
// word lock.
#include <algorithm>

#include "game/items/ItemRecord.h"
#include "tests/game/map/MapInteractionSupport.h"

namespace floor_test {
namespace {

class StructureEntry : public MapInteraction {
 protected:
  // The base set-up can leave run null, so the early return has to come before the first use of
  // it. The tooltip flag starts false here so that the switch test can see it become true.
  void SetUp() override {
    MapInteraction::SetUp();
    if (!run) return;
    run->LogInsteadOf<"toggle_building">();
    run->LogInsteadOf<"buff_stamina">();
    run->LogInsteadOf<"deal_damage">();
    run->SetGlobal("switch_activated_tooltip_shown", false);
  }
  // The hero's cell is read from the room itself, so the two cannot disagree. Mark comes after the
  // move and before the script, which keeps the move out of the log; calling this twice with one
  // room makes a second visit.
  void Enter(const Value& room) {
    SetHero(Get(room, "xpos").Int(), Get(room, "ypos").Int());
    Mark();
    Script("activate_cell", {room});
  }
};

TEST_F(StructureEntry, TheStairsTellTheStoryByChapterFloorClassAndProgressElseOfferTheDescent) {
  // Expected calls are plain text: the name, then the arguments joined by commas. The wording goes
  // through Text, so a change to the game's text for 1012 does not break the test, while a change
  // to the other arguments does.
  const std::string descend = "show_tooltip(" + Text(1012) + ",false,496,false,0,33)";
  const Lines bubble{descend, "create_tooltip_btn(495,2)"};
  struct Case {
    int32_t chapter, floor, hero;
    double progression;  // 0: the chapter's own
    bool challenge;
    Lines shown;
  };
  // The chapter 5 rows show that a dialogue belongs to one floor at one progress value: 30004
  // talks on floor 1, but 30005 gives the descend bubble there and talks on floor 2 instead. The
  // rows for 2-2 and 4-5 are floors without a story, which fall through to the bubble.
  const Case cases[] = {
      {2, 3, 2, 0, false, {"dialog_create(18)"}},
      {2, 3, 1, 0, false, {"dialog_create(22)"}},
      {2, 3, 3, 0, false, {"dialog_create(26)"}},
      {2, 3, 0, 0, false, {}},  // the first class has nothing to say here, nor a descent
      {2, 3, 2, 0, true, bubble},  // a challenge run always descends
      {3, 4, 2, 0, false, {"dialog_create(35)"}},
      {3, 4, 1, 0, false, {"dialog_create(38)"}},
      {3, 4, 3, 0, false, {"dialog_create(41)"}},
      {4, 4, 0, 0, false, {"dialog_create(45)"}},
      {5, 1, 0, 30004, false, {"dialog_create(48)"}},
      {5, 1, 0, 30005, false, bubble},
      {5, 2, 0, 30005, false, {"dialog_create(49)"}},
      {5, 2, 0, 30006, false, bubble},
      {5, 3, 0, 30006, false, {"dialog_create(50)"}},
      {5, 4, 0, 30008, false, {"dialog_create(51)"}},
      {2, 2, 2, 0, false, bubble},
      {4, 5, 0, 0, false, bubble},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " floor " << c.floor << " class " << c.hero);
    // A row's own progress wins over the chapter's: the 5-2 rows use 30005 and 30006 as written,
    // while a row with 0 takes ChapterProgression of its chapter number. All four globals are
    // written for each row, so no row depends on the one before.
    run->SetGlobal("g_quest_progression", c.progression > 0 ? c.progression : ChapterProgression(c.chapter));
    run->SetGlobal("g_dungeon_floor", c.floor);
    run->SetGlobal("g_character_class", c.hero);
    run->SetGlobal("g_challenge_mode", c.challenge);
    Enter(Node(1, 1, 32));
    EXPECT_EQ(Bubbles(), c.shown);
  }
  // The last stairs of the story: the return check, the achievement, one step of progress.
  run->SetGlobal("g_quest_progression", 30007);
  run->SetGlobal("g_dungeon_floor", 5);
  run->SetGlobal("g_challenge_mode", false);
  // Progress 30007 on floor 5 is the one combination here that ends the chapter, so neither a
  // dialogue nor the descend bubble may appear.
  Enter(Node(1, 1, 32));
  EXPECT_TRUE(Bubbles().empty());
  // The return check is left to alarm 6, set to run one step later. No frame runs in this test, so
  // the alarm can still be read at its starting value.
  EXPECT_EQ(Alarm(6), 1);
  EXPECT_EQ(Logged({"award_achievement", "change_quest_progression"}),
            (Lines{"award_achievement(\"CHAPTER_5\")", "change_quest_progression()"}));
}

TEST_F(StructureEntry, ADialogueStructureTalksOnceByItsRoomsPlaceAndElsewhereIsPassedSilently) {
  struct Case {
    int32_t x, y;
    Lines shown;
  };
  // The first number of each row is the room's column and the second its row. Cell (4, 4) has no
  // dialogue of its own and stands for the rooms that are passed silently.
  const Case cases[] = {{1, 1, {"dialog_create(55)"}}, {0, 2, {"dialog_create(52)"}}, {0, 3, {"dialog_create(53)"}},
                        {2, 2, {"dialog_create(54)"}}, {2, 3, {"dialog_create(56)"}}, {4, 4, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const Value room = Node(c.x, c.y, 36);
    const Value s = Structure(36, room);
    // Cleared is set to false by hand, so the true value read after Enter must come from the
    // visit. It is expected for (4, 4) as well: a room with nothing to say is still used up.
    Set(s, "cleared", false);
    Enter(room);
    EXPECT_EQ(Bubbles(), c.shown);
    EXPECT_TRUE(Get(s, "cleared").Truth());
    Enter(room);
    EXPECT_TRUE(Bubbles().empty()) << "a second visit";
  }
}

TEST_F(StructureEntry, EachTradeOpensItsBubbleWithItsSlotAndACleardOneNothing) {
  struct Case {
    int32_t type, text;
    std::string button;
    int32_t wanted, owner;
  };
  // Each row holds the kind, its text, the button, the wanted value and the owner passed to
  // show_tooltip. The button is a string because kind 25 passes false there instead of a number.
  const Case cases[] = {{9, 903, "123", 7, 9},       {12, 906, "135", 100, 33}, {13, 907, "136", 100, 33},
                        {19, 931, "148", 9, 33},     {21, 933, "149", 3, 21},   {25, 936, "false", 100, 33},
                        {24, 934, "150", 10, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    run->SetGlobal("g_map_trading", false);
    // The remainder keeps the column between 0 and 8 for kinds up to 25: kind 25 goes to column 7,
    // kind 9 to column 0.
    const Value room = Node(c.type % 9, 2, c.type);
    const Value s = Structure(c.type, room);
    Set(s, "cleared", false);
    Set(s, "item", 20);
    Set(s, "open", true);
    Enter(room);
    EXPECT_EQ(Logged({"show_tooltip"}), (Lines{"show_tooltip(" + Text(c.text) + ",false," + c.button + "," +
                                               std::to_string(c.wanted) + ",0," + std::to_string(c.owner) + ",6)"}));
    // All the structures carry item 20, yet only kind 25 puts it into the slot; the others show
    // 74. Giving the item to all of them proves that the kind decides, not the presence of an
    // item.
    EXPECT_EQ(TradeSlot(), c.type == 25 ? 20 : 74) << "the slot's offer";
    EXPECT_EQ(TradeItems(), 1);
    EXPECT_TRUE(run->Global("g_map_trading").Truth());
    EXPECT_EQ(Logged({"toggle_bottom_bar"}), (Lines{"toggle_bottom_bar(true)"}));
    // Open was set to true above, so the false read here is the clam's change on entry, and time 1
    // shows its animation has been started.
    if (c.type == 19) {
      EXPECT_FALSE(Get(s, "open").Truth()) << "the clam opens up";
      EXPECT_EQ(Get(s, "time").Real(), 1);
    }
    if (c.type == 24) continue;  // the geologist trades on, cleared or not
    Set(s, "cleared", true);
    // The first visit left the trading flag true. Without this reset the final check could not
    // tell a cleared structure that stays quiet from one that opens its trade again.
    run->SetGlobal("g_map_trading", false);
    run->SetGlobal("g_fog", Grid(true));
    Enter(room);
    EXPECT_TRUE(Logged({"show_tooltip", "toggle_bottom_bar"}).empty());
    EXPECT_FALSE(run->Global("g_map_trading").Truth());
  }
}

TEST_F(StructureEntry, TheWaysOnOfferTheirBubblesTheShortcutTheNextThirdFloor) {
  // The offer is the first multiple of three at or above the current floor: 4 gives 6, 7 gives 9,
  // 1 gives 3, and 6 stays at 6 because it is a multiple already.
  for (auto [floor, offered] : {std::pair{4, 6}, {6, 6}, {7, 9}, {1, 3}}) {
    SCOPED_TRACE(floor);
    run->SetGlobal("g_dungeon_floor", floor);
    Enter(Node(1, 1, 11));
    EXPECT_EQ(Bubbles(), (Lines{"show_tooltip(" + game_test::ValueText(Call("gtxt", {905, std::to_string(offered).c_str()})) +
                                    ",false,127,false,0,11)",
                                "create_tooltip_btn(126,2)"}));
  }
  Enter(Node(2, 1, 18));
  EXPECT_EQ(Bubbles(), (Lines{"show_tooltip(" + Text(929) + ",false,146,false,0,33)", "create_tooltip_btn(147,2)"}));
  // With chapter 6 progress the elevator's text gains a second paragraph, text 7955 after three
  // line breaks. Challenge mode, switched on below with the progress unchanged, takes the
  // paragraph away again but keeps the same button.
  run->SetGlobal("g_quest_progression", ChapterProgression(6));
  Enter(Node(3, 1, 14));
  const std::string elevator = game_test::ValueText(Call("gtxt", {908}) + Value("\n\n\n") + Call("gtxt", {7955}));
  EXPECT_EQ(Bubbles(), (Lines{"show_tooltip(" + elevator + ",false,137,false,0,14)", "create_tooltip_btn(138,2)"}));
  run->SetGlobal("g_challenge_mode", true);
  Enter(Node(3, 1, 14));
  EXPECT_EQ(Bubbles(), (Lines{"show_tooltip(" + Text(908) + ",false,137,false,0,14)", "create_tooltip_btn(138,2)"}));
  // A building opens its window and ends a camera drag.
  SetOwn("drag", true);
  Enter(Node(4, 1, 3));
  EXPECT_EQ(Logged({"toggle_building", "sound_play"}), (Lines{"toggle_building(3)", "sound_play(83)"}));
  EXPECT_FALSE(Own("drag").Truth());
}

TEST_F(StructureEntry, AWebCostsStaminaOnlyAboveHalfAPoint) {
  // The value 0.5 is the edge and costs nothing, 1.0 is the lowest tested value that pays, and 0.0
  // checks an empty bar.
  for (auto [stamina, costs] : {std::pair{0.5, false}, {1.0, true}, {3.0, true}, {0.0, false}}) {
    SCOPED_TRACE(stamina);
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_stat_value"), 4), 0, stamina});
    // A web that costs stamina leaves both flags true. The last row, 0.0, follows two such rows
    // and would read their leftovers if the flags were not cleared on each pass.
    run->SetGlobal("g_paused", false);
    SetOwn("chibi_stamina_down", false);
    const Value room = Node(1, 1, 16);
    SetHero(1, 1);
    Mark();
    Script("activate_cell", {room});
    const Lines cost{"buff_stamina(0,-2)", "toggle_bottom_bar(true)", "sound_play(108)"};
    EXPECT_EQ(Logged({"buff_stamina", "toggle_bottom_bar", "sound_play"}), costs ? cost : Lines{});
    EXPECT_EQ(Own("chibi_stamina_down").Truth(), costs);
    EXPECT_EQ(run->Global("g_paused").Truth(), costs) << "the map waits for the stamina's fall";
  }
}

TEST_F(StructureEntry, ASwitchFlipsTheMovingDoorsLightsTheNeighboursAndHintsOnceWhenTurnedOn) {
  const Value room = Node(3, 3, 22);
  // East is deliberately left out of the links below: it can only become a lit neighbour if
  // opening the shut door joins it to the room first. North is linked from the start and must be
  // lost when its door shuts.
  const Value east = Node(4, 3), west = Node(2, 3), north = Node(3, 2);
  Link(room, west);
  Link(room, north);
  const Value s = Structure(22, room);
  Set(s, "open", true);  // the first use turns it off: no hint
  // The shut door joins the east room, the open one parts the north room: the lights come after.
  const Value shut = Make(kDoor, 0, 0), open = Make(kDoor, 24, 0), fixed = Make(kDoor, 48, 0);
  for (const Value& d : {shut, open, fixed}) Set(d, "max_time", 10), Set(d, "moveable", true), Set(d, "parent_room", room);
  // The doors differ in one point each: this one opens towards an unlinked room, the next closes
  // towards a linked one, and the last is not moveable, so neither its state nor its link to the
  // west room may change.
  Set(shut, "open", false), Set(shut, "second_parent_room", east);
  Set(open, "open", true), Set(open, "second_parent_room", north);
  Set(fixed, "moveable", false), Set(fixed, "open", false), Set(fixed, "second_parent_room", west);
  Enter(room);
  EXPECT_TRUE(Get(shut, "open").Truth());
  EXPECT_FALSE(Get(shut, "opening").Truth());
  // The two doors run their time from opposite ends. With max_time 10, the door that opens has
  // counted up to 1 and the door that closes has counted down to 9.
  EXPECT_EQ(Get(shut, "time").Real(), 1);
  EXPECT_FALSE(Get(open, "open").Truth());
  EXPECT_TRUE(Get(open, "opening").Truth());
  EXPECT_EQ(Get(open, "time").Real(), 9);
  EXPECT_FALSE(Get(fixed, "open").Truth()) << "a fixed door stays";
  EXPECT_TRUE(Get(east, "lit").Truth());
  EXPECT_TRUE(Get(west, "lit").Truth());
  EXPECT_FALSE(Get(north, "lit").Truth()) << "shut off before the lights";
  EXPECT_FALSE(Get(s, "open").Truth());
  EXPECT_EQ(Logged({"sound_play", "show_tooltip"}), (Lines{"sound_play(12)"}));
  EXPECT_TRUE(run->Global("switch_activated_tooltip_shown").Truth());
  // The second use flips both moveable doors back, which the last check of this part reads, and
  // turns the switch on. The hint stays away because the first use already set the shown flag.
  Enter(room);  // turned on now, but the hint had its chance
  EXPECT_TRUE(Logged({"show_tooltip"}).empty());
  EXPECT_TRUE(Get(shut, "open").Truth() == false && Get(open, "open").Truth());

  run->SetGlobal("switch_activated_tooltip_shown", false);
  run->SetGlobal("g_map_tutorial", false);
  // Starting from off makes this use the one that turns the switch on. With the shown flag cleared
  // as well, both conditions for the hint hold, and the tutorial flag is raised with it.
  Set(s, "open", false);
  Enter(room);
  EXPECT_EQ(Logged({"show_tooltip"}), (Lines{"show_tooltip(" + Text(5818) + ")"}));
  EXPECT_TRUE(run->Global("g_map_tutorial").Truth());
}

TEST_F(StructureEntry, ARiverSourceWashesTheBagsFlasksAVolcanoBurnsALightShowsTheRoomsAround) {
  run->SetGlobal("g_character_class", 1);
  std::vector<Value> buttons;
  // Buttons 115 and 118 are washed away. 114 and 119 are the indices just outside them, and 116
  // has another alignment, so each of these must be left alone.
  for (auto [alignment, ind] : {std::pair{3, 115}, {3, 118}, {3, 119}, {2, 116}, {3, 114}}) {
    const Value b = Make(90, 0, 0);
    Set(b, "alignment", alignment), Set(b, "ind", ind), Set(b, "max_delete_time", 30), Set(b, "deleting", 0);
    buttons.push_back(b);
  }
  Enter(Node(1, 1, 7));
  // A washed button takes its own max_delete_time, 30, as its deleting count. The sound plays once
  // for each washed flask, hence two entries.
  const double expected[] = {30, 30, 0, 0, 0};
  for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(Get(buttons[i], "deleting").Real(), expected[i]) << i;
  EXPECT_EQ(Logged({"sound_play"}), (Lines{"sound_play(82)", "sound_play(82)"}));

  const Value volcano = Node(2, 1, 23);
  const Value v = Structure(23, volcano);
  // Only stage 1 of the three burns the hero. The harmless stages expect an empty log, so neither
  // the damage nor its sound may be called.
  for (auto [stage, burns] : {std::pair{1, true}, {0, false}, {2, false}}) {
    Set(v, "volcano_stage", stage);
    Enter(volcano);
    const Lines burn{"deal_damage(0,1)", "sound_play(61)"};
    EXPECT_EQ(Logged({"deal_damage", "sound_play"}), burns ? burn : Lines{}) << stage;
  }

  const Value light = Node(5, 5, 35);
  const Value near = Node(5, 6), linked = Node(6, 5);
  // Near is put into the adjacent list alone and linked is joined by Link alone, so each room
  // stands for one kind of neighbour. The switch test above lights linked rooms; this structure
  // goes by the list.
  CallBuiltin("ds_list_add", {Get(light, "adjacent"), near});
  Link(light, linked);
  Enter(light);
  EXPECT_TRUE(Get(near, "lit").Truth());
  EXPECT_FALSE(Get(linked, "lit").Truth()) << "the light shows its adjacent rooms, not its passages";
}

TEST_F(StructureEntry, AWhirlpoolStartsItsSpinAtItsPlace) {
  const Value room = Node(2, 2, 20);
  Structure(20, room, 300, 200);
  SetOwn("spinning", false);
  Enter(room);
  // The spin's end is left to alarm 9, here still at its full 60 because no frame has run. The
  // sequence is kept in a field of the map, which is how its place can be read back.
  EXPECT_EQ(Alarm(9), 60);
  EXPECT_TRUE(Own("spinning").Truth());
  const Value sequence = Own("whirpool_parabola");
  EXPECT_TRUE(CallBuiltin("layer_sequence_exists", {"Instances", sequence}).Truth());
  EXPECT_EQ(CallBuiltin("layer_sequence_get_x", {sequence}).Real(), 300);
  EXPECT_EQ(CallBuiltin("layer_sequence_get_y", {sequence}).Real(), 200);
}

TEST_F(StructureEntry, AJournalPageOpensTheJournalOnceAndTheWholeJournalEarnsItsAchievement) {
  const Value pages = CallBuiltin("array_create", {30, false});
  // Entries 0 to 28 are read except page 7, so that page completes the 29 that count. Entry 29
  // stays false and must not hold the achievement back.
  for (int32_t i = 0; i < 29; ++i) CallBuiltin("array_set", {pages, i, i != 7});
  run->SetGlobal("g_journal_unlocked", pages);
  const Value button = Make(84, 0, 0);
  Set(button, "type", 120);
  CallBuiltin("variable_instance_set", {button, "depth", -50});
  const Value room = Node(1, 1, 27);
  Set(Structure(27, room), "order", 7);
  Enter(room);
  EXPECT_TRUE(items::At(run->Global("g_journal_unlocked"), 7).Truth());
  EXPECT_TRUE(run->Global("g_journal_active").Truth());
  EXPECT_EQ(run->Global("g_journal_current").Real(), 7);
  EXPECT_TRUE(run->Global("g_paused").Truth());
  // Opening the journal saves the button's depth before moving it to 2, so that -50 is not lost.
  // Both values are checked because the order of those two steps matters.
  EXPECT_EQ(Get(button, "og_depth").Real(), -50);
  EXPECT_EQ(Get(button, "depth").Real(), 2);
  EXPECT_EQ(Logged({"increase_steam_stat", "award_achievement"}),
            (Lines{"increase_steam_stat(\"JOURNALS\",true)", "award_achievement(\"JOURNAL_100\")"}));
  run->SetGlobal("g_journal_active", false);
  Enter(room);
  EXPECT_FALSE(run->Global("g_journal_active").Truth()) << "a page read before does nothing";

  // Page 29 lies past the whole journal's count.
  CallBuiltin("array_set", {pages, 3, false});
  // Page 3 was just taken out of the same array, so 28 of the counted pages are read. Page 29
  // brings the number of read entries to 29, and a count that included it would wrongly give the
  // achievement.
  const Value late = Node(2, 1, 27);
  Set(Structure(27, late), "order", 29);
  Enter(late);
  EXPECT_EQ(Logged({"award_achievement"}), Lines{});
}

TEST_F(StructureEntry, TheBunkerShowsItsLockOverTheHeroUntilItIsCleared) {
  const Value room = Node(3, 3, 10);
  const Value bunker = Structure(10, room);
  Set(bunker, "cleared", false);
  // The lock is laid out from this hero figure, not from the bunker: with the figure at (400, 300)
  // the first display stands at (370, 205), and the next ones follow 32 further right each.
  Structure(33, room, 400, 300);
  Enter(room);
  EXPECT_EQ(Bubbles(), (Lines{"show_tooltip(" + Text(904) + ",false,125)", "create_tooltip_btn(124,2)"}));
  std::vector<std::string> made;
  for (CInstance* i : run->Instances(21)) {
    made.push_back("display " + game_test::ValueText(run->Variable(i, "type")) + " " + std::to_string(int32_t(i->x)) + "," +
                   std::to_string(int32_t(i->y)) + " icon " + game_test::ValueText(run->Variable(i, "icon")) + " of " +
                   game_test::ValueText(run->Variable(i, "max_icon")));
  }
  for (CInstance* i : run->Instances(50)) {
    made.push_back("arrow " + game_test::ValueText(run->Variable(i, "type")) + " " + std::to_string(int32_t(i->x)) + "," +
                   std::to_string(int32_t(i->y)) + " dir " + game_test::ValueText(run->Variable(i, "dir")));
  }
  // Sorting makes the comparison independent of the order in which the instances were made. Arrows
  // come before displays because the text decides.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (Lines{"arrow 0 379,194 dir 1", "arrow 0 379,246 dir -1", "arrow 1 411,194 dir 1",
                         "arrow 1 411,246 dir -1", "arrow 2 443,194 dir 1", "arrow 2 443,246 dir -1",
                         "display 0 370,205 icon 0 of 5", "display 1 402,205 icon 0 of 5", "display 2 434,205 icon 0 of 5"}));
  Set(bunker, "cleared", true);
  Enter(room);
  EXPECT_TRUE(Bubbles().empty()) << "a cleared bunker shows nothing";
}

}  // namespace
}  // namespace floor_test
