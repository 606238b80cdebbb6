// A whole run with precise and nine-slice sprites: kvrun on a data file that kvdpack packed from
// PNG files, with a disc sprite (precise masks) shown by two instances and a nine-slice panel. The
// mover's Step event moves it towards the other disc, draws both sprites and reads pixels back;
// its collision event with the other instance writes where it was. The boxes overlap frames
// before the discs' opaque pixels do, and the event must wait for the pixels. A copy of the disc
// made at run time reads its frame back from the page and saves it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(x);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);
KV_FUNCTION(sprite_duplicate);
KV_FUNCTION(sprite_save);

namespace {

constexpr int kDiscSize = 16;
constexpr int kStartX = 18, kStep = 2, kMoverY = 40;  // the mover's path
constexpr int kTargetX = 40, kTargetY = 52;           // the other disc, lower by 12
constexpr int kPanelX = 8, kPanelY = 70;              // the panel drawn 3 x 2 times its size
constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlack = 0xFF000000u;

// The disc's opaque pixels: within 7.5 of the frame's centre.
bool DiscOpaque(int x, int y) {
  const float dx = x + 0.5f - kDiscSize / 2.0f, dy = y + 0.5f - kDiscSize / 2.0f;
  return dx * dx + dy * dy <= 7.5f * 7.5f;
}

// The panel: 12 x 12, corners red, edges blue, centre green (borders of 4).
uint32_t PanelPixel(int x, int y) {
  const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
  if (edgeX && edgeY) return kRed;
  return edgeX || edgeY ? kBlue : kGreen;
}

// Where the Step event reads back: the mover's centre and transparent corner, and the panel (36 x 24 at
// (8, 70)): a corner, the top edge just past the corner, the centre, the right edge.
constexpr int kPoints[][2] = {{8, 8}, {0, 0}, {kPanelX + 1, kPanelY + 1}, {kPanelX + 6, kPanelY + 1},
                              {kPanelX + 18, kPanelY + 12}, {kPanelX + 34, kPanelY + 12}};

}  // namespace

// Create: a copy of the data file's disc reads its frame back from the page, so it can be saved;
// the data file's own sprite has no bitmaps to save.
KV_OBJECT_EVENT(obj_disc_mover, Create, 0) {
  const ksl::Value copy = ksl.Call(f_sprite_duplicate, 0);
  ksl.Call(f_sprite_save, copy, 0, "copy.png");
  ksl.Call(f_sprite_save, 0, 0, "original.png");
}

KV_OBJECT_EVENT(obj_disc_mover, Step, 0) {
  ksl.self[v_x] += ksl::Value(kStep);
  const ksl::Value x = ksl.self[v_x].Get();
  ksl.Call(f_draw_clear, 0x000000);
  ksl.Call(f_draw_sprite, 0, 0, x, kMoverY);
  ksl.Call(f_draw_sprite_ext, 1, 0, kPanelX, kPanelY, 3, 2, 0, 0xFFFFFF, 1);
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "pixels.txt");
  for (int i = 0; i < 6; ++i) {
    const ksl::Value px = i < 2 ? x + ksl::Value(kPoints[i][0]) : ksl::Value(kPoints[i][0]);
    const int py = i < 2 ? kMoverY + kPoints[i][1] : kPoints[i][1];
    ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, ksl.Call(f_draw_getpixel_ext, px, py)));
    ksl.Call(f_file_text_write_string, file, " ");
  }
  ksl.Call(f_file_text_close, file);
}

// The first collision with the other disc: where the mover was.
KV_OBJECT_EVENT(obj_disc_mover, Collision, 1) {
  static bool written = false;
  if (written) return;
  written = true;
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "hit.txt");
  ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, ksl.self[v_x].Get()));
  ksl.Call(f_file_text_close, file);
}

namespace {

using kvrun_child::WriteText;

bool WritePng(const fs::path& path, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
  std::vector<uint32_t> rgba(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) rgba[size_t(y) * w + x] = pixel(x, y);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = uint32_t(w);
  png.height = uint32_t(h);
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// The first mover x (on its path) at which an opaque pixel of one disc lies on one of the other.
int FirstTouch() {
  for (int mx = kStartX + kStep; mx < kTargetX + kDiscSize; mx += kStep) {
    for (int y = 0; y < kDiscSize; ++y) {
      for (int x = 0; x < kDiscSize; ++x) {
        const int tx = mx + x - kTargetX, ty = kMoverY + y - kTargetY;
        if (DiscOpaque(x, y) && tx >= 0 && ty >= 0 && tx < kDiscSize && ty < kDiscSize && DiscOpaque(tx, ty)) {
          return mx;
        }
      }
    }
  }
  return -1;
}

TEST(SpriteCollisionRunTest, PreciseDiscsCollideOnlyWhenOpaquePixelsMeetAndThePanelKeepsItsCorners) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_sprite_collision_run");
  const fs::path& dir = run.dir;
  ASSERT_TRUE(WritePng(dir / "disc.png", kDiscSize, kDiscSize,
                       [](int x, int y) { return DiscOpaque(x, y) ? kRed : 0u; }));
  ASSERT_TRUE(WritePng(dir / "panel.png", 12, 12, PanelPixel));
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({"header": {"gameName": "spritecollide", "windowWidth": 96, "windowHeight": 96, "roomOrder": [0]},
                "sprites": [{"name": "spr_disc", "frames": ["disc.png"], "collision": "precise"},
                            {"name": "spr_panel", "frames": ["panel.png"], "collision": "rectangle",
                             "nineSlice": {"left": 4, "top": 4, "right": 4, "bottom": 4}}]})", &d));
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object mover;
  mover.name = "obj_disc_mover";
  mover.sprite = 0;
  mover.events = {kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_disc_mover_Create_0")},
                  kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL,
                                   CompiledGame_FindCodeIndex("ksl_Object_obj_disc_mover_Step_0")},
                  kvd::ObjectEvent{EVENT_COLLISION, 1,
                                   CompiledGame_FindCodeIndex("ksl_Object_obj_disc_mover_Collision_1")}};
  kvd::Object target;
  target.name = "obj_disc_target";
  target.sprite = 0;
  d.objects = std::vector<std::optional<kvd::Object>>{mover, target};
  kvd::Room room;
  room.name = "rm_sprite_collision";
  room.width = room.height = 96;
  kvd::RoomInstance placedMover;
  placedMover.id = 100001;
  placedMover.x = kStartX;
  placedMover.y = kMoverY;
  kvd::RoomInstance placedTarget;
  placedTarget.id = 100002;
  placedTarget.object = 1;
  placedTarget.x = kTargetX;
  placedTarget.y = kTargetY;
  room.instances = {placedMover, placedTarget};
  d.rooms = std::vector<std::optional<kvd::Room>>{room};
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  constexpr int kFrames = 9;
  EXPECT_EXIT(kvrun_child::Run(run.Args(kFrames), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const std::string logText = test_files::ReadFile(log);
  // The boxes overlap from x = 26 on; the discs touch later.
  const int touch = FirstTouch();
  ASSERT_GT(touch, kTargetX - kDiscSize + kStep);
  ASSERT_LE(touch, kStartX + kStep * kFrames);
  const std::string hit = test_files::ReadFile(dir / "home" / "spritecollide" / "hit.txt");
  EXPECT_EQ(hit, std::to_string(touch)) << logText;
  const std::string pixels = test_files::ReadFile(dir / "home" / "spritecollide" / "pixels.txt");
  // The disc's centre and its transparent corner; the panel's corner keeps its 4 pixels,
  // so just past it lies the stretched top edge; then the centre and the right edge.
  const std::string expected = std::to_string(kRed) + " " + std::to_string(kBlack) + " " + std::to_string(kRed) +
                               " " + std::to_string(kBlue) + " " + std::to_string(kGreen) + " " +
                               std::to_string(kBlue) + " ";
  EXPECT_EQ(pixels, expected) << logText;
  // The copy's frame, read back from its page, is the disc.
  png_image saved{};
  saved.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&saved, (dir / "home" / "spritecollide" / "copy.png").c_str())) << logText;
  saved.format = PNG_FORMAT_RGBA;
  std::vector<uint32_t> copy(size_t(saved.width) * saved.height);
  ASSERT_TRUE(png_image_finish_read(&saved, nullptr, copy.data(), 0, nullptr));
  ASSERT_EQ(saved.width, uint32_t(kDiscSize));
  ASSERT_EQ(saved.height, uint32_t(kDiscSize));
  for (int y = 0; y < kDiscSize; ++y) {
    for (int x = 0; x < kDiscSize; ++x) {
      EXPECT_EQ(copy[size_t(y) * kDiscSize + x] >> 24, DiscOpaque(x, y) ? 255u : 0u) << x << ", " << y;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "home" / "spritecollide" / "original.png"));
  EXPECT_NE(logText.find("sprite_save() failed - no bitmap data available"), std::string::npos);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
