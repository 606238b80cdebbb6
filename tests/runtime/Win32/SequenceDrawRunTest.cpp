// A whole run drawing a sequence element: kvrun on a data file whose sequence kvdpack packed,
// placed 20 px right on an asset layer of a 200 x 100 room cleared to black. Its tracks, in
// sequence coordinates: a clip mask whose mask is a 20 x 20 white sprite scaled to (10..50)
// squared, and whose subject draws a red 100 x 100 fill, a framed text of solid 6 x 8 glyphs at
// (30, 14) that overflows its 30 x 8 frame, a clip mask nested inside (mask (40..80) squared,
// subject a blue fill), a green 4 x 4 square at (44, 44) and an instance track placing an object
// with that square at (45, 8), across the mask's top edge; after the clip mask, a green square
// scaled to 8 x 8 at (150, 50). A probe saves the screen at the third frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

KV_FUNCTION(screen_save);

namespace {
int g_SequenceDrawFrame = 0;
}  // namespace

KV_OBJECT_EVENT(obj_sequence_draw_probe, Draw, 75) {
  if (++g_SequenceDrawFrame == 3) ksl.Call(f_screen_save, "frame.png");
}

namespace {

std::vector<uint8_t> Fill(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
  return rgba;
}

// A graphic track of a sprite at a place and scale, for the whole sequence.
std::string Graphic(int sprite, int x, int y, int scale) {
  return R"({"type": "GraphicTrack", "name": "g",
             "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"sprite": )" +
         std::to_string(sprite) + R"(}}}],
             "tracks": [{"type": "RealTrack", "name": "position", "subType": 14,
                         "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"value": )" +
         std::to_string(x) + R"(}, "1": {"value": )" + std::to_string(y) + R"(}}}]},
                        {"type": "RealTrack", "name": "scale", "subType": 15,
                         "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"value": )" +
         std::to_string(scale) + R"(}, "1": {"value": )" + std::to_string(scale) + R"(}}}]}]})";
}

std::string ClipMask(const std::string& mask, const std::string& subject) {
  return R"({"type": "ClipMaskTrack", "name": "clip", "tracks": [
             {"type": "ClipMask_Mask", "name": "mask", "tracks": [)" +
         mask + R"(]},
             {"type": "ClipMask_Subject", "name": "subject", "tracks": [)" +
         subject + "]}]}";
}

constexpr int kMask = 0, kRed = 1, kBlue = 2, kGreen = 3;

std::string Manifest() {
  const std::string text = R"({"type": "TextTrack", "name": "t",
      "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"text": "XXXX XXXX XXXX", "wrap": true, "font": 0}}}],
      "tracks": [{"type": "RealTrack", "name": "position", "subType": 14,
                  "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"value": 30}, "1": {"value": 14}}}]},
                 {"type": "RealTrack", "name": "frameSize", "subType": 20,
                  "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"value": 30}, "1": {"value": 8}}}]}]})";
  const std::string spawned = R"({"type": "InstanceTrack", "name": "spawned",
      "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"object": 1}}}],
      "tracks": [{"type": "RealTrack", "name": "position", "subType": 14,
                  "keyframes": [{"frame": 0, "length": 60, "channels": {"0": {"value": 45}, "1": {"value": 8}}}]}]})";
  const std::string inner = ClipMask(Graphic(kMask, 40, 40, 2), Graphic(kBlue, 0, 0, 1));
  const std::string outer = ClipMask(Graphic(kMask, 10, 10, 2), Graphic(kRed, 0, 0, 1) + ", " + text + ", " + inner +
                                                                    ", " + Graphic(kGreen, 44, 44, 1) + ", " + spawned);
  return R"({"header": {"gameName": "sequencedrawrun", "windowWidth": 200, "windowHeight": 100, "roomOrder": [0]},
    "sprites": [{"name": "spr_mask", "frames": ["mask.png"]}, {"name": "spr_red", "frames": ["red.png"]},
                {"name": "spr_blue", "frames": ["blue.png"]}, {"name": "spr_green", "frames": ["green.png"]}],
    "fonts": [{"name": "fnt_blocks", "sheet": "sheet.png", "glyphs": [[88, 0, 0, 6, 8, 7, 0], [32, 8, 0, 1, 1, 3, 0]]}],
    "sequences": [{"name": "seq_clips", "loopmode": 1, "speed": 1, "speedType": 1, "length": 60,
                   "tracks": [)" +
         outer + ", " + Graphic(kGreen, 150, 50, 2) + R"(]}],
    "rooms": [{"name": "rm_sequence_draw", "width": 200, "height": 100, "speed": 60, "backgroundColour": 0,
               "instances": [{"object": 0, "id": 100001}],
               "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0, "instances": [100001]},
                          {"name": "Clips", "id": 2, "type": "assets", "depth": -10,
                           "sequences": [{"index": 0, "x": 20, "y": 0}]}]}]})";
}

TEST(SequenceDrawRunTest, NestedClipMasksAndAFramedTextShareTheStencil) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_sequence_draw_run");
  test_png::Write(run.dir / "mask.png", 20, 20, Fill(20, 20, 255, 255, 255));
  test_png::Write(run.dir / "red.png", 100, 100, Fill(100, 100, 255, 0, 0));
  test_png::Write(run.dir / "blue.png", 100, 100, Fill(100, 100, 0, 0, 255));
  test_png::Write(run.dir / "green.png", 4, 4, Fill(4, 4, 0, 255, 0));
  std::vector<uint8_t> sheet = Fill(16, 8, 255, 255, 255);  // glyph "X" solid, the space clear
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) sheet[size_t(y * 16 + x) * 4 + 3] = 0;
  }
  test_png::Write(run.dir / "sheet.png", 16, 8, sheet);
  kvd::DataFile manifest;
  ASSERT_TRUE(kvrun_child::LoadGame(run, Manifest(), &manifest));
  kvd::DataFile d = manifest;
  kvrun_child::PlaceObjectInRoom(&d, "obj_sequence_draw_probe", EVENT_DRAW, 75,
                                 "ksl_Object_obj_sequence_draw_probe_Draw_75", "rm_sequence_draw", 200, 100);
  kvd::Object spawned;
  spawned.name = "obj_sequence_spawned";
  spawned.sprite = kGreen;
  d.objects->push_back(spawned);
  d.rooms = manifest.rooms;
  d.header.layoutGeneration = 2;  // rooms with layers
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  EXPECT_EXIT(kvrun_child::Run(run.Args(4), run.Home()), ::testing::ExitedWithCode(0), "");
  const std::string log = kvrun_child::ReadText(run.Log());

  int w = 0, h = 0;
  const std::vector<uint8_t> shot = test_png::Read(run.dir / "home" / "sequencedrawrun" / "frame.png", &w, &h);
  ASSERT_EQ(w, 200) << log;
  ASSERT_EQ(h, 100) << log;
  // Sequence coordinates: the element stands 20 px right.
  auto at = [&](int x, int y) {
    const uint8_t* p = &shot[size_t((y * w + x + 20) * 4)];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
  struct Point {
    int x, y;
    std::vector<int> colour;
    const char* what;
  } points[] = {
      {5, 5, black, "outside every mask"},
      {20, 20, red, "the outer subject inside the outer mask"},
      {60, 20, black, "the outer subject is clipped to its mask"},
      {41, 41, blue, "the inner subject inside both masks"},
      {49, 49, blue, "the inner subject inside both masks, far corner"},
      {60, 60, black, "the inner mask outside the outer one shows nothing"},
      {45, 45, green, "after the inner clip the outer one still clips to its whole mask"},
      {46, 11, green, "the instance the sequence made, drawn by its track inside the mask"},
      {46, 9, black, "the instance is clipped with the subject it belongs to"},
      {154, 54, green, "drawing after the clip mask is unclipped"},
  };
  for (const Point& p : points) EXPECT_EQ(at(p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y << "\n" << log;
  // The text's glyphs, wherever the font puts them on its lines: only inside its frame
  // ((30, 14) to (61, 23), the bottom and right edges open) and the outer mask.
  auto white = [&](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) n += at(x, y) == std::vector<int>{255, 255, 255} ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(white(30, 14, 50, 23), 0) << "the text inside its frame and the mask";
  EXPECT_EQ(white(50, 0, 100, 100), 0) << "no text outside the mask, in its frame or not";
  EXPECT_EQ(white(0, 23, 50, 100), 0) << "no text below its frame";
  EXPECT_EQ(white(0, 0, 30, 100), 0) << "no text left of its frame";
}

}  // namespace
