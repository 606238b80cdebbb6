// A whole run of a skeletal sprite: kvrun on a data file whose sprite spr_skel is a skeleton (one
// root bone, a red 8 x 8 region left of it, a blue one right of it, a 32 x 16 bounding box, and a
// looping 100-second animation "idle" with an event key "step" at 0.05 s), shown by an instance at
// (100, 100). The instance's Other event 59 writes the event's name and track; a controller tests
// points and two other instances of the sprite against the bounding box, draws the sprite with
// draw_skeleton at frame 0 and at frame 15 of "turn" (a quarter turn over the first half second),
// draws it with draw_sprite at (50, 40), and saves the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(event_data);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(file_text_open_append);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_writeln);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);
KV_FUNCTION(screen_save_part);
KV_FUNCTION(draw_skeleton);
KV_FUNCTION(draw_sprite);

namespace {

constexpr int kShotFrame = 6;
int g_Frame = 0;

void WriteLine(ksl::Context& ksl, const ksl::Value& text) {
  ksl::Value file = ksl.Call(f_file_text_open_append, "skeleton.txt");
  ksl.Call(f_file_text_write_string, file, text);
  ksl.Call(f_file_text_writeln, file);
  ksl.Call(f_file_text_close, file);
}

}  // namespace

KV_OBJECT_EVENT(obj_sk_body, Other, 59) {
  ksl::Value map = ksl.self[v_event_data].Get();
  WriteLine(ksl, ksl.Call(f_string, "event {0} {1}", ksl.Call(f_ds_map_find_value, map, "name"),
                          ksl.Call(f_ds_map_find_value, map, "track")));
}

KV_OBJECT_EVENT(obj_sk_control, Step, 0) {
  if (++g_Frame != kShotFrame) return;
  CInstance* body = Instance_FindById(100001);
  const bool inside = body != nullptr && body->CollidesWithPoint(110, 104, true);
  const bool outside = body != nullptr && body->CollidesWithPoint(130, 100, true);
  WriteLine(ksl, ksl.Call(f_string, "point {0} {1}", inside ? 1 : 0, outside ? 1 : 0));
  // Two more instances of the skeletal sprite: one whose box overlaps the body's, one below it.
  CInstance* near = Instance_FindById(100003);
  CInstance* below = Instance_FindById(100004);
  const bool meets = body != nullptr && body->Collision_Instance(near, true);
  const bool apart = body != nullptr && body->Collision_Instance(below, true);
  WriteLine(ksl, ksl.Call(f_string, "pair {0} {1}", meets ? 1 : 0, apart ? 1 : 0));
}

KV_OBJECT_EVENT(obj_sk_control, Draw, 0) {
  ksl.Call(f_draw_skeleton, 0, "turn", "", 0, 50, 160, 1, 1, 0, 0xFFFFFF, 1);
  ksl.Call(f_draw_skeleton, 0, "turn", "", 15, 150, 160, 1, 1, 0, 0xFFFFFF, 1);
  ksl.Call(f_draw_sprite, 0, 0, 50, 40);
}

KV_OBJECT_EVENT(obj_sk_control, Draw, 64) {
  if (g_Frame == kShotFrame) ksl.Call(f_screen_save_part, "frame.png", 0, 0, 200, 200);
}

namespace {

using kvrun_child::WriteText;

void BuildData(const fs::path& dir) {
  std::vector<uint8_t> page(16 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &page[size_t(y * 16 + x) * 4];
      p[x < 8 ? 0 : 2] = 255, p[3] = 255;
    }
  }
  test_png::Write(dir / "skel.png", 16, 8, page);
  WriteText(dir / "skel.atlas", "\nskel.png\nsize: 16,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                                "red\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
                                "blue\n  rotate: false\n  xy: 8, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n");
  WriteText(dir / "skel.json", R"({
    "skeleton": {"width": 32, "height": 16},
    "bones": [{"name": "root"}],
    "slots": [{"name": "left", "bone": "root", "attachment": "red"},
              {"name": "right", "bone": "root", "attachment": "blue"},
              {"name": "hit", "bone": "root", "attachment": "box"}],
    "skins": [{"name": "default", "attachments": {
      "left": {"red": {"x": -4, "width": 8, "height": 8}},
      "right": {"blue": {"x": 4, "width": 8, "height": 8}},
      "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-16, -8, 16, -8, 16, 8, -16, 8]}}}}],
    "events": {"step": {}},
    "animations": {"idle": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 100, "angle": 0}]}},
                            "events": [{"time": 0.05, "name": "step"}]},
                   "turn": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90},
                                                                 {"time": 1, "angle": 90}]}}}}})");
  WriteText(dir / "game.json", R"({
    "header": {"gameName": "skeletonrun", "windowWidth": 200, "windowHeight": 200, "roomOrder": [0]},
    "sprites": [{"name": "spr_skel", "skeleton": {"json": "skel.json", "atlas": "skel.atlas", "pages": ["skel.png"]}}],
    "rooms": [{"name": "rm_skel", "width": 200, "height": 200, "speed": 30, "backgroundColour": 0,
               "instances": [{"object": 0, "id": 100001, "x": 100, "y": 100},
                             {"object": 1, "id": 100002, "x": 0, "y": 0},
                             {"object": 2, "id": 100003, "x": 125, "y": 100},
                             {"object": 2, "id": 100004, "x": 100, "y": 130}],
               "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0,
                           "instances": [100001, 100002, 100003, 100004]}]}]})");
}

kvd::ObjectEvent Event(int32_t type, int32_t number, const char* code) {
  return kvd::ObjectEvent{type, number, CompiledGame_FindCodeIndex(code)};
}

void RunAndCheck(const std::vector<std::string>& extra) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kvrun_child::RunFolder folder("kv_skeleton_run");
  BuildData(folder.dir);
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((folder.dir / "game.json").string(), &d, &error)) << error;
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object body, control;
  body.name = "obj_sk_body";
  body.sprite = 0;
  body.events = {Event(EVENT_OTHER, EVENT_OTHER_ANIMATION_EVENT, "ksl_Object_obj_sk_body_Other_59")};
  control.name = "obj_sk_control";
  control.events = {Event(EVENT_STEP, 0, "ksl_Object_obj_sk_control_Step_0"),
                    Event(EVENT_DRAW, 0, "ksl_Object_obj_sk_control_Draw_0"),
                    Event(EVENT_DRAW, 64, "ksl_Object_obj_sk_control_Draw_64")};
  kvd::Object other;
  other.name = "obj_sk_other";
  other.sprite = 0;
  d.objects = std::vector<std::optional<kvd::Object>>{body, control, other};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvd::WriteFile(folder.Data(), kvd::Build(d)));
  std::vector<std::string> args = folder.Args(10);
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EXIT(kvrun_child::Run(args, folder.Home()), ::testing::ExitedWithCode(0), "");
  const std::string log = kvrun_child::ReadText(folder.Log());
  const fs::path saves = folder.dir / "home" / "skeletonrun";
  EXPECT_EQ(kvrun_child::ReadText(saves / "skeleton.txt"), "event step 0\r\npoint 1 0\r\npair 1 0\r\n") << log;
  int w = 0, h = 0;
  const std::vector<uint8_t> shot = test_png::Read(saves / "frame.png", &w, &h);
  ASSERT_EQ(w, 200) << log;
  auto at = [&](int x, int y) {
    const uint8_t* p = &shot[size_t((y * w + x) * 4)];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
  EXPECT_EQ(at(96, 100), red) << "the left region";
  EXPECT_EQ(at(103, 97), blue) << "the right region";
  EXPECT_EQ(at(110, 100), black) << "right of the regions";
  EXPECT_EQ(at(100, 90), black) << "above the regions";
  // draw_skeleton at frame 0: red left of (50, 160), blue right of it.
  EXPECT_EQ(at(45, 160), red) << "draw_skeleton, frame 0: the left region";
  EXPECT_EQ(at(54, 160), blue) << "draw_skeleton, frame 0: the right region";
  EXPECT_EQ(at(50, 152), black) << "draw_skeleton, frame 0: above";
  // draw_sprite hands the skeleton to its renderer: the first animation's pose at (50, 40).
  EXPECT_EQ(at(45, 40), red) << "draw_sprite: the left region";
  EXPECT_EQ(at(54, 40), blue) << "draw_sprite: the right region";
  EXPECT_EQ(at(50, 32), black) << "draw_sprite: above";
  // At frame 15 the root has turned 90 degrees counter-clockwise: red below (150, 160), blue above.
  EXPECT_EQ(at(150, 165), red) << "draw_skeleton, frame 15: the left region turned down";
  EXPECT_EQ(at(150, 155), blue) << "draw_skeleton, frame 15: the right region turned up";
  EXPECT_EQ(at(145, 160), black) << "draw_skeleton, frame 15: nothing left of the turned regions";
  EXPECT_EQ(at(155, 160), black) << "draw_skeleton, frame 15: nothing right of them";
  if (!::testing::Test::HasFailure()) fs::remove_all(folder.dir);
}

TEST(SkeletonRunTest, ASkeletalSpriteShowsItsPoseFiresItsEventAndCollidesByItsBox) { RunAndCheck({}); }

TEST(SkeletonRunTest, TheSkeletonDrawsTheSameInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace

namespace {

// A skeleton whose bone names a parent that does not exist: the sprite stays without skeleton
// data, the loader says why and loading goes on; the start-up then reports the count and the last
// error as an uncaught error, which ends the game.
TEST(SkeletonRunTest, ABadSkeletonTextIsReportedAndLoadingGoesOnToTheStartUpError) {
  kvrun_child::RunFolder folder("kv_skeleton_bad");
  test_png::Write(folder.dir / "p.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
  WriteText(folder.dir / "bad.atlas", "p.png\nsize: 8,8\nr\n  xy: 0, 0\n  size: 8, 8\n");
  WriteText(folder.dir / "bad.json", R"({"bones": [{"name": "root"}, {"name": "b", "parent": "nowhere"}]})");
  WriteText(folder.dir / "game.json", R"({
    "header": {"gameName": "skeletonbad", "windowWidth": 64, "windowHeight": 64, "roomOrder": [0]},
    "sprites": [{"name": "spr_bad", "skeleton": {"json": "bad.json", "atlas": "bad.atlas", "pages": ["p.png"]}}],
    "rooms": [{"name": "rm", "width": 64, "height": 64}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((folder.dir / "game.json").string(), &d, &error)) << error;
  ASSERT_TRUE(kvd::WriteFile(folder.Data(), kvd::Build(d)));
  const int code = kvrun_child::RunForked(folder.Args(2), folder.Home());
  const std::string log = kvrun_child::ReadText(folder.Log());
  EXPECT_NE(log.find("Spine Error Detected: spr_bad - bone \"b\": \"parent\" names no earlier bone"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Process Chunk: ROOM"), std::string::npos) << "loading went on\n" << log;
  EXPECT_NE(log.find("Spine Errors Detected: 1 errors found - last error:"), std::string::npos) << log;
  EXPECT_EQ(code, 1) << "the start-up error ends the game, no crash";
  if (!::testing::Test::HasFailure()) fs::remove_all(folder.dir);
}

}  // namespace
