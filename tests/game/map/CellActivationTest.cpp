// Entering a map room: the fog, the pause and the hover reset on every entry, the dispatch by the
// cell's structure type, a cleared fight ending the entry at once, the fights' battle tables,
// the choice fight's reward draws, the boss's dialogue, the backdrop from the room's
// decorations, and the start of the battle through the shutters (or the digger's transit) with
// one map snapshot.
#include "game/items/ItemRecord.h"
#include "tests/game/map/MapPlaySupport.h"

namespace floor_test {
namespace {

// Fixture for driving one room entry at a time. Music, snapshot, dialogue and attack-loading calls
// are logged rather than run, so a test reads an entry's effects from that log, from the run's
// globals and from the control object's shutter fields.
class CellActivation : public MapPlay {
 protected:
  // The base set-up comes first because it provides the run, and nothing here may touch it when it
  // is null. Quest 3 with tutorial progress 0 keeps the tutorial quest's own branch out of the
  // other tests; the one that wants it sets quest 1 itself.
  void SetUp() override {
    MapPlay::SetUp();
    if (!run) return;
    run->LogInsteadOf<"save_map_state_to_buffer">();
    run->LogInsteadOf<"bgm_stop">();
    run->LogInsteadOf<"bgm_bookmark_set">();
    run->LogInsteadOf<"dialog_create">();
    run->LogInsteadOf<"scr_load_attacks_boilerplate">();
    run->LogInsteadOf<"set_attack_to_noone">();
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("g_current_quest", 3);
    run->SetGlobal("g_challenge_mode", false);  // the chapter by the story's progress
    // The shutters at rest. A battle start is seen as a change from these values: room 4,
    // direction 1 and time 0.04, which is one step of the speed set here.
    SetControl("shutters_speed", 0.04);
    SetControl("shutters_room", -1);
    SetControl("shutters_time", 0);
    SetControl("shutters_inc", 0);
  }
  // Writes to the first control instance, so one must already exist in the room.
  void SetControl(const char* field, const Value& value) const {
    CallBuiltin("variable_instance_set", {run->Instances(kObjControl).at(0)->id, field, value});
  }
  Value Control(const char* field) const { return run->Variable(run->Instances(kObjControl).at(0), field); }
  void Chapter(int32_t chapter) const { run->SetGlobal("g_quest_progression", ChapterProgression(chapter)); }
  // The hero enters the room as the map's click sends him: his cell first, then the entry.
  void Enter(const Value& room) {
    // The mark comes just before the entry, so the log checks count only the calls of the latest
    // entry, even when a test enters several times.
    SetHero(Get(room, "xpos").Int(), Get(room, "ypos").Int());
    Mark();
    Script("activate_cell", {room});
  }
  // Nothing here resets the shutters' target, so a test that enters again after a battle start
  // must first put it back to -1, or the earlier start is counted for the later entry.
  bool BattleStarted() const { return Control("shutters_room").Real() == 4; }
  size_t Snapshots() const { return Logged({"save_map_state_to_buffer"}).size(); }
  // Builds an array of the runtime itself, sized first and then filled by index, since the game's
  // scripts read these fields as their own arrays.
  static Value Array(std::initializer_list<Value> values) {
    const Value array = CallBuiltin("array_create", {int32_t(values.size()), 0});
    int32_t i = 0;
    for (const Value& v : values) CallBuiltin("array_set", {array, i++, v});
    return array;
  }
  // The values are all different so that a mix-up shows: stats 0 to 3 are expected as base values
  // 3 to 6, stat 4 as the stat value 7 and stat 5 as the life 8. Equal inventory bounds mean that
  // the enemy carries nothing.
  Value Enemy(const Value& room, const char* name) {
    const Value enemy = Structure(30, room);
    Set(enemy, "name", name);
    Set(enemy, "wall_writing", -1);
    Set(enemy, "stats", Array({3, 4, 5, 6, 7, 8}));
    Set(enemy, "attacks", Array({"bite", "scratch", "tail"}));
    Set(enemy, "wounded", 1);
    Set(enemy, "inv_start", 0);
    Set(enemy, "inv_end", 0);
    return enemy;
  }
  // Index 1 is the opponent's side of a battle table. In the stat tables the stat comes first and
  // the side second.
  double Opponent(const char* table) const { return game_test::ArrayAt(run->Global(table), 1).Real(); }
  double OpponentStat(const char* table, int32_t stat) const {
    return game_test::ArrayAt(game_test::ArrayAt(run->Global(table), stat), 1).Real();
  }
};

TEST_F(CellActivation, EveryEntryLiftsTheFogUnpausesAndForgetsTheHoverAndQuietCellsDoNothingMore) {
  for (const double type : {31.0, 8.0, -1.0, 17.0, 99.0}) {
    SCOPED_TRACE(type);
    // A fresh fog for each pass, because the entry before has already lifted it around these same
    // cells.
    run->SetGlobal("g_fog", Grid(true));
    const Value room = Node(4, 4, type);
    Node(4, 5);
    run->SetGlobal("g_paused", true);
    // Any value but -1 will do here, so that the reset can be told from a hover that was never
    // set.
    run->SetGlobal("room_hover", 7);
    run->SetGlobal("room_hover_saved_on", 7);
    Enter(room);
    EXPECT_FALSE(Fogged(4, 4));
    EXPECT_FALSE(Fogged(4, 5));
    EXPECT_FALSE(run->Global("g_paused").Truth());
    EXPECT_EQ(run->Global("room_hover").Real(), -1);
    EXPECT_EQ(run->Global("room_hover_saved_on").Real(), -1);
    EXPECT_FALSE(BattleStarted());
    EXPECT_EQ(Snapshots(), 0u);
    EXPECT_TRUE(Logged({"dialog_create", "bgm_stop"}).empty());
    EXPECT_FALSE(run->Global("g_map_trading").Truth());
  }
  // The other structures' entries go on to their own handlers: a trader opens its trade.
  const Value shop = Node(2, 2, 9);
  Set(Structure(9, shop), "cleared", false);
  Enter(shop);
  EXPECT_TRUE(run->Global("g_map_trading").Truth());
}

TEST_F(CellActivation, TheFightsStartTheBattleThroughTheShuttersWithOneSnapshotACleardOneEndsAtOnce) {
  Chapter(1);
  for (const int32_t type : {30, 6, 29}) {
    SCOPED_TRACE(type);
    SetControl("shutters_room", -1);
    // The remainder puts the kinds in separate columns of row 1: 30 in column 3, 6 in column 6 and
    // 29 in column 2.
    const Value room = Node(type % 9, 1, type);
    const Value structure = type == 30 ? Enemy(room, "weasel") : Structure(type, room);
    if (type != 30) Set(structure, "cleared", false);
    Enter(room);
    EXPECT_TRUE(BattleStarted());
    EXPECT_EQ(Control("shutters_inc").Real(), 1);
    EXPECT_EQ(Control("shutters_time").Real(), 0.04);
    EXPECT_EQ(Snapshots(), 1u);
    EXPECT_EQ(Logged({"bgm_bookmark_set", "bgm_stop", "sound_play"}),
              (std::vector<std::string>{"bgm_bookmark_set()", "bgm_stop(1)", "sound_play(39)"}));
    // The choice fight counts as a challenge too, so kind 29 raises both flags and kind 6 only the
    // first.
    EXPECT_EQ(run->Global("challenge").Truth(), type != 30);
    EXPECT_EQ(run->Global("choice").Truth(), type == 29);
    if (type == 30) continue;
    // Cleared: no draws, no music change, no shutters, no snapshot; the fog lifts all the same.
    Set(structure, "cleared", true);
    SetControl("shutters_room", -1);
    run->SetGlobal("g_fog", Grid(true));
    // An equal count of queued random results after the entry shows that none of them was taken.
    const size_t pending = run->Random().Pending();
    Enter(room);
    EXPECT_FALSE(BattleStarted());
    EXPECT_EQ(Snapshots(), 0u);
    EXPECT_TRUE(Logged({"bgm_stop", "sound_play", "generate_item_drop"}).empty());
    EXPECT_EQ(run->Random().Pending(), pending);
    EXPECT_FALSE(Fogged(type % 9, 1));
  }
}

TEST_F(CellActivation, AnEnemysTablesComeFromItsStructureWithWhatItCarriesOutsideTheTutorial) {
  Call("inv_init", {0});
  Call("inv_push", {0, 20});
  Call("inv_push", {0, 74});
  const Value room = Node(3, 3, 30);
  const Value enemy = Enemy(room, "badger");
  // The end bound is exclusive: 0 to 2 covers slots 0 and 1, the items 20 and 74 pushed above.
  Set(enemy, "inv_end", 2);
  Set(enemy, "wall_writing", "OWL");
  Enter(room);
  EXPECT_STREQ(game_test::ArrayAt(run->Global("g_character_name"), 1).Text(), "badger");
  EXPECT_STREQ(run->Global("g_word_on_a_wall").Text(), "OWL");
  for (int32_t stat = 0; stat < 4; ++stat) EXPECT_EQ(OpponentStat("g_base_value", stat), 3 + stat) << stat;
  EXPECT_EQ(OpponentStat("g_stat_value", 4), 7);
  EXPECT_EQ(Opponent("g_life"), 8);
  EXPECT_EQ(Opponent("g_wounds"), 1);
  EXPECT_EQ(Opponent("g_attack_number"), 0);
  // The opponent has seven attack slots, numbered from 1. Three names fill slots 1 to 3, and slots
  // 4 to 7 are emptied explicitly.
  EXPECT_EQ(Logged({"scr_load_attacks_boilerplate", "set_attack_to_noone"}),
            (std::vector<std::string>{"scr_load_attacks_boilerplate(1,1,\"bite\")",
                                      "scr_load_attacks_boilerplate(1,2,\"scratch\")",
                                      "scr_load_attacks_boilerplate(1,3,\"tail\")", "set_attack_to_noone(1,4)",
                                      "set_attack_to_noone(1,5)", "set_attack_to_noone(1,6)",
                                      "set_attack_to_noone(1,7)"}));
  EXPECT_EQ(game_test::ArrayAt(run->Global("g_inv_size"), 1).Real(), 2);
  EXPECT_EQ(items::At(run->Global("g_e_inv"), 0, 0).Real(), 20);
  EXPECT_EQ(items::At(run->Global("g_e_inv"), 1, 0).Real(), 74);

  run->SetGlobal("g_tutorial_progression", 3);
  Enter(room);
  EXPECT_EQ(game_test::ArrayAt(run->Global("g_inv_size"), 1).Real(), 0) << "the tutorial's enemies carry nothing";

  // The tutorial quest's fights move its progress by the room.
  run->SetGlobal("g_current_quest", 1);
  const Value tutorial = Node(4, 1, 30);
  Enemy(tutorial, "rat");
  Enter(tutorial);
  EXPECT_EQ(run->Global("g_tutorial_progression").Real(), 12);
  EXPECT_FALSE(DebugLines("positions---").empty());
}

TEST_F(CellActivation, AChoiceFightDrawsThreeRewardsOfOneRarityEachPoolOnceByChapter) {
  run->LogInsteadOf<"generate_item_drop">();
  run->LogInsteadOf<"inv_push">();
  const Value room = Node(5, 5, 29);
  Set(Structure(29, room), "cleared", false);
  const struct {
    int32_t chapter;
    std::vector<double> irandoms;
    Value choice;  // what "ANY" becomes
    std::vector<std::string> drops;
  } kCases[] = {
      // a = "ANY" (41 > 40); no chapter-4 draw; 40 is not above the threshold 40: rarity 2.
      {1, {41, 40, 0, 0, 0}, 4, {"generate_item_drop(11,2)", "generate_item_drop(7,2)", "generate_item_drop(4,2)"}},
      // a = 1, b = "ANY" (51 > 50); 20 under 55: rarity 2, then 86 > 85: rarity 3; pools taken 2, 1, 0.
      {4, {10, 51, 20, 86, 2, 1, 0}, 3, {"generate_item_drop(1,3)", "generate_item_drop(7,3)", "generate_item_drop(3,3)"}},
      // Chapter 6: the threshold is 65; 66 gives rarity 1 and no rarity-3 draw; a = "ANY" keeps b at 11.
      {6, {90, 99, 66, 1, 0, 0}, 0, {"generate_item_drop(7,1)", "generate_item_drop(11,1)", "generate_item_drop(0,1)"}},
  };
  // The last three draws of each case pick from the list b, 7, a, and a picked pool leaves it. In
  // chapter 4 that list is 3, 7, 1, so draws 2, 1, 0 give 1, 7, 3. In chapter 6 it is 11, 7, 0, so
  // draws 1, 0, 0 give 7, 11, 0. The same room serves all cases, which works because an entry does
  // not mark the fight cleared.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.chapter);
    Chapter(c.chapter);
    // The results are handed out in the order queued, so a draw added, dropped or moved in the
    // entry shifts all later ones and changes the drops.
    for (double n : c.irandoms) run->Random().Irandom(n);
    run->Random().Choose(c.choice);
    Enter(room);
    EXPECT_EQ(run->Random().Pending(), 0u) << "every draw taken, in order";
    EXPECT_EQ(Logged({"generate_item_drop"}), c.drops);
    EXPECT_EQ(Logged({"inv_push"}).size(), 3u);
  }
}

TEST_F(CellActivation, TheBossTalksFirstAndTheChapterTwoDiggerComesThroughTheTransit) {
  const Value boss = Node(6, 6, 34);
  Chapter(3);
  Enter(boss);
  EXPECT_EQ(Logged({"dialog_create"}), (std::vector<std::string>{"dialog_create(10)"}));
  EXPECT_FALSE(BattleStarted()) << "the dialogue's end starts the boss battle";
  EXPECT_EQ(Snapshots(), 0u);
  // The boss's tables are filled by the entry, before the dialogue ends. The expected life is read
  // from the enemy's own stats, at index 5 as in the structures' arrays.
  const Value stats = Call("set_enemy_stats", {"kohler"});
  EXPECT_EQ(Opponent("g_life"), game_test::ArrayAt(stats, 5).Real());
  EXPECT_EQ(Opponent("g_wounds"), 0);
  Chapter(6);
  Enter(boss);
  EXPECT_EQ(Logged({"dialog_create"}), (std::vector<std::string>{"dialog_create(60)"}));
  run->SetGlobal("g_challenge_mode", true);
  // The story's progress still says chapter 6 here, so dialogue 45 instead of 60 shows that a
  // challenge run takes its chapter from the floor.
  run->SetGlobal("g_dungeon_floor", 5);  // chapter 4 of a challenge run
  Enter(boss);
  EXPECT_EQ(Logged({"dialog_create"}), (std::vector<std::string>{"dialog_create(45)"}));

  run->SetGlobal("g_challenge_mode", false);
  Chapter(2);
  const Value den = Node(1, 6, 30);
  Enemy(den, "corrupted_lava_digger");
  // Set to -1 first so that the 30 read afterwards can only come from this entry.
  SetOwn("boss_transit_starting_in", -1);
  Enter(den);
  EXPECT_EQ(Own("boss_transit_starting_in").Real(), 30);
  EXPECT_FALSE(BattleStarted());
  // Unlike a start through the shutters, the transit stops the music without an argument and plays
  // no sound, yet it still takes its one snapshot.
  EXPECT_EQ(Logged({"bgm_bookmark_set", "bgm_stop", "sound_play"}),
            (std::vector<std::string>{"bgm_bookmark_set()", "bgm_stop()"}));
  EXPECT_EQ(Snapshots(), 1u);
  run->SetGlobal("g_challenge_mode", true);
  Enter(den);
  EXPECT_TRUE(BattleStarted()) << "in a challenge run the digger is fought at once";
}

TEST_F(CellActivation, TheBackdropListsTheElementsOfTheRoomsDecorationsByZone) {
  run->SetGlobal("g_current_zone", 1);
  const Value room = Node(2, 5, 6), other = Node(3, 5);
  Set(Structure(6, room), "cleared", false);
  // Only the first decoration should count: image 10 belongs to the other room, and image 99
  // matches no rule.
  for (const auto& [parent, image] : {std::pair{room, 5}, {other, 10}, {room, 99}}) {
    const Value d = Make(kDecoration, 0, 0);
    Set(d, "parent_room", parent);
    Set(d, "image_index", image);
  }
  // A leftover entry: it must be gone after the entry, which shows that the list is emptied before
  // it is filled.
  CallBuiltin("ds_list_add", {run->Global("g_bg_object"), 42});
  Enter(room);
  EXPECT_EQ(ListOf(run->Global("g_bg_object")), (std::vector<double>{4, 7})) << "image 5 matches two rules";
  // The decorations stay as they were, so the empty list comes from the zone alone, and the 4 and
  // 7 of the entry before are dropped as well.
  run->SetGlobal("g_current_zone", 4);
  Enter(room);
  EXPECT_TRUE(ListOf(run->Global("g_bg_object")).empty()) << "the crypts add nothing";
}

}  // namespace
}  // namespace floor_test
