// Vector sprites drawn by kvrun and read back from the frame target: a clip mask (clip depth 5)
// over objects of depths 3, 5 and 6, two nested masks, a linear gradient fill, a fringed square
// with anti-aliasing on and off, the square stretched, and a background layer tiling a 32-pixel
// sprite horizontally from x = 10 (columns at -22, 10, 42, 74 and 106). The probe's Draw event
// draws the sprites.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/KvrunFrameShot.h"
#include "tests/support/TestVectorData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_enable_swf_aa);
KV_FUNCTION(draw_sprite_stretched);

KV_OBJECT_EVENT(obj_vector_probe, Draw, 0) {
  ksl.Call(f_draw_sprite, 0, 0, 0, 0);   // the mask
  ksl.Call(f_draw_sprite, 1, 0, 20, 0);  // the nested masks
  ksl.Call(f_draw_sprite, 2, 0, 40, 0);  // the gradient
  ksl.Call(f_draw_enable_swf_aa, true);
  ksl.Call(f_draw_sprite, 3, 0, 60, 0);
  ksl.Call(f_draw_enable_swf_aa, false);
  ksl.Call(f_draw_sprite, 3, 0, 80, 0);
  ksl.Call(f_draw_sprite_stretched, 3, 0, 96, 0, 32, 32);  // the square doubled
}

namespace {

constexpr int kWidth = 128, kHeight = 64;
constexpr int kShotPresent = 3;
std::string g_Shot;
void WriteArt(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

vector_test::Shape Solid(vector_test::Rect r, uint32_t colour, bool fringe = false) {
  vector_test::Shape s;
  s.rects = {r};
  s.colour = colour;
  s.fringe = fringe;
  return s;
}

std::vector<int> At(const std::vector<uint8_t>& rgba, int x, int y) {
  const uint8_t* p = &rgba[size_t((y * kWidth + x) * 4)];
  return {p[0], p[1], p[2]};
}

TEST(VectorSpriteRunTest, MasksGradientsFringesAndTiledColumnsDrawWhereTheArtSays) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_vector_run");
  const fs::path& dir = run.dir;
  g_Shot = (dir / "frame.rgba").string();
  constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000, kWhite = 0xFFFFFFFF;
  // Item 0 the mask (left half), then three strips at depths 3, 5 and 6.
  WriteArt(dir / "mask.kvs", vector_test::Build({Solid({0, 0, 8, 16}, kWhite), Solid({0, 0, 16, 4}, kRed),
                                                 Solid({0, 4, 16, 8}, kGreen), Solid({0, 8, 16, 12}, kBlue)},
                                                {{0, 1, 5}, {1, 3, 0}, {2, 5, 0}, {3, 6, 0}}, 16, 16));
  // Two masks (left 10 columns, top 8 rows), then a white square under both.
  WriteArt(dir / "nested.kvs",
           vector_test::Build({Solid({0, 0, 10, 16}, kWhite), Solid({0, 0, 16, 8}, kWhite), Solid({0, 0, 16, 16}, kWhite)},
                              {{0, 1, 10}, {1, 2, 10}, {2, 5, 0}}, 16, 16));
  vector_test::Shape gradient = Solid({0, 0, 16, 16}, kRed);
  gradient.gradient = true;
  gradient.colour2 = kBlue;
  WriteArt(dir / "gradient.kvs", vector_test::Build({gradient}, {{0, 1, 0}}, 16, 16));
  WriteArt(dir / "fringe.kvs", vector_test::Build({Solid({4, 4, 12, 12}, kWhite, true)}, {{0, 1, 0}}, 16, 16));
  WriteArt(dir / "tile.kvs", vector_test::Build({Solid({0, 0, 4, 8}, kWhite)}, {{0, 1, 0}}, 32, 8));
  kvrun_child::WriteText(dir / "game.json", R"({
    "header": {"gameName": "vectorrun", "windowWidth": 128, "windowHeight": 64, "roomOrder": [0]},
    "sprites": [{"name": "spr_mask", "vector": "mask.kvs"}, {"name": "spr_nested", "vector": "nested.kvs"},
                {"name": "spr_gradient", "vector": "gradient.kvs"}, {"name": "spr_fringe", "vector": "fringe.kvs"},
                {"name": "spr_tile", "vector": "tile.kvs"}],
    "rooms": [{"name": "rm_vector", "width": 128, "height": 64, "speed": 60, "backgroundColour": 8388608,
               "instances": [{"object": 0, "id": 100001, "x": 0, "y": 0}],
               "layers": [{"name": "Probe", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
                          {"name": "Tiles", "id": 2, "type": "background", "depth": 100, "x": 10, "y": 40,
                           "background": {"sprite": 4, "tileX": true}}]}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object probe;
  probe.name = "obj_vector_probe";
  probe.events = {kvd::ObjectEvent{EVENT_DRAW, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_vector_probe_Draw_0")}};
  d.objects = std::vector<std::optional<kvd::Object>>{probe};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  EXPECT_EXIT(
      {
        kvrun_child::ReadFrameAfterPresent({g_Shot, kWidth, kHeight, kShotPresent});
        kvrun_child::Run(run.Args(kShotPresent), run.Home());
      },
      ::testing::ExitedWithCode(0), "");
  const std::string log = kvrun_child::ReadText(run.Log());
  const std::string shotRead = test_files::ReadFile(g_Shot);
  const std::vector<uint8_t> shot(shotRead.begin(), shotRead.end());
  ASSERT_EQ(shot.size(), size_t(kWidth * kHeight * 4)) << log;

  const std::vector<int> navy{0, 0, 128};
  auto near = [](const std::vector<int>& p, const std::vector<int>& q) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(p[i] - q[i]) > 3) return false;
    }
    return true;
  };
  // The mask: depths 3 and 5 only inside its left half, depth 6 after it everywhere.
  EXPECT_TRUE(near(At(shot, 4, 2), {254, 0, 1})) << "depth 3 inside the mask";
  EXPECT_EQ(At(shot, 12, 2), navy) << "depth 3 outside the mask";
  EXPECT_TRUE(near(At(shot, 4, 6), {0, 254, 1})) << "depth 5 inside the mask";
  EXPECT_EQ(At(shot, 12, 6), navy) << "depth 5 outside the mask";
  EXPECT_TRUE(near(At(shot, 4, 10), {0, 0, 254})) << "depth 6 drawn after the mask ended";
  EXPECT_TRUE(near(At(shot, 12, 10), {0, 0, 254})) << "depth 6 outside the mask too";
  EXPECT_EQ(At(shot, 4, 14), navy) << "the mask itself is not drawn";
  // Nested masks: only where both cover.
  EXPECT_TRUE(near(At(shot, 24, 4), {254, 254, 254})) << "under both masks";
  EXPECT_EQ(At(shot, 33, 4), navy) << "under the second mask only";
  EXPECT_EQ(At(shot, 24, 12), navy) << "under the first mask only";
  // The gradient runs from red at its left to blue at its right.
  const std::vector<int> left = At(shot, 40, 8), right = At(shot, 55, 8);
  EXPECT_GT(left[0], 200) << "red at the left";
  EXPECT_LT(left[2], 60);
  EXPECT_GT(right[2], 200) << "blue at the right";
  EXPECT_LT(right[0], 60);
  // The fringe: one pixel outside the square is touched with anti-aliasing, not without it.
  EXPECT_TRUE(near(At(shot, 68, 8), {254, 254, 254})) << "inside the fringed square";
  EXPECT_NE(At(shot, 63, 8), navy) << "the fringe outside the left edge";
  EXPECT_EQ(At(shot, 62, 8), navy) << "beyond the fringe";
  EXPECT_TRUE(near(At(shot, 88, 8), {254, 254, 254})) << "inside the square drawn without anti-aliasing";
  EXPECT_EQ(At(shot, 83, 8), navy) << "no fringe without anti-aliasing";
  // Stretched to 32 x 32 from (96, 0): the square covers 104..119 and 8..23.
  EXPECT_TRUE(near(At(shot, 105, 22), {254, 254, 254})) << "inside the stretched square";
  EXPECT_EQ(At(shot, 102, 22), navy) << "left of the stretched square";
  EXPECT_EQ(At(shot, 121, 12), navy) << "right of the stretched square";
  // The tiled columns: a 4-pixel white bar at the left of every 32-pixel tile from x = 10.
  for (int x : {10, 42, 74, 106}) {
    EXPECT_TRUE(near(At(shot, x + 1, 44), {254, 254, 254})) << "the column at " << x;
    EXPECT_EQ(At(shot, x + 6, 44), navy) << "right of the column at " << x;
  }
  EXPECT_EQ(At(shot, 1, 44), navy) << "the column at -22 ends before the room";
  EXPECT_EQ(At(shot, 12, 52), navy) << "not tiled vertically";
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
