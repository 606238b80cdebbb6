// A whole run that draws: kvrun on a data file with a shader (from a builder manifest) and an
// object whose compiled Step event clears, then draws a rectangle, a circle and a frozen vertex
// buffer under an inverting shader, reads four pixels back with draw_getpixel_ext and writes
// them with the file built-ins into the save area.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Win32/ProgramEntry.h"
#include "runtime/Files/Graphics/DrawSceneSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

// Draws three kinds of geometry under one shader in a child run and checks the result from the
// parent test. The test writes the shader sources, builds and packs the game and starts the child;
// there the compiled Step event draws, reads pixels back and writes them as text. The child is a
// separate process, so its values reach the parent through that file in the save area.
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_rectangle);
KV_FUNCTION(draw_circle);
KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(vertex_format_begin);
KV_FUNCTION(vertex_format_add_position);
KV_FUNCTION(vertex_format_add_colour);
KV_FUNCTION(vertex_format_end);
KV_FUNCTION(vertex_create_buffer);
KV_FUNCTION(vertex_begin);
KV_FUNCTION(vertex_position);
KV_FUNCTION(vertex_colour);
KV_FUNCTION(vertex_end);
KV_FUNCTION(vertex_freeze);
KV_FUNCTION(vertex_submit);
KV_FUNCTION(vertex_delete_buffer);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

// Nothing here counts steps, so the event repeats in each frame of the run. It opens the file for
// writing rather than appending, which leaves one set of four values at the end.
KV_OBJECT_EVENT(obj_draw_run, Step, 0) {
  ksl.Call(f_draw_clear, 0x000000);
  ksl.Call(f_shader_set, 0);
  // Colours keep red in the low byte: 0x0000FF is red and 0x00FF00 is green.
  ksl.Call(f_draw_set_colour, 0x0000FF);
  ksl.Call(f_draw_rectangle, 0, 0, 9, 9, false);
  ksl.Call(f_draw_set_colour, 0x00FF00);
  ksl.Call(f_draw_circle, 40, 10, 6, false);
  ksl.Call(f_vertex_format_begin);
  ksl.Call(f_vertex_format_add_position);
  ksl.Call(f_vertex_format_add_colour);
  ::ksl::Value format = ksl.Call(f_vertex_format_end);
  ::ksl::Value vb = ksl.Call(f_vertex_create_buffer);
  ksl.Call(f_vertex_begin, vb, format);
  // One triangle. At y = 30 its slanted edge lies near x = 17.7, so the sample at (4, 30) falls
  // inside it.
  const int corners[3][2] = {{0, 24}, {24, 24}, {0, 47}};
  for (const auto& c : corners) {
    ksl.Call(f_vertex_position, vb, c[0], c[1]);
    ksl.Call(f_vertex_colour, vb, 0xFF0000, 1);
  }
  ksl.Call(f_vertex_end, vb);
  ksl.Call(f_vertex_freeze, vb);
  // The submit has to come before shader_reset, or the triangle would stay blue instead of turning
  // yellow.
  ksl.Call(f_vertex_submit, vb, 4, -1);
  ksl.Call(f_vertex_delete_buffer, vb);
  ksl.Call(f_shader_reset, 0);
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "pixels.txt");
  // One point inside each shape, in drawing order, and (60, 40), which no shape touches and which
  // keeps the clear colour.
  const int points[4][2] = {{4, 4}, {40, 10}, {4, 30}, {60, 40}};
  for (const auto& p : points) {
    ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, ksl.Call(f_draw_getpixel_ext, p[0], p[1])));
    ksl.Call(f_file_text_write_string, file, " ");
  }
  ksl.Call(f_file_text_close, file);
}

namespace {


using kvrun_child::WriteText;

TEST(DrawRunTest, TheStepEventDrawsUnderTheShaderAndItsPixelsAreWrittenOut) {
  // In this style the child starts the test program afresh and runs the body again up to
  // EXPECT_EXIT, so the set-up before it must be repeatable.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_draw_run");
  const fs::path& dir = run.dir;
  WriteText(dir / "invert.vsh", draw_scene::kColourVertexShader);
  WriteText(dir / "invert.fsh", draw_scene::kInvertPixelShader);
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({"header": {"gameName": "drawrun", "windowWidth": 64, "windowHeight": 48,
                           "roomOrder": [0]},
                "shaders": [{"name": "sh_invert", "vertex": "invert.vsh",
                             "fragment": "invert.fsh", "attributes": ["in_Position", "in_Colour"]}]})", &d));
  // The manifest's roomOrder already names room 0, but the manifest holds no room; this call
  // supplies it.
  kvrun_child::PlaceObjectInRoom(&d, "obj_draw_run", EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_draw_run_Step_0", "rm_draw_run", 64, 48);
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  EXPECT_EXIT(kvrun_child::Run(run.Args(3), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const std::string pixels = test_files::ReadFile(dir / "home" / "drawrun" / "pixels.txt");
  const std::string logText = test_files::ReadFile(log);
  // Inverted: red -> cyan, green -> magenta, blue -> yellow; the clear is not inverted.
  const std::string expected = std::to_string(0xFFFFFF00u) + " " + std::to_string(0xFFFF00FFu) +
                               " " + std::to_string(0xFF00FFFFu) + " " +
                               std::to_string(0xFF000000u) + " ";
  // The values hold alpha in the top byte, then blue, green and red, so 0xFFFFFF00 is opaque cyan.
  EXPECT_EQ(pixels, expected) << logText;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
