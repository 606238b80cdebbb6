// The click actions of play: the bottom bar and the map's buttons and prompts, the spoils and
// leaving a fight, the prompts' answers and Greed's offer, the town keepers' upgrades, and the
// dialogue's buttons. Each button is made by the game's own maker and clicked through its click
// event; what an action asks of the areas around it is read from the call log.
#include <algorithm>

#include "game/ui/Buttons.h"
#include "tests/game/battle/WeaselFightSupport.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/ui/ActionTestSupport.h"

// Checks what clicking a play button changes: each test builds the little state an action reads,
// makes a button by its type number, clicks it, and then reads globals, instance fields, alarms,
// sounds and logged calls. Neighbouring scripts such as return_to_town are replaced by log
// entries, so an action can be seen asking for them without their work being done. Mark() sets the
// point from which calls and sounds are read, so it belongs right before the click under test.
// Inventory 1 holds the offer or spoils, and inventory 2 the bag. A room change shows only after a
// frame has run.
KV_VARIABLE(typewriter_in);
// The macro makes the name usable as v_get_typewriter_state, the form in which the dialogue test
// hands a method of the typeset box to buttons::CallOn.
KV_VARIABLE(get_typewriter_state);

namespace action_test {
namespace {

// The map structure the hero stands at, as the map's room lookup answers it for every type.
Value g_structure;
// Ignores the arguments, so the answer is the same whichever type is asked for. A test has to fill
// g_structure before the click and empty it afterwards, because the variable outlives the test.
RValue* StructureHere(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, Value(g_structure));
}

// These are the game's own object numbers, given to Make, PlainAs and Instances; they have to
// agree with the game data the run loads. kAmsidian below is an item number instead and goes into
// inventories.
constexpr int32_t kObjMap = 78;
constexpr int32_t kObjBattle = 77;
constexpr int32_t kObjDialog = 46;
constexpr int32_t kObjMapUi = 75;
constexpr int32_t kObjBunkerDisplay = 21;
constexpr int32_t kObjDialogPointer = 12;
constexpr int32_t kAmsidian = 72;

// The fixture adds to ActionRun the pieces these tests share: readers for global arrays and logged
// calls, stand-alone controllers that skip their start, and fillers for inventories 1 and 2.
class PlayActions : public ActionRun {
 protected:
  // Reads one entry of a global array as a number. The index depends on the array: an inventory
  // number for g_inv_size and g_inv_max_size, a keeper's number for g_building_level.
  double At(const char* global, int32_t i) const { return town::At(Global(global), i).Real(); }
  // Returns the named scripts' calls since the last Mark() as text with their arguments, in the
  // order they were made. Comparing the whole vector therefore also checks the order and that no
  // further call of those names came in between.
  std::vector<std::string> Calls(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }
  // A map controller as the map's prompts find it: a plain instance turned into obj_map with
  // the fields the actions read (its own start would build a floor).
  // The map controller without its start, holding what its Room End reads as its Create leaves it.
  Value MapController() {
    // The change of object has to come first. Its Create event does not run, so the fields below
    // exist only because they are set here; a test whose action reads more, such as the camera,
    // adds that itself.
    const Value map = PlainAs(kObjMap);
    SetField(map, "GUI", game_test::CallBuiltin("array_create", {0}));
    SetField(map, "hover_surf", -1);
    SetField(map, "boss_transit_surface", 0);
    return map;
  }
  // A plain instance turned into the object without running its start.
  Value PlainAs(int32_t object) {
    // instance_change acts on the instance that calls it, so the builtin is fetched from the
    // function table and called with the new instance as self and other. The second argument,
    // false, keeps the Create and Destroy events from running. The instance keeps its id, so the
    // value returned still names it. If the builtin is not found, the plain object comes back
    // unchanged.
    const Value map = save_test::Make(kPlainObject);
    int32_t id = -1;
    BuiltinFunctionHandler change = nullptr;
    if (!Function_FindByName("instance_change", &id)) return map;
    Function_GetEntry(id, nullptr, &change, nullptr);
    KVObjectBase* self = town_test::AsObject(map);
    std::vector<Value> args = {Value(object), Value(false)};
    Value ignored;
    change(ignored.Raw(), self, self, 2, args[0].Raw());
    return map;
  }
  // The false argument skips the Destroy event, which suits instances that never ran their Create.
  // Displays and some buttons, made the normal way, are destroyed with the event instead.
  static void Remove(const Value& instance) { game_test::CallBuiltin("instance_destroy", {instance, false}); }
  static CInstance* Instance(const Value& id) { return Instance_FindById(id.Int()); }
  // Starts inventory 1 afresh before filling it, so a second call replaces the earlier items
  // rather than adding to them. Offer({}) leaves it empty.
  void Offer(std::initializer_list<double> items) {
    Call("inv_init", {1});
    for (double item : items) Call("inv_push", {1, item});
  }
  // The hero's bag holds `count` amsidians and nothing else.
  void Amsidians(int32_t count) {
    Call("inv_init", {2});
    for (int32_t i = 0; i < count; ++i) Call("inv_push", {2, kAmsidian});
  }
};

// A click is stopped in two ways. A map in transit stops it before the sound, while a pad window
// row stops only the flip and lets sound 19 play.
TEST_F(PlayActions, TheBottomBarFlipsUnlessTheMapIsInTransitOrAPadWindowRowHoldsIt) {
  run->LogInsteadOf<"toggle_bottom_bar">();
  struct Case {
    bool onMap, transit, pad, inertRow;
    std::vector<double> sounds;
    size_t toggles;
  };
  // The row blocks only when the map, pad mode and the row of type 131 are all there: the fourth
  // case drops the row, the fifth drops the map, and both flip once.
  for (const Case& c : {Case{false, false, false, false, {19}, 1}, Case{true, true, false, false, {}, 0},
                        Case{true, false, true, true, {19}, 0}, Case{true, false, true, false, {19}, 1},
                        Case{false, false, true, true, {19}, 1}}) {
    Value map, inert;
    if (c.onMap) {
      map = MapController();
      SetField(map, "paused_by_transit", c.transit);
    }
    if (c.inertRow) inert = Btn(131);
    run->SetGlobal("g_gamepad_mode_enabled", c.pad);
    Mark();
    Click(Btn(120));
    EXPECT_EQ(Sounds(), c.sounds) << c.onMap << c.transit << c.pad << c.inertRow;
    EXPECT_EQ(Calls({"toggle_bottom_bar"}).size(), c.toggles) << c.onMap << c.transit << c.pad << c.inertRow;
    // The map and the row have to go before the next case, since the action looks for them among
    // the living instances and would otherwise find the last case's.
    if (c.onMap) Remove(map);
    if (c.inertRow) game_test::CallBuiltin("instance_destroy", {inert});
  }
}

TEST_F(PlayActions, MakingTheFloorAgainGoesToTheNextMultipleOfThree) {
  run->LogInsteadOf<"generate_floor">();
  // The floor is rounded up to a multiple of three: 1 gives 3, 4 gives 6 and 7 gives 9. Floor 6
  // already is one and stays 6, but it is still generated again.
  for (auto [from, to] : {std::pair{1, 3}, {4, 6}, {6, 6}, {7, 9}}) {
    run->SetGlobal("g_dungeon_floor", from);
    Mark();
    Click(Btn(126));
    EXPECT_EQ(Global("g_dungeon_floor").Real(), to) << from;
    EXPECT_EQ(Calls({"generate_floor"}), std::vector<std::string>{"generate_floor()"}) << from;
  }
}

// One button type serves both directions: without an overview the click makes one, and with an
// open one it turns the animation round. The overview is not destroyed by the second click itself.
TEST_F(PlayActions, TheOverviewOpensOnTheFirstClickAndStartsClosingOnTheSecond) {
  const Value map = MapController();
  SetField(map, "camera", game_test::CallBuiltin("view_get_camera", {0}));
  const Value other = Btn(121);
  // A depth unlike the one the action sets makes both effects visible: the button moves to 2, and
  // og_depth keeps -5 so that the old depth can be given back.
  SetField(other, "depth", -5);
  Click(Btn(173));
  ASSERT_EQ(run->Instances(kObjMapUi).size(), 1u);
  EXPECT_EQ(Field(other, "depth").Real(), 2) << "the buttons step behind the overview";
  EXPECT_EQ(Field(other, "og_depth").Real(), -5);
  const Value overview(static_cast<double>(run->Instances(kObjMapUi)[0]->id));
  // An anim_time of 1 stands for an overview that has finished opening. Closing has to start the
  // time again from 0 with the direction at -1.
  SetField(overview, "anim_time", 1);
  Mark();
  Click(Btn(173));
  EXPECT_EQ(Sounds(), (std::vector<double>{146, 19}));
  EXPECT_EQ(Field(overview, "anim_dir").Real(), -1);
  EXPECT_EQ(Field(overview, "anim_time").Real(), 0);
}

TEST_F(PlayActions, CentringTheCameraAtItsTargetEndsThePanInsteadOfDividingByZero) {
  const Value map = MapController();
  const Value camera = game_test::CallBuiltin("view_get_camera", {0});
  SetField(map, "camera", camera);
  const double vx = game_test::CallBuiltin("camera_get_view_x", {camera}).Real();
  const double vy = game_test::CallBuiltin("camera_get_view_y", {camera}).Real();
  // Offsets of 30 and 40 lie 50 away, so the speed is 10 / 50 = 0.2. The pan reads 0.2 as well,
  // which means the click already takes the first step.
  SetField(map, "camera_pan_target_x", vx + 30);
  SetField(map, "camera_pan_target_y", vy + 40);
  Click(Btn(155));
  EXPECT_DOUBLE_EQ(Field(map, "camera_pan_speed").Real(), 10.0 / 50);
  EXPECT_DOUBLE_EQ(Field(map, "camera_pan").Real(), 10.0 / 50);
  // With the target at the view's own corner the distance is 0 and 10 / 0 would be the speed. The
  // action has to set the pan to its end value 1 instead.
  SetField(map, "camera_pan_target_x", vx);
  SetField(map, "camera_pan_target_y", vy);
  Click(Btn(155));
  EXPECT_EQ(Field(map, "camera_pan").Real(), 1) << "the pan is over at once";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// The map state has to be saved before the return to town, and the expected call order holds that.
// Zone 3 and quest 7 differ so that a mix-up of the two copies would show.
TEST_F(PlayActions, EachElevatorRideBackToTownCountsAndKeepsTheRunsPlace) {
  run->LogInsteadOf<"save_map_state_to_buffer">();
  run->LogInsteadOf<"return_to_town">();
  run->SetGlobal("elevator_used", 0);
  run->SetGlobal("g_current_zone", 3);
  run->SetGlobal("g_current_quest", 7);
  for (int32_t ride = 1; ride <= 2; ++ride) {
    Mark();
    Click(Btn(138));
    EXPECT_EQ(Global("elevator_used").Real(), ride);
    EXPECT_EQ(Calls({"save_map_state_to_buffer", "return_to_town"}),
              (std::vector<std::string>{"save_map_state_to_buffer()", "return_to_town()"}));
  }
  EXPECT_EQ(Global("elevator_zone").Real(), 3);
  EXPECT_EQ(Global("elevator_quest").Real(), 7);
  EXPECT_TRUE(Global("boss_slain").Truth());
}

TEST_F(PlayActions, BuyingTwoNeedsTwoFreeSlotsAndPaysHalfThePriceRoundedDown) {
  Offer({5});
  Value offer = Call("get_inv", {1});
  // Entry 8 of the item record is its price. The record is changed in place, so the offer in
  // inventory 1 carries the new price. An odd 25 shows the rounding: half is 12.5, and 12 is paid.
  game_test::CallBuiltin("array_set", {town::At(offer, 0), 8, 25});
  run->SetGlobal("g_gold", 100);
  run->SetGlobal("g_map_trading", true);
  // A bag of the nominal size less one: one free slot refuses.
  const int32_t bag = 2;
  const int32_t size = static_cast<int32_t>(At("g_inv_max_size", bag));
  Call("inv_init", {bag});
  // With size - 1 items only one slot is free, and the purchase needs two. The refusal plays sound
  // 71, takes no gold and leaves the offer there for the second click.
  for (int32_t i = 0; i < size - 1; ++i) Call("inv_push", {bag, 5});
  Mark();
  Click(Btn(136));
  EXPECT_EQ(Sounds(), std::vector<double>{71});
  EXPECT_EQ(Global("g_gold").Real(), 100);
  // Exactly two free slots: both fill, for 12 gold.
  Call("inv_init", {bag});
  for (int32_t i = 0; i < size - 2; ++i) Call("inv_push", {bag, 5});
  Mark();
  Click(Btn(136));
  EXPECT_EQ(Global("g_gold").Real(), 100 - 12);
  EXPECT_EQ(At("g_inv_size", bag), size);
}

// The right words set the map's alarm 1 to 20 and wrong ones alarm 2; the other alarm stays at -1.
// Either way the game is paused.
TEST_F(PlayActions, TheBunkerLockTakesThePasswordsWordsInAnyOrderOnAnyDisplays) {
  run->SetGlobal("g_bunker_password", town_test::Array({4, 9, 2}));
  struct Case {
    std::vector<double> shown;
    bool correct;
  };
  // The displays are compared as a set that has to contain 4, 9 and 2. An extra 1 does no harm, a
  // second 9 does not stand in for the missing 2, and no displays at all is wrong.
  for (const Case& c : {Case{{2, 4, 9}, true}, Case{{9, 1, 2, 4}, true}, Case{{4, 9, 9}, false}, Case{{}, false}}) {
    const Value map = MapController();
    std::vector<Value> displays;
    for (double icon : c.shown) {
      displays.push_back(save_test::Make(kObjBunkerDisplay));
      SetField(displays.back(), "icon", icon);
    }
    CInstance* m = Instance(map);
    Click(Btn(124));
    EXPECT_EQ(run->Alarm(m, 1), c.correct ? 20 : -1) << c.shown.size();
    EXPECT_EQ(run->Alarm(m, 2), c.correct ? -1 : 20) << c.shown.size();
    EXPECT_TRUE(Global("g_paused").Truth());
    Remove(map);
    // A display left over would count for the next case: with the 2 of the second case still
    // standing, 4, 9, 9 would pass as correct.
    for (const Value& d : displays) game_test::CallBuiltin("instance_destroy", {d});
  }
}

// The action does not carry out the offer at once: it notes the button's type in the map's btn and
// sets alarm 0, whose delay is 30 for type 150 and 20 for 123 and 148.
TEST_F(PlayActions, AnAcceptedOfferArmsTheMapsAlarmByTheButtonsType) {
  Offer({5});
  for (auto [type, delay] : {std::pair{123, 20}, {150, 30}, {148, 20}}) {
    const Value map = MapController();
    Click(Btn(type));
    EXPECT_EQ(Field(map, "btn").Real(), type);
    EXPECT_EQ(run->Alarm(Instance(map), 0), delay) << type;
    Remove(map);
  }
  // Breaking a geode sets the structure breaking.
  g_structure = save_test::Make(kPlainObject);
  run->OverrideScript("ksl_Script_find_current_room", StructureHere);
  const Value map = MapController();
  Click(Btn(150));
  EXPECT_TRUE(Field(g_structure, "breaking").Truth());
  Remove(map);
  Remove(g_structure);
  g_structure = Value();
  // An empty offer ends the trade instead (the clam is the map's, logged).
  run->LogInsteadOf<"clam_close">();
  // What counts as empty here is an offer of the single item 74, not an inventory without entries.
  // The click then clears the trading flag and destroys the button.
  Offer({74});
  run->SetGlobal("g_map_trading", true);
  const Value b = Btn(123);
  Click(b);
  EXPECT_FALSE(Global("g_map_trading").Truth());
  EXPECT_FALSE(Exists(b));
}

// The bag's state decides the outcome. While anything is refused the leave button and the spoils
// remain; once all is taken the same click also leaves.
TEST_F(PlayActions, TakeAllMovesPastARefusedItemSaysWhatStayedAndLeavesOnceTheSpoilsAreEmpty) {
  run->LogInsteadOf<"tutorial_proceed">();
  run->SetGlobal("g_tutorial_progression", 0);
  // A bag with one free slot: of three spoils the first is taken, the rest are refused.
  const int32_t bag = 2;
  const int32_t size = static_cast<int32_t>(At("g_inv_max_size", bag));
  Call("inv_init", {bag});
  for (int32_t i = 0; i < size - 1; ++i) Call("inv_push", {bag, 5});
  Offer({6, 6, 6});
  // The slot button has to exist, since the bubble about the full bag takes it as its parent_btn.
  // Alignment 1 and type 0 make it entry 0 of inventory 1.
  const Value first = save_test::Make(90, 200, 120);  // the spoils' first slot
  SetField(first, "alignment", 1);
  SetField(first, "type", 0);
  const Value leave = Btn(116);
  Click(Btn(178));
  EXPECT_EQ(At("g_inv_size", 1), 2) << "one taken, two refused and kept";
  EXPECT_TRUE(Exists(leave));
  // What stayed behind is said beside the first slot left.
  const std::vector<CInstance*> bubbles = run->Instances(10);
  ASSERT_EQ(bubbles.size(), 1u) << "a bubble says the bag is full";
  // The 2 given to the text is the number of items left behind: three spoils less the one that
  // fitted.
  EXPECT_EQ(run->Variable(bubbles.front(), "text"), Call("gtxt", {941, 2, "s"}));
  EXPECT_EQ(run->Variable(bubbles.front(), "parent_btn"), first);
  Remove(first);
  EXPECT_FALSE(Global("post_battle_save").Truth());
  // Room for all: every slot is taken though they shift, and the click leaves for the map.
  Call("inv_init", {bag});
  Mark();
  Click(Btn(178));
  EXPECT_EQ(At("g_inv_size", 1), 0);
  EXPECT_EQ(Sounds().front(), 158);
  EXPECT_TRUE(Global("post_battle_save").Truth()) << "the map saves after the spoils";
  // A change of room takes effect at the end of a frame, so the new room can be read only after
  // one has run.
  run->Frames(1);
  EXPECT_EQ(run->Room(), 3);
}

TEST_F(PlayActions, LeavingSetsTheMapsSaveOnlyFromTheSpoilsOfACampaignsOrdinaryFloor) {
  struct Case {
    int32_t type;
    bool challenge;
    double floor;
    bool save;
  };
  // The floor is 1 throughout; only the button type and challenge mode differ. Type 116 in a
  // campaign asks for the save, while type 128 or challenge mode does not, yet each case ends in
  // room 3.
  for (const Case& c : {Case{116, false, 1, true}, Case{128, false, 1, false}, Case{116, true, 1, false}}) {
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_dungeon_floor", c.floor);
    // The flag is cleared for each case, or the true left by the first would be read again in the
    // others.
    run->SetGlobal("post_battle_save", false);
    run->SetGlobal("g_tutorial_progression", 0);
    Offer({});
    Click(Btn(c.type));
    EXPECT_EQ(Global("post_battle_save").Truth(), c.save) << c.type << c.challenge;
    run->Frames(1);
    EXPECT_EQ(run->Room(), 3);
  }
}

TEST_F(PlayActions, LeavingTheBattleRoomReturnsTheStaminaSpentOnEachStat) {
  game_test::SetUpWeaselFight(*run);
  run->EnterRoom(4);
  ASSERT_EQ(run->Room(), 4);
  run->LogInsteadOf<"buff_stat_with_stamina">();
  Value stamina = game_test::CallBuiltin("array_create", {4, 0});
  // The four entries start with 1, 0, 3 and 4. Each amount is given back as a negative buff, so
  // stat 2 gets -3, and stat 1 with nothing spent gets no call.
  for (int32_t i = 0; i < 4; ++i) game_test::CallBuiltin("array_set", {stamina, i, town_test::Array({i == 1 ? 0 : i + 1, 0})});
  run->SetGlobal("g_stamina", stamina);
  Mark();
  Click(Btn(128));
  EXPECT_EQ(Calls({"buff_stat_with_stamina"}),
            (std::vector<std::string>{"buff_stat_with_stamina(0,0,-1)", "buff_stat_with_stamina(2,0,-3)",
                                      "buff_stat_with_stamina(3,0,-4)"}));
  EXPECT_FALSE(Global("post_battle_save").Truth());
  run->Frames(1);
  EXPECT_EQ(run->Room(), 3);
}

// The simulator is checked first: the click ends it, resets the tutorial progress and goes to room
// 1 without touching the spoils or playing a sound.
TEST_F(PlayActions, LeavingTheFightSimulatorGoesToTheTitleAndAChallengeBossFloorToTown) {
  run->LogInsteadOf<"return_to_town">();
  Offer({6});
  run->SetGlobal("g_fight_simulator", true);
  run->SetGlobal("g_tutorial_progression", 4);
  Mark();
  Click(Btn(116));
  EXPECT_FALSE(Global("g_fight_simulator").Truth());
  EXPECT_EQ(Global("g_tutorial_progression").Real(), 0);
  EXPECT_EQ(At("g_inv_size", 1), 1) << "the spoils stay untouched";
  EXPECT_TRUE(Sounds().empty()) << "no click sound";
  run->Frames(1);
  EXPECT_EQ(run->Room(), 1);

  // The first click has cleared g_fight_simulator, so this one reaches the challenge branch. Floor
  // 6 is counted on to 7 and the boss marked slain as the town is asked for.
  run->SetGlobal("g_challenge_mode", true);
  run->SetGlobal("g_dungeon_floor", 6);
  Mark();
  Click(Btn(116));
  EXPECT_EQ(Global("g_dungeon_floor").Real(), 7);
  EXPECT_TRUE(Global("boss_slain").Truth());
  EXPECT_EQ(Calls({"return_to_town"}), std::vector<std::string>{"return_to_town()"});
}

// The battle's state decides what the button does. From 0 the result is calculated and the state
// becomes 1; from 1 it becomes 2 with a wait of 30. Each click destroys its button, so a second
// one has to be made.
TEST_F(PlayActions, TheAttackButtonStartsTheAnnouncementOrHurriesItAndGoes) {
  run->LogInsteadOf<"calculate_attack_result">();
  const Value battle = PlainAs(kObjBattle);
  run->SetGlobal("fastest_player", 1);
  SetField(battle, "state", 0);
  Mark();
  Value attack = Btn(100);
  Click(attack);
  EXPECT_EQ(Calls({"calculate_attack_result"}), std::vector<std::string>{"calculate_attack_result(false)"});
  EXPECT_EQ(Field(battle, "state").Real(), 1);
  EXPECT_FALSE(Exists(attack));
  attack = Btn(100);
  Click(attack);
  EXPECT_EQ(Field(battle, "state").Real(), 2);
  EXPECT_EQ(Field(battle, "wait").Real(), 30);
  EXPECT_FALSE(Exists(attack));
  Remove(battle);
}

TEST_F(PlayActions, TheChallengeRerollSpendsOneAndMarksTheTimeOfTheRerollsLeft) {
  run->LogInsteadOf<"roll_dice">();
  const Value battle = PlainAs(kObjBattle);
  // The array is indexed by the rerolls left after spending: going from 3 to 2 writes 1 into entry
  // 2 and leaves entries 0 and 1 alone.
  SetField(battle, "reroll_time", town_test::Array({0, 0, 0}));
  run->SetGlobal("challenge_rerolls", 3);
  run->SetGlobal("g_tutorial_progression", 0);
  // A nest of -1 marks a loose die. The reroll destroys those, and with roll_dice only logged no
  // new ones take their place, so the two dice can be told apart by whether they exist.
  const Value nested = PlainAs(kObjDie), loose = PlainAs(kObjDie);
  SetField(nested, "nest", 2);
  SetField(loose, "nest", -1);
  const Value other = Btn(121);
  SetField(other, "init", true);
  Mark();
  Click(Btn(114));
  EXPECT_EQ(Global("challenge_rerolls").Real(), 2);
  EXPECT_EQ(town_test::Numbers(Field(battle, "reroll_time")), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(Calls({"roll_dice"}), std::vector<std::string>{"roll_dice()"});
  EXPECT_TRUE(Exists(nested)) << "a die in a nest stays";
  EXPECT_FALSE(Exists(loose)) << "a loose die is rerolled";
  EXPECT_FALSE(Field(other, "init").Truth()) << "the captions are rebuilt";
  // Too early in the tutorial: the hint, nothing spent, no click sound.
  run->SetGlobal("g_tutorial_progression", 14);
  Mark();
  Click(Btn(114));
  EXPECT_EQ(Global("challenge_rerolls").Real(), 2);
  EXPECT_EQ(Sounds(), std::vector<double>{83});
  Remove(battle);
  Remove(nested);
}

// The action goes through its conditions in a fixed order: forced countdown, pending wait,
// unfinished reveal, then going on. The box stays unrevealed during the first three presses, so
// silence and then sound 19, rather than 75, prove that the countdown and the wait come before the
// reveal.
TEST_F(PlayActions, AClickOnTheDialogueBoxClearsAWaitOrFinishesTheRevealOrLetsTheShownLineGoOn) {
  const Value dialog = PlainAs(kObjDialog);
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  const Value box = Call("typeset", {"A line that takes a while to show."});
  // Starting the typewriter is what makes the box count as not yet shown; the second box, typeset
  // without it, counts as shown whole.
  buttons::CallOn(ksl, box, v_typewriter_in, 1, 0);
  SetField(dialog, "box", box);
  SetField(dialog, "dialog_wait", 0);
  SetField(dialog, "thud_buildup_rate", 3);
  const Value area = Btn(133);
  const auto press = [&] {
    // Each press starts from the same area state, as an earlier click may have changed it. The -1
    // lets the last press prove that going on sets dialog_next_wait to 0.
    SetField(area, "dialog_next_wait", -1);
    SetField(area, "active", true);
    Mark();
    Click(area);
    return Sounds();
  };
  // A forced countdown: nothing, not even the click.
  SetField(dialog, "dialog_force_countdown", 5);
  EXPECT_TRUE(press().empty());
  SetField(dialog, "dialog_force_countdown", 0);
  // A pending wait is cleared, with the click.
  SetField(dialog, "dialog_wait", 12);
  EXPECT_EQ(press(), std::vector<double>{19});
  EXPECT_EQ(Field(dialog, "dialog_wait").Real(), 0);
  // Mid-reveal: sound 75 instead of the click (the reveal is skipped).
  EXPECT_EQ(buttons::CallOn(ksl, box, v_get_typewriter_state).Real(), 0);
  EXPECT_EQ(press(), std::vector<double>{75});
  // A line shown whole goes on.
  SetField(dialog, "box", Call("typeset", {"Shown."}));
  EXPECT_EQ(press(), std::vector<double>{19});
  EXPECT_EQ(Field(area, "dialog_next_wait").Real(), 0);
  EXPECT_EQ(Field(dialog, "thud_buildup_rate").Real(), 0);
  Remove(dialog);
}

TEST_F(PlayActions, GreedsDodgeCostsEightGoldAndSevenOnlyClosesTheOffer) {
  // Eight is the exact price: with 7 nothing is taken and only the click sounds, with 8 the gold
  // falls to 0 and sound 174 comes before the click.
  for (auto [gold, left, sounds] : {std::tuple{7.0, 7.0, std::vector<double>{19}}, {8.0, 0.0, {174, 19}}}) {
    run->SetGlobal("g_gold", gold);
    Mark();
    Click(Btn(187));
    EXPECT_EQ(Global("g_gold").Real(), left) << gold;
    EXPECT_EQ(Sounds(), sounds) << gold;
  }
}

TEST_F(PlayActions, TheSmithResetEmptiesTheCurrentHerosFourSlotsOnly) {
  run->LogInsteadOf<"update_weapon">();
  run->LogInsteadOf<"blacksmith_init">();
  Value buffs = game_test::CallBuiltin("array_create", {4, 0});
  // Each hero gets an array of its own. Arrays are shared by reference, so one array used four
  // times would be emptied for all the heroes at once.
  for (int32_t h = 0; h < 4; ++h) game_test::CallBuiltin("array_set", {buffs, h, town_test::Array({1, 2, 3, 4})});
  run->SetGlobal("g_smith_buff", buffs);
  run->SetGlobal("g_character_class", 1);
  Mark();
  Click(Btn(498));
  EXPECT_EQ(town_test::Numbers(town::At(Global("g_smith_buff"), 1)), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(town_test::Numbers(town::At(Global("g_smith_buff"), 0)), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(Calls({"update_weapon", "blacksmith_init"}),
            (std::vector<std::string>{"update_weapon()", "blacksmith_init()"}));
}

TEST_F(PlayActions, TheElevatorPromptTakesTheCursorInMouseModeAndTheSmithsOnlyWithThePad) {
  run->SetGlobal("g_gamepad_mode_enabled", false);
  CInstance* control = First(kObjControl);
  ASSERT_NE(control, nullptr);
  const Value controlId(static_cast<double>(control->id));
  SetField(controlId, "gp_current_btn", -1);
  // In mouse mode the smith's prompt makes its button 498 but leaves the cursor at -1, while the
  // elevator's prompt below moves it onto its button 494.
  Click(Btn(497));
  EXPECT_EQ(Field(controlId, "gp_current_btn").Real(), -1);
  ASSERT_EQ(ButtonsOfType(498).size(), 1u);
  Call("tooltip_clear", {});
  Click(Btn(177));
  ASSERT_EQ(ButtonsOfType(494).size(), 1u);
  EXPECT_EQ(Field(controlId, "gp_current_btn").Real(), ButtonsOfType(494)[0].Real());
  EXPECT_EQ(ButtonsOfType(194).size(), 1u);
}

// The alarm depends on comparing who is unlocked with who has been announced. Equal lists leave it
// at -1; with hero 2 unlocked and its tip still 0 it is set to 1.
TEST_F(PlayActions, GoingOnToTheElevatorWithNoOtherHeroUnlockedSetsNoTownAlarm) {
  run->LogInsteadOf<"toggle_building">();
  const Value town = town_test::MakeTown();
  run->SetGlobal("g_character_unlocked", town_test::Array({1, 0, 0, 0}));
  run->SetGlobal("g_character_unlock_tip", town_test::Array({1, 0, 0, 0}));
  Mark();
  Click(Btn(194));
  EXPECT_EQ(run->Alarm(Instance(town), 2), -1);
  EXPECT_TRUE(Global("skip_elevator_promt").Truth());
  EXPECT_EQ(Calls({"toggle_building"}), std::vector<std::string>{"toggle_building(5)"});
  run->SetGlobal("g_character_unlocked", town_test::Array({1, 0, 1, 0}));
  Click(Btn(194));
  EXPECT_EQ(run->Alarm(Instance(town), 2), 1) << "a hero unlocked since is announced";
}

// Sets up a town with keeper 0's window open. That 0 picks both the entry of g_building_level and
// the row of shopkeep_dialog, so the tests read level 0 and the four lines given here.
class KeeperActions : public PlayActions {
 protected:
  void SetUp() override {
    PlayActions::SetUp();
    // The base may leave run null when it has no game to run, and everything below goes through
    // that pointer.
    if (run == nullptr) return;
    run->LogInsteadOf<"screen_flash">();
    run->LogInsteadOf<"apply_town_upgrades">();
    town_ = town_test::MakeTown();
    run->SetGlobal("g_town_window", 0);
    run->SetGlobal("g_town_corruption_level", 0);
    run->SetGlobal("g_character_class", 0);
    Value lines = game_test::CallBuiltin("array_create", {5, 0});
    game_test::CallBuiltin("array_set", {lines, 0, town_test::Array({"hello", "upgrade?", "thanks", "corrupt"})});
    run->SetGlobal("shopkeep_dialog", lines);
  }
  // The keeper's words are read from the control object's field rather than from a bubble
  // instance, so the control has to exist.
  std::string BubbleText() const {
    return town_test::Field(Value(static_cast<double>(First(kObjControl)->id)), "speech_bubble_text").Text();
  }
  Value town_;
};

TEST_F(KeeperActions, AnUpgradeSpendsOneAmsidianRaisesTheLevelAndGreysTheTalkButtonWhenNoneIsLeft) {
  struct Case {
    double from;
    int32_t amsidians;
    double corruption;
    const char* line;
  };
  // (The amsidians the talk buttons count are those a slot button shows: none here, so they grey.)
  for (const Case& c : {Case{1, 1, 0, "thanks"}, Case{1, 2, 0, "thanks"}, Case{2, 2, 0, "corrupt"}, Case{1, 1, 2, "corrupt"}}) {
    run->SetGlobal("g_building_level", town_test::Array({c.from, 1, 1, 1, 1}));
    run->SetGlobal("g_town_corruption_level", c.corruption);
    Amsidians(c.amsidians);
    // The talk button has to be made before the click, because the upgrade recolours the one that
    // exists.
    const Value talk = Btn(132);
    Mark();
    Click(Btn(163));
    EXPECT_EQ(At("g_building_level", 0), c.from + 1) << c.from << c.amsidians;
    EXPECT_EQ(At("g_inv_size", 2), c.amsidians - 1) << c.from << c.amsidians;
    EXPECT_EQ(Field(talk, "color").Real(), 0x999999) << c.from << c.amsidians;
    const std::vector<double> sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 18), sounds.end()) << "the upgrade's sound";
    EXPECT_NE(BubbleText().find(c.line), std::string::npos) << BubbleText();
    // The timer is started only by the rise from 2 to 3 while the corruption is below 2, which is
    // the third case alone. It is put back to 0 afterwards so that the next case does not read it.
    EXPECT_EQ(Field(town_, "corrupting_timer").Real() == 1, c.from == 2 && c.corruption < 2) << c.from;
    SetField(town_, "corrupting_timer", 0);
    game_test::CallBuiltin("instance_destroy", {talk});
    Call("tooltip_clear", {});
  }
}

// A refusal keeps the upgrade button, which is why the same one can be clicked again once
// inventory 6 holds an amsidian. Level 3 is the top: there the talk button gives the line and
// makes no upgrade button.
TEST_F(KeeperActions, WithoutAnAmsidianTheUpgradeIsRefusedAndATopLevelKeeperOnlyTalks) {
  run->SetGlobal("g_building_level", town_test::Array({1, 1, 1, 1, 1}));
  Amsidians(0);
  Mark();
  const Value upgrade = Btn(163);
  Click(upgrade);
  EXPECT_EQ(Sounds(), std::vector<double>{71});
  EXPECT_EQ(At("g_building_level", 0), 1) << "no free upgrade";
  // One held with the equipment, where taking it from the spoils puts it, pays as well.
  Call("inv_init", {6});
  Call("inv_push", {6, kAmsidian});
  Click(upgrade);
  EXPECT_EQ(At("g_building_level", 0), 2);
  EXPECT_EQ(At("g_inv_size", 6), 0);
  // The button has to go before the talk button is tried, as the checks below count all the
  // buttons of type 163.
  Remove(upgrade);
  Call("tooltip_clear", {});
  run->SetGlobal("g_building_level", town_test::Array({3, 1, 1, 1, 1}));
  Click(Btn(132));
  EXPECT_NE(BubbleText().find("corrupt"), std::string::npos);
  EXPECT_TRUE(ButtonsOfType(163).empty()) << "no upgrade offered at the top";
  Call("tooltip_clear", {});
  run->SetGlobal("g_building_level", town_test::Array({2, 1, 1, 1, 1}));
  Click(Btn(132));
  EXPECT_EQ(ButtonsOfType(163).size(), 1u);
  EXPECT_EQ(ButtonsOfType(164).size(), 1u);
}

TEST_F(PlayActions, TheHintBoxButtonNeedsTwoClicksAndTheAdvanceLeavesANonWaitingBattleAlone) {
  run->LogInsteadOf<"dialog_proceed">();
  run->LogInsteadOf<"hicircle_reset">();
  const Value pointer = save_test::Make(kObjDialogPointer);
  SetField(pointer, "type", 94);
  SetField(pointer, "text", "first");
  const Value next = Btn(2010);
  // The height is read before the first click, which moves the button down by 8 and changes the
  // text instead of going on. Only the second click proceeds, resets the circle and destroys the
  // button.
  const double y = Field(next, "ystart").Real();
  Mark();
  Click(next);
  EXPECT_STREQ(Field(pointer, "text").Text(), Call("gtxt", {2509}).Text());
  EXPECT_EQ(Field(next, "ystart").Real(), y + 8);
  EXPECT_TRUE(Calls({"dialog_proceed"}).empty());
  Click(next);
  EXPECT_EQ(Calls({"dialog_proceed", "hicircle_reset"}),
            (std::vector<std::string>{"dialog_proceed()", "hicircle_reset()"}));
  EXPECT_FALSE(Exists(next));
  Mark();
  // The button of type 161 goes on with the dialogue as well, but without the hicircle_reset that
  // the hint box asks for.
  Click(Btn(161));
  EXPECT_EQ(Calls({"dialog_proceed", "hicircle_reset"}), std::vector<std::string>{"dialog_proceed()"});
}

}  // namespace
}  // namespace action_test
