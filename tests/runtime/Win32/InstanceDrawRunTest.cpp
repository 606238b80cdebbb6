// A whole run of the instance pass: instances without a Draw event show their own sprite. The
// sprite spr_frames has four 8 x 8 frames, red, green, blue and white; a controller sets the draw
// alpha to 0.5 in Draw Begin and back to 1 in Draw End. An untransformed instance is drawn white at
// that draw alpha, a tinted one at its own alpha; an image index of -0.5 truncates to frame 0. A
// second sprite has lost its frame's page entry, so drawing it, plain or scaled, names the failing
// path on the console. An instance made without a sprite is given one by its first step, and is
// drawn from then on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(image_index);
KV_VARIABLE(image_speed);
KV_VARIABLE(image_blend);
KV_VARIABLE(image_xscale);
KV_VARIABLE(sprite_index);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(screen_save_part);

namespace {
constexpr int kShotFrame = 3;
int g_Frame = 0;
}  // namespace

KV_OBJECT_EVENT(obj_id_plain, Create, 0) { ksl.self[v_image_speed] = 0; }

// Frame 3 (white) tinted yellow: no longer untransformed.
KV_OBJECT_EVENT(obj_id_tinted, Create, 0) {
  ksl.self[v_image_speed] = 0;
  ksl.self[v_image_index] = 3;
  ksl.self[v_image_blend] = 0x00FFFF;
}

// The broken sprite's frame loses its page entry (the entries are the data file's; the array
// stays owned); the second instance of it is drawn at half width.
KV_OBJECT_EVENT(obj_id_broken, Create, 0) {
  Sprite_Get(1)->frameEntries[0] = nullptr;
}
KV_OBJECT_EVENT(obj_id_broken_scaled, Create, 0) {
  Sprite_Get(1)->frameEntries[0] = nullptr;
  ksl.self[v_image_xscale] = 0.5;
}

// Frame 1 (green), once the step has given it the sprite.
KV_OBJECT_EVENT(obj_id_late, Step, 0) {
  ksl.self[v_sprite_index] = 0;
  ksl.self[v_image_speed] = 0;
  ksl.self[v_image_index] = 1;
}

KV_OBJECT_EVENT(obj_id_control, Step, 0) { ++g_Frame; }
// After the step's animation (which wraps a negative index), the plain instance shows -0.5.
KV_OBJECT_EVENT(obj_id_control, Draw, 72) {
  if (CInstance* plain = Instance_FindById(100001)) plain->image_index = -0.5f;
  ksl.Call(f_draw_set_alpha, 0.5);
}
KV_OBJECT_EVENT(obj_id_control, Draw, 73) { ksl.Call(f_draw_set_alpha, 1); }
KV_OBJECT_EVENT(obj_id_control, Draw, 64) {
  if (g_Frame == kShotFrame) ksl.Call(f_screen_save_part, "frame.png", 0, 0, 64, 16);
}

namespace {

std::vector<uint8_t> Square(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba(8 * 8 * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
  return rgba;
}

using kvrun_child::CodeEvent;
using kvrun_child::EventObject;

TEST(InstanceDrawRunTest, AnInstanceWithoutADrawEventTakesTheSimpleOrTheFullPathByItsTransform) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_instance_draw_run");
  const char* names[] = {"r.png", "g.png", "b.png", "w.png"};
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int i = 0; i < 4; ++i) {
    test_png::Write(folder.dir / names[i], 8, 8, Square(colours[i][0], colours[i][1], colours[i][2]));
  }
  kvrun_child::WriteText(folder.dir / "game.json", R"({
    "header": {"gameName": "instancedrawrun", "windowWidth": 64, "windowHeight": 16, "roomOrder": [0]},
    "sprites": [{"name": "spr_frames", "frames": ["r.png", "g.png", "b.png", "w.png"]},
                {"name": "spr_broken", "frames": ["w.png"]}],
    "rooms": [{"name": "rm_id", "width": 64, "height": 16, "speed": 30, "backgroundColour": 0,
               "instances": [{"object": 0, "id": 100001, "x": 0, "y": 0},
                             {"object": 1, "id": 100002, "x": 16, "y": 0},
                             {"object": 2, "id": 100003, "x": 32, "y": 0},
                             {"object": 3, "id": 100004, "x": 40, "y": 0},
                             {"object": 4, "id": 100005, "x": 0, "y": 0},
                             {"object": 5, "id": 100006, "x": 48, "y": 0}],
               "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0,
                           "instances": [100001, 100002, 100003, 100004, 100005, 100006]}]}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((folder.dir / "game.json").string(), &d, &error)) << error;
  d.objects = std::vector<std::optional<kvd::Object>>{
      EventObject("obj_id_plain", 0, 0, {CodeEvent(EVENT_CREATE, 0, "ksl_Object_obj_id_plain_Create_0")}),
      EventObject("obj_id_tinted", 0, 0, {CodeEvent(EVENT_CREATE, 0, "ksl_Object_obj_id_tinted_Create_0")}),
      EventObject("obj_id_broken", 1, 0, {CodeEvent(EVENT_CREATE, 0, "ksl_Object_obj_id_broken_Create_0")}),
      EventObject("obj_id_broken_scaled", 1, 0, {CodeEvent(EVENT_CREATE, 0, "ksl_Object_obj_id_broken_scaled_Create_0")}),
      EventObject("obj_id_control", -1, 0,
             {CodeEvent(EVENT_STEP, 0, "ksl_Object_obj_id_control_Step_0"),
              CodeEvent(EVENT_DRAW, 72, "ksl_Object_obj_id_control_Draw_72"),
              CodeEvent(EVENT_DRAW, 73, "ksl_Object_obj_id_control_Draw_73"),
              CodeEvent(EVENT_DRAW, 64, "ksl_Object_obj_id_control_Draw_64")}),
      EventObject("obj_id_late", -1, 0, {CodeEvent(EVENT_STEP, 0, "ksl_Object_obj_id_late_Step_0")})};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvd::WriteFile(folder.Data(), kvd::Build(d)));
  EXPECT_EXIT(kvrun_child::Run(folder.Args(5), folder.Home()), ::testing::ExitedWithCode(0), "");
  const std::string log = kvrun_child::ReadText(folder.Log());

  int w = 0, h = 0;
  const std::vector<uint8_t> shot = test_png::Read(folder.dir / "home" / "instancedrawrun" / "frame.png", &w, &h);
  ASSERT_EQ(w, 64) << log;
  auto at = [&](int x, int y) {
    const uint8_t* p = &shot[size_t((y * w + x) * 4)];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> black{0, 0, 0};
  const std::vector<int> plain = at(4, 4);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_NEAR(plain[0], 128, 2) << "frame 0 (red), truncated from -0.5, at the draw alpha 0.5";
  EXPECT_EQ(plain[1], 0) << "frame 0, not frame 3 (white)";
  EXPECT_EQ(plain[2], 0) << "frame 0, not frame 3 (white)";
  EXPECT_EQ(at(20, 4), (std::vector<int>{255, 255, 0})) << "the tinted instance at its own alpha 1";
  EXPECT_EQ(at(36, 4), black) << "the sprite that lost its page entry draws nothing";
  EXPECT_EQ(at(41, 4), black) << "nor drawn scaled";
  const std::vector<int> late = at(52, 4);
  EXPECT_EQ(late[0], 0) << "the sprite its step gave it, frame 1 (green)";
  EXPECT_GT(late[1], 100) << "the instance made without a sprite is drawn once it has one";
  EXPECT_EQ(late[2], 0) << "frame 1 (green)";
  EXPECT_NE(log.find("Error attempting to draw sprite (9) spr_broken"), std::string::npos)
      << "the untransformed path names its failure\n" << log;
  EXPECT_NE(log.find("Error attempting to draw sprite (3) spr_broken"), std::string::npos)
      << "the full path names its own\n" << log;
  if (!::testing::Test::HasFailure()) fs::remove_all(folder.dir);
}

}  // namespace
