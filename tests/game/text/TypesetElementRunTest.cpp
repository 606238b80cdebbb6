// kvrun on the default data, off-screen for ten frames: after each game frame a scene draws
// typeset("[c_ATK]Hit").align(fa_center).draw(240, 135) into a surface through the element's own
// methods, which set the text shader's uniforms themselves. The last frame reads the surface
// back: the glyphs show the c_ATK colour near the centre, nothing lies far from it, and the
// element cache holds the one element of the pair however often it was asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Run/FrameTick.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(typeset);
KV_GLOBAL(__typeset_ecache_list);
KV_VARIABLE(text);
KV_FUNCTION(variable_struct_get);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace game_test {
namespace {

constexpr uint32_t kAtk = 0x3260EA;  // c_ATK
constexpr int32_t kWidth = 480, kHeight = 270, kFrames = 10;
constexpr const char* kText = "[c_ATK]Hit";

// element.method(arguments...)
template <typename... A>
ksl::Value On(const ksl::Value& element, const char* method, const A&... arguments) {
  ksl::Context on(element.Object(), g_GlobalObject);
  return on.CallMethod(on.Call(f_variable_struct_get, element, method), arguments...);
}

ksl::Value g_scene;
int32_t g_frame = 0;

void DrawScene() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  // A resize of the swap chain loses surfaces: make it again when it is gone.
  if (g_scene.IsUndefined() || !ksl.Call(f_surface_exists, g_scene).Truth()) g_scene = ksl.Call(f_surface_create, kWidth, kHeight);
  ksl.Call(f_surface_set_target, g_scene);
  ksl.Call(f_draw_clear, 0x000000);
  const ksl::Value element = ksl.Call(ksl_Script_typeset, kText);
  On(On(element, "align", 1, 0), "draw", kWidth / 2, kHeight / 2);
  ksl.Call(f_surface_reset_target);
  if (++g_frame < kFrames) return;

  int32_t near = 0, far = 0;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint32_t p = uint32_t(ksl.Call(f_surface_getpixel_ext, g_scene, x, y).Real()) & 0xFFFFFFu;
      const bool close = std::abs(x - kWidth / 2) < 40 && y >= kHeight / 2 - 2 && y < kHeight / 2 + 40;
      if (close && p == kAtk) ++near;
      if (!close && p != 0) ++far;
    }
  }
  int32_t listed = 0;
  const ksl::Value list = ksl.global[v___typeset_ecache_list];
  for (int32_t i = 0; i < ksl.Call(f_ds_list_size, list).Int(); ++i) {
    const ksl::Value e = ksl.Call(f_ds_list_find_value, list, i);
    if (ksl::Scope(e.Object())[v_text].Get() == ksl::Value(kText)) ++listed;
  }
  const std::string report = "near " + std::to_string(near) + "\nfar " + std::to_string(far) + "\nlisted " +
                             std::to_string(listed) + "\n";
  const ksl::Value file = ksl.Call(f_file_text_open_write, "element.txt");
  ksl.Call(f_file_text_write_string, file, report.c_str());
  ksl.Call(f_file_text_close, file);
}

void RunAndCheck(const std::vector<std::string>& extra) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_typeset_element");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, DefaultDataFile(), kFrames, DrawScene, extra),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "element.txt");
  int near = -1, far = -1, listed = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "near %d\nfar %d\nlisted %d", &near, &far, &listed), 3)
      << report << kvrun_child::ReadText(folder.Log());
  EXPECT_GT(near, 0) << "the text is drawn in c_ATK around the centre";
  EXPECT_EQ(far, 0) << "nothing is drawn away from the centred text";
  // The cache drops an element not drawn for 120 ms of real time, which a loaded machine can
  // leave between two frames; what must never happen is a second element for the same text.
  EXPECT_LE(listed, 1) << "at most one cached element for the pair";
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(TypesetElementRun, KvrunDrawsACachedCentredElementInItsTagColour) { RunAndCheck({}); }

TEST(TypesetElementRun, TheElementDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace game_test
