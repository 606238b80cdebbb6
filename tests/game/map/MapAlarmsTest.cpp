// The map controller's alarms as they run out: each trade's result by its button, the bunker
// opened or one try lost, the return check's schedules (quest or boss done, fleet ships hidden,
// the autosave after a battle), the floor's end, Kohler's battle, the fleet dialogues, the
// whirlpool's journey and the slot buttons put back over the view.
#include <vector>

#include "game/items/ItemRecord.h"
#include "tests/game/map/MapInteractionSupport.h"

namespace {

// generate_item_drop as an item table with one droppable item would answer: always item 20.
int32_t g_draws = 0;
KV_LAMBDA(OnlyOneItem) {
  // Counting the calls lets a test check where a loop of draws stops. The call is still logged
  // under the script's own name, so it reads like one of the game's own in the log.
  ++g_draws;
  ksl::LogCall("generate_item_drop", args);
  return ksl::Value(20);
}

}  // namespace

namespace floor_test {
namespace {

// Puts the hero and a structure of object 33 in the same room, cell (4, 4). The structure's place,
// (300, 200), is what later expectations are worked out from, so moving it changes their numbers.
class MapAlarms : public MapInteraction {
 protected:
  void SetUp() override {
    MapInteraction::SetUp();
    // The base set-up can leave run empty, and every line below needs a running game.
    if (!run) return;
    run->SetGlobal("g_difficulty", 1);
    room = Node(4, 4);
    SetHero(4, 4);
    spot = Structure(33, room, 300, 200);
  }
  // Stands in for a press on a trade button: btn has to be set before alarm 0 reads it, and the
  // mark comes before the alarm so that Logged then returns this press's calls and none from an
  // earlier case.
  void Button(int32_t type) {
    SetOwn("btn", type);
    Mark();
    Raise(0);
  }
  Value room, spot;
};

TEST_F(MapAlarms, ATradesResultLiesInTheSlotByItsButton) {
  struct Case {
    int32_t button, trader;
    double item, price;
    std::string bubble;
    Lines after;
  };
  // A price of -1 means the price isn't looked at. Button 148 is the odd one out: it plays no
  // sound but counts a statistic, and shows text 932 where the other two show 922.
  const Case cases[] = {
      {123, 9, 73, 20, "," + std::string("false,false,8,0,9,6)"), {"sound_play(18)"}},
      {149, 21, 73, 20, ",false,false,8,0,21,6)", {"sound_play(18)"}},
      {148, 19, 72, -1, ",false,false,100,0,33,6)", {"increase_steam_stat(\"CLAM_ITEMS\",true)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const Value s = Structure(c.trader, room);
    // Cleared and open start as the opposite of what the checks below expect, so a value left from
    // set-up can't pass for the alarm's work.
    Set(s, "cleared", false), Set(s, "open", true), Set(s, "anim_speed", 4);
    Call("inv_init", {1});
    // Item 20 is the offer already lying in the trade inventory. A count of 1 after the button
    // means it was replaced; a reward merely added would give 2.
    Call("inv_push", {1, 20});
    Button(c.button);
    EXPECT_EQ(TradeItems(), 1) << "the reward replaces the offer";
    EXPECT_EQ(TradeSlot(), c.item);
    if (c.price >= 0) {
      EXPECT_EQ(TradeSlot(items::kItemPrice), c.price) << "the gold's amount";
    }
    EXPECT_EQ(Logged({"show_tooltip"}), (Lines{"show_tooltip(" + Text(c.button == 148 ? 932 : 922) + c.bubble}));
    EXPECT_EQ(Logged({"sound_play", "increase_steam_stat"}), c.after);
    EXPECT_TRUE(Get(s, "cleared").Truth());
    // Button 148 also shuts its structure again and sets its time and max_time.
    if (c.button == 148) {
      EXPECT_FALSE(Get(s, "open").Truth());
      EXPECT_EQ(Get(s, "time").Real(), 1);
      EXPECT_EQ(Get(s, "max_time").Real(), 24);
    }
  }
  // The geologist's find, and a button of no trade.
  Button(150);
  // The inventory still holds the reward of the table's last case, so one item here again means
  // replaced, not added.
  EXPECT_EQ(TradeItems(), 1);
  EXPECT_EQ(Logged({"show_tooltip", "increase_steam_stat"}),
            (Lines{"show_tooltip(" + Text(935) + ",false,false,100,0,24,6)", "increase_steam_stat(\"GEODES_BROKEN\",true)"}));
  Button(124);
  EXPECT_TRUE(Logged({"show_tooltip", "sound_play"}).empty());
}

TEST_F(MapAlarms, TheGeologistsFindsComeFromTwoPoolsByOneDraw) {
  // With both scripts replaced by logging, the alarm's choice shows in the arguments alone. No
  // real item is drawn, which is why the slot isn't read in this test.
  run->LogInsteadOf<"generate_item_drop">();
  run->LogInsteadOf<"define_rarity">();
  int32_t gems = 0;
  for (int32_t i = 0; i < 200; ++i) {
    Button(150);
    const Lines pools = Logged({"define_rarity", "generate_item_drop"});
    // Has to stop the test on failure, as both entries are indexed right below.
    ASSERT_EQ(pools.size(), 2u);
    // The two scripts have to agree: the weights 0, 40, 55, 5 go with drop kind 11, and 0, 30, 50,
    // 20 with kind 1. Each set adds up to 100. A mixed pair fails in either branch.
    if (pools[0] == "define_rarity(0,40,55,5)") {
      EXPECT_EQ(pools[1], "generate_item_drop(11,undefined)");
      ++gems;
    } else {
      EXPECT_EQ(pools, (Lines{"define_rarity(0,30,50,20)", "generate_item_drop(1,undefined)"}));
    }
  }
  // At three in ten, 200 draws give 60 on average with a spread of about 6.5, so limits 30 away on
  // either side leave ample room for chance.
  EXPECT_GT(gems, 30);
  EXPECT_LT(gems, 90) << "about three draws in ten";
}

TEST_F(MapAlarms, TheExchangeGivesAnotherItemOfTheNextRarityAndEndsWithOneItemLeft) {
  // Holds the offered item, the rarity it is given and the rarity asked for in return: one step
  // up, 0 to 1 and 1 to 2, but 3 stays 3 as the top.
  for (auto [offered, rarity, asked] : {std::tuple{20, 3, 3}, {20, 1, 2}, {93, 0, 1}}) {
    SCOPED_TRACE(rarity);
    Call("inv_init", {1});
    Call("inv_push", {1, offered});
    // Writes the rarity straight into the pushed record, so the case doesn't depend on the rarity
    // the item table gives that item.
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_e_inv"), 0), items::kItemRarity, rarity});
    Button(135);
    EXPECT_NE(TradeSlot(), offered);
    EXPECT_EQ(TradeSlot(items::kItemRarity), asked);
    EXPECT_EQ(Logged({"show_tooltip", "toggle_bottom_bar"}),
              (Lines{"show_tooltip(" + Text(969) + ",false,false,100,0,33,6)", "toggle_bottom_bar(true)"}));
  }
  // An item table with a single item of that rarity: the draws stop, the last one is handed out.
  run->OverrideScript("ksl_Script_generate_item_drop", OnlyOneItem);
  g_draws = 0;
  Call("inv_init", {1});
  Call("inv_push", {1, 20});
  Button(135);
  // Every draw returns the offered item itself, so the search for another one can't succeed. It
  // gives up after 100 draws and hands out item 20 all the same, instead of looping forever.
  EXPECT_EQ(g_draws, 100);
  EXPECT_EQ(TradeSlot(), 20);
  EXPECT_EQ(Logged({"show_tooltip"}).size(), 1u);
}

TEST_F(MapAlarms, TheBunkerOpensWithItsRewardOrLosesATryAndStaysShutWithNoneLeft) {
  run->LogInsteadOf<"generate_item_drop">();
  const Value bunker = Structure(10, room);
  struct Case {
    int32_t chapter, floor;
    bool challenge;
    Lines draws;
  };
  // Chapter 4, floor 3 outside a challenge gives the fixed item 72 without a draw. Changing the
  // mode, the chapter or the floor and chapter together leads to a draw of kind 11 at rarity 3.
  const Case cases[] = {{4, 3, false, {}},
                        {4, 3, true, {"generate_item_drop(11,3)"}},
                        {3, 3, false, {"generate_item_drop(11,3)"}},
                        {5, 2, false, {"generate_item_drop(11,3)"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chapter << " " << c.floor << " " << c.challenge);
    Chapter(c.chapter);
    run->SetGlobal("g_dungeon_floor", c.floor);
    run->SetGlobal("g_challenge_mode", c.challenge);
    // Paused, trading, cleared and open are put back for each case, since the alarm of the case
    // before has flipped all four.
    run->SetGlobal("g_paused", true);
    run->SetGlobal("g_map_trading", false);
    Set(bunker, "cleared", false), Set(bunker, "open", false);
    Mark();
    Raise(1);
    EXPECT_EQ(Logged({"generate_item_drop"}), c.draws);
    // The slot is read only when nothing was drawn: generate_item_drop is replaced by logging here
    // and hands out no real item.
    if (c.draws.empty()) {
      EXPECT_EQ(TradeSlot(), 72);
    }
    EXPECT_TRUE(Get(bunker, "cleared").Truth());
    EXPECT_TRUE(Get(bunker, "open").Truth());
    EXPECT_TRUE(run->Global("g_map_trading").Truth());
    EXPECT_FALSE(run->Global("g_paused").Truth());
    EXPECT_EQ(Logged({"show_tooltip", "sound_play", "award_achievement"}),
              (Lines{"show_tooltip(" + Text(921) + ",false,false,100,0,33,6)", "sound_play(127)", "award_achievement(\"BUNKER\")"}));
  }

  // Reopens the bunker the cases above left cleared and gives it three tries; the loop then fails
  // three times in a row without resetting them. The text follows the tries left: 962, 961, then
  // 960.
  Set(bunker, "cleared", false), Set(bunker, "attempts", 3);
  for (int32_t left : {2, 1, 0}) {
    SCOPED_TRACE(left);
    run->SetGlobal("g_paused", true);
    Mark();
    Raise(2);
    EXPECT_EQ(Get(bunker, "attempts").Real(), left);
    EXPECT_EQ(Get(bunker, "cleared").Truth(), left == 0) << "out of tries, shut for good";
    EXPECT_EQ(Logged({"show_tooltip", "sound_play"}), (Lines{"show_tooltip(" + Text(960 + left) + ",false,180)", "sound_play(177)"}));
    EXPECT_FALSE(run->Global("g_paused").Truth());
  }
}

TEST_F(MapAlarms, TheReturnCheckSchedulesTheFloorsEndOrTheAutosave) {
  run->LogInsteadOf<"save_game">();
  struct Case {
    const char* what;
    int32_t chapter, quest, floor, cell;
    bool kohler, challenge, questRoom;
    Value fleet;
    bool shipHidden, postBattle, autosave;
    double fade, change, jingle;  // -1: not set
    bool pans, paused;
    Lines saved;
  };
  // An end to the floor goes before the autosave: the tutorial's room has both the battle flag and
  // autosave on, yet saves nothing. A beaten fleet holds the save back too, even with no ship
  // hidden and no alarm set.
  const Case cases[] = {
      {"nothing to end", 3, 3, 2, -1, false, false, false, false, false, false, true, -1, -1, -1, false, false, {}},
      {"the autosave after a battle", 3, 3, 2, -1, false, false, false, false, false, true, true, -1, -1, -1, false, false, {"save_game()"}},
      {"autosave off", 3, 3, 2, -1, false, false, false, false, false, true, false, -1, -1, -1, false, false, {}},
      {"the tutorial's room", 1, 1, 1, -1, false, false, true, false, false, true, true, 145, 195, 50, false, true, {}},
      {"chapter 2's stairs", 2, 3, 2, 32, false, false, false, false, false, false, true, 145, 195, 50, false, true, {}},
      {"chapter 4's last stairs", 4, 3, 5, 32, false, false, false, false, false, false, true, 145, 195, 50, true, true, {}},
      {"chapter 4's last stairs, challenge", 4, 3, 5, 32, false, true, false, false, false, false, true, 145, 195, 50, true, true, {}},
      {"chapter 5's last stairs", 5, 3, 5, 32, false, false, false, false, false, false, true, 145, 195, 50, false, true, {}},
      {"chapter 5's floor 4", 5, 3, 4, 32, false, false, false, false, false, false, true, -1, -1, -1, false, false, {}},
      {"Kohler beaten", 3, 3, 2, -1, true, false, false, false, false, false, true, 145, 195, 50, true, true, {}},
      {"Kohler in a challenge", 3, 3, 2, -1, true, true, false, false, false, true, true, -1, -1, -1, false, false, {"save_game()"}},
      {"fleet beaten, a ship hidden", 3, 6, 2, -1, false, false, false, true, true, true, true, 30, 85, -1, false, false, {}},
      {"fleet beaten, no ship hidden", 3, 6, 2, -1, false, false, false, true, false, true, true, -1, -1, -1, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run->SetGlobal("g_current_quest", c.quest);
    Chapter(c.chapter);
    run->SetGlobal("g_dungeon_floor", c.floor);
    run->SetGlobal("g_challenge_mode", c.challenge);
    // Marks the doctor's tip as given, so its dialogue, which the same alarm can open, stays out
    // of these cases.
    run->SetGlobal("g_doctor_tip", true);
    run->SetGlobal("fleet_defeated", c.fleet);
    run->SetGlobal("post_battle_save", c.postBattle);
    run->SetGlobal("g_autosave_enabled", c.autosave);
    run->SetGlobal("g_paused", false);
    // The hero stands at (4, 4), so this is the cell under the hero: 32 for the stairs cases, -1
    // for an empty one.
    SetGrid("g_types", 4, 4, c.cell);
    Set(room, "quest", c.questRoom);
    Value kohler, ship;
    if (c.kohler) kohler = Structure(34, room);
    if (c.shipHidden) ship = Structure(9, Node(1, 1)), Set(ship, "fleet", true), Set(ship, "visible", false);
    // With the pan at 0 and its speed at 0.25, a pan that has started reads exactly 0.25 and one
    // that hasn't reads 0.
    SetOwn("camera_pan", 0);
    SetOwn("camera_pan_speed", 0.25);
    // Clears the three alarms to -1, the value the table uses for "not set", so a schedule from
    // the case before can't be taken for this one's.
    for (int32_t a : {3, 4, 5}) SetAlarm(a, -1);
    Mark();
    Raise(6);
    EXPECT_EQ(Alarm(3), c.fade);
    EXPECT_EQ(Alarm(4), c.change);
    EXPECT_EQ(Alarm(5), c.jingle);
    EXPECT_EQ(Own("camera_pan").Real(), c.pans ? 0.25 : 0);
    EXPECT_EQ(run->Global("g_paused").Truth(), c.paused);
    EXPECT_EQ(Logged({"save_game"}), c.saved);
    // The flag is checked only where the floor goes on and no fleet was beaten; for the other
    // cases the test leaves its value open.
    if (c.postBattle && !c.fleet.Truth() && c.fade < 0) {
      EXPECT_FALSE(run->Global("post_battle_save").Truth()) << "cleared with or without the save";
    }
    // Kohler and the hidden ship are found by their presence in the room, so one left standing
    // would change the result of the cases after it.
    if (c.kohler) CallBuiltin("instance_destroy", {kohler});
    if (c.shipHidden) CallBuiltin("instance_destroy", {ship});
  }
}

TEST_F(MapAlarms, TheDoctorsTipComesOnceToAWoundedHeroAtTheTutorialsDoor) {
  struct Case {
    int32_t quest, x, y;
    bool wounded, given;
    Lines shown;
  };
  // The first case meets every condition: quest 1, the cell (4, 0), a wound and no tip given yet.
  // Each of the others breaks just one of them and must show nothing.
  const Case cases[] = {{1, 4, 0, true, false, {"dialog_create(77)"}}, {1, 4, 0, true, true, {}},
                        {1, 4, 0, false, false, {}},                  {1, 3, 0, true, false, {}},
                        {2, 4, 0, true, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.quest << " " << c.x << "," << c.y << " " << c.wounded << " " << c.given);
    run->SetGlobal("g_current_quest", c.quest);
    run->SetGlobal("g_doctor_tip", c.given);
    CallBuiltin("array_set", {run->Global("g_wounds"), 0, c.wounded});
    SetHero(c.x, c.y);
    Mark();
    Raise(6);
    EXPECT_EQ(Logged({"dialog_create"}), c.shown);
    // The flag is set by showing the tip and stays set once given; a case that shows nothing must
    // not use the tip up.
    EXPECT_EQ(run->Global("g_doctor_tip").Truth(), c.given || !c.shown.empty());
  }
}

TEST_F(MapAlarms, TheFloorsEndJingleFadeAndRoomChange) {
  run->LogInsteadOf<"screen_fade">();
  run->LogInsteadOf<"bgm_play">();
  run->LogInsteadOf<"hide_quest_notification">();
  // The effect is placed from the structure at (300, 200): 12 to the right, and up by the rise.
  // Quest 3 gives y = 200 - 45 = 155, the other quests 200 - 26 = 174.
  for (auto [quest, rise] : {std::pair{3, 45}, {2, 26}, {10, 26}, {11, 26}}) {
    run->SetGlobal("g_current_quest", quest);
    Mark();
    Raise(5);
    EXPECT_EQ(Logged({"sound_play", "bgm_play", "vfx_create"}),
              (Lines{"sound_play(126)", "bgm_play(86,1)", "vfx_create(312," + std::to_string(200 - rise) + ",872,2)"}))
        << quest;
    EXPECT_TRUE(run->Global("quest_completed").Truth());
  }
  Mark();
  Raise(3);
  EXPECT_EQ(Logged({"screen_fade"}), (Lines{"screen_fade()"}));

  // The room change: Kohler's structure goes, chapters 1 and 4 move the story on.
  for (auto [chapter, moves] : {std::pair{4, true}, {3, false}}) {
    SCOPED_TRACE(chapter);
    Chapter(chapter);
    const Value kohler = Structure(34, room);
    // Both flags start opposite to what the alarm must leave. In chapter 3 they change as well, so
    // they don't hang on the story moving on.
    run->SetGlobal("boss_slain", false);
    run->SetGlobal("g_paused", true);
    Mark();
    Raise(4);
    EXPECT_FALSE(CallBuiltin("instance_exists", {kohler}).Truth());
    EXPECT_TRUE(run->Global("boss_slain").Truth());
    EXPECT_FALSE(run->Global("g_paused").Truth());
    const Lines story{"change_quest_progression()", "hide_quest_notification()"};
    EXPECT_EQ(Logged({"change_quest_progression", "hide_quest_notification"}), moves ? story : Lines{story[1]});
  }
  // The new room is read a frame later because GameMaker changes rooms after the running event,
  // not inside the call that asks for it.
  run->Frames(1);
  EXPECT_EQ(run->Room(), 6) << "to the room after a floor";
}

TEST_F(MapAlarms, KohlersBattleStartsWithHisSpoilsAndTheFleetWinsTellTheirDialogues) {
  run->LogInsteadOf<"start_boss_battle">();
  for (bool challenge : {false, true}) {
    run->SetGlobal("g_challenge_mode", challenge);
    // A word left from before must be emptied by the alarm, so the test puts one there first.
    run->SetGlobal("g_word_on_a_wall", "OWL");
    Call("inv_init", {1});
    Mark();
    Raise(7);
    EXPECT_STREQ(run->Global("g_word_on_a_wall").Text(), "");
    EXPECT_STREQ(game_test::ArrayAt(run->Global("g_character_name"), 1).Text(), "kohler");
    // A challenge puts in two items with 72 first; otherwise there is a single 73. The inventory
    // is emptied before each round, so the counts don't add up.
    EXPECT_EQ(TradeItems(), challenge ? 2 : 1);
    EXPECT_EQ(TradeSlot(), challenge ? 72 : 73);
    EXPECT_EQ(Logged({"start_boss_battle"}), (Lines{"start_boss_battle()"}));
  }
  struct Case {
    int32_t quest;
    Value won;
    Lines shown;
  };
  // True and 1 both count as the first win, 2 as the second. Each quest has its own pair of
  // dialogues, three apart: quest 7 shows 36 + 3 = 39, then 40 with the jingle.
  const Case cases[] = {{6, true, {"dialog_create(36)"}},
                        {7, 1, {"dialog_create(39)"}},
                        {8, true, {"dialog_create(42)"}},
                        {6, 2, {"dialog_create(37)", "sound_play(126)"}},
                        {7, 2, {"dialog_create(40)", "sound_play(126)"}},
                        {8, 2, {"dialog_create(43)", "sound_play(126)"}},
                        {3, true, {}},  // no fleet dialogue outside the fleet quests
                        {6, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.quest << " " << game_test::ValueText(c.won));
    run->SetGlobal("g_current_quest", c.quest);
    run->SetGlobal("fleet_defeated", c.won);
    Mark();
    Raise(8);
    EXPECT_EQ(Logged({"dialog_create", "sound_play"}), c.shown) << "the second win lets fleet take the shard";
  }
}

TEST_F(MapAlarms, TheWhirlpoolCarriesTheHeroToItsPartnerAndTheSlotButtonsGoBackOverTheView) {
  const Value there = Node(6, 2);
  // This structure in the partner's room is where the spin has to land: its (600, 120) comes back
  // as target_x and target_y.
  Structure(33, there, 600, 120);
  const Value from = Structure(20, room, 280, 190);
  Set(from, "whirlpool", 1);
  // A whirlpool with another number, made before the real partner, so that taking the first other
  // whirlpool found would send the hero to (1, 7) and fail.
  const Value other = Structure(20, Node(1, 7), 50, 400);
  Set(other, "whirlpool", 2);
  const Value to = Structure(20, there, 610, 130);
  Set(to, "whirlpool", 1);
  SetOwn("whirpool_parabola", CallBuiltin("layer_sequence_create", {"Instances", 280, 190, 0}));
  const Value sequence = Own("whirpool_parabola");
  Raise(9);
  EXPECT_EQ(run->Global("g_hero_x").Real(), 6);
  EXPECT_EQ(run->Global("g_hero_y").Real(), 2);
  // Stops the test if there is no spin, since front() on an empty list is undefined.
  ASSERT_EQ(Count(28), 1) << "the spin flies from the partner";
  CInstance* spin = run->Instances(28).front();
  EXPECT_EQ(spin->x, 610);
  EXPECT_EQ(spin->y, 130);
  EXPECT_EQ(run->Variable(spin, "target_x").Real(), 600);
  EXPECT_EQ(run->Variable(spin, "target_y").Real(), 120);
  EXPECT_FALSE(CallBuiltin("layer_sequence_exists", {"Instances", sequence}).Truth());

  // No partner: the hero stays, the spin's sequence goes all the same.
  Set(to, "whirlpool", 3);
  SetHero(4, 4);
  // The first journey destroyed its sequence, so this one needs a new one to show that it is
  // removed without a partner too.
  SetOwn("whirpool_parabola", CallBuiltin("layer_sequence_create", {"Instances", 280, 190, 0}));
  const Value lonely = Own("whirpool_parabola");
  Raise(9);
  EXPECT_EQ(run->Global("g_hero_x").Real(), 4);
  // The one counted is the spin of the first journey; a second would mean the hero was sent off
  // without a partner.
  EXPECT_EQ(Count(28), 1);
  EXPECT_FALSE(CallBuiltin("layer_sequence_exists", {"Instances", lonely}).Truth());

  // Two buttons alike but for their alignment, both moved from their start at 40 to 5, so only the
  // alignment can explain why one moves and the other doesn't.
  const Value bag = Make(90, 0, 0), trade = Make(90, 0, 0);
  Set(bag, "alignment", 0), Set(bag, "ystart", 40), Set(bag, "y", 5);
  Set(trade, "alignment", 1), Set(trade, "ystart", 40), Set(trade, "y", 5);
  const double top = CallBuiltin("camera_get_view_y", {Own("camera")}).Real();
  Raise(11);
  EXPECT_EQ(Get(bag, "y").Real(), 5) << "the bag's buttons stay";
  // The place is counted from the view's top edge plus the button's own ystart, not from where the
  // button was when the alarm ran out.
  EXPECT_EQ(Get(trade, "y").Real(), top + 40);
}

}  // namespace
}  // namespace floor_test
