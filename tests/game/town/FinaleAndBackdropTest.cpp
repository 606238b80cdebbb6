// The greed's closing sequence step by step, the chapter-one backdrop's first parallax pieces,
// and the die colour each digger locks.
#include "tests/game/town/TownTestSupport.h"

namespace town_test {
namespace {

class Finale : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    if (!run || HasFatalFailure()) return;
    run->LogInsteadOf<"set_screenshake">();
    battle = Make(kObjBattle);
    // A timer of 50 shows both outcomes: a step that is taken sets it to 0, a refused one leaves
    // it at 50.
    SetField(battle, "finale_timer", 50);
    // Switched on beforehand so that the sequence can be seen to switch it off.
    SetField(battle, "hud_passives_display", true);
    // The loop over backdrops in the first test would pass without checking anything if there were
    // none.
    ASSERT_NE(First(kObjBg), nullptr);
  }
  // The four kinds share one list, so the order in which a step starts them is compared too.
  std::vector<std::string> Effects() const {
    return Logged({"dialog_create", "bgm_stop", "set_screenshake", "sound_play"});
  }
  Value battle;
};

TEST_F(Finale, EachCallMovesOneStepAndStartsWhatThatStepShows) {
  // Only the step from 2 to 3 is without effects of its own; it sets the controller's alarm 5 to 1
  // instead.
  const struct {
    double from, to;
    std::vector<std::string> effects;
    int32_t storyAlarm;  // the controller's alarm 5 after the step
  } kCases[] = {
      {1, 2, {"dialog_create(82)", "bgm_stop()", "set_screenshake(2,3)", "sound_play(135)"}, -1},
      {2, 3, {}, 1},
      {3, 4, {"set_screenshake(2,3)", "sound_play(144)", "sound_play(166)"}, -1},
  };
  CInstance* control = First(kObjControl);
  ASSERT_NE(control, nullptr);
  for (const auto& c : kCases) {
    run->SetGlobal("finale_progression", c.from);
    // The timer and the alarm are put back before each step, or a value left by the previous one
    // could pass for this one's.
    SetField(battle, "finale_timer", 50);
    control->SetAlarm(5, -1);
    Mark();
    Call("advance_finale_progression", {});
    EXPECT_EQ(Global("finale_progression").Real(), c.to);
    EXPECT_EQ(Effects(), c.effects) << c.from;
    EXPECT_EQ(Field(battle, "finale_timer").Real(), 0) << "every step restarts the timer";
    EXPECT_EQ(run->Alarm(control, 5), c.storyAlarm) << c.from;
  }
  // Read once after all three steps, so this holds for the finished sequence and does not say
  // which step hid the display.
  EXPECT_FALSE(Field(battle, "hud_passives_display").Truth());
  for (CInstance* bg : run->Instances(kObjBg)) {
    EXPECT_EQ(run->Variable(bg, "gate_current_frame").Real(), 19);
    EXPECT_EQ(run->Variable(bg, "gate_current_tick").Real(), 0);
  }
}

TEST_F(Finale, ThreeCallsFromTheFightOpenOneConversationAndStopTheMusicOnce) {
  run->SetGlobal("finale_progression", 1);
  Mark();
  // The position is not reset between calls, so they walk 1, 2, 3, 4. Only the first call may open
  // the conversation and stop the music.
  for (int32_t i = 0; i < 3; ++i) Call("advance_finale_progression", {});
  EXPECT_EQ(Global("finale_progression").Real(), 4);
  EXPECT_EQ(Logged({"dialog_create", "bgm_stop"}), (std::vector<std::string>{"dialog_create(82)", "bgm_stop()"}));
  // A challenge run starts at 3: one call opens the gate with no conversation.
  run->SetGlobal("finale_progression", 3);
  Mark();
  Call("advance_finale_progression", {});
  EXPECT_EQ(Global("finale_progression").Real(), 4);
  EXPECT_TRUE(Logged({"dialog_create"}).empty());
}

TEST_F(Finale, NoStepBeforeTheFightOrAfterTheGate) {
  // Only positions 1 to 3 can advance. The timer is set in SetUp alone, so the 50 read at the end
  // shows that none of these calls touched it.
  for (double step : {0.0, 4.0, 5.0}) {
    run->SetGlobal("finale_progression", step);
    Mark();
    Call("advance_finale_progression", {});
    EXPECT_EQ(Global("finale_progression").Real(), step);
    EXPECT_TRUE(Effects().empty()) << step;
    EXPECT_EQ(Field(battle, "finale_timer").Real(), 50);
  }
}

class Backdrop : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    if (!run || HasFatalFailure()) return;
    // Pieces are logged and not created; each entry gives the layer and the x position.
    run->LogInsteadOf<"parallax_spawn_object">();
    bg = Make(kObjBg);
  }
  Value bg;
};

TEST_F(Backdrop, EachLayerGetsPiecesAcrossTheWidthAtItsSpacing) {
  // Pieces stand at multiples of the layer's spacing while x is inside the width. With 100 the
  // last is at 400; with 96 it is at 384, because the next would be at 480. A spacing of 480 or
  // 600 leaves just the piece at 0.
  const struct {
    std::vector<double> sizes;
    std::vector<std::string> pieces;
  } kCases[] = {
      {{}, {}},
      {{100}, {"parallax_spawn_object(0,0)", "parallax_spawn_object(0,100)", "parallax_spawn_object(0,200)",
               "parallax_spawn_object(0,300)", "parallax_spawn_object(0,400)"}},
      {{96, 480, 600},
       {"parallax_spawn_object(0,0)", "parallax_spawn_object(0,96)", "parallax_spawn_object(0,192)",
        "parallax_spawn_object(0,288)", "parallax_spawn_object(0,384)", "parallax_spawn_object(1,0)",
        "parallax_spawn_object(2,0)"}},
  };
  for (const auto& c : kCases) {
    // The array is sized from the case, so the first one passes an empty array along with a layer
    // count of 0.
    Value sizes = game_test::CallBuiltin("array_create", {int32_t(c.sizes.size()), 0});
    for (size_t i = 0; i < c.sizes.size(); ++i) game_test::CallBuiltin("array_set", {sizes, int32_t(i), c.sizes[i]});
    SetField(bg, "layers", int32_t(c.sizes.size()));
    SetField(bg, "parallax_size", sizes);
    SetField(bg, "parallax_time", Array({0, 0, 0}));
    SetField(bg, "parallax_speed", 0);
    Mark();
    As(bg, "parallax_init");
    EXPECT_EQ(Logged({"parallax_spawn_object"}), c.pieces);
    // The speed becomes 1 even when there are no layers.
    EXPECT_EQ(Field(bg, "parallax_speed").Real(), 1);
    std::vector<double> timers = Numbers(Field(bg, "parallax_time"));
    // The timer array has three entries in every case, so it is cut to the layers in use before
    // comparing.
    timers.resize(c.sizes.size());
    EXPECT_EQ(timers, std::vector<double>(c.sizes.size(), 1)) << "every layer's scrolling starts";
  }
}

TEST_F(Backdrop, TheBackdropsOwnLayersStartWithTwoPiecesEachAndFourOfTheNarrowOne) {
  // The tables the backdrop's Create sets up for the first chapter's battles.
  ASSERT_EQ(Field(bg, "layers").Real(), 9);
  Mark();
  As(bg, "parallax_init");
  std::vector<std::string> expected;
  for (int32_t layer = 0; layer < 9; ++layer) {
    // Layer 5 has a spacing of 128 and so four pieces; the others are spaced 256 apart, which puts
    // a third piece at 512, past the width.
    const std::vector<int32_t> xs = layer == 5 ? std::vector<int32_t>{0, 128, 256, 384} : std::vector<int32_t>{0, 256};
    for (int32_t x : xs) expected.push_back("parallax_spawn_object(" + std::to_string(layer) + "," + std::to_string(x) + ")");
  }
  EXPECT_EQ(Logged({"parallax_spawn_object"}), expected);
}

class DiggerLock : public TownRun {
 protected:
  Value LockAgainst(const char* enemy) {
    // The opponent is the second name in the array. The first stays "fleet" throughout, so the
    // answer can only follow the second.
    run->SetGlobal("g_character_name", Array({"fleet", enemy}));
    return Call("get_digger_lock_color", {});
  }
};

TEST_F(DiggerLock, EachDiggerLocksItsColourAndTheCorruptedFormTheSame) {
  const struct {
    const char* enemy;
    double colour;
  } kCases[] = {{"water_digger", 3},   {"corrupted_water_digger", 3},   {"lava_digger", 0},
                {"corrupted_lava_digger", 0}, {"mineral_digger", 1}, {"corrupted_mineral_digger", 1}};
  for (const auto& c : kCases) EXPECT_EQ(LockAgainst(c.enemy).Real(), c.colour) << c.enemy;
  // An unknown name gives undefined, not a default colour. The bare "digger" does too, so sharing
  // part of a known name is not enough.
  EXPECT_TRUE(LockAgainst("weasel").IsUndefined());
  EXPECT_TRUE(LockAgainst("digger").IsUndefined());
}

TEST_F(DiggerLock, TheGreedPicksOneOfThreeColoursAnewOnEveryCall) {
  // Queues the next three picks; the calls below must return them in this order.
  run->Random().Choose(3).Choose(0).Choose(1);
  EXPECT_EQ(LockAgainst("greed").Real(), 3);
  EXPECT_EQ(LockAgainst("greed").Real(), 0);
  EXPECT_EQ(LockAgainst("greed").Real(), 1);
  // Nothing left in the queue means that each call drew its own pick and none reused an earlier
  // one.
  EXPECT_EQ(run->Random().Pending(), 0u);
  // With the queue used up the picks are no longer fixed, so the loop checks only that each falls
  // in the set; 2 is never a valid colour here.
  for (int32_t i = 0; i < 40; ++i) {
    const double colour = LockAgainst("greed").Real();
    EXPECT_TRUE(colour == 0 || colour == 1 || colour == 3) << colour;
  }
}

}  // namespace
}  // namespace town_test
