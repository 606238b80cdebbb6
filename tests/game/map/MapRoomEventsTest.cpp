// The map room's own events on the default data: what Room Start settles on each return (a chest
// battle, a torch, an enemy beaten or fled from, the fight against fleet) and the visit it starts
// afresh, what Room End frees, the shard theft of User event 0, and the catch that ends fishing.
#include "runtime/Files/Code/CodeVariable.h"
#include "tests/game/map/MapStepSupport.h"

KV_FUNCTION(event_perform);

// with (instance) event_perform(ev_other, n): the room system raising the controller's event.
KV_LAMBDA(MapEventRaise) {
  const ksl::Value n = args[1];
  ksl.With(args[0], [&] { ksl.Call(f_event_perform, 7, n); });
  return ksl::Value();
}

// occupy_cell(type, x, y, ..., name) as the floor places an enemy: a structure of the type, named,
// in the room that g_SpearmanRoom names (the hand-laid room has no tiles to place it on).
inline ksl::Value g_SpearmanRoom;
KV_VARIABLE(type);
KV_VARIABLE(name);
KV_VARIABLE(parent_room);
KV_DECLARE_SCRIPT(instance_create);
KV_LAMBDA(PlaceInTheRoom) {
  // Stands in for the floor's own placing. The cell arguments are ignored: the structure appears
  // at 130, 130, and the room comes from g_SpearmanRoom, so a test has to set that before anything
  // can call occupy_cell.
  const ksl::Value s = ksl.Call(ksl_Script_instance_create, 130, 130, 54);
  ksl::TargetMember(s.Int(), v_type.Id()) = args[0];
  ksl::TargetMember(s.Int(), v_name.Id()) = args[5];
  ksl::TargetMember(s.Int(), v_parent_room.Id()) = g_SpearmanRoom;
  return s;
}

namespace floor_test {
namespace {

constexpr int32_t kObjRoomNode = 66, kObjStructure = 54;
// Numbers within GameMaker's ev_other, whose own number 7 is the one MapEventRaise passes; User
// Event 0 is 10 there.
constexpr int32_t kRoomStart = 4, kRoomEnd = 5, kUserEvent0 = 10;

// Tests prepare globals and structures, raise one controller event directly or run a single frame,
// then read the instances, the globals and the logged calls. The scripts that SetUp logs do not
// run, so a beaten enemy, for one, is judged by the logged call and not by its instance being
// gone.
class MapRoomEvents : public MapStepRun {
 protected:
  void SetUp() override {
    MapStepRun::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // check the lines below would still run.
    if (IsSkipped() || HasFatalFailure()) return;
    run->OverrideScript("ksl_Script_find_current_room", nullptr);  // the real search
    run->LogInsteadOf<"destroy_enemy">();
    run->LogInsteadOf<"activate_cell">();
    run->LogInsteadOf<"show_tooltip">();
    run->LogInsteadOf<"vfx_create">();
    run->SetGlobal("g_types", Grid(-1));
    run->SetGlobal("g_hero_x", 5);
    run->SetGlobal("g_hero_y", 5);
    // The node stands on the hero's cell: 5 * 24 puts it at pixel 120, 120. A structure with this
    // node as parent_room is therefore what find_current_room can find for the hero.
    room = Value(Make(kObjRoomNode, 5 * 24, 5 * 24));
    Put(room, "xpos", 5), Put(room, "ypos", 5);
  }
  static Value Grid(const Value& value) {
    const Value table = CallBuiltin("array_create", {9, 0});
    // Each column gets an array of its own, so writing cell (5, 5) changes column 5 alone.
    for (int32_t i = 0; i < 9; ++i) CallBuiltin("array_set", {table, i, CallBuiltin("array_create", {9, value})});
    return table;
  }
  static void Put(const Value& instance, const char* field, const Value& v) {
    CallBuiltin("variable_instance_set", {instance, field, v});
  }
  static Value Of(const Value& instance, const char* field) { return Field(instance, field); }
  // All structures share one spot inside the room's cell, so a test tells them apart by type and
  // by the value it keeps. The room must be set before this is called.
  Value Structure(int32_t type) {
    const Value s = Value(Make(kObjStructure, 130, 130));
    Put(s, "type", type), Put(s, "parent_room", room);
    return s;
  }
  // Marks the log first, so Logged afterwards returns just what this one event called.
  void Raise(int32_t event) {
    Mark();
    game_test::CallScript(MapEventRaise, {Controller()->id, event});
  }
  static Value Table(std::initializer_list<Value> values) {
    const Value array = CallBuiltin("array_create", {int32_t(values.size()), 0});
    int32_t i = 0;
    for (const Value& v : values) CallBuiltin("array_set", {array, i++, v});
    return array;
  }

  // Reads the controller's built-in alarm array at entry n. GameMaker counts an alarm down in
  // frames and holds -1 when none is set, so 1 means it is about to fire.
  double Alarm(int32_t n) const {
    return ksl::Member(AsObject(Controller()), Variable_GetSlotForName("alarm"), n).Get().Real();
  }

  Value room;
};

TEST_F(MapRoomEvents, AChestBattleOpensOrKeepsShutItsChestAndIsForgotten) {
  // The pairs are choice, then passed. The last one is a lost battle: its chest stays shut and yet
  // counts as cleared.
  for (const auto& [choice, passed] : {std::pair{false, true}, {true, true}, {false, false}}) {
    Restart();
    // The flag picks the type fought for: 29 with choice, 6 without. A chest of the opposite type
    // stands in the same room to show that the event does not clear both.
    const Value chest = Structure(choice ? 29 : 6);
    const Value other = Structure(choice ? 6 : 29);
    run->SetGlobal("challenge", true);
    run->SetGlobal("choice", choice);
    run->SetGlobal("challenge_passed", passed);
    Raise(kRoomStart);
    EXPECT_EQ(Of(chest, "open").Truth(), passed) << choice;
    EXPECT_TRUE(Of(chest, "cleared").Truth());
    EXPECT_FALSE(Of(other, "cleared").Truth()) << "the other chest is not the one fought for";
    for (const char* flag : {"challenge", "choice", "challenge_passed"}) EXPECT_FALSE(run->Global(flag).Truth()) << flag;
  }
}

TEST_F(MapRoomEvents, ABeatenEnemyGoesAndIsCountedAFledOneStaysWithWhatTheBattleLeft) {
  // The cell's type has to match the structure, because the event is expected to wipe it back to
  // -1, the value Grid gives an empty cell.
  CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), 5), 5, 30});
  const Value enemy = Structure(30);
  run->SetGlobal("g_total_enemies", 3);
  run->SetGlobal("smoke_bomb_used", false);
  Raise(kRoomStart);
  EXPECT_EQ(Logged({"destroy_enemy"}), std::vector<std::string>{"destroy_enemy(" + game_test::ValueText(enemy) + ")"});
  EXPECT_EQ(run->Global("g_total_enemies").Real(), 4);
  EXPECT_EQ(GridAt("g_types", 5, 5).Real(), -1);
  EXPECT_EQ(Alarm(6), 1) << "the post-battle checks";

  Restart();
  CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), 5), 5, 30});
  const Value fled = Structure(30);
  // Entries 3 and 4 start as 6 and 7. The battle tables below hold 2 for statistic 4 and 3 wounds,
  // so a correct return leaves 6 alone, turns 7 into 2 and raises wounded from 0 to 3.
  Put(fled, "stats", Table({3, 4, 5, 6, 7, 8}));
  Put(fled, "visible", false);
  Put(fled, "wounded", 0);
  CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_stat_value"), 4), 1, 2});
  CallBuiltin("array_set", {run->Global("g_wounds"), 1, 3});
  run->SetGlobal("g_total_enemies", 3);
  run->SetGlobal("smoke_bomb_used", true);
  // Starts away from zero, so that the zero expected later proves a reset.
  Set("teleporting", 5);
  Raise(kRoomStart);
  EXPECT_TRUE(Logged({"destroy_enemy"}).empty());
  EXPECT_EQ(game_test::ArrayAt(Of(fled, "stats"), 4).Real(), 2);
  EXPECT_EQ(game_test::ArrayAt(Of(fled, "stats"), 3).Real(), 6) << "only statistic 4";
  EXPECT_EQ(Of(fled, "wounded").Real(), 3);
  EXPECT_TRUE(Of(fled, "visible").Truth());
  EXPECT_EQ(run->Global("g_total_enemies").Real(), 3);
  EXPECT_EQ(GridAt("g_types", 5, 5).Real(), 30);
  EXPECT_EQ(Get("camera_pan").Real(), 1) << "the view snaps";
  EXPECT_EQ(Get("teleporting").Real(), 0);
  EXPECT_FALSE(run->Global("smoke_bomb_used").Truth());
}

TEST_F(MapRoomEvents, EachVisitStartsAfreshAndTheTorchAndFleetAreSettledOnce) {
  run->LogInsteadOf<"toggle_torch">();
  // A battle leaves the wanted torch state in this global. Room Start passes it to the script of
  // the same name and stores -1, which means that nothing is waiting.
  run->SetGlobal("toggle_torch", true);
  run->SetGlobal("fleet_defeated", true);
  Set("camera_pan_speed", 0.25);
  Set("tooltip_cam_countdown", 0);
  Set("map_fade", 0);
  Raise(kRoomStart);
  EXPECT_EQ(Logged({"toggle_torch"}), std::vector<std::string>{"toggle_torch(true)"});
  EXPECT_EQ(run->Global("toggle_torch").Real(), -1);
  EXPECT_EQ(Get("camera_pan").Real(), 0.25) << "the pan restarts";
  EXPECT_EQ(Alarm(8), 30);
  EXPECT_EQ(Get("tooltip_cam_countdown").Real(), 180);
  EXPECT_EQ(Get("map_fade").Real(), 1);
  EXPECT_EQ(Get("mouse_state").Real(), 0);
  // The handle is kept in a local so that this very list can be asked after once Room End has run;
  // type 2 is GameMaker's ds_type_list.
  const Value taken = run->Global("g_taken_positions");
  EXPECT_TRUE(CallBuiltin("ds_exists", {taken, 2}).Truth());
  Raise(kRoomStart);
  EXPECT_TRUE(Logged({"toggle_torch"}).empty()) << "applied once";

  Raise(kRoomEnd);
  EXPECT_FALSE(CallBuiltin("ds_exists", {taken, 2}).Truth()) << "the scratch list lives only in the map room";
  EXPECT_EQ(Get("boss_transit_countdown").Real(), 0);
}

TEST_F(MapRoomEvents, FleetStealsTheShardOfTheQuest) {
  // Quest 3 is the case without a shard: steal stays "none", but the sound still plays.
  for (const auto& [quest, shard] : {std::pair{6, "drop"}, {7, "shield"}, {8, "ember"}, {3, "none"}}) {
    Restart();
    const Value fleet = Structure(30);
    Put(fleet, "fleet", true), Put(fleet, "steal", "none");
    run->SetGlobal("g_current_quest", quest);
    Raise(kUserEvent0);
    EXPECT_STREQ(Of(fleet, "steal").Text(), shard) << quest;
    EXPECT_EQ(Logged({"sound_play"}), std::vector<std::string>{"sound_play(126)"});
  }
}

TEST_F(MapRoomEvents, FishingEndsInATradeOfferOrAFightWithAHiddenSpearman) {
  // Results 0 and 2 lead to a trade, with item 14 and item 108 in turn; result 1 is the fight
  // tested further down.
  for (const double result : {0.0, 2.0}) {
    Restart();
    const Value spot = Structure(18);
    Put(spot, "fishing_result", result);
    // An item left over in container 1. The size of 1 expected afterwards holds only if the
    // container is emptied before the catch goes in.
    Call("inv_push", {1, 50});
    // With the counter already at its maximum, the next frame ends the fishing.
    Set("fishing", Get("fishing_max"));
    run->Frames(1);
    EXPECT_FALSE(Get("fishing").Truth());
    EXPECT_TRUE(Of(spot, "cleared").Truth());
    EXPECT_EQ(game_test::ArrayAt(run->Global("g_inv_size"), 1).Real(), 1) << "one item, in a fresh container";
    EXPECT_EQ(Call("inv_count", {result == 0 ? 14 : 108}).Real(), 0) << "not the hero's";
    EXPECT_TRUE(run->Global("g_map_trading").Truth());
  }
  Restart();
  g_SpearmanRoom = room;
  run->OverrideScript("ksl_Script_occupy_cell", PlaceInTheRoom);
  const Value spot = Structure(18);
  Put(spot, "fishing_result", 1);
  Set("fishing", Get("fishing_max"));
  Mark();
  run->Frames(1);
  EXPECT_EQ(Logged({"activate_cell"}), std::vector<std::string>{"activate_cell(" + game_test::ValueText(room) + ")"});
  // Finding him by type also proves that his parent_room is the hero's room, since the real search
  // runs here.
  const Value spearman = Call("find_current_room", {30});
  ASSERT_GE(spearman.Real(), 0) << "a spearman in the spot's room";
  EXPECT_STREQ(Of(spearman, "name").Text(), "spearman");
  EXPECT_FALSE(Of(spearman, "visible").Truth());
  EXPECT_GT(game_test::ArrayAt(run->Global("g_inv_size"), 1).Real(), 0) << "his gold in the spoils";
}

// A spot whose room has no place left for the spearman yields nothing: a fight there would meet
// whatever enemy the battle tables last held.
TEST_F(MapRoomEvents, ASpearmanWithNoPlaceInTheRoomStartsNoFight) {
  // The room covers tiles 50 to 52 each way, and occupy_cell is not replaced in this test, so the
  // placing itself has to fail. The spot must still be cleared and the fishing ended, or the hero
  // would be stuck at it.
  for (const char* f : {"tile_x", "tile_y"}) Put(room, f, 50);
  for (const char* f : {"width", "height"}) Put(room, f, 3);  // no floor laid in it
  const Value spot = Structure(18);
  Put(spot, "fishing_result", 1);
  Set("fishing", Get("fishing_max"));
  Mark();
  run->Frames(1);
  EXPECT_TRUE(Logged({"activate_cell"}).empty());
  EXPECT_TRUE(Of(spot, "cleared").Truth());
  EXPECT_FALSE(Get("fishing").Truth());
}

// A pan that ends while a journal is open leaves it as it is: no second journal, no music.
TEST_F(MapRoomEvents, APanThatEndsWhileAJournalIsOpenOpensNoOther) {
  constexpr int32_t kObjJournalNew = 22;
  run->LogInsteadOf<"bgm_bookmark_set">();
  run->LogInsteadOf<"bgm_play">();
  // Both signs of an open journal are set up, the flag and the instance, so the count of 1 below
  // means that none was added.
  run->SetGlobal("g_journal_active", true);
  Make(kObjJournalNew);
  // 0.95 plus a step of 0.1 passes 1, so the pan ends within the single frame that is run.
  Set("camera_pan", 0.95);
  Set("camera_pan_speed", 0.1);
  Mark();
  run->Frames(1);
  EXPECT_EQ(Get("camera_pan").Real(), 0) << "the pan ended";
  EXPECT_EQ(run->Instances(kObjJournalNew).size(), 1u);
  EXPECT_TRUE(Logged({"bgm_play", "bgm_bookmark_set"}).empty());
}

}  // namespace
}  // namespace floor_test
