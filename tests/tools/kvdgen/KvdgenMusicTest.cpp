// The placeholder music: a loop of whole bars over its pilot tone, sixteen voices' levels per
// 1/60 s in the sound test's envelope text, an Ogg file the runtime's decoder reads back at its
// length, and a track made again only when its recipe changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <filesystem>
#include <string>

#include "tools/kvdgen/KvdgenMusic.h"
#include "tests/support/TestFolder.h"

namespace {

using kvdgen::MusicRecipe;

double ToneLevel(const std::vector<float>& s, double hz, int32_t rate) {
  const double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float x : s) {
    const double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(s.size());
}

TEST(KvdgenMusic, ALoopIsWholeBarsOverItsOwnPilotToneWithSixteenVoicesLevels) {
  const MusicRecipe recipe{100, 4, 3, 3100, false};
  const kvdgen::MusicTrack track = kvdgen::SynthesiseMusic(recipe);
  EXPECT_EQ(track.samples.size(), size_t(4 * kvdgen::MusicBarSamples(recipe)));
  EXPECT_NEAR(track.samples.size() / double(kvdgen::kMusicRate), 9.6, 0.001);
  EXPECT_NEAR(kvdgen::MusicPilotHz(recipe), 3100, 0.5);
  const double pilot = ToneLevel(track.samples, kvdgen::MusicPilotHz(recipe), kvdgen::kMusicRate);
  EXPECT_GT(pilot, 0.1);
  EXPECT_LT(ToneLevel(track.samples, 3150, kvdgen::kMusicRate), pilot / 20) << "another track's pilot is absent";
  ASSERT_EQ(track.levels.size(), 16u);
  for (const auto& field : track.levels) {
    EXPECT_EQ(field.size(), size_t(std::ceil(9.6 * 60)));
    for (int32_t level : field) {
      EXPECT_EQ(level % 2, 0);
      EXPECT_LE(level, 126);
    }
  }
  // The end runs into the start: the last and first samples are neighbours, not a jump.
  EXPECT_LT(std::abs(track.samples.back() - track.samples.front()), 0.2);
}

TEST(KvdgenMusic, LevelsAreWrittenAsEnvelopeTextWithRunMarks) {
  const struct {
    std::vector<int32_t> levels;
    const char* text;
  } kCases[] = {{{2, 2, 2, 2, 2, 4}, "1*52"}, {{0, 0, 0, 126}, "000_"}, {{}, ""}};
  for (const auto& c : kCases) EXPECT_EQ(kvdgen::LevelText({c.levels}), c.text);
  EXPECT_EQ(kvdgen::LevelText({{2}, {}, {4}}), "1||2");
  EXPECT_EQ(kvdgen::LevelText({std::vector<int32_t>(70, 10)}), "5*_5*7");
}

TEST(KvdgenMusic, ATrackIsMadeAgainOnlyWhenItsRecipeChanges) {
  const std::string folder = test_folder::Fresh("kvdgen_music").string();
  std::string error;
  kvdgen::MusicJob job{7, {120, 1, 0, 2800, true}};
  ASSERT_TRUE(kvdgen::WriteMusic({job}, folder, &error)) << error;
  const std::filesystem::path ogg = std::filesystem::path(folder) / "0007.ogg";
  ASSERT_TRUE(std::filesystem::exists(ogg));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "0007.levels"));
  std::filesystem::resize_file(ogg, 10);  // a mark the next run would overwrite
  ASSERT_TRUE(kvdgen::WriteMusic({job}, folder, &error)) << error;
  EXPECT_EQ(std::filesystem::file_size(ogg), 10u) << "the same recipe leaves the track";
  job.recipe.key = 2;
  ASSERT_TRUE(kvdgen::WriteMusic({job}, folder, &error)) << error;
  EXPECT_GT(std::filesystem::file_size(ogg), 1000u) << "a new recipe makes it again";
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST(KvdgenMusic, ALevelTextReadsBackAsItsLevels) {
  const std::vector<std::vector<int32_t>> levels = {{0, 0, 0, 0, 0, 8, 126}, {20, 20, 22, 22, 22, 22, 22}};
  EXPECT_EQ(kvdgen::ParseLevelText(kvdgen::LevelText(levels)), levels);
  EXPECT_EQ(kvdgen::ParseLevelText("AB*4C"), (std::vector<std::vector<int32_t>>{{20, 22, 22, 22, 22, 24}}));
}

// The sound test's file: a track's line holds its lengths to hundredths and the intro's frames
// up to where the loop begins, then the loop's.
TEST(KvdgenMusic, TheSoundTestsFileJoinsEachIntroToItsLoop) {
  const std::string dir = test_folder::Fresh("kv_kvdgen_soundtest");
  const kvdgen::MusicJob loop{7, {100, 1, 0, 3000, false}}, intro{8, {100, 1, 0, 3000, true}};
  std::string error;
  ASSERT_TRUE(kvdgen::WriteMusic({loop, intro}, dir, &error)) << error;
  ASSERT_TRUE(kvdgen::WriteSoundTestLevels({{loop, true, intro}, {loop, false, {}}}, dir, dir + "/levels.txt", &error))
      << error;
  std::ifstream in(dir + "/levels.txt");
  std::string withIntro, alone;
  std::getline(in, withIntro);
  std::getline(in, alone);
  EXPECT_EQ(withIntro.rfind("7 2.40 2.40 ", 0), 0u) << withIntro.substr(0, 20);
  EXPECT_EQ(alone.rfind("7 2.40 0.00 ", 0), 0u) << alone.substr(0, 20);
  const auto joined = kvdgen::ParseLevelText(withIntro.substr(12));
  const auto single = kvdgen::ParseLevelText(alone.substr(12));
  ASSERT_EQ(joined.size(), 16u);
  EXPECT_EQ(joined[0].size(), size_t(144) + single[0].size()) << "the intro's 144 frames, then the loop's";
  EXPECT_TRUE(std::equal(single[0].begin(), single[0].end(), joined[0].begin() + 144));
  std::filesystem::remove_all(dir);
}

}  // namespace
