// The dialogue box in the running game on the default data: a first chest challenge's battle
// opens the chest's conversation (78) in a real box at its tip alarm, 40 frames into the room; the
// box opens over 19 frames, is played to its last line, closes, clears the pause and stays idle
// until the next conversation. The box's line set-up and drawing are not built yet: the lines are
// played as that set-up plays them. In a real window the same box opens and closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/Files/Code/KSL.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/dialogue/DialogueTestSupport.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(room);
KV_DECLARE_SCRIPT(game_start);

namespace {

using namespace dialogue_test;

constexpr int32_t kChestConversation = 78;
constexpr int32_t kTipFrames = 40;  // the battle's tip alarm

// A new game, then a chest challenge's battle with three attacks a side, as the map's encounter
// loads them.
void StartChestChallenge() {
  using battle_test::Table;
  game_test::CallScript(ksl_Script_game_start, {true});
  game_test::CallBuiltin("variable_global_set", {"g_attack_number", game_test::CallBuiltin("array_create", {2, 3})});
  game_test::CallBuiltin("variable_global_set", {"g_wound_id", Table(2, 60, 2)});
  game_test::CallBuiltin("variable_global_set", {"g_wound_short_name", Table(2, 60, "Jab")});
  for (const char* kind : {"g_wound_should_connect", "g_wound_is_a_trap", "g_wound_is_a_tech"}) {
    game_test::CallBuiltin("variable_global_set", {kind, Table(2, 60, false)});
  }
  game_test::CallBuiltin("variable_global_set", {"g_tutorial_progression", 0});
}
// The challenge is chosen as the battle is entered (the new game's first room clears it).
void EnterChestChallenge() {
  game_test::CallBuiltin("variable_global_set", {"challenge", true});
  game_test::CallBuiltin("variable_global_set", {"g_chest_tip", false});
}

class DialogueBoxRun : public DialogueRun {};

TEST_F(DialogueBoxRun, AFirstChestChallengeOpensTheChestsTalkWhichPlaysToItsEndAndClearsThePause) {
  StartChestChallenge();
  run->Frames(2);
  EnterChestChallenge();
  run->EnterRoom(kRoomBattle);
  Mark();
  run->Frames(kTipFrames - 1);
  EXPECT_EQ(Count(kObjDialog), 0);
  run->Frames(1);
  ASSERT_EQ(Count(kObjDialog), 1) << "no box at the tip alarm";
  const Value box = game_test::CallBuiltin("instance_find", {kObjDialog, 0});
  EXPECT_EQ(Field(box, "type").Real(), kChestConversation);
  EXPECT_EQ(Logged({"dialog_create"}), std::vector<std::string>{"dialog_create(78)"});
  EXPECT_EQ(ButtonsOfType(kBtnAdvance), 1);
  EXPECT_EQ(ButtonsOfType(kBtnSkip), 1);
  // The box took its first step in the frame it was made: 19 steps open it.
  run->Frames(17);
  EXPECT_LT(Field(box, "time").Real(), 1 - 1e-5);
  run->Frames(1);
  EXPECT_NEAR(Field(box, "time").Real(), 1, 1e-9);
  EXPECT_TRUE(Field(box, "shown").Truth());

  const std::filesystem::path dir = test_folder::Fresh("kv_dialogue_run");
  const std::filesystem::path png = dir / "chest_talk_open.png";
  ASSERT_TRUE(run->WriteFramePng(png.string()));
  int w = 0, h = 0;
  EXPECT_FALSE(test_png::Read(png, &w, &h).empty());
  EXPECT_GT(w, 0);

  run->SetGlobal("g_paused", true);  // the battle holds while the tip is read
  for (int32_t line = 0; line <= Field(box, "length").Int(); ++line) {
    PlayLineIn(box);
    run->Frames(3);
  }
  run->Frames(19);
  EXPECT_LE(Field(box, "time").Real(), 0);
  EXPECT_FALSE(Global("g_paused").Truth());
  run->Frames(10);
  EXPECT_TRUE(Exists(box));  // closed and idle: this talk leads nowhere
  EXPECT_FALSE(Global("g_paused").Truth());

  Mark();
  EXPECT_EQ(game_test::CallScript(game_test::ScriptNamed("dialog_create"), {85}).Real(), kNoone);
  EXPECT_EQ(Count(kObjDialog), 0);
  EXPECT_EQ(ButtonsOfType(kBtnAdvance) + ButtonsOfType(kBtnSkip), 0);
  std::filesystem::remove_all(dir);
}

// --- In a window --------------------------------------------------------------------------------

int32_t g_Frame = 0, g_Arrived = 0, g_Opened = 0, g_Closed = 0;
std::string g_Report;

Value FirstBox() { return game_test::CallBuiltin("instance_find", {kObjDialog, 0}); }

void ChestTalk() {
  ++g_Frame;
  if (g_Frame == 2) StartChestChallenge();
  if (g_Frame == 4) {
    EnterChestChallenge();
    game_test::CallBuiltin("room_goto", {kRoomBattle});
  }
  if (g_Arrived == 0 && g_Frame > 4 && ksl::BuiltInVariable(v_room).Int() == kRoomBattle) g_Arrived = g_Frame;
  if (g_Arrived == 0) return;
  const bool open = Count(kObjDialog) == 1 && Field(FirstBox(), "time") == Value(1);
  if (g_Opened == 0 && open) {
    g_Opened = g_Frame;
    g_Report += "conversation " + std::to_string(Field(FirstBox(), "type").Int()) + " open\n";
  }
  if (g_Opened != 0 && g_Closed == 0 && (g_Frame - g_Opened) % 3 == 0 && Field(FirstBox(), "inc") == Value(1)) {
    PlayLineIn(FirstBox());
  }
  if (g_Opened != 0 && g_Closed == 0 && Field(FirstBox(), "time") <= Value(0)) {
    g_Closed = g_Frame;
    const bool paused = game_test::CallBuiltin("variable_global_get", {"g_paused"}).Truth();
    g_Report += std::string("closed, ") + (paused ? "still paused" : "unpaused") + "\n";
  }
}

std::string Report() { return g_Report; }

TEST(DialogueBoxWindow, TheChestsTalkOpensAndClosesInAWindowOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({"kv_dialogue_window", 140, true, ChestTalk, Report}),
              ::testing::ExitedWithCode(0), "report:\nconversation 78 open\nclosed, unpaused\n$");
}

}  // namespace
