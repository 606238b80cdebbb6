// The scene background's Step over frames of the default data: its depth beside the sound test,
// the parallax countdowns and slow-down, the attack brightness and the buff tint with its sound.
#include <gtest/gtest.h>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjSoundTest = 67;
constexpr int32_t kObjParallaxPiece = 33;

class SceneStep : public SceneRun {
 protected:
  // The sounds sound_play was asked for since the mark.
  std::vector<double> Sounds() const {
    std::vector<double> out;
    for (const LoggedCall& c : CallsOf("sound_play")) out.push_back(c.args.at(0).Real());
    return out;
  }
};

TEST_F(SceneStep, DepthGoesOverAnOpenSoundTest) {
  run->Frames(1);
  EXPECT_EQ(Bg()->depth, 10);
  CInstance* soundTest = Make(kObjSoundTest);
  ASSERT_NE(soundTest, nullptr);
  Set(soundTest, "destroying", false);
  run->Frames(1);
  EXPECT_EQ(Bg()->depth, -10000004);
  Set(soundTest, "destroying", true);
  run->Frames(1);
  EXPECT_EQ(Bg()->depth, 10);
}

TEST_F(SceneStep, ArmedLayersSpawnTheirNextPieceWhenTheirCountdownRunsOut) {
  // A layer's pieces are told apart by their depth: layer 3 draws at 7, layer 7 at 3.
  auto piecesAtDepth = [&](double depth) {
    size_t n = 0;
    for (CInstance* piece : run->Instances(kObjParallaxPiece)) n += piece->depth == depth;
    return n;
  };
  const size_t layer3Before = piecesAtDepth(7), layer7Before = piecesAtDepth(3);
  {
    // Scoped: the instance holds the array; a value kept across frames would outlive it.
    ksl::Value times = CallBuiltin("array_create", {10, 0});
    CallBuiltin("array_set", {times, 3, 1});
    CallBuiltin("array_set", {times, 5, 0.5});
    CallBuiltin("array_set", {times, 7, 3});
    Set("parallax_time", times);
  }
  run->Frames(1);
  EXPECT_EQ(piecesAtDepth(7), layer3Before + 1);
  EXPECT_EQ(piecesAtDepth(3), layer7Before);
  EXPECT_GT(At("parallax_time", 3).Real(), 0) << "the layer's next piece is due again";
  EXPECT_EQ(At("parallax_time", 5).Real(), 0.5);
  EXPECT_EQ(At("parallax_time", 7).Real(), 2);
  run->Frames(2);
  EXPECT_EQ(piecesAtDepth(3), layer7Before + 1);
}

TEST_F(SceneStep, PiecesSlowToAStopOnThe128thStepAfterABossFalls) {
  CInstance* piece = Make(kObjParallaxPiece);
  ASSERT_NE(piece, nullptr);
  Set(piece, "sprite", CallBuiltin("asset_get_index", {"spr_bgkohler_rocks_1"}));  // as its spawn gives it
  Set(piece, "ispeed", 2);
  Set(piece, "hspeed", 2);
  Set("parallax_speed", 0.9);
  run->Frames(1);
  EXPECT_NEAR(Real("parallax_speed"), 0.891, 1e-12);
  EXPECT_NEAR(run->Variable(piece, "hspeed").Real(), 1.782, 1e-6);
  run->Frames(126);
  EXPECT_GT(Real("parallax_speed"), 0.25);
  run->Frames(1);
  EXPECT_EQ(Real("parallax_speed"), 0);
  EXPECT_EQ(run->Variable(piece, "hspeed").Real(), 0);
  // At full speed the pieces keep their own speed.
  Set("parallax_speed", 1);
  Set(piece, "hspeed", 3);
  run->Frames(2);
  EXPECT_EQ(run->Variable(piece, "hspeed").Real(), 3);
}

TEST_F(SceneStep, BrightnessDimsToHalfInTwentyStepsAndBack) {
  Set("atk_bright_dest", 0.5);
  run->Frames(1);
  EXPECT_NEAR(Real("atk_bright"), 0.975, 1e-12);
  run->Frames(18);
  EXPECT_GT(Real("atk_bright"), 0.5 + 1e-6);
  run->Frames(1);
  EXPECT_NEAR(Real("atk_bright"), 0.5, 1e-9);
  run->Frames(5);
  EXPECT_NEAR(Real("atk_bright"), 0.5, 1e-9);
  Set("atk_bright_dest", 1);
  run->Frames(20);
  EXPECT_NEAR(Real("atk_bright"), 1, 1e-9);
  Set("atk_bright_dest", -3);
  run->Frames(45);
  EXPECT_EQ(Real("atk_bright"), 0);  // clamped
}

TEST_F(SceneStep, TintSoundPlaysOnTheTwentiethStepOfARiseOnly) {
  struct Case {
    bool debuff;
    double sound;
  } cases[] = {{false, 18}, {true, 108}};
  for (const Case& c : cases) {
    Set("buf_alpha", -1);
    Set("buf_alpha_dest", 1);
    Set("buf_debuff", c.debuff);
    Mark();
    run->Frames(19);
    EXPECT_TRUE(Sounds().empty());
    run->Frames(1);
    EXPECT_NEAR(Real("buf_alpha"), 0, 1e-9);
    EXPECT_EQ(Sounds(), std::vector<double>{c.sound});
    run->Frames(25);
    EXPECT_EQ(Real("buf_alpha"), 1);
    EXPECT_EQ(Sounds().size(), 1u);
    // The fade back to the resting value passes 0 without a sound.
    Set("buf_alpha_dest", -1);
    run->Frames(40);
    EXPECT_NEAR(Real("buf_alpha"), -1, 1e-9);
    EXPECT_EQ(Sounds().size(), 1u);
  }
}

}  // namespace
}  // namespace game_test
