// A whole run that bakes an outlined font: kvrun on the default data for two frames; after the
// first frame a scene of the test's bakes a red outline of the main font through the data's
// outline shader, draws "A" in the baked font into a surface and reads the surface back. Red
// pixels lie in a rim around the white glyph, on every side of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/text/TypesetRunDrawing.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(typeset_font_bake_outline);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(surface_free);

namespace game_test {
namespace {

constexpr int32_t kWidth = 48, kHeight = 40;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kThickness = 2;

std::string g_SceneOut;  // the file the scene writes its pixels to
void (*g_Frame)() = nullptr;
int32_t g_Frames = 0;

// The pixels of the drawn surface, one 0xAABBGGRR number a pixel, row by row.
void BakeScene() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  std::ofstream out(g_SceneOut);
  try {
    ksl.Call(ksl_Script_typeset_font_bake_outline, "fnt_main", "fnt_main_outline", kThickness, 16, kRed, false);
    const ksl::Value surface = ksl.Call(f_surface_create, kWidth, kHeight);
    ksl.Call(f_surface_set_target, surface);
    DrawText(ksl, "A", "fnt_main_outline", 1);
    ksl.Call(f_surface_reset_target);
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) out << uint32_t(ksl.Call(f_surface_getpixel_ext, surface, x, y).Real()) << " ";
    }
    ksl.Call(f_surface_free, surface);
  } catch (const KVKSLException&) {
    out << "script error";
  }
}

[[noreturn]] void RunWithScene(const kvrun_child::RunFolder& folder, const std::vector<std::string>& extra) {
  g_SceneOut = (folder.dir / "pixels.txt").string();
  g_Frame = g_FrameTickHooks.frame;
  g_FrameTickHooks.frame = [] {
    if (g_Frame) g_Frame();
    if (++g_Frames == 1) BakeScene();
  };
  std::vector<std::string> args = folder.Args(2);
  args[1] = DefaultDataFile();
  args.insert(args.end(), extra.begin(), extra.end());
  kvrun_child::Run(args, folder.Home());
}

enum class Kind { kClear, kGlyph, kRim, kOther };

Kind KindOf(uint32_t pixel) {
  const uint32_t r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255;
  if (r < 40 && g < 40 && b < 40) return Kind::kClear;
  if (r > 200 && g > 200 && b > 200) return Kind::kGlyph;
  if (r > 200 && g < 60 && b < 60) return Kind::kRim;
  return Kind::kOther;
}

void RunAndCheck(const std::vector<std::string>& extra) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_typeset_bake_run");
  EXPECT_EXIT(RunWithScene(folder, extra), ::testing::ExitedWithCode(0), "");
  std::ifstream in(folder.dir / "pixels.txt");
  std::vector<uint32_t> pixels;
  for (uint32_t p = 0; in >> p;) pixels.push_back(p);
  ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight) << kvrun_child::ReadText(folder.Log());
  auto kind = [&](int32_t x, int32_t y) { return KindOf(pixels[size_t(y) * kWidth + x]); };
  // The glyph's box, and where the rim lies against it.
  int32_t left = kWidth, right = -1, top = kHeight, bottom = -1, rim = 0, far = 0;
  int32_t rimLeft = kWidth, rimRight = -1, rimTop = kHeight, rimBottom = -1;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (kind(x, y) == Kind::kGlyph) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_GE(right, left) << "no glyph pixels";
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (kind(x, y) != Kind::kRim) continue;
      ++rim;
      rimLeft = std::min(rimLeft, x), rimRight = std::max(rimRight, x);
      rimTop = std::min(rimTop, y), rimBottom = std::max(rimBottom, y);
      bool nearGlyph = false;
      for (int32_t dy = -kThickness - 1; dy <= kThickness + 1; ++dy) {
        for (int32_t dx = -kThickness - 1; dx <= kThickness + 1; ++dx) {
          const int32_t nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && kind(nx, ny) != Kind::kClear &&
              kind(nx, ny) != Kind::kRim) {
            nearGlyph = true;
          }
        }
      }
      if (!nearGlyph) ++far;
    }
  }
  EXPECT_GT(rim, 10);
  EXPECT_EQ(far, 0) << "rim pixels away from the glyph";
  EXPECT_LT(rimLeft, left);
  EXPECT_GT(rimRight, right);
  EXPECT_LT(rimTop, top);
  EXPECT_GT(rimBottom, bottom);
  EXPECT_GE(rimLeft, left - kThickness - 1);
  EXPECT_LE(rimRight, right + kThickness + 1);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(TypesetFontBakeRun, KvrunBakesAnOutlineOfTheMainFontThatRimsTheGlyph) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  RunAndCheck({});
}

// The same run in a real window.
TEST(TypesetFontBakeRun, TheOutlinedGlyphDrawsInAWindowOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace game_test
