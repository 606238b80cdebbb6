// The battle lesson's director on the default data, frame by frame: when it starts the opening
// story and the spoils' line, and the cues it gives each line the lesson moves to.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

constexpr int32_t kObjFx = 96;

class TutorialBattle : public DialogueRun {
 protected:
  Value Director() { return Make(kObjTutorial); }
  static std::vector<std::pair<double, double>> Highlights() {
    std::vector<std::pair<double, double>> corners;
    for (int32_t i = 0; i < Count(kObjTutorialHighlight); ++i) {
      const Value h = game_test::CallBuiltin("instance_find", {kObjTutorialHighlight, i});
      corners.emplace_back(Field(h, "x").Real(), Field(h, "y").Real());
    }
    std::sort(corners.begin(), corners.end());
    return corners;
  }
  // The conversation shows line n and raises the director's cues, as its advance does.
  static void CueLine(const Value& director, const Value& box, int32_t n) {
    SetField(box, "current_text", n);
    game_test::CallScript(DialogueTestRaise, {director, 0});
  }
};

TEST_F(TutorialBattle, TheOpeningStoryStartsThirtyStepsInAndTheSpoilsLineTenInRoomFive) {
  const Value director = Director();
  EXPECT_EQ(Field(director, "depth").Real(), -1);
  run->Frames(29);
  EXPECT_EQ(Count(kObjDialog), 0);
  run->Frames(1);
  ASSERT_EQ(Count(kObjDialog), 1);
  EXPECT_EQ(Field(game_test::CallBuiltin("instance_find", {kObjDialog, 0}), "type").Real(), 0);

  game_test::CallBuiltin("instance_destroy", {kObjDialog});
  game_test::CallBuiltin("instance_destroy", {director});
  run->EnterRoom(kRoomSpoils);
  Director();
  run->Frames(10);
  ASSERT_EQ(Count(kObjDialog), 1);
  EXPECT_EQ(Field(game_test::CallBuiltin("instance_find", {kObjDialog, 0}), "type").Real(), 68);
}

TEST_F(TutorialBattle, EachLineOfTheLessonSinglesOutItsRectangles) {
  run->SetGlobal("g_tutorial_progression", 0);  // the box's own advance raises no cue here
  const Value director = Director();
  const Value box = Open(1);
  run->Frames(1);
  using Corners = std::vector<std::pair<double, double>>;
  const struct {
    int32_t line;
    Corners corners;
  } kCases[] = {
      {2, {{200, 0}}},
      {3, {{254, 0}}},
      {4, {{200, 2}, {254, 19}}},
      {5, {{200, 19}, {254, 2}}},
      {6, {}},
      {9, {{200, 2}, {254, 19}}},
      {15, {{200, 36}}},
      {17, {{200, 53}, {254, 53}}},
      {21, {}},
  };
  for (const auto& c : kCases) {
    CueLine(director, box, c.line);
    EXPECT_EQ(Highlights(), c.corners) << "line " << c.line;
  }
  CueLine(director, box, 10);
  EXPECT_EQ(Highlights(), (Corners{{8, 191}, {423, 191}}));
  EXPECT_EQ(Count(kObjFx), 2) << "the two marks by the attack buttons";
  CueLine(director, box, 11);
  EXPECT_TRUE(Highlights().empty());
  EXPECT_EQ(Count(kObjFx), 0);
}

TEST_F(TutorialBattle, LineOneBringsTheStatsInAndAfterTheSpoilsStartsTheClosingWords) {
  run->SetGlobal("g_tutorial_progression", 2);
  const Value director = Director();
  const Value lesson = Open(1);
  run->SetGlobal("dice_drafted", 0);
  CueLine(director, lesson, 1);
  EXPECT_EQ(Global("dice_drafted").Real(), 6);
  EXPECT_EQ(Field(lesson, "type").Real(), 1) << "no closing words in the lesson";
  EXPECT_EQ(Global("g_tutorial_progression").Real(), 2);

  const Value spoils = Open(68);
  CueLine(director, spoils, 1);
  ASSERT_EQ(Count(kObjDialog), 1);
  EXPECT_EQ(Field(game_test::CallBuiltin("instance_find", {kObjDialog, 0}), "type").Real(), 2);
  EXPECT_EQ(Global("g_tutorial_progression").Real(), 3);
}

// The veil: the whole screen at 0.4 of black by the box's opening, full while the speakers change,
// and none without a conversation.
TEST_F(TutorialBattle, TheVeilFollowsTheBoxsOpeningAndIsFullWhileTheSpeakersChange) {
  constexpr int32_t kRectBlock = 25;  // draw_rect_ext's 16 x 16 block
  Director();  // its story comes 30 steps in: the test is done before
  const auto veils = [&] {
    std::vector<float> alphas;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      const auto& r = d.record;
      if (r.sprite == kRectBlock && r.x == 0 && r.y == 0 && r.xScale == 30 && r.yScale == 270 / 16.0f &&
          r.colour == 0 && r.alpha > 0 && r.alpha <= 0.4f + 1e-6f) {
        alphas.push_back(r.alpha);
      }
    }
    return alphas;
  };
  run->Frames(1);
  EXPECT_TRUE(veils().empty()) << "no conversation, no veil";
  const Value box = Open(78);
  run->Frames(19);  // open
  ASSERT_NEAR(Field(box, "time").Real(), 1, 1e-5);
  const auto full = [&] {
    bool seen = false;
    for (float a : veils()) seen = seen || std::abs(a - 0.4f) < 1e-4f;
    return seen;
  };
  EXPECT_TRUE(full()) << "open: the whole veil";
  SetField(box, "time", 0.001);
  SetField(box, "inc", 0);
  run->Frames(1);
  EXPECT_FALSE(full()) << "nearly closed: hardly any";
  SetField(box, "swap_chars", true);
  run->Frames(1);
  EXPECT_TRUE(full()) << "full while the speakers change";
}

}  // namespace
