// A game on the default data through its own start-up and frame loop: a new game from the menu
// room comes to the town, a run leaves it for the map, a battle there (the hero's dice dragged
// with the mouse) ends with the hero's death, and the run-end fade brings the hero home with the
// run reset; in the shop each purchase takes its price, and the last stamps the list sold out on
// the frame. The quest board's start button, the map and the run-end summary are not built yet:
// where they would act (start the run, enter the battle, leave the summary) the test calls what
// they call; the shop's list is filled as its window fills it (the town screen's own run test
// opens it with the mouse).
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/harness/FightReading.h"
#include "tests/game/harness/ScreenReading.h"
#include "tests/game/town/TownTestSupport.h"

void ksl_Object_obj_inv_btn_Other_10(KVObjectBase* self, KVObjectBase* other);

namespace town_test {
namespace {

constexpr int32_t kRoomBattle = 4, kRoomRunEnd = 6;
constexpr int32_t kObjDie = 81, kObjNest = 82;
constexpr int32_t kSpriteSoldOut = 323;

class TownGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"town_start">();
    run->LogInsteadOf<"generate_floor">();  // the floor itself is the map tests'
    run->Frames(1);
    if (run->Global("g_data").IsUndefined()) Call("build_data", {});
    // The main menu's new game, in the menu room.
    run->EnterRoom(1);
    MakeTown();
    Call("game_start", {true});
    run->Frames(1);
    ASSERT_EQ(run->Room(), kRoomTown);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
  }
  static Value Call(const char* script, std::initializer_list<Value> arguments, KVObjectBase* self = nullptr) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, self);
  }
  size_t CallsOf(const char* name, size_t from = 0) const {
    size_t n = 0;
    for (size_t i = from; i < run->Calls().size(); ++i) n += run->Calls()[i].name == name ? 1 : 0;
    return n;
  }
  CInstance* Slot(int32_t alignment, int32_t type) const {
    for (CInstance* b : run->Instances(kObjInvBtn)) {
      if (run->Variable(b, "alignment").Real() == alignment && run->Variable(b, "type").Real() == type) return b;
    }
    return nullptr;
  }
  bool WaitForRoom(int32_t room, int32_t limit) {
    for (int32_t frame = 0; frame < limit && run->Room() != room && run->Running(); ++frame) run->Frames(1);
    return run->Room() == room;
  }
  double HeroStamina() const { return At(At(run->Global("g_stat_value"), kStamina), 0).Real(); }

  // The elevator's window starts a run from the town; the first floor is asked for at once.
  void StartRun() {
    const size_t from = run->Calls().size();
    Call("run_start", {});
    EXPECT_EQ(run->Global("g_run_time").Real(), 1);
    CInstance* control = run->Instances(kObjControl).at(0);
    EXPECT_EQ(run->Alarm(control, 3), 1);
    CInstance* weapon = Slot(2, 0);
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(run->Variable(weapon, "starting").Truth()) << "the starting weapon sets out with the hero";
    EXPECT_FALSE(run->Variable(Slot(2, 1), "starting").Truth());
    run->Frames(1);
    EXPECT_EQ(run->Room(), kRoomMap);
    EXPECT_EQ(run->Alarm(control, 3), 1) << "the map room is reached with the floor's alarm armed";
    for (int32_t frame = 0; frame < 3 && CallsOf("generate_floor", from) == 0; ++frame) run->Frames(1);
    EXPECT_EQ(CallsOf("generate_floor", from), 1u) << "the controller's alarm generated the first floor";
  }

  std::unique_ptr<game_test::GameRun> run;
};

TEST_F(TownGame, ANewGameComesHomeUnsavedAndARunLeavesForTheMap) {
  EXPECT_EQ(CallsOf("town_start"), 1u);
  EXPECT_EQ(game_test::CallSequence(*run, 0, std::vector<const char*>{"save_game"}), std::vector<std::string>{"save_game()"})
      << "no checkpoint from the menu room: the one save is the first arrival's in the town";
  EXPECT_FALSE(run->Global("returning_from_dungeon").Truth());
  CInstance* town = run->Instances(kObjTown).at(0);
  EXPECT_EQ(run->Variable(town, "ycam").Real(), 40) << "the town opens below its rest";
  EXPECT_EQ(run->Global("g_shop_size").Real(), 4);
  EXPECT_EQ(run->Global("g_lumeth_orb_price").Real(), 70);
  EXPECT_EQ(run->Global("g_gold").Real(), 0);
  run->SetGlobal("g_gold_collected", 12);
  StartRun();
  EXPECT_EQ(run->Global("g_gold_collected").Real(), 0);
  EXPECT_FALSE(run->Global("in_town").Truth());
}

TEST_F(TownGame, ABattleLostOnTheMapEndsWithTheHeroHomeAndTheRunReset) {
  StartRun();
  // How far the run came before its last fight (the map is not built).
  run->SetGlobal("g_dungeon_floor", 3);
  run->SetGlobal("g_key_count", 2);
  run->SetGlobal("g_current_quest", 2);
  run->SetGlobal("g_quest_progression", 1);  // past the new game's first step, which takes the stamina
  run->SetGlobal("g_tutorial_progression", 0);
  run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  run->SetGlobal("boss", false);
  run->SetGlobal("challenge", false);
  // The enemy's attack count, which the battle's overlay reads before the enemy's set-up gives
  // it (a game's first battle has none yet).
  game_test::CallBuiltin("array_set", {run->Global("g_attack_number"), 1, 0});
  run->EnterRoom(kRoomBattle);
  ASSERT_TRUE(run->Running()) << run->ConsoleText();

  // The draft's dice land on the tray; one of the hero's is dragged onto its nest.
  CInstance* die = nullptr;
  for (int32_t frame = 0; frame < 600 && die == nullptr; ++frame) {
    run->Frames(1);
    for (CInstance* d : run->Instances(kObjDie)) {
      if (game_test::screen::DieLanded(*run, d) && game_test::screen::DraftOn(*run)) die = d;
    }
  }
  ASSERT_NE(die, nullptr);
  CInstance* nest = nullptr;
  for (CInstance* n : run->Instances(kObjNest)) {
    if (run->Variable(n, "alignment").Real() == 0 &&
        run->Variable(n, "type").Real() == std::min(3.0, run->Variable(die, "color").Real())) {
      nest = n;
    }
  }
  ASSERT_NE(nest, nullptr);
  const double drafted = run->Global("dice_drafted").Real();
  run->MouseMove(run->Variable(die, "x").Int() + 4, run->Variable(die, "y").Int() + 4);
  run->Frames(2);
  run->MousePress();
  run->Frames(2);
  run->MouseMove(run->Variable(nest, "x").Int() + 20, run->Variable(nest, "y").Int() + 8);
  run->Frames(2);
  run->MouseRelease();
  run->Frames(30);
  EXPECT_GT(run->Global("dice_drafted").Real(), drafted) << "the die went onto the nest";

  // The hero falls: the battle fades out towards the run's end.
  game_test::CallScript(game_test::ScriptNamed("handle_death"), {},
                        reinterpret_cast<KVObjectBase*>(run->Instances(kObjBattle).at(0)));
  ASSERT_TRUE(WaitForRoom(kRoomRunEnd, 900));
  // The summary's way on: its fade returns to the town at the darkest point.
  const size_t from = run->Calls().size();
  const double stamina = HeroStamina();
  Call("screen_fade", {});
  ASSERT_TRUE(WaitForRoom(kRoomTown, 300));
  EXPECT_EQ(CallsOf("save_game", from), 1u) << "a checkpoint on the way home";
  // The town's room start has taken the flag: the scene opens above its rest after a run.
  EXPECT_FALSE(run->Global("returning_from_dungeon").Truth());
  EXPECT_EQ(run->Variable(run->Instances(kObjTown).at(0), "ycam").Real(), -20);
  EXPECT_EQ(HeroStamina(), Call("get_char_stats", {0, kStamina}).Real()) << "the class's base stamina";
  EXPECT_EQ(At(run->Global("g_starting_stamina"), 0).Real(), stamina) << "the stamina the hero came home with";
  EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 1);
  EXPECT_EQ(run->Global("g_key_count").Real(), 0);
  EXPECT_FALSE(run->Variable(Slot(2, 0), "starting").Truth());
}

TEST_F(TownGame, EachPurchaseTakesItsPriceAndTheLastStampsTheListSoldOut) {
  // The town's start and the shop's window: the stock is rolled and shown.
  run->SetGlobal("in_town", true);
  run->SetGlobal("g_town_window", 3);
  Call("shop_init", {});
  Call("shop_fill", {});
  ASSERT_EQ(Length(At(run->Global("g_current_shop_items"), 0)), 4);
  run->SetGlobal("g_gold", 500);
  CInstance* offer = Slot(1, 0);
  ASSERT_NE(offer, nullptr);
  for (int32_t bought = 0; bought < 4; ++bought) {
    const Value row = At(Call("get_inv", {1}), 0);
    const double price = At(row, 8).Real();
    const double gold = run->Global("g_gold").Real();
    ASSERT_GT(price, 0);
    game_test::CallBuiltin("variable_instance_set", {Value(double(offer->id)), "can_click", true});
    ksl_Object_obj_inv_btn_Other_10(offer, offer);
    EXPECT_EQ(run->Global("g_gold").Real(), gold - price) << bought;
    EXPECT_EQ(At(run->Global("g_inv_size"), 1).Real(), 3 - bought);
    run->Frames(1);
  }
  EXPECT_EQ(At(run->Global("g_inv_size"), 2).Real(), 5) << "the starting weapon and the four bought";
  // The stamp is drawn beside the slot in the next frame.
  bool stamped = false;
  const double y = run->Variable(offer, "y").Real() + 2;
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    stamped = stamped || (d.record.sprite == kSpriteSoldOut && d.record.x == 158 && d.record.y == y);
  }
  EXPECT_TRUE(stamped);
}

}  // namespace
}  // namespace town_test
