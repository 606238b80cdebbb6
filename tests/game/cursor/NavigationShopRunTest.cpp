// The town's shop played with a pad alone (a pad connected at the start, no mouse): A opens the
// shop, down walks its list to the end as the list scrolls, A buys the last item, B closes the
// shop, and Y toggles the bottom bar, whose buttons and slots the d-pad reaches. The frame
// shows the reticle round the last item.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/cursor/ReticlePixels.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/MapReading.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestFolder.h"

namespace game_test {
namespace {

using ksl::Value;

constexpr int32_t kTownRoom = 2;
constexpr int32_t kObjControl = 76, kObjTownBuilding = 79, kObjBtn = 84, kObjInvBtn = 90;
constexpr int32_t kPadA = 0x8001, kPadB = 0x8002, kPadY = 0x8004;
constexpr int32_t kShop = 3;
constexpr int32_t kPadUp = 0x800D, kPadDown = 0x800E, kPadLeft = 0x800F, kPadRight = 0x8010;

class NavigationShopRun : public ::testing::Test {
 protected:
  void TearDown() override {
    if (run) { EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front(); }
    run.reset();
    if (!HasFailure() && !folder.empty()) std::filesystem::remove_all(folder);
  }
  CInstance* Control() { return run->Instances(kObjControl).front(); }
  // What the drawn reticle stands on; the cursor's own target (gp_current_btn) only checks it.
  Value Current() { return screen::ReticleOnId(*run); }
  // The current target: "building 3", "slot 2" (an item slot of the shop's list), "button 121".
  std::string Standing() {
    const Value c = Current();
    if (c.Real() < 0 || !CallBuiltin("instance_exists", {c}).Truth()) return "nothing";
    const double object = CallBuiltin("variable_instance_get", {c, "object_index"}).Real();
    const int32_t type = CallBuiltin("variable_instance_get", {c, "type"}).Int();
    if (object == kObjInvBtn) {
      const bool list = CallBuiltin("variable_instance_get", {c, "alignment"}).Real() == 1;
      return (list ? "slot " : "own slot ") + std::to_string(type);
    }
    return (object == kObjTownBuilding ? "building " : object == kObjBtn ? "button " : "other ") + std::to_string(type);
  }
  bool Until(const std::function<bool()>& done, int32_t frames) {
    for (int32_t i = 0; i < frames && !done(); ++i) run->Frames(1);
    return done();
  }
  void Tap(int32_t button) {
    run->PadButton(0, button, true);
    run->Frames(3);
    run->PadButton(0, button, false);
    run->Frames(4);
  }
  std::filesystem::path folder;
  std::unique_ptr<GameRun> run;
};

TEST_F(NavigationShopRun, AOpensTheShopDownWalksItsListAsItScrollsABuysBClosesAndYTogglesTheBar) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  folder = test_folder::Fresh("kv_navigation_shop");
  run = std::make_unique<GameRun>(RunOptions{.padsAtStart = 1});
  ASSERT_TRUE(run->Running()) << run->ConsoleText();
  run->Frames(1);
  if (run->Global("g_data").IsUndefined()) CallScript(ScriptNamed("build_data"), {});
  run->EnterRoom(1);
  CallScript(ScriptNamed("game_start"), {true});
  run->Frames(1);
  ASSERT_EQ(run->Room(), kTownRoom);
  // A campaign far enough on that every building is open, a purse, and a shop of six items: more
  // than its list shows.
  run->SetGlobal("g_quest_progression", 9);
  run->SetGlobal("g_quests_completed", 4);
  run->SetGlobal("g_buildings_introduced", 3);
  run->SetGlobal("g_gold", 999);
  CallBuiltin("array_set", {run->Global("g_building_level"), kShop, 3});
  CallScript(ScriptNamed("apply_town_upgrades"), {kShop, false});
  CallScript(ScriptNamed("shop_init"), {});
  run->Frames(120);
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
  ASSERT_EQ(Standing(), "building 5");

  // Left to the shop, A opens it: the cursor on its first item.
  Tap(kPadLeft);
  ASSERT_EQ(Standing(), "building 3");
  Tap(kPadA);
  ASSERT_TRUE(Until([&] { return screen::TownWindowShown(*run) == kShop && Standing() == "slot 0"; }, 120))
      << "A opened no shop: " << Standing();
  EXPECT_EQ(run->Global("g_town_window").Real(), kShop);
  const int32_t items = ArrayAt(run->Global("g_inv_size"), 1).Int();
  ASSERT_EQ(items, 6);
  // Down walks the list to its end; the list scrolls as the cursor passes its last shown row.
  // The reticle spans each row's slot and the hover frame beside it; the cursor stands on the slot.
  EXPECT_EQ(run->Variable(Control(), "gp_current_btn").Real(), Current().Real());
  for (int32_t i = 1; i < items; ++i) {
    Tap(kPadDown);
    run->Frames(10);  // the glide
    EXPECT_EQ(Standing(), "slot " + std::to_string(i));
    EXPECT_EQ(run->Variable(Control(), "gp_current_btn").Real(), Current().Real());
  }
  EXPECT_GT(run->Global("g_shop_scroll").Real(), 0) << "the list scrolled";
  EXPECT_FALSE(run->Variable(Control(), "gp_shop_lerping").Truth()) << "the glide ended";
  run->Frames(40);
  // The bounds are read out at once: the array is the controller's, replaced as it steps and
  // collected once the frames after it run.
  double drawn[4];
  {
    const Value b = run->Variable(Control(), "gp_reticle_bounds");
    for (int32_t i = 0; i < 4; ++i) drawn[i] = ArrayAt(b, i).Real();
  }
  const std::string png = (folder / "shop.png").string();
  ASSERT_TRUE(run->WriteFramePng(png));
  EXPECT_TRUE(ReticleCornersIn(png, drawn).All()) << "the reticle round the last item";

  // A buys it; B closes the shop.
  const double gold = run->Global("g_gold").Real();
  Tap(kPadA);
  EXPECT_TRUE(Until([&] { return run->Global("g_gold").Real() < gold; }, 60)) << "A bought nothing";
  Tap(kPadB);
  ASSERT_TRUE(Until([&] { return screen::TownWindowShown(*run) == -1; }, 120)) << "B left the shop open";
  EXPECT_EQ(run->Global("g_town_window").Real(), -1);
  run->Frames(30);

  // Y toggles the bottom bar (the town shows it at rest); with the bar up the d-pad reaches its
  // buttons and slots.
  const bool shown = screen::BottomBarShown(*run);
  EXPECT_EQ(run->Global("g_bottom_bar_visible").Truth(), shown);
  Tap(kPadY);
  ASSERT_TRUE(Until([&] { return screen::BottomBarShown(*run) != shown; }, 60)) << "Y left the bar";
  if (shown) {
    run->Frames(30);
    Tap(kPadY);
    ASSERT_TRUE(Until([&] { return screen::BottomBarShown(*run); }, 60)) << "Y brought no bar back";
  }
  EXPECT_TRUE(run->Global("g_bottom_bar_visible").Truth());
  run->Frames(30);
  std::set<double> bar;
  for (int32_t object : {kObjBtn, kObjInvBtn}) {
    for (CInstance* t : run->Instances(object)) {
      if (t->object_index == object && CallScript(ScriptNamed("gp_is_valid_btn"), {t->id}, Control()).Truth()) {
        bar.insert(t->id);
      }
    }
  }
  std::set<double> stood = {Current().Real()};
  for (int32_t button : {kPadDown, kPadRight, kPadUp, kPadLeft, kPadDown, kPadRight}) {
    for (int32_t i = 0; i < 8; ++i) {
      Tap(button);
      stood.insert(Current().Real());
    }
  }
  for (double id : bar) {
    EXPECT_TRUE(stood.count(id)) << "the bar's " << CallBuiltin("variable_instance_get", {id, "type"}).Real()
                                 << " not reached";
  }
}

}  // namespace
}  // namespace game_test
