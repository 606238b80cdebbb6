// kvrun on the default data: after the third frame the test gives the dice palette a palette of
// its own (a surface whose rows are six plain colours) and puts two dice of colours 0 and 1 on the
// screen; the running program's frames draw them through the die's Draw event and the dice
// palette shader. The last frame reads the application surface where each die lies: each shows
// its own row's colour and not the other's. Once off-screen and once in a window on a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/Files/Code/KSL.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(instance_create);
KV_VARIABLE(application_surface);
KV_VARIABLE(room_width);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_u_sprite);
KV_GLOBAL(g_u_UVs);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_get_texture);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(draw_rectangle_colour);
KV_FUNCTION(array_create);
KV_FUNCTION(instance_number);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace game_test {
namespace {

constexpr int32_t kFrames = 8, kMakeAt = 3;
constexpr int32_t kObjDie = 81;
constexpr int32_t kDieX[2] = {200, 260}, kDieY = 150, kBox = 16;
// The palette's rows, as the shader reads them: 0xBBGGRR.
constexpr uint32_t kRows[6] = {0x2020E0, 0x20E020, 0xE02020, 0x20E0E0, 0xE020E0, 0xE0E020};

int32_t g_frame = 0;

void MakePaletteAndDice(ksl::Context& ksl) {
  const ksl::Value palette = ksl.Call(f_surface_create, 16, 8);
  ksl.Call(f_surface_set_target, palette);
  ksl.Call(f_draw_clear_alpha, 0, 1);
  for (int32_t row = 0; row < 6; ++row) {
    const int32_t c = int32_t(kRows[row]);
    ksl.Call(f_draw_rectangle_colour, 0, row, 15, row, c, c, c, c, false);
  }
  ksl.Call(f_surface_reset_target);
  ksl.global[v_g_u_sprite] = ksl.Call(f_surface_get_texture, palette);
  ksl.global[v_g_u_UVs] = ksl.Call(f_array_create, 4, 0);
  ksl.global[v_g_battle_ui_visible] = true;
  for (int32_t colour = 0; colour < 2; ++colour) {
    const ksl::Value die = ksl.Call(ksl_Script_instance_create, kDieX[colour], kDieY, kObjDie);
    ksl.With(die, [&] {
      ksl.self[v_color] = colour;
      ksl.self[v_value] = 0;  // the body alone
    });
  }
}

// How many pixels of the box at (x, kDieY) show each of the first two rows' colours.
std::pair<int32_t, int32_t> CountRows(ksl::Context& ksl, int32_t x0) {
  const ksl::Value surface = ksl::BuiltInVariable(v_application_surface);
  const double scale = ksl.Call(f_surface_get_width, surface).Real() / ksl::BuiltInVariable(v_room_width).Real();
  std::pair<int32_t, int32_t> counts{0, 0};
  for (int32_t y = kDieY - kBox; y < kDieY + kBox; ++y) {
    for (int32_t x = x0 - kBox; x < x0 + kBox; ++x) {
      const uint32_t pixel =
          uint32_t(ksl.Call(f_surface_getpixel_ext, surface, int32_t(x * scale), int32_t(y * scale)).Real()) & 0xFFFFFFu;
      counts.first += pixel == kRows[0] ? 1 : 0;
      counts.second += pixel == kRows[1] ? 1 : 0;
    }
  }
  return counts;
}

void AfterFrame() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++g_frame;
  if (g_frame == kMakeAt) MakePaletteAndDice(ksl);
  if (g_frame != kFrames) return;
  const auto red = CountRows(ksl, kDieX[0]);
  const auto green = CountRows(ksl, kDieX[1]);
  const std::string report = "dice " + std::to_string(ksl.Call(f_instance_number, kObjDie).Int()) + "\ncolour0 " +
                             std::to_string(red.first) + " " + std::to_string(red.second) + "\ncolour1 " +
                             std::to_string(green.first) + " " + std::to_string(green.second) + "\n";
  const ksl::Value file = ksl.Call(f_file_text_open_write, "dice.txt");
  ksl.Call(f_file_text_write_string, file, report.c_str());
  ksl.Call(f_file_text_close, file);
}

void RunAndCheck(const std::vector<std::string>& extra) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_dice_palette_run");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, DefaultDataFile(), kFrames, AfterFrame, extra),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "dice.txt");
  int dice = -1, own0 = -1, other0 = -1, other1 = -1, own1 = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "dice %d\ncolour0 %d %d\ncolour1 %d %d", &dice, &own0, &other0, &other1, &own1),
            5)
      << report << kvrun_child::ReadText(folder.Log());
  EXPECT_EQ(dice, 2);
  EXPECT_GT(own0, kBox * kBox / 4) << "the colour-0 die shows palette row 0";
  EXPECT_EQ(other0, 0);
  EXPECT_GT(own1, kBox * kBox / 4) << "the colour-1 die shows palette row 1";
  EXPECT_EQ(other1, 0);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(DicePaletteKvrun, KvrunDrawsEachDieInItsPaletteRow) { RunAndCheck({}); }

TEST(DicePaletteKvrun, TheDiceDrawInTheirRowsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace game_test
