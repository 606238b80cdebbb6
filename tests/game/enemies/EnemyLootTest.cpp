// The loot a map enemy carries, under scripted draws: the map's requests, the story drop and its
// cap, the chapter-2 diggers, the challenge tiers, the gold table, the rarity weights; and the
// decals a removed map enemy leaves.
#include <string>
#include <vector>

#include "tests/game/battle/RulesFakes.h"

// Runs generate_enemy_drop inside a map enemy built for the case and compares the item ids it
// appends to container 0 with a written list. Random answers are queued on run->Random() before
// the call, in the order the script will ask for them. generate_item_drop and get_chapter are
// replaced, so a generated item shows up as g_drop, and its kind and rarity are read back from the
// call log. The later tests call the gold, rarity and removal scripts directly, without going
// through the loot.
KV_DECLARE_SCRIPT(build_data);
KV_DECLARE_SCRIPT(get_inv);

namespace enemies_test {
namespace {

using namespace battle;
using battle_test::Field;
using battle_test::SetField;
using ksl::Value;

// Enemy() creates its instances from this object and Self() searches the instances of the same
// object, so the two must keep using one constant.
constexpr int32_t kObjPlain = 14;
constexpr int32_t kObjFloor = 61;
constexpr int32_t kObjFloorCorner = 73;

// Kept as a Value rather than a number so that a test can make it undefined, which stands for a
// drop that found no item.
inline Value g_drop = 10;  // generate_item_drop answers
inline int32_t g_loot_chapter = 1;

// Logs the arguments before answering, because the answer is the same for every kind and rarity. A
// 10 in an expected loot list therefore says that something was generated, and Drops() says what
// was asked for.
RValue* Drop(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("generate_item_drop", argc, args);
  return battle_test::Answer(result, g_drop);
}
// Reads the chapter at the moment of the call, so a test can change g_loot_chapter between two
// enemies without overriding the script again.
RValue* Chapter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return battle_test::Answer(result, g_loot_chapter);
}

class EnemyLoot : public battle_test::RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    // Without a run there is nothing to configure, and the lines below would dereference a null
    // pointer.
    if (!run) return;
    // These two live outside the fixture and keep what an earlier test wrote, so they go back to
    // their defaults here.
    g_drop = 10;
    g_loot_chapter = 1;
    game_test::CallScript(ksl_Script_build_data, {});
    run->OverrideScript("ksl_Script_generate_item_drop", Drop);
    run->OverrideScript("ksl_Script_get_chapter", Chapter);
    // An open request adds entries to the loot and takes room from the drop, so all four start
    // closed and a test opens the ones it needs.
    for (const char* flag : {"pearl", "geode", "key", "gem"}) run->SetGlobal(flag, false);
    run->SetGlobal("g_current_zone", 0);
    run->SetGlobal("g_dungeon_floor", 1);
  }
  // A map enemy of that id; its loot is generated inside it.
  Value Enemy(const char* name) {
    const Value enemy = battle_test::Make(kObjPlain);
    SetField(enemy, "name", name);
    return enemy;
  }
  // Scripts take the object itself as self, while Make answers an id, so the instance is looked up
  // by that id. A miss is reported with ADD_FAILURE because a fatal assertion cannot be used in a
  // function that returns a value.
  KVObjectBase* Self(const Value& instance) const {
    for (CInstance* i : run->Instances(kObjPlain)) {
      if (run->Variable(i, "id").Real() == instance.Real()) return reinterpret_cast<KVObjectBase*>(i);
    }
    ADD_FAILURE() << "no instance " << instance.Real();
    return nullptr;
  }
  // The enemy's loot: the count answered, and the item ids appended to container 0.
  std::vector<double> Loot(const char* name, double* count = nullptr) {
    // The container is not emptied between calls. Its size before the call marks where this
    // enemy's entries begin, so one test can ask for loot several times.
    const double before = Of("g_inv_size", 0).Real();
    const double n = game_test::CallScript(Script("generate_enemy_drop"), {}, Self(Enemy(name))).Real();
    if (count != nullptr) *count = n;
    std::vector<double> out;
    const Value loot = game_test::CallScript(ksl_Script_get_inv, {0});
    for (int32_t i = int32_t(before); i < int32_t(Of("g_inv_size", 0).Real()); ++i) {
      out.push_back(battle::At(loot, i, items::kItemId).Real());
    }
    EXPECT_EQ(n, double(out.size())) << "the count must name the entries appended";
    // A leftover answer would be handed to the next enemy and shift its draws, so the mismatch is
    // reported here, where it arises.
    EXPECT_EQ(run->Random().Pending(), 0u) << "a scripted draw was not asked for";
    return out;
  }
  // The gold is appended last in the lists checked here, so reading the price position of the last
  // entry gives the amount. At least one entry must exist, or the index would be -1.
  Value LastSlot(int32_t position) const {
    const Value loot = game_test::CallScript(ksl_Script_get_inv, {0});
    return battle::At(loot, Of("g_inv_size", 0).Int() - 1, position);
  }
  // The (kind, rarity) of each generate_item_drop asked for since `from`.
  std::vector<std::vector<double>> Drops(size_t from = 0) const {
    // The call log grows through the whole test. A caller that wants one enemy's calls passes the
    // log size it took beforehand; the default of 0 takes them all.
    std::vector<std::vector<double>> out;
    const auto calls = CallsOf("generate_item_drop");
    for (size_t i = from; i < calls.size(); ++i) {
      out.push_back({calls[i].args.at(0).Real(), calls[i].args.at(1).Real()});
    }
    return out;
  }
  // Compares whole messages, so an expected line has to be spelled out in full, including the
  // enemy id and the tier where the script writes them.
  bool Wrote(const std::string& line) const {
    for (const std::string& m : run->DebugMessages()) {
      if (m == line) return true;
    }
    return false;
  }
};

// Entry 73 is the gold that closes each list, and its price is the enemy's amount: 3 for the
// weasel, 5 for the badger. A rarity draw of 80 lies in 75..92, the second band of 75/18/5/2,
// hence rarity 1.
TEST_F(EnemyLoot, StoryDropsAndTheMapsRequests) {
  // Story draw 1 of the ten (index 2), rarity draw 80 of 75/18/5/2: one drop of rarity 1, then the gold.
  run->Random().Irandom(2).Irandom(80);
  EXPECT_EQ(Loot("weasel"), (std::vector<double>{10, 73}));
  EXPECT_EQ(Drops(), (std::vector<std::vector<double>>{{-3, 1}}));
  EXPECT_EQ(LastSlot(items::kItemPrice).Real(), 3);
  // The two 0 entries of the draw (indices 0 and 1): no drop.
  run->Random().Irandom(1);
  EXPECT_EQ(Loot("badger"), (std::vector<double>{73}));
  EXPECT_EQ(LastSlot(items::kItemPrice).Real(), 5);

  // One request leaves room for the drop; two fill the cap of 2.
  run->SetGlobal("pearl", true);
  run->Random().Irandom(9).Irandom(0);
  EXPECT_EQ(Loot("weasel"), (std::vector<double>{107, 10, 73}));
  // Serving a request sets its flag back to false, which is why the next step has to raise it
  // again.
  EXPECT_FALSE(Global("pearl").Truth());
  run->SetGlobal("pearl", true);
  run->SetGlobal("geode", true);
  // Just the story draw is queued: it is still asked for, but with both places taken by the
  // requests no rarity draw follows.
  run->Random().Irandom(9);
  EXPECT_EQ(Loot("weasel"), (std::vector<double>{107, 109, 73}));

  // All four: the zone's key and a gem of the story rarity raised to at least 1, never the drop.
  for (const char* flag : {"pearl", "geode", "key", "gem"}) run->SetGlobal(flag, true);
  run->SetGlobal("g_current_zone", 1);
  const size_t drops = CallsOf("generate_item_drop").size();
  // The 0 is the story draw that yields no drop. The 5 falls below 75 and gives rarity 0, which
  // the gem request lifts to 1, so the log shows {1, 1}.
  run->Random().Irandom(0).Irandom(5);
  double count = 0;
  EXPECT_EQ(Loot("skeleton", &count), (std::vector<double>{107, 109, 124, 10, 73}));
  // Four requests and the gold make five entries, so the cap of 2 holds back the story drop and
  // not the requests.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(Drops(drops), (std::vector<std::vector<double>>{{1, 1}}));
  for (const char* flag : {"pearl", "geode", "key", "gem"}) EXPECT_FALSE(Global(flag).Truth()) << flag;
}

TEST_F(EnemyLoot, EachZoneHasItsKey) {
  const struct {
    int32_t zone;
    std::vector<double> loot;
  } cases[] = {{0, {123, 73}}, {1, {124, 73}}, {2, {125, 73}}, {3, {110, 73}}, {4, {110, 73}}, {5, {110, 73}},
               {7, {73}}};  // no key is defined past zone 5: the request is spent without an entry
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    run->SetGlobal("key", true);
    run->SetGlobal("g_current_zone", c.zone);
    // A story draw of 0 brings no drop, which leaves the key and the gold as the possible entries.
    run->Random().Irandom(0);
    EXPECT_EQ(Loot("weasel"), c.loot);
    EXPECT_FALSE(Global("key").Truth());
  }
}

TEST_F(EnemyLoot, AFishedEnemyGetsNothingAndLeavesTheRequests) {
  const Value map = battle_test::Make(kObjMap);
  SetField(map, "fishing", true);
  run->SetGlobal("pearl", true);
  // Starts at a value the script is not expected to answer, so the 0 checked below has to come
  // from the call.
  double count = -1;
  EXPECT_TRUE(Loot("weasel", &count).empty());
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(Global("pearl").Truth());
}

// A corrupted digger in chapter 2 takes one item from choose and a second whose id is the irandom
// answer itself: a draw of 5 appends item 5, a draw of 0 appends item 0. Neither goes through
// generate_item_drop, so the drop log stays empty.
TEST_F(EnemyLoot, ChapterTwoCorruptedDiggersCarryTheirOwnLoot) {
  g_loot_chapter = 2;
  // Every item of the choice has a row, so each lands in the loot container.
  for (double item : {90, 91, 92, 131, 134, 136, 139}) {
    SCOPED_TRACE(item);
    run->Random().Choose(item).Irandom(5);
    EXPECT_EQ(Loot("corrupted_water_digger"), (std::vector<double>{item, 5, 73}));
    EXPECT_EQ(LastSlot(items::kItemPrice).Real(), 10);
  }
  run->Random().Choose(90).Irandom(0);
  EXPECT_EQ(Loot("corrupted_lava_digger"), (std::vector<double>{90, 0, 73}));
  EXPECT_TRUE(Drops().empty());
  // Outside chapter 2 they get the story drop.
  g_loot_chapter = 3;
  run->Random().Irandom(0);
  EXPECT_EQ(Loot("corrupted_mineral_digger"), (std::vector<double>{73}));
}

TEST_F(EnemyLoot, AStoryDropThatDrawsNoItemIsSkipped) {
  // An undefined answer must not become an entry. The log still shows one request for a drop,
  // which tells this case from a story draw that asks for nothing.
  g_drop = Value();
  run->Random().Irandom(5).Irandom(0);
  EXPECT_EQ(Loot("weasel"), (std::vector<double>{73}));
  EXPECT_EQ(Drops().size(), 1u);
}

TEST_F(EnemyLoot, ChallengeRewardsByTier) {
  run->SetGlobal("g_challenge_mode", true);
  run->SetGlobal("g_dungeon_floor", 1);  // level 1: 75/18/5/2
  // choose and irandom answers are queued through different calls, so the flag records which one a
  // step needs while the vector keeps their common order.
  struct Draw {
    bool choose;  // an answer of choose, else of irandom
    double value;
  };
  // The loot holds the ids that reach the container, and drops holds the (kind, rarity) pairs
  // asked of generate_item_drop. An item taken straight from choose or fixed by the script, such
  // as 98 or 72, appears in the first and not in the second.
  struct Case {
    const char* what;
    const char* enemy;
    std::vector<Draw> draws;
    std::vector<double> loot;
    std::vector<std::vector<double>> drops;
    const char* line;
  };
  const auto i = [](double v) { return Draw{false, v}; };
  const Draw c7{true, 7}, c1{true, 1}, c3{true, 3}, c4{true, 4}, c11{true, 11}, c98{true, 98}, c106{true, 106};
  // Take the raccoon: choose gives kind 1, 99 gives rarity 3, 19 is below 20 and grants a second
  // drop, choose gives kind 3 and 80 gives rarity 1. The log is {1, 3}, {3, 1} and the loot is two
  // 10s and the gold. Where a draw decides between branches, the rows use neighbouring values: 61
  // and 60 in tier 2, 31 and 30 in tier 3.
  const Case cases[] = {
      {"tier 1: one potion/scroll/food", "weasel", {c7, i(0), i(20)}, {10, 73}, {{7, 0}}, "TIER 1 REWARD ASSIGNED"},
      {"tier 1: a second one on a draw below 20", "raccoon", {c1, i(99), i(19), c3, i(80)}, {10, 10, 73},
       {{1, 3}, {3, 1}},
       "added another potion/scroll/food"},
      {"tier 2 corrupted: a bomb above 60", "corrupted_weasel", {i(61), c98, i(93)}, {98, 10, 73}, {{11, 2}},
       "TIER 2 CORRUPTED ENEMY"},
      {"tier 2 corrupted: equipment at 60", "corrupted_badger", {i(60), i(0), i(0)}, {10, 10, 73}, {{11, 0}, {11, 0}},
       "TIER 2 CORRUPTED ENEMY"},
      {"tier 2", "badger", {c4, i(0), c11, i(75)}, {10, 10, 73}, {{4, 0}, {11, 1}}, "TIER 2 NO CORRUPTED ENEMY"},
      {"tier 3 corrupted: a trinket above 30", "corrupted_lava_digger", {i(31), c106, i(0)}, {106, 10, 73}, {{11, 0}},
       "TIER 3 CORRUPTED"},
      {"tier 3 corrupted: amsidian at 30", "corrupted_water_digger", {i(30), i(98)}, {72, 10, 73}, {{11, 3}},
       "TIER 3 CORRUPTED"},
      {"tier 3", "graverobber", {c7, i(0), i(0)}, {10, 10, 73}, {{7, 0}, {11, 0}}, "TIER 3 NO CORRUPTED ENEMY"},
      {"an id outside the tiers counts as tier 1", "dummy", {c4, i(0), i(50)}, {10, 73}, {{4, 0}},
       "Could not load enemy _stats. Enemy name unlisted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Draw& d : c.draws) {
      if (d.choose) {
        run->Random().Choose(d.value);
      } else {
        run->Random().Irandom(d.value);
      }
    }
    const size_t from = CallsOf("generate_item_drop").size();
    EXPECT_EQ(Loot(c.enemy), c.loot);
    EXPECT_EQ(Drops(from), c.drops);
    EXPECT_TRUE(Wrote(c.line)) << c.line;
  }
  EXPECT_TRUE(Wrote("CHALLENGE MODE REWARD ASSIGNMENT FOR---weasel----TIER--1"));
  EXPECT_TRUE(Wrote("CURRENT _RES---0"));

  // Requests that fill two entries leave only the gold.
  run->SetGlobal("pearl", true);
  run->SetGlobal("geode", true);
  // No draws are queued, although the badger's row above needs four: with both places filled the
  // script asks for none.
  EXPECT_EQ(Loot("badger"), (std::vector<double>{107, 109, 73}));
  // Past level 5 no rarity is drawn and the drops that need one are skipped.
  run->SetGlobal("g_dungeon_floor", 12);
  const size_t from = CallsOf("generate_item_drop").size();
  // The kind is still chosen before the missing rarity stops the drop, so one choose answer must
  // be ready.
  run->Random().Choose(7);
  EXPECT_EQ(Loot("graverobber"), (std::vector<double>{73}));
  EXPECT_EQ(CallsOf("generate_item_drop").size(), from);
}

// Asks for the amounts by id, without a map enemy or any draw. The 0 row holds ids that carry no
// gold, and the message about an unlisted name is expected by the end.
TEST_F(EnemyLoot, TheGoldTable) {
  const struct {
    double gold;
    std::vector<const char*> ids;
  } rows[] = {
      {3, {"weasel", "spearman", "insect", "crab"}},
      {5, {"badger", "raccoon", "skeleton"}},
      {8, {"water_digger", "lava_digger", "mineral_digger", "graverobber"}},
      {10, {"corrupted_weasel", "corrupted_raccoon", "corrupted_badger", "corrupted_water_digger",
            "corrupted_lava_digger", "corrupted_mineral_digger", "kohler", "fleet", "greed", "necromancer"}},
      {0, {"chest", "slime"}},
  };
  for (const auto& row : rows) {
    for (const char* id : row.ids) {
      EXPECT_EQ(Battle("get_gold_ammount_by_enemy", {id}).Real(), row.gold) << id;
      EXPECT_TRUE(Wrote(std::string("getting gold for--") + id));
    }
  }
  EXPECT_TRUE(Wrote("Could not load enemy _stats. Enemy name unlisted"));
}

// The weights of each row add up to 100 and split the draws 0..99 into four bands. With 75/18/5/2
// the tested draws are 0 and 74 for rarity 0, 75 and 92 for 1, 93 and 97 for 2, 98 and 99 for 3,
// so a band that is off by one fails.
TEST_F(EnemyLoot, RarityWeights) {
  // For each weight set: the four rarities at the draws on their lower edges and one below each edge.
  struct Case {
    const char* script;
    int32_t floor;  // the challenge level's floor
    bool boosted;
    std::vector<int32_t> weights;
  };
  const Case cases[] = {
      {"get_enemy_rarity", 1, false, {75, 18, 5, 2}},
      {"get_enemy_rarity", 1, true, {62, 25, 9, 4}},
      {"get_challenge_mode_rarity", 1, false, {75, 18, 5, 2}},
      {"get_challenge_mode_rarity", 1, true, {62, 25, 9, 4}},
      {"get_challenge_mode_rarity", 3, false, {55, 30, 10, 5}},
      {"get_challenge_mode_rarity", 3, true, {45, 37, 13, 5}},
      {"get_challenge_mode_rarity", 4, false, {30, 40, 20, 10}},
      {"get_challenge_mode_rarity", 4, true, {18, 45, 25, 12}},
      {"get_challenge_mode_rarity", 7, false, {10, 40, 35, 15}},
      {"get_challenge_mode_rarity", 7, true, {8, 50, 28, 14}},
      {"get_challenge_mode_rarity", 8, false, {5, 30, 45, 20}},
      {"get_challenge_mode_rarity", 8, true, {2, 25, 48, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " floor " + std::to_string(c.floor) + (c.boosted ? " boosted" : ""));
    run->SetGlobal("g_dungeon_floor", c.floor);
    int32_t edge = 0;
    for (int32_t rarity = 0; rarity < 4; ++rarity) {
      for (int32_t draw : {edge, edge + c.weights[rarity] - 1}) {
        battle_test::g_held = {{86, c.boosted ? 1 : 0}};
        // Holding item 86 puts a boost draw in front of the rarity draw. Without the item that
        // draw is not asked for, and queueing it would feed 76 to the rarity.
        if (c.boosted) run->Random().Irandom(76);
        run->Random().Irandom(draw);
        EXPECT_EQ(Battle(c.script, {}).Real(), rarity) << "draw " << draw;
      }
      edge += c.weights[rarity];
    }
  }
  // Item 86 boosts only on a draw above 75.
  battle_test::g_held = {{86, 1}};
  // The same rarity draw of 74 tells the two weight sets apart: it is below 75 in the plain set,
  // but past 62 in the boosted one and so rarity 1.
  run->Random().Irandom(75).Irandom(74);
  EXPECT_EQ(Battle("get_enemy_rarity", {}).Real(), 0);
  run->Random().Irandom(76).Irandom(74);
  EXPECT_EQ(Battle("get_enemy_rarity", {}).Real(), 1);
  // Outside levels 1-5 there is no draw at all.
  for (int32_t floor : {0, 10}) {
    run->SetGlobal("g_dungeon_floor", floor);
    // The undefined answer is what a caller must test for before it generates a drop; it is not
    // the same as rarity 0.
    EXPECT_TRUE(Battle("get_challenge_mode_rarity", {}).IsUndefined());
    EXPECT_EQ(run->Random().Pending(), 0u);
  }
}

TEST_F(EnemyLoot, ARemovedEnemyLeavesItsWritingOnEachFloorTileBelowIt) {
  // Passing nullptr takes the replacement away, so real effect instances appear and can be counted
  // below.
  run->OverrideScript("ksl_Script_vfx_create", nullptr);  // the real effects
  auto place = [](int32_t object, double x, double y) {
    const Value i = battle_test::Make(object);
    SetField(i, "x", x);
    SetField(i, "y", y);
    return i;
  };
  const Value enemy = place(kObjPlain, 32, 48);
  const Value other = place(kObjPlain, 64, 48);
  SetField(enemy, "wall_writing", 2);
  // Counts the buttons that belong to one enemy. Two are given to the enemy that is removed and
  // one to the other, so the test sees both that the first lose their buttons and that the second
  // keeps its own.
  auto owned = [&](const Value& owner) {
    int32_t n = 0;
    for (CInstance* b : run->Instances(kObjInvBtn)) n += run->Variable(b, "owner").Real() == owner.Real();
    return n;
  };
  for (const Value& owner : {enemy, enemy, other}) SetField(battle_test::Make(kObjInvBtn), "owner", owner);
  place(kObjFloor, 32, 48);
  // A tile a millionth off still counts as lying below the enemy, so positions are compared with a
  // tolerance. Together with the exact tile it makes two decals, while the tile at 64 gets none.
  place(kObjFloor, 32.000001, 48);
  place(kObjFloor, 64, 48);
  // Effects that exist already are counted first; the new ones are then read from the tail of the
  // list, starting at this index.
  const size_t effects = run->Instances(96).size();

  Battle("destroy_enemy", {enemy});
  EXPECT_FALSE(battle_test::Exists(enemy));
  EXPECT_TRUE(battle_test::Exists(other));
  EXPECT_EQ(owned(enemy), 0);
  EXPECT_EQ(owned(other), 1);
  const auto decals = run->Instances(kObjFloorCorner);
  ASSERT_EQ(decals.size(), 2u);
  for (CInstance* d : decals) {
    EXPECT_EQ(run->Variable(d, "img").Real(), 2);
    EXPECT_EQ(run->Variable(d, "spr").Real(), 981);
    EXPECT_NEAR(run->Variable(d, "x").Real(), 32, 0.001);
  }
  const auto fx = run->Instances(96);
  ASSERT_EQ(fx.size(), effects + 2);
  for (size_t i = effects; i < fx.size(); ++i) {
    EXPECT_EQ(run->Variable(fx[i], "sprite_index").Real(), 889);
    EXPECT_EQ(run->Variable(fx[i], "depth").Real(), 10);
  }

  // Without writing nothing is left behind.
  SetField(other, "wall_writing", -1);
  Battle("destroy_enemy", {other});
  EXPECT_FALSE(battle_test::Exists(other));
  EXPECT_EQ(owned(other), 0);
  EXPECT_EQ(run->Instances(kObjFloorCorner).size(), 2u);
  EXPECT_EQ(run->Instances(96).size(), effects + 2);
}

}  // namespace
}  // namespace enemies_test
