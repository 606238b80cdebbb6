// The first minutes of the game with a pad alone, from the title to the first floor's first
// room: every button the mouse road presses is reached by the d-pad and pressed with A.
#include <algorithm>
#include <string>
#include <string_view>

#include "tests/game/playthrough/CursorRoad.h"

namespace playthrough {
namespace {

class PadRoadRun : public CursorRoad {
 protected:
  // The last frame's boxes of the pad's skip prompt (its panel, its words and its button) and of
  // the auto-advance indicator (its button and its label), as the draw recorder tells them.
  struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool seen = false;
    void Add(const DrawRecord& r) {
      if (!seen) *this = {r.left, r.top, r.right, r.bottom, true};
      left = std::min(left, r.left), top = std::min(top, r.top), right = std::max(right, r.right);
      bottom = std::max(bottom, r.bottom);
    }
  };
  static bool Apart(const Box& a, const Box& b) {
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
  }
};

TEST_F(PadRoadRun, WithThePadAloneTheTitleTheTutorialTheTownAndEmbarkLeadIntoTheFirstRoom) {
  PlayToTheTown(Device::kPad);
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownByTheCursor();
  ASSERT_FALSE(HasFatalFailure());
  WalkIntoTheFirstRoom();
  ASSERT_FALSE(HasFatalFailure());
  ExpectEveryButtonOfTheMouseRoadPressed();
}


TEST_F(PadRoadRun, InAConversationYSwitchesAutoAdvanceOnAndItsIndicatorStandsClearOfTheSkipPrompt) {
  PlayToTheOpeningStory(Device::kPad);
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("the opening story with auto-advance", shows::Talk(*run, "the opening story's box"));
  player->Wait(30);  // the box opens fully
  cursor->Tap(Act::kTop);
  ASSERT_TRUE(run->Global("dialog_auto").Truth()) << "Y switches auto-advance on";
  cursor->Tap(Act::kView);
  player->Wait(20);  // the skip label slides out
  player->Keep("auto_advance_and_skip");
  Box prompt, indicator, skipWords, autoLabel, skipIcon, skipCap;
  constexpr int32_t kSprSkipIcon = 544;
  const auto sprite = [](const char* query) { return float(game_test::CallBuiltin(query, {kSprSkipIcon}).Real()); };
  const std::string autoWords = "Auto", skip = "Skip";
  for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
    const DrawRecord& r = d.record;
    if (r.sprite == kSprSkipIcon) {
      const float left = r.x - sprite("sprite_get_xoffset"), top = r.y - sprite("sprite_get_yoffset");
      skipIcon = {left, top, left + sprite("sprite_get_width"), top + sprite("sprite_get_height"), true};
    }
    if (!r.boxed || r.x < 360 || r.y > 90) continue;
    if (std::string_view(r.call) == "draw_tooltip") prompt.Add(r);
    if (std::string_view(r.call) == "pad button") (r.top > 30 ? indicator : skipCap).Add(r);
    if (!d.text.empty() && TextWords(d.text) == skip) skipWords.Add(r);
    if (!d.text.empty() && TextWords(d.text) == autoWords) autoLabel.Add(r);
  }
  ASSERT_TRUE(prompt.seen && indicator.seen && skipWords.seen && autoLabel.seen && skipIcon.seen && skipCap.seen)
      << prompt.seen << indicator.seen << skipWords.seen << autoLabel.seen << skipIcon.seen << skipCap.seen << DrawnWords();
  // The prompt reads as the mouse's skip button: its words (every copy of them) and the pad's
  // button inside its box, side by side, the skip icon on its edge clear of the words.
  const auto inside = [&](const Box& b) {
    return b.left >= prompt.left && b.right <= prompt.right && b.top >= prompt.top && b.bottom <= prompt.bottom;
  };
  EXPECT_TRUE(inside(skipWords)) << "the words at " << skipWords.left << ".." << skipWords.right << " in the box "
                                 << prompt.left << ".." << prompt.right;
  EXPECT_TRUE(inside(skipCap)) << "the button at " << skipCap.left << ".." << skipCap.right << ", " << skipCap.top << ".."
                               << skipCap.bottom << " in the box " << prompt.left << ".." << prompt.right << ", "
                               << prompt.top << ".." << prompt.bottom;
  EXPECT_TRUE(Apart(skipWords, skipCap)) << "the button over the words";
  EXPECT_TRUE(Apart(skipWords, skipIcon)) << "the skip icon over the words";
  // A row of the screen at least between them: no part of the indicator touches the prompt.
  for (const Box* part : {&indicator, &autoLabel}) {
    EXPECT_GT(part->top, prompt.bottom + 1) << "the indicator's top " << part->top << ", the prompt's foot " << prompt.bottom;
    EXPECT_TRUE(Apart(*part, skipWords));
  }
  // Once the prompt has faded away the indicator goes back up to its place (the text check of
  // the road watches it cross no panel on its way).
  ASSERT_TRUE(player->Until("the indicator back up", [&] {
    for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
      if (d.record.boxed && d.record.x > 360 && TextWords(d.text) == autoWords) return d.record.top < prompt.top;
    }
    return false;
  }, 600));
  ASSERT_TRUE(ReadUntil("the story's end", [&] { return Conversation(*run) == -1; }));
}
}  // namespace
}  // namespace playthrough
