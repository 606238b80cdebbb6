// kvrun on the default data in the battle room, off-screen and once in a window: the test enters
// a battle (the fleet against the dummy), gives the battle controller the drawing state its set-up
// leaves, lets its own first draft roll onto the tray and, late in the run, switches the highlight
// circle on. The frames read back show the scene's backdrop, the dice and the wound buttons in
// their placeholder colours where they stand, the hero's name plate in black at the top left, and
// outside the circle the screen darkened to 40 % of the frame before. The window run also writes
// that battle frame, read back from the game's frame buffer, as a PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSLGraphics.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/game/battle/BattleDrawSupport.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"

KV_DECLARE_SCRIPT(define_globals);
KV_VARIABLE(application_surface);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_free);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear);
KV_FUNCTION(room_goto);
KV_FUNCTION(instance_exists);

namespace battle_test {
namespace {

using namespace battle;

constexpr int32_t kFrames = 150;
constexpr int32_t kCircleFrame = 140;
constexpr int32_t kCheckFrame = 142;
constexpr int32_t kFarPoints[][2] = {{12, 60}, {470, 60}, {20, 262}, {470, 262}, {420, 130}};

int32_t g_Frame = 0;
bool g_Configured = false;
bool g_Window = false;
std::string g_Report;
std::string g_PngPath;
std::vector<uint32_t> g_Before;

std::vector<CInstance*> ObjectInstances(int32_t objectIndex) {
  std::vector<CInstance*> out;
  CObjectDef* object = Object_Get(objectIndex);
  if (object == nullptr) return out;
  for (auto* node = object->allInstances.First(); node != nullptr; node = node->newer) {
    if ((node->item->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0) out.push_back(node->item);
  }
  return out;
}

uint32_t SurfacePixel(ksl::Context& ksl, const Value& surface, int32_t x, int32_t y) {
  return uint32_t(ksl.Call(f_surface_getpixel_ext, surface, x, y).Real());
}
// A room pixel of the last frame (0xBBGGRR), from the application surface at the window's scale.
uint32_t Pixel(ksl::Context& ksl, int32_t x, int32_t y) {
  const Value app = ksl::BuiltInVariable(v_application_surface);
  const int32_t scale = std::max(1, ksl.Call(f_surface_get_width, app).Int() / 480);
  return SurfacePixel(ksl, app, x * scale, y * scale) & 0xFFFFFFu;
}

// The instance's own picture alone on a black canvas: its opaque pixels, compared with the frame.
// Answers how many of the first few opaque pixels the frame shows in the same colour.
int32_t ShownAlone(ksl::Context& ksl, CInstance* instance, int32_t* opaque) {
  const Value alone = ksl.Call(f_surface_create, 480, 270);
  ksl::SurfaceSetTarget(alone.Int());
  ksl.Call(f_draw_clear, 0);
  Graphics_DrawSelf(instance);
  ksl.Call(f_surface_reset_target);
  const int32_t cx = int32_t(instance->x), cy = int32_t(instance->y);
  int32_t matching = 0;
  *opaque = 0;
  for (int32_t dy = -4; dy <= 4 && *opaque < 4; dy += 2) {
    for (int32_t dx = -4; dx <= 4 && *opaque < 4; dx += 2) {
      const int32_t x = cx + dx + 4, y = cy + dy + 4;
      const uint32_t ref = SurfacePixel(ksl, alone, x, y);
      if ((ref >> 24) != 0xFF) continue;
      ++*opaque;
      matching += (ref & 0xFFFFFFu) == Pixel(ksl, x, y) ? 1 : 0;
    }
  }
  ksl.Call(f_surface_free, alone);
  return matching;
}

// Each kind of element: how many stand in the room, and whether each one that has a picture of
// its own shows it where it stands (elements whose drawing is their own Draw event are counted).
std::string Elements(ksl::Context& ksl, int32_t object, const char* name) {
  int32_t shown = 0, pictures = 0, placed = 0;
  for (CInstance* i : ObjectInstances(object)) {
    ++placed;
    if (i->sprite_index < 0) continue;
    int32_t opaque = 0;
    const int32_t matching = ShownAlone(ksl, i, &opaque);
    if (opaque == 0) continue;
    ++pictures;
    shown += matching == opaque ? 1 : 0;
  }
  std::string line = std::string(name) + " " + std::to_string(placed) + " placed, ";
  if (shown == pictures) return line + "pictures shown\n";
  return line + std::to_string(shown) + "/" + std::to_string(pictures) + " pictures shown\n";
}

// The battle frame as the game's frame buffer (the application surface) holds it, as a PNG.
void WritePng(ksl::Context& ksl) {
  std::vector<uint8_t> rgba(size_t(480) * 270 * 4);
  for (int32_t y = 0; y < 270; ++y) {
    for (int32_t x = 0; x < 480; ++x) {
      const uint32_t c = Pixel(ksl, x, y);
      uint8_t* out = &rgba[(size_t(y) * 480 + size_t(x)) * 4];
      out[0] = uint8_t(c), out[1] = uint8_t(c >> 8), out[2] = uint8_t(c >> 16), out[3] = 0xFF;
    }
  }
  int32_t size = 0;
  uint8_t* png = PNG_Encode(rgba.data(), 480, 270, &size);
  if (png == nullptr) return;
  std::ofstream(g_PngPath, std::ios::binary).write(reinterpret_cast<const char*>(png), size);
  KV_FREE(png);
}

void Check(ksl::Context& ksl) {
  int32_t darkened = 0;
  for (size_t k = 0; k < std::size(kFarPoints); ++k) {
    const uint32_t now = Pixel(ksl, kFarPoints[k][0], kFarPoints[k][1]);
    bool ok = true;
    for (int32_t shift = 0; shift < 24; shift += 8) {
      const double was = double((g_Before[k] >> shift) & 0xFF), is = double((now >> shift) & 0xFF);
      ok = ok && std::fabs(is - 0.4 * was) <= 3;
    }
    darkened += ok ? 1 : 0;
  }
  const uint32_t backdrop = Pixel(ksl, 240, 60);
  g_Report += "backdrop " + std::string(backdrop != 0 ? "shown" : "black") + "\n";
  g_Report += Elements(ksl, kObjDie, "dice");
  g_Report += Elements(ksl, kObjWoundBtn, "wound buttons");
  g_Report += "plate " + std::string(Pixel(ksl, 30, 15) == 0 ? "black" : "missing") + "\n";
  g_Report += "darkened " + std::to_string(darkened) + "/" + std::to_string(std::size(kFarPoints)) + "\n";
  if (g_Window) WritePng(ksl);


}

void BeforeFrame() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++g_Frame;
  if (g_Frame == 2) {
    ksl.Call(ksl_Script_define_globals);
    game_test::SetStartStatTable();
    game_test::CallBuiltin("variable_global_set", {"g_current_zone", 0});
    game_test::CallBuiltin("variable_global_set", {"g_character_name", Array({"fleet", "dummy"})});
    ksl.Call(f_room_goto, kBattleRoom);
  }
  if (!g_Configured && g_Frame > 2 && ksl.Call(f_instance_exists, kObjBattle).Truth()) {
    g_Configured = true;
    const Value battle = double(ObjectInstances(kObjBattle).front()->id);
    SetDrawState(battle);
    SetField(battle, "hud_names_wait", 0);
    SetField(battle, "hud_names_a", 1);
    game_test::CallBuiltin("variable_global_set", {"g_battle_ui_visible", true});
    game_test::CallBuiltin("variable_global_set", {"DIP_battle_names", true});
  }
  if (g_Frame == kCircleFrame) {
    g_Before.clear();
    for (const auto& p : kFarPoints) g_Before.push_back(Pixel(ksl, p[0], p[1]));
    const Value battle = double(ObjectInstances(kObjBattle).front()->id);
    SetField(battle, "hicircle_state", 1);
    SetField(battle, "hicircle_x", 240);
    SetField(battle, "hicircle_y", 140);
    SetField(battle, "hicircle_width", 48);
    SetField(battle, "hicircle_width_dest", 48);
  }
  if (g_Frame == kCheckFrame) Check(ksl);
}

std::string Report() { return g_Report; }

// The dice are the battle's own drafts' (its Create starts the first draft; the count is the run's).
constexpr const char* kReport =
    "report:\nbackdrop shown\ndice [1-9][0-9]* placed, pictures shown\nwound buttons [0-9]+ placed, pictures shown\n"
    "plate black\ndarkened 5/5\n";

void RunAndCheck(bool window, const char* prefix) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path folder = test_folder::Fresh(std::string(prefix) + "_frame");
  const std::filesystem::path png = folder / "battle.png";
  g_PngPath = png.string();
  g_Window = window;
  EXPECT_EXIT(game_test::RunKvrunInProcess({prefix, kFrames, window, BeforeFrame, Report}),
              ::testing::ExitedWithCode(0), kReport);
  if (window) {
    EXPECT_TRUE(std::filesystem::exists(png));
  }
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder);
}

TEST(BattleDrawRun, KvrunDrawsTheBattleWithItsPlatesAndTheHighlightCircle) { RunAndCheck(false, "kv_battle_draw"); }

TEST(BattleDrawRun, TheBattleFrameDrawnInAWindowShowsItsElementsOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck(true, "kv_battle_draw_window");
}

}  // namespace
}  // namespace battle_test
