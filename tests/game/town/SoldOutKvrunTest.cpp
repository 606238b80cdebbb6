// kvrun on the default data: on the third frame the last item of a trade is bought from a slot,
// whose sold-out stamp the running program's frames then draw beside it. The last frame's
// application surface where the stamp lands is compared with the same place before the
// purchase: the stamp's pixels are there. Once off-screen and once in a window on a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(sold_out);
KV_VARIABLE(application_surface);
KV_VARIABLE(room_width);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(instance_create_depth);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace town_test {
namespace {

constexpr int32_t kBuyAt = 3, kFrames = kBuyAt + 2;  // a one-frame stamp plays for three steps
constexpr int32_t kSlotY = 130;                  // the stamp lands at (158, y + 2)
constexpr int32_t kStampX = 158, kStampY = 132;  // its sprite is 16 x 16 from its corner
constexpr int32_t kPlainObject = 14;

std::vector<uint32_t> g_before;
int32_t g_frame = 0;

// The application surface's colours over the stamp's square, read at the room's scale.
std::vector<uint32_t> StampSquare(ksl::Context& ksl) {
  const ksl::Value surface = ksl::BuiltInVariable(v_application_surface);
  const double scale = ksl.Call(f_surface_get_width, surface).Real() / ksl::BuiltInVariable(v_room_width).Real();
  std::vector<uint32_t> colours;
  for (int32_t dy = 2; dy < 14; ++dy) {
    for (int32_t dx = 2; dx < 14; ++dx) {
      const ksl::Value c = ksl.Call(f_surface_getpixel_ext, surface, int32_t((kStampX + dx) * scale), int32_t((kStampY + dy) * scale));
      colours.push_back(uint32_t(c.Real()) & 0xFFFFFFu);
    }
  }
  return colours;
}

void AfterFrame() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++g_frame;
  if (g_frame == kBuyAt) {
    g_before = StampSquare(ksl);
    // The slot whose purchase emptied the trade container (a plain instance made first takes the
    // id the first one made after the start can share with the start room's).
    ksl.Call(f_instance_create_depth, 0, 0, 0, kPlainObject);
    const ksl::Value slot = ksl.Call(f_instance_create_depth, 140, kSlotY, 0, kPlainObject);
    auto* self = static_cast<KVObjectBase*>(Instance_FindById(slot.Int()));
    ksl::Value ignored;
    ksl_Script_sold_out(self, self, ignored.Raw(), 0, nullptr);
  }
  if (g_frame != kFrames) return;
  const std::vector<uint32_t> after = StampSquare(ksl);
  int32_t changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != g_before[i] ? 1 : 0;
  const ksl::Value file = ksl.Call(f_file_text_open_write, "stamp.txt");
  ksl.Call(f_file_text_write_string, file, ("changed " + std::to_string(changed) + "\n").c_str());
  ksl.Call(f_file_text_close, file);
}

void RunAndCheck(const std::vector<std::string>& extra) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_sold_out_run");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, game_test::DefaultDataFile(), kFrames, AfterFrame, extra),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "stamp.txt");
  int changed = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "changed %d", &changed), 1) << report << kvrun_child::ReadText(folder.Log());
  EXPECT_GT(changed, 12 * 12 / 2) << "the stamp is drawn beside the slot";
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(SoldOutKvrun, KvrunDrawsTheStampOfTheLastPurchase) { RunAndCheck({}); }

TEST(SoldOutKvrun, TheStampDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace town_test
