// The run-end summary on the default data: the packed score and the statistics of a challenge
// run (held in a small store of the test's), the layouts of its buttons, the reveal's steps and
// sounds, the item row and its restore, and what its drawing shows on the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/game/scenes/UnlockPopupSupport.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kRoomTown = 2;
constexpr int32_t kRoomRunEnd = 6;
constexpr int32_t kObjGameover = 15;
constexpr int32_t kObjInvBtn = 90;

// The platform statistics while the store library stands in: a map the test reads.
std::map<std::string, double> g_Stats;
RValue* GetStat(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const std::string name = argc > 0 ? Value(args[0]).Text() : "";
  return ksl::Return(result, g_Stats.count(name) ? Value(g_Stats[name]) : Value(0));
}
RValue* SetStat(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  if (argc > 1) g_Stats[Value(args[0]).Text()] = Value(args[1]).Real();
  return ksl::Return(result, Value());
}
RValue* IncreaseStat(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  if (argc > 0) g_Stats[Value(args[0]).Text()] += 1;
  return ksl::Return(result, Value());
}
// A store that counts nothing: every statistic reads back as 0.
RValue* CountNothing(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, Value());
}

class RunEnd : public UnlockPopupRun {
 protected:
  void SetUp() override {
    UnlockPopupRun::SetUp();
    if (run == nullptr) return;
    g_Stats.clear();
    run->OverrideScript("ksl_Script_get_steam_stat", GetStat);
    run->OverrideScript("ksl_Script_set_steam_stat", SetStat);
    run->OverrideScript("ksl_Script_increase_steam_stat", IncreaseStat);
    run->EnterRoom(kRoomTown);
    Run(2, 350, 7, false, false);
  }
  // The run as it ends: hero, gold, floor, won, challenge mode.
  void Run(double hero, double gold, double floor, bool won, bool challengeRun) {
    run->SetGlobal("g_character_class", hero);
    Value names = CallBuiltin("array_create", {2, ""});
    CallBuiltin("array_set", {names, 0, hero == 0 ? "fleet" : hero == 1 ? "hamir" : hero == 2 ? "slade" : "artemis"});
    run->SetGlobal("g_character_name", names);
    run->SetGlobal("g_gold", gold);
    run->SetGlobal("g_gold_collected", gold + 1000);
    run->SetGlobal("g_dungeon_floor", floor);
    run->SetGlobal("boss_slain", won);
    run->SetGlobal("g_challenge_mode", challengeRun);
    run->SetGlobal("g_total_enemies", 12);
    run->SetGlobal("g_run_time", 3600);
  }
  CInstance* Summary() const {
    const auto all = run->Instances(kObjGameover);
    return all.empty() ? nullptr : all.front();
  }
  void End() {
    if (run->Room() == kRoomRunEnd) run->EnterRoom(kRoomTown);
    Mark();
    run->EnterRoom(kRoomRunEnd);
    ASSERT_EQ(run->Room(), kRoomRunEnd);
    ASSERT_NE(Summary(), nullptr);
  }
  std::vector<double> Logged(const char* name) const {
    std::vector<double> firsts;
    const auto& calls = run->Calls();
    for (size_t i = Marked(); i < calls.size(); ++i) {
      if (calls[i].name == name) firsts.push_back(calls[i].args.empty() ? NAN : calls[i].args[0].Real());
    }
    return firsts;
  }
};

// hero + 10 x gold + 10000 x floor (30 for a win); 1000 gold keeps to three digits.
TEST_F(RunEnd, AChallengeRunPostsItsPackedScore) {
  struct Case {
    double hero, gold, floor;
    bool won;
    double score;
  };
  const Case cases[] = {{2, 350, 7, false, 73502}, {0, 999, 12, true, 309990}, {1, 1000, 7, false, 79991}};
  for (const Case& c : cases) {
    Run(c.hero, c.gold, c.floor, c.won, true);
    End();
    EXPECT_EQ(Real(Summary(), "leaderboard_score"), c.score) << c.gold << " gold";
  }
  Run(2, 350, 7, false, false);
  End();
  EXPECT_TRUE(Get(Summary(), "leaderboard_score").IsUndefined()) << "a story run posts nothing";
}

// The counters, the best gold and the running mean of the gold.
TEST_F(RunEnd, AChallengeRunKeepsItsStatistics) {
  g_Stats = {{"CHALLENGE_RUNS", 3}, {"AVERAGE_SCORE", 100}, {"HIGHEST_SCORE", 150}};
  Run(2, 200, 7, true, true);
  End();
  EXPECT_EQ(g_Stats["CHALLENGE_RUNS"], 4);
  EXPECT_EQ(g_Stats["2_RUNS"], 1);
  EXPECT_EQ(g_Stats["CHALLENGE_WINS"], 1);
  EXPECT_EQ(g_Stats["AVERAGE_SCORE"], 125);
  EXPECT_EQ(g_Stats["HIGHEST_SCORE"], 200) << "the gold, not the packed score";
  EXPECT_TRUE(run->Global("challenge_mode_victory").Truth());
  Run(1, 120, 3, false, true);
  End();
  EXPECT_EQ(g_Stats["HIGHEST_SCORE"], 200);
  EXPECT_EQ(g_Stats["CHALLENGE_WINS"], 1);
  EXPECT_EQ(g_Stats["AVERAGE_SCORE"], std::floor((125 * 4 + 120) / 5.0));
}

// With no store (every read 0) the mean is the run's gold, never a value that is no number.
TEST_F(RunEnd, AStoreThatCountsNothingRecordsTheGoldAsTheMean) {
  run->OverrideScript("ksl_Script_get_steam_stat", CountNothing);
  run->OverrideScript("ksl_Script_increase_steam_stat", CountNothing);
  Run(2, 240, 7, false, true);
  End();
  ASSERT_EQ(g_Stats.count("AVERAGE_SCORE"), 1u);
  EXPECT_EQ(g_Stats["AVERAGE_SCORE"], 240);
}

// The buttons that leave, by the kind of run; a lost story run's layout sits 16 px higher and
// shows everything at once.
TEST_F(RunEnd, EachKindOfRunGetsItsButtons) {
  struct Case {
    const char* what;
    bool won, challengeRun;
    std::vector<double> buttons;
    double yshift, firstState;
  };
  const Case cases[] = {
      {"a lost story run", false, false, {196, 101}, -16, 99},
      {"a won story run", true, false, {101}, 0, 0},
      {"a lost challenge run", false, true, {184}, 0, 99},
  };
  for (const Case& c : cases) {
    Run(2, 50, 4, c.won, c.challengeRun);
    End();
    CInstance* s = Summary();
    EXPECT_EQ(Real(s, "yshift"), c.yshift) << c.what;
    EXPECT_EQ(Real(s, "anim_state"), c.firstState) << c.what;
    run->Frames(1);
    if (c.won) {
      EXPECT_FALSE(Truth(s, "inv_created")) << c.what << ": the reveal plays first";
      for (int32_t i = 0; i < 230 && !Truth(s, "inv_created"); ++i) run->Frames(1);
    }
    EXPECT_TRUE(Truth(s, "inv_created")) << c.what;
    EXPECT_EQ(Logged("create_bottom_bar_btn"), c.buttons) << c.what;
  }
}

// A won run's reveal: 86, 31, 31, 31 and 46 frames, a sound at each step, 126 at the last; the
// item row and buttons on the Step after state 5.
TEST_F(RunEnd, AWonRunRevealsItsRowsStepByStep) {
  Run(0, 50, 9, true, false);
  End();
  CInstance* s = Summary();
  std::vector<int32_t> stepsAt;
  for (int32_t frame = 1; frame <= 240 && Real(s, "anim_state") < 5; ++frame) {
    const double before = Real(s, "anim_state");
    run->Frames(1);
    if (Real(s, "anim_state") != before) stepsAt.push_back(frame);
  }
  EXPECT_EQ(stepsAt, (std::vector<int32_t>{86, 117, 148, 179, 225}));
  EXPECT_EQ(SoundsPlayed(56), 4u);
  EXPECT_EQ(SoundsPlayed(126), 1u);
  EXPECT_FALSE(Truth(s, "inv_created"));
  run->Frames(1);
  EXPECT_TRUE(Truth(s, "inv_created"));
}

// The bag's items in one row of seven (never its gem slot; the equipment only after a win;
// starting items hidden after the final boss), placeholders for the rest; leaving puts every
// slot button back and removes the placeholders.
TEST_F(RunEnd, TheItemRowShowsTheBagAndLeavingRestoresIt) {
  const int32_t hero = 2, bag = hero + 2, equipment = hero + 6;
  CallScript(ScriptNamed("inv_init"), {bag});
  CallScript(ScriptNamed("inv_init"), {equipment});
  for (double item : {5, 6, 7}) CallScript(ScriptNamed("inv_push"), {bag, item});
  CallScript(ScriptNamed("inv_push"), {equipment, 8});
  Run(hero, 50, 4, false, false);
  End();
  run->Frames(2);
  const double step = run->Global("g_inv_xstep").Real();
  const double y = 197 - 16;
  std::vector<double> shown;
  int32_t temps = 0;
  for (CInstance* b : run->Instances(kObjInvBtn)) {
    const double container = Real(b, "alignment"), type = Real(b, "type");
    if (Truth(b, "temp")) {
      ++temps;
      EXPECT_EQ(container, bag);
      EXPECT_EQ(Real(b, "y"), y);
      continue;
    }
    if ((container == bag || container == equipment) && Real(b, "y") == y && Real(b, "x") >= 0) {
      shown.push_back((Real(b, "x") - 166) / step);
      EXPECT_TRUE(container == bag && type >= 1) << "container " << container << " slot " << type;
    }
  }
  std::sort(shown.begin(), shown.end());
  const double bagSize = run->Global("g_inv_size").IsUndefined() ? 0 : ArrayAt(run->Global("g_inv_size"), bag).Real();
  const int32_t expectedShown = int32_t(std::min(7.0, std::max(0.0, bagSize - 1)));
  ASSERT_EQ(int32_t(shown.size()), expectedShown);
  for (int32_t i = 0; i < expectedShown; ++i) EXPECT_EQ(shown[i], i);
  EXPECT_EQ(temps, 7 - expectedShown);
  run->EnterRoom(kRoomTown);
  for (CInstance* b : run->Instances(kObjInvBtn)) {
    EXPECT_FALSE(Truth(b, "temp"));
    EXPECT_EQ(Real(b, "x"), Real(b, "xstart"));
    EXPECT_EQ(Real(b, "y"), Real(b, "ystart"));
  }
}

// On the recorder: a lost run is complete on its first frame (the death pose's last frame, the
// floor less one, the closing line); a won run's first frame has the panel 100 px low and the
// hero 25 px left; a win at chapter 4 shows the parry pose, frame 0, 59 px right; a story run's
// gold is what it collected.
TEST_F(RunEnd, TheDrawingShowsWhatTheRevealHasReached) {
  const auto sprite = [&](const char* name) { return CallBuiltin("asset_get_index", {name}).Real(); };
  const auto drawsOf = [&](double spriteIndex) {
    std::vector<DrawRecord> found;
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == spriteIndex) found.push_back(d.record);
    }
    return found;
  };
  const auto texts = [&] {
    std::vector<std::string> found;
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (!d.text.empty()) found.push_back(d.text);
    }
    return found;
  };
  const auto has = [](const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
  };
  Run(2, 50, 7, false, false);
  End();
  run->Frames(1);
  const double death = sprite("spr_slade_death");
  ASSERT_GE(death, 0);
  auto pose = drawsOf(death);
  ASSERT_EQ(pose.size(), 1u);
  EXPECT_EQ(pose[0].frame, CallBuiltin("sprite_get_number", {death}).Real() - 1);
  EXPECT_EQ(pose[0].x, 272 + 28);
  EXPECT_EQ(pose[0].y, 77 - 16);
  EXPECT_EQ(drawsOf(8).size(), 4u) << "the panel's four frames";
  const auto lost = texts();
  EXPECT_TRUE(has(lost, "6")) << "the floor less one";
  EXPECT_TRUE(has(lost, "12"));
  EXPECT_TRUE(has(lost, Text(3113)));
  // The labels, drawn top to bottom, name the figures beside them: enemies, floors, the run's time.
  auto label = lost.begin();
  for (const char* name : {"Enemies", "Floors", "Time"}) {
    label = std::find(label, lost.end(), std::string(name));
    EXPECT_NE(label, lost.end()) << name;
  }
  ASSERT_EQ(drawsOf(43).size(), 1u);
  EXPECT_EQ(drawsOf(43)[0].frame, 0);

  const Value questBefore = run->Global("g_current_quest");
  run->SetGlobal("g_current_quest", 1);
  Run(2, 50, 7, true, false);
  End();
  run->Frames(1);
  pose = drawsOf(sprite("spr_slade_victory"));
  ASSERT_EQ(pose.size(), 1u);
  EXPECT_NEAR(pose[0].x, 272 + 28 - 25, 1) << "the hero starts 25 px left";
  ASSERT_EQ(drawsOf(8).size(), 1u) << "frame 0 alone";
  EXPECT_NEAR(drawsOf(8)[0].y, 105 + 100, 3) << "the panel starts 100 px low";
  for (int32_t i = 0; i < 230; ++i) run->Frames(1);
  EXPECT_TRUE(has(texts(), Text(3115))) << "a story run's gold label";
  EXPECT_TRUE(has(texts(), Text(7075 + 1))) << "a won quest's closing line names the quest";
  EXPECT_FALSE(has(texts(), Text(3113)));

  // The gold of a story run is counted in coins; a challenge run's score is a plain number.
  const auto goldText = [&] {
    for (const RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (std::string(d.record.call) == "typeset") return d.text;
    }
    return std::string();
  };
  EXPECT_NE(goldText().find("spr_coins"), std::string::npos) << goldText();
  Run(2, 50, 7, false, true);
  End();
  run->Frames(1);
  EXPECT_EQ(goldText().find("spr_coins"), std::string::npos) << goldText();
  EXPECT_NE(goldText().find("50"), std::string::npos) << goldText();
  EXPECT_TRUE(has(texts(), Text(3116))) << "the score's label";
  EXPECT_TRUE(has(texts(), Text(3113))) << "a challenge run is over";
  run->SetGlobal("g_current_quest", questBefore);
  run->SetGlobal("g_challenge_mode", false);

  run->SetGlobal("g_quest_progression", 30001);
  ASSERT_EQ(CallScript(ScriptNamed("get_chapter"), {}).Real(), 4);
  Run(2, 50, 7, true, false);
  End();
  for (int32_t i = 0; i < 90; ++i) run->Frames(1);
  pose = drawsOf(sprite("spr_slade_parry"));
  ASSERT_EQ(pose.size(), 1u);
  EXPECT_EQ(pose[0].frame, 0);
  EXPECT_EQ(pose[0].x, 272 + 28 + 59);
  EXPECT_TRUE(Logged("bgm_play").empty()) << "no victory music at chapter 4";
}

}  // namespace
}  // namespace game_test
