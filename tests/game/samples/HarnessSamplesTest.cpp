// One sample per capability of the game test harness, on the sample game (SampleData.h): the
// run and its rooms, input at room coordinates, the random script and the seed, script overrides,
// the call log, captured debug messages and console, the draw recorder and the frame read-back.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "host/window/VirtualKeys.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/Run_Main.h"
#include "tests/game/harness/DrawnFamilies.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/samples/SampleData.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {
namespace {

// Every sample game function is in the table although only its registration names it: the game
// areas are linked whole.
TEST_F(SampleGameTest, TheLinkerKeepsEveryRegisteredFunctionOfAGameArea) {
  CompiledGame_Create();
  for (const char* entry : {"ksl_Script_sample_reward", "ksl_Object_obj_sample_counter_Alarm_0",
                            "ksl_Room_rm_sample_rolls_Create"}) {
    EXPECT_GE(CompiledGame_FindCodeIndex(entry), 0) << entry;
  }
  CompiledGame_Free();
}

TEST_F(SampleGameTest, TheGameStartsInItsFirstRoomRunsItsFramesAndStateIsReadable) {
  GameRun run({.dataFile = dataFile});
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  EXPECT_EQ(run.Room(), kSampleStartRoom);
  EXPECT_TRUE(run.Global("sample_started").Truth());
  EXPECT_TRUE(run.Global("never_set").IsUndefined());
  std::vector<CInstance*> counters = run.Instances("obj_sample_counter");
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_EQ(counters[0]->id, 100001);
  EXPECT_EQ(run.Alarm(counters[0], 0), 3);

  run.Frames(2);
  EXPECT_EQ(run.FrameCount(), 2);
  EXPECT_EQ(run.Variable(counters[0], "count").Real(), 2);
  EXPECT_EQ(run.Alarm(counters[0], 0), 1);
  EXPECT_TRUE(run.Variable(counters[0], "rang").IsUndefined());
  run.Frames(1);
  EXPECT_TRUE(run.Variable(counters[0], "rang").Truth());
  EXPECT_TRUE(run.ScriptErrors().empty());
  run.Shutdown();
  EXPECT_EQ(run.ExitCode(), 0);
}

TEST_F(SampleGameTest, ATestEntersTheRoomItChoosesBeforeTheFirstFrame) {
  GameRun run({.dataFile = dataFile, .room = kSampleRollsRoom});
  ASSERT_TRUE(run.Running());
  EXPECT_EQ(run.Room(), kSampleRollsRoom);
  EXPECT_STREQ(run.Global("sample_room").Text(), "rolls");
  EXPECT_EQ(run.Instances(kSampleRoller).size(), 1u);
  EXPECT_TRUE(run.Instances(kSampleCounter).empty());
}

TEST_F(SampleGameTest, InputArrivesAtRoomCoordinatesThroughTheWindow) {
  GameRun run({.dataFile = dataFile});
  ASSERT_TRUE(run.Running());
  CInstance* counter = run.Instances("obj_sample_counter").at(0);
  run.Frames(1);
  run.MouseMove(123, 45);
  run.MousePress();
  run.KeyPress('A');
  run.Frames(1);
  EXPECT_EQ(run.Variable(counter, "clicks").Real(), 1);
  EXPECT_EQ(run.Variable(counter, "click_x").Real(), 123);
  EXPECT_EQ(run.Variable(counter, "click_y").Real(), 45);
  EXPECT_EQ(run.Variable(counter, "keys").Real(), 1);
  run.Frames(1);  // held, not pressed again
  EXPECT_EQ(run.Variable(counter, "clicks").Real(), 1);
  run.MouseRelease();
  run.KeyRelease('A');
  run.Frames(1);
  run.MousePress();
  run.KeyPress('A');
  run.Frames(1);
  EXPECT_EQ(run.Variable(counter, "clicks").Real(), 2);
  EXPECT_EQ(run.Variable(counter, "keys").Real(), 2);
}

// A pad button goes through a virtual controller: the pad is discovered in the next frame and
// its buttons read as pressed, held and released frame by frame.
TEST_F(SampleGameTest, PadButtonsArriveThroughAVirtualController) {
  GameRun run({.dataFile = dataFile});
  ASSERT_TRUE(run.Running());
  constexpr int32_t kFace1 = 0x8001, kTriggerRight = 0x8008;
  run.PadButton(0, kFace1, true);
  run.PadButton(0, kTriggerRight, true);
  run.Frames(1);
  CGamepad* pad = Gamepad_Slot(0);
  ASSERT_NE(pad, nullptr);
  ASSERT_TRUE(pad->connected);
  EXPECT_TRUE(pad->ButtonPressed(Gamepad_TranslateButton(0, kFace1)));
  EXPECT_TRUE(pad->ButtonDown(Gamepad_TranslateButton(0, kTriggerRight)));
  run.Frames(1);
  EXPECT_FALSE(pad->ButtonPressed(Gamepad_TranslateButton(0, kFace1)));
  EXPECT_TRUE(pad->ButtonDown(Gamepad_TranslateButton(0, kFace1)));
  run.PadButton(0, kFace1, false);
  run.Frames(1);
  EXPECT_TRUE(pad->ButtonReleased(Gamepad_TranslateButton(0, kFace1)));
}

TEST_F(SampleGameTest, ScriptedRandomAnswersComeInOrderAndTheRealGeneratorRunsWithout) {
  GameRun run({.dataFile = dataFile});
  run.Random().Irandom(4).Random(0.25).Choose("c").Shuffle({2, 0, 1});
  run.EnterRoom(kSampleRollsRoom);  // the roller draws in its Create event
  CInstance* roller = run.Instances("obj_sample_roller").at(0);
  EXPECT_EQ(run.Random().Pending(), 0u);
  EXPECT_EQ(run.Variable(roller, "roll").Real(), 4);
  EXPECT_EQ(run.Variable(roller, "fraction").Real(), 0.25);
  EXPECT_STREQ(run.Variable(roller, "pick").Text(), "c");
  ksl::Value order = run.Variable(roller, "order");
  ASSERT_EQ(order.Kind(), uint32_t(KIND_ARRAY));
  RefDynamicArrayOfRValue* elements = order.Raw()->arr;
  ASSERT_EQ(elements->Length(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(RValue_AsReal(elements->ElementAt(k)), double((k + 2) % 3)) << k;
  }
  EXPECT_EQ(run.Variable(roller, "reward").Real(), 40);
}

// Without a script the generator draws: the same seed gives the same rolls.
TEST_F(SampleGameTest, ASeededRunDrawsTheSameNumbersAgain) {
  std::vector<double> rolls;
  for (int attempt = 0; attempt < 2; ++attempt) {
    GameRun run({.dataFile = dataFile});
    run.Seed(1234);
    run.EnterRoom(kSampleRollsRoom);
    CInstance* roller = run.Instances("obj_sample_roller").at(0);
    rolls.push_back(run.Variable(roller, "roll").Real() * 1000 + run.Variable(roller, "fraction").Real());
  }
  EXPECT_EQ(rolls[0], rolls[1]);
}

RValue* DoubledReward(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  RValue_AssignReal(result, argc > 0 ? RValue_AsReal(args[0]) * 2 : -1);
  return result;
}

TEST_F(SampleGameTest, AnOverriddenScriptTakesEveryCallForOneRunOnly) {
  {
    GameRun run({.dataFile = dataFile});
    run.Random().Irandom(3);
    run.OverrideScript("ksl_Script_sample_reward", DoubledReward);
    run.EnterRoom(kSampleRollsRoom);
    EXPECT_EQ(run.Variable(run.Instances("obj_sample_roller").at(0), "reward").Real(), 6);
  }
  GameRun run({.dataFile = dataFile});
  run.Random().Irandom(3);
  run.EnterRoom(kSampleRollsRoom);
  EXPECT_EQ(run.Variable(run.Instances("obj_sample_roller").at(0), "reward").Real(), 30);
}

TEST_F(SampleGameTest, StandInsWriteTheirCallsToTheCallLog) {
  GameRun run({.dataFile = dataFile, .room = kSampleRollsRoom});
  ASSERT_EQ(run.Calls().size(), 1u);
  const LoggedCall& call = run.Calls()[0];
  EXPECT_EQ(call.name, "sample_music_play");
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_STREQ(call.args[0].Text(), "theme");
  EXPECT_EQ(call.args[1].Real(), 0.5);
}

TEST_F(SampleGameTest, DebugMessagesAndTheConsoleAreCaptured) {
  GameRun run({.dataFile = dataFile});
  run.Frames(3);
  EXPECT_EQ(run.DebugMessages(), (std::vector<std::string>{"counter ready", "alarm rang"}));
  std::string console = run.ConsoleText();
  EXPECT_NE(console.find("counter ready\n"), std::string::npos);
  EXPECT_NE(console.find("Run_Start"), std::string::npos) << "the start-up log is the console's";
}

TEST_F(SampleGameTest, TheDrawRecorderKeepsEachDrawWithItsFrame) {
  GameRun run({.dataFile = dataFile});
  run.Random().Irandom(2);
  run.EnterRoom(kSampleRollsRoom);
  run.Frames(2);
  ASSERT_EQ(run.Draws().size(), 4u);
  std::vector<RecordedDraw> second = run.DrawsOfFrame(2);
  ASSERT_EQ(second.size(), 2u);
  const DrawRecord& r = second[0].record;
  EXPECT_STREQ(r.call, "draw_sprite_ext");
  EXPECT_EQ(r.sprite, 3);
  EXPECT_EQ(r.frame, 2);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.xScale, 2);
  EXPECT_EQ(r.angle, 45);
  EXPECT_EQ(r.colour, 0x0000FFu);
  EXPECT_EQ(r.alpha, 0.5f);
  // The draw built-ins describe themselves: where the shape starts, in the colour and alpha set.
  const DrawRecord& rect = second[1].record;
  EXPECT_STREQ(rect.call, "draw_rectangle");
  EXPECT_EQ(rect.x, 10);
  EXPECT_EQ(rect.y, 20);
  EXPECT_EQ(rect.colour, 0x00FF00u);
  EXPECT_NEAR(rect.alpha, 0.25f, 1.0f / 255);  // alpha is kept as a byte
  EXPECT_EQ(rect.shader, -1);
}

// A long road may keep only its last frames' draws; what it keeps is those frames' whole, and a
// frame it dropped is a failure, not a frame that drew nothing.
TEST_F(SampleGameTest, ARunThatKeepsItsLastFramesDrawsDropsTheEarlierOnes) {
  GameRun run({.dataFile = dataFile, .drawFramesKept = 2});
  run.Random().Irandom(2);
  run.EnterRoom(kSampleRollsRoom);
  run.Frames(5);
  ASSERT_EQ(run.Draws().size(), 4u);
  EXPECT_EQ(run.Draws().front().frame, 4);
  EXPECT_EQ(run.DrawsOfFrame(5).size(), 2u);
  EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(run.DrawsOfFrame(3).empty()), "the draws of frame 3 are not kept");
}

// The game's clock runs on the frames: each one is one step of the room's speed on get_timer and
// in delta_time, however long the machine takes; a run may ask for the wall clock instead.
TEST_F(SampleGameTest, EachFrameIsOneStepOfTheRoomsSpeedOnTheGamesClock) {
  {
    GameRun run({.dataFile = dataFile});
    run.Frames(1);
    int32_t speed = 0;
    ASSERT_TRUE(Run_RoomSpeed(&speed));
    ASSERT_GT(speed, 0);
    const double before = CallBuiltin("get_timer", {}).Real();
    run.Frames(6);
    EXPECT_NEAR(CallBuiltin("get_timer", {}).Real() - before, 6e6 / speed, 1);
    EXPECT_NEAR(double(g_DeltaTime), 1e6 / speed, 1);
  }
  GameRun wall({.dataFile = dataFile, .fixedFrameClock = false});
  wall.Frames(1);
  const double before = CallBuiltin("get_timer", {}).Real();
  usleep(20000);
  wall.Frames(1);
  EXPECT_GE(CallBuiltin("get_timer", {}).Real() - before, 20000);
}

TEST_F(SampleGameTest, TheLastFrameIsWrittenAsAPng) {
  GameRun run({.dataFile = dataFile});
  run.Frames(1);
  const std::string png = (dir / "frame.png").string();
  ASSERT_TRUE(run.WriteFramePng(png));
  std::ifstream in(png, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(SampleGameTest, AScriptErrorEndsTheRunAndIsKept) {
  GameRun run({.dataFile = dataFile});
  run.OverrideScript("ksl_Script_sample_reward", [](KVObjectBase*, KVObjectBase*, RValue* result,
                                                     int32_t, RValue**) -> RValue* {
    Error_Report("sample failure");
    return result;
  });
  run.EnterRoom(kSampleRollsRoom);
  EXPECT_FALSE(run.Running());
  ASSERT_EQ(run.ScriptErrors().size(), 1u);
  EXPECT_NE(run.ScriptErrors()[0].find("sample failure"), std::string::npos) << run.ScriptErrors()[0];
}

// A script error in the start-up (the game's boot in the title's first step) fails the test
// that started the run, as the error of a frame does; the program goes on, and the next run
// starts as if none had come before.
TEST(GameRunStartUp, AScriptErrorAtStartUpFailsItsOwnTestAndTheNextRunStarts) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  const auto failing = [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) -> RValue* {
    Error_Report("start-up failure");
    return result;
  };
  ASSERT_TRUE(CompiledGame_OverrideScript("ksl_Script_game_init", failing));
  std::vector<std::string> errors;
  EXPECT_NONFATAL_FAILURE(
      {
        GameRun broken;
        EXPECT_FALSE(broken.Running());
        errors = broken.ScriptErrors();
      },
      "start-up failure");
  CompiledGame_OverrideScript("ksl_Script_game_init", nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("start-up failure"), std::string::npos) << errors[0];

  GameRun next;
  ASSERT_TRUE(next.Running()) << next.ConsoleText();
  next.Frames(2);
  EXPECT_TRUE(next.Running());
  EXPECT_TRUE(next.ScriptErrors().empty());
}

// The drawn-family check names each slot drawn from a family that shows nothing, or not listed
// at all, once however often it is drawn, and passes the slots whose family shows what they are
// (sprite 1 is a button, sprite 4 is marked as drawn by no code in the default data's list).
TEST(DrawnFamiliesCheck, NamesEachFaultySlotOnceAndPassesTheOthers) {
  DrawnFamilies drawn;
  const auto draw = [&](int32_t sprite, int32_t tileset = -1) {
    DrawRecord record;
    record.call = "draw_sprite";
    record.sprite = sprite;
    record.tileset = tileset;
    drawn.Drew(record);
  };
  for (int32_t pass = 0; pass < 3; ++pass) {
    draw(1);
    draw(4);
    draw(99999);
  }
  ASSERT_EQ(drawn.Faults().size(), 2u) << drawn.Report();
  EXPECT_EQ(drawn.Faults()[0].rfind("sprite 4 (unused)", 0), 0u) << drawn.Faults()[0];
  EXPECT_EQ(drawn.Faults()[1].rfind("sprite 99999 (not listed)", 0), 0u) << drawn.Faults()[1];
  EXPECT_EQ(drawn.Seen(), 3);
}

}  // namespace
}  // namespace game_test
