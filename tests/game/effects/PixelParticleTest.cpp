// One pixel of a picture that comes apart, step by step in the battle room: it trembles within 2
// pixels of its start for four steps, then drifts by its speeds and accelerations, its alpha
// following its height; it is removed only once more than 100 pixels outside the room; it draws
// at its place raised or lowered with the scene's height.
#include <cmath>

#include "tests/game/effects/EffectsTestSupport.h"

namespace effects_test {
namespace {

constexpr int32_t kObjPixelPart = 59;
constexpr int32_t kSprPixel = 1074;

class PixelParticle : public EffectsRun {
 protected:
  Value Pixel(double x, double y) { return game_test::CallBuiltin("instance_create_depth", {x, y, 0, kObjPixelPart}); }
  static double Num(const Value& pixel, const char* field) { return Field(pixel, field).Real(); }
};

TEST_F(PixelParticle, ItTremblesForFourStepsThenDriftsFadingAsItRises) {
  run->Seed(3);
  const Value pixel = Pixel(300, 170);
  EXPECT_EQ(Num(pixel, "alpha"), 1);
  EXPECT_EQ(Num(pixel, "scale"), 1);
  SetField(pixel, "hsp", 1.5);
  SetField(pixel, "vsp", -2);
  SetField(pixel, "hac", 0.05);
  SetField(pixel, "vac", -0.1);
  for (int32_t step = 1; step <= 4; ++step) {
    run->Frames(1);
    const double x = Num(pixel, "x"), y = Num(pixel, "y");
    EXPECT_LE(std::abs(x - 300), 2) << step;
    EXPECT_LE(std::abs(y - 170), 2) << step;
    EXPECT_EQ(x, std::floor(x)) << "whole pixels while it trembles";
    EXPECT_DOUBLE_EQ(Num(pixel, "alpha"), (y - 20) / 135) << step;
    EXPECT_EQ(Num(pixel, "hsp"), 1.5) << "its speeds wait";
  }
  double x = Num(pixel, "x"), y = Num(pixel, "y"), hsp = 1.5, vsp = -2;
  for (int32_t step = 5; step <= 30; ++step) {
    run->Frames(1);
    x += hsp;
    y += vsp;
    hsp += 0.05;
    vsp += -0.1;
    // The instance keeps its place in single precision.
    EXPECT_NEAR(Num(pixel, "x"), x, 1e-3) << step;
    EXPECT_NEAR(Num(pixel, "y"), y, 1e-3) << step;
    EXPECT_DOUBLE_EQ(Num(pixel, "alpha"), (Num(pixel, "y") - 20) / 135) << step;
  }
  EXPECT_EQ(Num(pixel, "timer"), 30);
}

// Past its trembling, still, at each edge of the room's margin and just beyond it.
TEST_F(PixelParticle, ItIsKeptAHundredPixelsOutsideTheRoomAndRemovedBeyond) {
  constexpr double w = 480, h = 270;  // the battle room
  struct Case {
    double x, y;
    bool kept;
  };
  const Case kCases[] = {
      {-100, 150, true},      {-100.5, 150, false},  {w + 100, 150, true},  {w + 100.5, 150, false},
      {200, -100, true},      {200, -100.5, false},  {200, h + 100, true},  {200, h + 100.5, false},
  };
  for (const Case& c : kCases) {
    const Value pixel = Pixel(c.x, c.y);
    SetField(pixel, "timer", 4);
    run->Frames(1);
    EXPECT_EQ(battle_test::Exists(pixel), c.kept) << c.x << ", " << c.y;
    game_test::CallBuiltin("instance_destroy", {pixel});
  }
}

TEST_F(PixelParticle, ItDrawsItsColourAtItsPlaceMovedOnlyByTheScenesHeight) {
  HoldSceneOffset(10, 5);
  const Value pixel = Pixel(260, 150);
  SetField(pixel, "timer", 4);
  SetField(pixel, "col", 0x586074);
  SetField(pixel, "scale", 2);
  run->Frames(1);
  int32_t drawn = 0;
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    if (d.record.sprite != kSprPixel || d.record.colour != 0x586074) continue;
    ++drawn;
    EXPECT_EQ(d.record.x, 260);
    EXPECT_EQ(d.record.y, 150 - 5);
    EXPECT_EQ(d.record.xScale, 2);
    EXPECT_EQ(d.record.yScale, 2);
    EXPECT_FLOAT_EQ(d.record.alpha, float((150 - 20) / 135.0));
  }
  EXPECT_EQ(drawn, 1);
}

}  // namespace
}  // namespace effects_test
