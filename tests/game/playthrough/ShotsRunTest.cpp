// Pictures asked for at a moment of a road ($KV_SHOT): the entries read, and the pictures taken
// at a frame, at a step and frames after it, each the frame a test itself writes at that moment.
#include "tests/game/harness/Shots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/support/TestPng.h"

namespace playthrough {
namespace {

TEST(ShotMoments, EntriesAreReadForTheRoadTheyName) {
  struct Case {
    const char* spec;
    const char* test;
    std::vector<std::string> files;  // the shots asked of `test`, in order
    size_t faults;
  };
  const Case cases[] = {
      {"Road.Plays:40", "Road.Plays", {"shot_frame_40.png"}, 0},
      {"Road:40", "Road.Plays", {"shot_frame_40.png"}, 0},  // the suite names its roads
      {"*:7", "Any.Road", {"shot_frame_7.png"}, 0},
      {"Road.Pl*:7", "Road.Plays", {"shot_frame_7.png"}, 0},
      {"Road.Pl*:7", "Road.Stays", {}, 0},
      {"Other.Road:40", "Road.Plays", {}, 0},
      {"Roads:40", "Road.Plays", {}, 0},  // a suite is named whole
      {"Road.Plays:the bank's window", "Road.Plays", {"shot_the_bank_s_window.png"}, 0},
      {"Road.Plays:the bank's window+30", "Road.Plays", {"shot_the_bank_s_window_plus_30.png"}, 0},
      {"Road.Plays:screen_05_The_Bank_s_Window.png", "Road.Plays", {"shot_the_bank_s_window.png"}, 0},
      {" Road.Plays : 3 ; Road.Plays:map+2;;", "Road.Plays", {"shot_frame_3.png", "shot_map_plus_2.png"}, 0},
      {"Suite/0.Case/1:5", "Suite_0.Case_1", {"shot_frame_5.png"}, 0},  // a parameterised test's folder name
      {"Road.Plays", "Road.Plays", {}, 1},
      {"Road.Plays:", "Road.Plays", {}, 1},
      {":40", "Road.Plays", {}, 1},
      {"Road.Plays:+5", "Road.Plays", {}, 1},
  };
  for (const Case& c : cases) {
    const ShotsAsked asked = ShotsFor(c.spec, c.test);
    std::vector<std::string> files;
    for (const ShotMoment& m : asked.moments) files.push_back(m.file);
    EXPECT_EQ(files, c.files) << c.spec;
    EXPECT_EQ(asked.faults.size(), c.faults) << c.spec;
  }
}

// The variable the harness reads, set for one test and put back.
class ShotAsked {
 public:
  explicit ShotAsked(const std::string& spec) {
    if (const char* was = std::getenv("KV_SHOT")) was_ = was;
    setenv("KV_SHOT", spec.c_str(), 1);
  }
  ~ShotAsked() {
    if (was_) {
      setenv("KV_SHOT", was_->c_str(), 1);
    } else {
      unsetenv("KV_SHOT");
    }
  }

 private:
  std::optional<std::string> was_;
};

std::vector<uint8_t> Pixels(const std::filesystem::path& png) {
  int width = 0, height = 0;
  return test_png::Read(png, &width, &height);
}

TEST_F(PlaythroughRun, AShotIsTheFrameAtItsMomentOfTheRoad) {
  Returning();
  Start();
  ASSERT_FALSE(HasFatalFailure());
  // A player of the road asked for: a frame, the title's step, 10 frames after it, and another
  // road's frame.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string road = std::string(test->test_suite_name()) + "." + test->name();
  const int32_t frame = run->FrameCount() + 90;  // the logo comes in
  EndPlayer();
  const ShotAsked asked(road + ":" + std::to_string(frame) + "; *:the title; *:the title+10; Other.Road:" + std::to_string(frame + 1));
  player = std::make_unique<ScriptedPlayer>(*run, folder);
  player->Screen("the title", shows::Room(*run, kRoomTitle, "the title room"));
  player->Wait(frame - run->FrameCount());
  ASSERT_TRUE(run->WriteFramePng((folder / "own_frame.png").string()));
  player->Wait(30);
  // The title's picture is kept as the player acts on it (the frame before the key).
  const int32_t kept = run->FrameCount();
  ASSERT_TRUE(run->WriteFramePng((folder / "own_step.png").string()));
  player->Press(kKeySpace);
  player->Wait(kept + 10 - run->FrameCount());
  ASSERT_TRUE(run->WriteFramePng((folder / "own_step_plus_10.png").string()));
  player->Wait(2);
  ASSERT_NE(Pixels(folder / "own_step.png"), Pixels(folder / "own_step_plus_10.png")) << "the title moves";

  const struct {
    std::string shot, own;
  } moments[] = {{"shot_frame_" + std::to_string(frame) + ".png", "own_frame.png"},
                 {"shot_the_title.png", "own_step.png"},
                 {"shot_the_title_plus_10.png", "own_step_plus_10.png"}};
  for (const auto& m : moments) {
    ASSERT_TRUE(std::filesystem::exists(folder / m.shot)) << m.shot;
    EXPECT_EQ(Pixels(folder / m.shot), Pixels(folder / m.own)) << m.shot << " is the frame of its moment";
  }
  EXPECT_FALSE(std::filesystem::exists(folder / ("shot_frame_" + std::to_string(frame + 1) + ".png")))
      << "another road's shot is not taken";
}

}  // namespace
}  // namespace playthrough
