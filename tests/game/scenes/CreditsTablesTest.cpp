// The credits' tables as Create builds them (timelines, subtitle times, the completion line, the
// stars), and the roll's rules that a run reaches only after minutes: the song fade of part 2,
// the skips refused before the end panel, the page jumps at the edges of the timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/CallSequence.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/scenes/CreditsTestSupport.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {
namespace {

using ksl::Value;

// Compares the arrays that the credits object holds after its room is entered with tables written
// out here, and drives the roll's rules by setting its fields instead of waiting for minutes.
// Values that Create reads, such as the journal flags, are set before Enter; the clock and the
// part are set after it. Where a test enters twice, it goes through room 1 in between. The fade
// test counts logged calls from a mark taken just before a single frame.
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyDown = 40;

class CreditsTables : public CreditsRunBase {
 protected:
  // Copies an array field into a vector, so that one comparison covers both its length and its
  // values.
  std::vector<double> Numbers(const char* name) const {
    std::vector<double> out;
    const Value array = Field(name);
    for (int32_t i = 0; i < ArrayLength(array); ++i) out.push_back(ArrayAt(array, i).Real());
    return out;
  }
};

TEST_F(CreditsTables, TheFullCreditsTimelinesAndSubtitleTimes) {
  Enter(true);
  // The times and the types below are parallel: entry 8, for example, starts at 33 s and has type
  // 2. These times are exact in binary, so they can be compared with ==.
  EXPECT_EQ(Numbers("arr_panels_timer"), (std::vector<double>{0, 0, 0, 0, 0, 0, 11, 22.75, 33, 92.75, 110, 150.75,
                                                                168, 210.75, 226, 240, 256}));
  EXPECT_EQ(Numbers("arr_panels_type"),
            (std::vector<double>{1, 1, 1, 1, 1, 13, 10, 4, 2, 5, 2, 6, 2, 7, 8, 8, 12}));
  std::vector<double> part2 = {0, 61, 68}, types2 = {2, 3, 9};
  // Three real entries are padded to the 17 of the first timeline. The time 999 lies far behind
  // the last real one at 68 s, and the padding type repeats that entry's 9.
  part2.resize(17, 999);
  types2.resize(17, 9);
  EXPECT_EQ(Numbers("arr_panels_timer2"), part2);
  EXPECT_EQ(Numbers("arr_panels_type2"), types2);
  const double times[] = {0,     1,     2,     3,     11,    22.75, 34,    37.5,  38,    43.1,  48.2,
                          53.3,  58.4,  63.5,  68.6,  73.7,  78.8,  83.9,  92.75, 111,   114.5, 115,
                          120.3, 125.6, 130.9, 136.2, 141.5, 146.8, 150.75, 169,  172.5, 173,   178.1,
                          183.2, 188.3, 193.4, 198.5, 203.6, 210.75, 226,  240};
  const std::vector<double> got = Numbers("arr_subtitles_timer");
  // An ASSERT, because the loop below indexes the 41 expected times by the array's own size.
  ASSERT_EQ(got.size(), 41u);
  // Times such as 43.1 have no exact binary form, hence the tolerance.
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], times[i], 1e-9) << "subtitle " << i;
  const std::vector<double> got2 = Numbers("arr_subtitles_timer2");
  ASSERT_EQ(got2.size(), 41u);
  const double times2[] = {0, 1, 4.5, 5, 10.25, 15.5, 20.75, 23.75, 29, 34.25, 39.5, 44.75, 50, 55.25, 60.5, 61, 68};
  // Only 17 times are real; the condition also keeps the index inside times2 for the padding.
  for (size_t i = 0; i < got2.size(); ++i) EXPECT_NEAR(got2[i], i < 17 ? times2[i] : 999, 1e-9) << "part 2, " << i;
  const Value texts = Field("arr_subtitles_text"), texts2 = Field("arr_subtitles_text2");
  EXPECT_EQ(ArrayLength(texts), 41);
  EXPECT_EQ(ArrayLength(texts2), 41);
  EXPECT_EQ(std::string(ArrayAt(texts, 6).Text()), CallScript(ScriptNamed("gtxt"), {7900}).Text());
  EXPECT_EQ(std::string(ArrayAt(texts2, 13).Text()), CallScript(ScriptNamed("gtxt"), {7951}).Text());
  // Entry 20 lies in the padding, which has no text.
  EXPECT_EQ(std::string(ArrayAt(texts2, 20).Text()), "");
  EXPECT_EQ(Real("d_logo_yshift"), 20);
}

TEST_F(CreditsTables, TheCompletionLineCountsTheFirst29JournalEntries) {
  struct Case {
    int32_t length, unlocked;
    const char* percent;
  };
  // A length of -1 stands for a global that is no array yet. 14 of 29 is 48.3 %, shown as 48, and
  // 40 unlocked of 40 must stay at 100 because entries past the 29th do not count.
  const Case cases[] = {{-1, 0, ": 0%"}, {29, 14, ": 48%"}, {29, 29, ": 100%"}, {40, 40, ": 100%"}};
  for (const Case& c : cases) {
    if (c.length < 0) {
      run->SetGlobal("g_journal_unlocked", 0);
    } else {
      const Value flags = CallBuiltin("array_create", {c.length, false});
      for (int32_t i = 0; i < c.unlocked; ++i) CallBuiltin("array_set", {flags, i, true});
      run->SetGlobal("g_journal_unlocked", flags);
    }
    Enter(false);
    const std::string line = Field("percent_text").Text();
    // The colon and space belong to the search: a bare "0%" would also be found in "100%".
    EXPECT_NE(line.find(c.percent), std::string::npos) << line;
    run->EnterRoom(1);
  }
}

TEST_F(CreditsTables, EveryStarRisesOneToFourPixelsAndTheFasterShineBrighter) {
  Enter(false);
  EXPECT_EQ(ArrayLength(Field("star_vsp")), 81);
  for (int32_t i = 0; i < 80; ++i) {
    const double speed = ArrayAt(Field("star_vsp"), i).Real();
    EXPECT_GT(speed, -4);
    EXPECT_LE(speed, -1);
    // Opacity follows speed: a star at -1.5 gets 0.5, one at -3 gets 1.
    EXPECT_NEAR(ArrayAt(Field("star_a"), i).Real(), -speed / 3, 1e-12);
    EXPECT_LE(ArrayAt(Field("star_x"), i).Real(), 480);
    EXPECT_LE(ArrayAt(Field("star_y"), i).Real(), 270);
  }
}

// In part 2 the song fade waits on the end of song 104, not of song 59.
TEST_F(CreditsTables, ThePart2FadeWaitsOnTheSongThatPlays) {
  // Has to come before the frames that are probed, since the test looks for the fade in the run's
  // call log.
  run->LogInsteadOf<"bgm_set_fade">();
  Enter(true);
  run->Frames(2);
  const double first = CallBuiltin("audio_sound_length", {59}).Real();
  const double second = CallBuiltin("audio_sound_length", {104}).Real();
  ASSERT_GT(second, 0);
  Set("full_song_ended", false);
  Set("timer_part2", true);
  Set("timer", second - 6);
  // Calls logged up to here are left out, so only those of the next frame count.
  size_t mark = run->Calls().size();
  run->Frames(1);
  EXPECT_EQ(CallSequence(*run, mark, std::vector<const char*>{"bgm_set_fade"}).size(), 0u) << "6 s before its end";
  Set("full_song_ended", false);
  Set("timer", second - 4);
  mark = run->Calls().size();
  run->Frames(1);
  EXPECT_FALSE(CallSequence(*run, mark, std::vector<const char*>{"bgm_set_fade"}).empty()) << "4 s before its end";
  // Song 59's last seconds on the part-2 clock are no reason to fade song 104.
  ASSERT_GT(std::abs(first - second), 1.5) << "the two songs' lengths tell the windows apart";
  Set("full_song_ended", false);
  Set("timer", first - 4);
  mark = run->Calls().size();
  run->Frames(1);
  // The fade belongs to song 104's last 5 s. With lengths of 200 and 250 s the clock stands at
  // 196, before 245, and no fade may come; with 250 and 200 it stands at 246, past 195, and one
  // must. The gap of 1.5 s asserted above keeps the clock off the boundary.
  EXPECT_EQ(!CallSequence(*run, mark, std::vector<const char*>{"bgm_set_fade"}).empty(), first - 4 >= second - 5);
}

TEST_F(CreditsTables, SkipsWaitForHalfASecondAndInTheFullCreditsForTheEndPanel) {
  Enter(false);
  run->Frames(10);
  Key(kKeyEnter);
  EXPECT_FALSE(Field("credits_are_ending").Truth()) << "before 0.5 s on the clock";
  // Together with the frames before, this is over a second on the clock, past the half second.
  run->Frames(60);
  Key(kKeyEnter);
  EXPECT_TRUE(Field("credits_are_ending").Truth());

  run->EnterRoom(1);
  Enter(true);
  // Two seconds rule out the half-second wait as the reason for the refusal.
  run->Frames(120);
  Key(kKeyEnter);
  EXPECT_FALSE(Field("credits_are_ending").Truth()) << "the full credits wait for their end panel";
  ASSERT_FALSE(run->Instances(84).empty());
}

TEST_F(CreditsTables, PageJumpsAtTheEdgesOfTheShortTimeline) {
  Enter(false);
  Key(kKeyUp);
  EXPECT_EQ(Real("credits_progress"), -1) << "nothing moves before the first entry";
  EXPECT_NEAR(Real("manual_wait"), 6, 0.001);
  // The refused jump still set the 6 s hold. Without it, 7 s would carry the clock past entry 1 at
  // 5 s; with it, the roll is only at entry 0.
  run->Frames(60 * 7);
  ASSERT_EQ(Real("credits_progress"), 0);
  const double timer = Real("timer");
  Key(kKeyUp);
  EXPECT_EQ(Real("credits_progress"), 0) << "back on entry 0 stays";
  // The key's own frame moves the clock by 1/60 s, about 0.017. The tolerance of 0.01 is smaller,
  // so a clock that stood still would fail.
  EXPECT_NEAR(Real("timer"), timer + 1.0 / 60, 0.01);
  Key(kKeyDown);
  // Entry 2 starts at 15 s, and 15 - 3 = 12.
  EXPECT_NEAR(Real("timer"), 12, 0.02) << "3 s before entry 2";
  EXPECT_EQ(Real("d_logo_yshift"), 0) << "the logo jumps to its place";
}

}  // namespace
}  // namespace game_test
