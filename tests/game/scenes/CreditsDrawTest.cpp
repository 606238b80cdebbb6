// What the credits draw, read from the draw recorder: a page's rows laid out by their measured
// height and their slots (page 5 two seconds early), the curtains of a scrolling picture, the
// page dots and the black cover of the first instant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/scenes/CreditsTestSupport.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kSprFill = 1074;

class CreditsDraw : public CreditsRunBase {
 protected:
  // The roll held at `timer` inside entry `entry` (the clock stands still for the frame).
  std::vector<RecordedDraw> FrameAt(double entry, double timer, double page = -1) {
    Set("credits_progress", entry);
    Set("timer", timer);
    Set("manual_wait", 10);
    Set("credits_countdown", 0);
    if (page >= 0) Set("credits_page", page);
    run->Frames(1);
    return run->DrawsOfFrame(run->FrameCount());
  }
  static std::vector<RecordedDraw> Fills(const std::vector<RecordedDraw>& draws) {
    std::vector<RecordedDraw> out;
    for (const RecordedDraw& d : draws) {
      if (d.record.sprite == kSprFill) out.push_back(d);
    }
    return out;
  }
  static std::vector<RecordedDraw> Texts(const std::vector<RecordedDraw>& draws) {
    std::vector<RecordedDraw> out;
    for (const RecordedDraw& d : draws) {
      if (std::string(d.record.call) == "draw_text") out.push_back(d);
    }
    return out;
  }
};

// Page 0: a heading and four credit lines, 112 px high, so the heading sits at 135 - 56 - 16 + 32.
TEST_F(CreditsDraw, APageIsLaidOutByItsMeasuredHeightAndItsRowsComeInByTheirSlots) {
  Enter(false);
  run->Frames(40);
  const auto rows = Texts(FrameAt(1, 5 + 8.5, 0));  // every row in, the fade not begun
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0].record.y, 95) << "the heading";
  EXPECT_EQ(rows[0].record.colour, 0xFFFFFFu);
  EXPECT_EQ(rows[1].record.y, 119) << "8 px after the heading, 16 for the row";
  EXPECT_EQ(rows[2].record.y, rows[1].record.y) << "the role shares its name's line";
  EXPECT_EQ(rows[3].record.y, 135);
  for (const RecordedDraw& r : rows) EXPECT_EQ(r.record.alpha, 1);

  // 1 s into the page only the heading (slot 0) has started: it fades in from T + 1.
  const auto early = Texts(FrameAt(1, 5 + 1.5, 0));
  ASSERT_EQ(early.size(), 9u);
  EXPECT_NEAR(early[0].record.alpha, 0.5, 0.02);
  EXPECT_EQ(early[1].record.alpha, 0) << "the first name's slot is 3: from T + 2.5";

  // Page 5 starts its rows 2 s early and shows its heading and line at once.
  const auto five = Texts(FrameAt(5, 59 + 1.5, 5));
  ASSERT_GE(five.size(), 4u);
  EXPECT_EQ(five[0].record.alpha, 1);
  EXPECT_EQ(five[1].record.alpha, 1);
  EXPECT_NEAR(five[2].record.alpha, 0.5, 0.02) << "slot 2 + 2 - 4 = 0: from T + 1, 2 s before a name on another page";
}

TEST_F(CreditsDraw, TheCurtainsOpenAScrollingPictureFromItsMiddle) {
  Enter(true);
  run->Frames(40);
  Set("panel_page", 5);
  const struct {
    double c;
    float top, bottom;
    bool drawn;
  } cases[] = {{0, 0, 270, true}, {0.5, -134, 404, true}, {1, 0, 0, false}};
  for (const auto& c : cases) {
    bool top = false, bottom = false;
    for (const RecordedDraw& d : Fills(FrameAt(8, 33 + c.c))) {
      if (d.record.alpha != 1 || d.record.colour != 0 || d.record.yScale != 270 || d.record.xScale != 960) continue;
      top = top || d.record.y == c.top;
      bottom = bottom || d.record.y == c.bottom;
    }
    EXPECT_EQ(top && bottom, c.drawn) << "c = " << c.c;
  }
}

TEST_F(CreditsDraw, ThePageDotsAreOneLessThanTheEntriesButOneTheCurrentWhite) {
  Enter(false);
  run->Frames(40);
  Set("dots_countdown", 2);
  std::vector<RecordedDraw> dots;
  for (const RecordedDraw& d : Fills(FrameAt(3, 31, 2))) {
    if (d.record.y == 260) dots.push_back(d);
  }
  ASSERT_EQ(dots.size(), 9u) << "11 entry times less two";
  for (size_t e = 0; e < dots.size(); ++e) {
    EXPECT_EQ(dots[e].record.x, 8 + 6 * float(e));
    EXPECT_EQ(dots[e].record.colour, e == 3 ? 0xFFFFFFu : 0x999999u);
  }
}

TEST_F(CreditsDraw, TheFirstInstantIsCoveredInBlack) {
  Enter(false);
  auto covered = [&](const std::vector<RecordedDraw>& draws) {
    for (const RecordedDraw& d : Fills(draws)) {
      if (d.record.xScale == 960 && d.record.yScale == 540 && d.record.alpha == 1 && d.record.colour == 0) return true;
    }
    return false;
  };
  run->Frames(1);
  EXPECT_TRUE(covered(run->DrawsOfFrame(run->FrameCount()))) << "before 0.05 s";
  EXPECT_FALSE(covered(FrameAt(1, 6, 0))) << "once the roll has passed entry 0";
}

}  // namespace
}  // namespace game_test
