// The nine unlockable tracks and their stored number in options.ini.
#include "game/soundtest/SoundTest.h"
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

constexpr int32_t kRows = 9;

// Row 0 comes first in the text and so stands for the highest bit of the stored number: 256 reads
// back as "100000000", 1 as "000000001".
std::string Heard() {
  std::string flags;
  for (int32_t r = 0; r < kRows; ++r) flags += UnlockCell(r, 2).Truth() ? '1' : '0';
  return flags;
}

TEST(SoundTestModn, WrapsIntoTheRangeAlsoBelowZero) {
  const struct {
    // A plain fmod keeps the sign of a, giving -1 for -41 and 40; the wrapped result has to be 39,
    // and exact negative multiples have to give 0.
    double a, n, result;
  } kCases[] = {{-1, 40, 39}, {40, 40, 0}, {-40, 40, 0}, {5, 40, 5}, {-41, 40, 39}, {81, 40, 1}};
  for (const auto& c : kCases) EXPECT_EQ(soundtest::Modn(c.a, c.n), c.result) << c.a << " mod " << c.n;
}

TEST(SoundTestStoredBits, WhatIsNoFiniteWholeNumberInRangeReadsZero) {
  // Converting NaN, infinity or 1e300 straight to an integer is undefined in C++, so these must be
  // caught before the cast; a fraction is just cut off.
  const struct {
    double stored;
    int64_t bits;
  } kCases[] = {{511, 511}, {257, 257}, {0, 0}, {-3, 0}, {1e300, 0}, {std::nan(""), 0}, {HUGE_VAL, 0}, {3.9, 3}};
  for (const auto& c : kCases) EXPECT_EQ(soundtest::StoredBits(c.stored), c.bits) << c.stored;
}

TEST_F(SoundTestRun, TheStartUpBuildsNineLockedRowsOfTheTracks) {
  Start();
  const int32_t kTracks[kRows] = {48, 111, 186, 114, 23, 55, 59, 104, 188};
  for (int32_t r = 0; r < kRows; ++r) {
    EXPECT_EQ(UnlockCell(r, 0).Real(), kTracks[r]);
    // Column 1 stays -1 until the sound test opens and fills in the playlist row.
    EXPECT_EQ(UnlockCell(r, 1).Real(), -1);
    EXPECT_FALSE(UnlockCell(r, 3).Truth());
  }
  EXPECT_EQ(Heard(), "000000000");
  EXPECT_EQ(Call("modn", {-1, 40}).Real(), 39);
}

// The stored text as the options file holds it, read by the sound test's opening.
TEST_F(SoundTestRun, TheStoredNumberUnlocksTheRowsOfItsBits) {
  // 257 is 256 + 1, so it opens rows 0 and 8; the tenth bit of 1023 has no row and changes
  // nothing.
  const struct {
    const char* stored;
    const char* heard;
  } kCases[] = {{"511", "111111111"}, {"256", "100000000"}, {"1", "000000001"}, {"257", "100000001"},
                {"nan", "000000000"}, {"1e300", "000000000"}, {"-3", "000000000"}, {"words", "000000000"},
                {"1023", "111111111"}};
  Start();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    // Reading never locks a row again, so the table is rebuilt for each case; otherwise the rows
    // opened by 511 would still show under 256.
    StoreUnlocks("0");
    Call("stt_init");
    StoreUnlocks(c.stored);
    Call("bgm_open_ini");
    EXPECT_EQ(Heard(), c.heard);
    Call("bgm_open_ini");
    EXPECT_EQ(Heard(), c.heard) << "twice as once";
  }
}

TEST_F(SoundTestRun, ReadingOnlyUnlocksAndSavingWritesTheRowsAsBits) {
  Start();
  StoreUnlocks("0");
  Call("stt_init");
  Builtin("array_set", {Element(Builtin("variable_global_get", {"mus_unlocked"}), 0), 2, 1});
  Builtin("array_set", {Element(Builtin("variable_global_get", {"mus_unlocked"}), 8), 2, true});
  // The file still holds 0 here, so this read must not clear the two rows just set.
  Call("bgm_open_ini");
  EXPECT_EQ(Heard(), "100000001") << "a row unlocked in memory stays unlocked";
  Call("bgm_save_ini");
  EXPECT_EQ(StoredUnlocks(), "257");
}

// An options save early in a run (before the sound test ever opened) keeps what the file holds.
TEST_F(SoundTestRun, AnOptionsSaveBeforeTheFirstOpeningKeepsTheStoredUnlocks) {
  Start();
  StoreUnlocks("511");
  Call("stt_init");
  Call("save_options");
  run->Frames(2);
  EXPECT_EQ(StoredUnlocks(), "511");
}

TEST_F(SoundTestRun, TheSecretTrackHeardOnceInTheGameOpensEveryRow) {
  Start();
  // Track 59 belongs to row 6, yet hearing it sets the flag of all nine rows.
  Call("bgm_play_once", {59, 1});
  EXPECT_EQ(Heard(), "111111111");
}

}  // namespace
}  // namespace soundtest_test
