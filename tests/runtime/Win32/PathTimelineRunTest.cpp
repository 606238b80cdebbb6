// A whole run over paths and timelines: kvrun on a data file whose smooth path, empty path and
// timeline kvdpack packed from a manifest. The probe's Create event starts it on the smooth path
// and on the timeline and plans an mp_grid route round a blocked column into the empty path; its
// End Step records where the path has taken it each frame, and the timeline's moments record
// when they ran; its first Step draws the grid and the path and reads pixels back. The parent
// checks every frame's place against the path's own geometry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Path/Path_Main.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestDisplay.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_VARIABLE(timeline_index);
KV_VARIABLE(timeline_running);
KV_FUNCTION(path_start);
KV_FUNCTION(mp_grid_create);
KV_FUNCTION(mp_grid_add_rectangle);
KV_FUNCTION(mp_grid_path);
KV_FUNCTION(mp_grid_draw);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_path);
KV_FUNCTION(draw_getpixel_ext);

namespace {

std::string g_OutputFile;
int32_t g_Frame = 0;

void Record(const std::string& line) { std::ofstream(g_OutputFile, std::ios::app) << line << "\n"; }

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

KV_OBJECT_EVENT(obj_path_probe, Create, 0) {
  ksl.Call(f_path_start, 0, 2, 0, 1);  // pth_walk at 2 pixels a step, stopping at its end, absolute
  ksl.self[v_timeline_index] = 0;
  ksl.self[v_timeline_running] = 1;
  // A 3 x 3 grid of 16-pixel cells whose middle column is blocked but for its bottom cell.
  const ::ksl::Value grid = ksl.Call(f_mp_grid_create, 0, 0, 3, 3, 16, 16);
  ksl.Call(f_mp_grid_add_rectangle, grid, 16, 0, 31, 31);
  const bool found = ksl.Call(f_mp_grid_path, grid, 1, 2, 2, 40, 10, 0).Real() == 1;
  std::string line = found ? "grid found" : "grid none";
  const CPath* route = Path_Get(1);
  for (int32_t i = 0; i < route->GetPointCount(); ++i) {
    line += " " + Number(route->GetPoint(i).x) + "," + Number(route->GetPoint(i).y);
  }
  Record(line);
}

// Once: the grid's cells (red blocked, dark green free) with the walk path over them in white,
// its start moved to (0.5, 40.5); four pixels read back.
KV_OBJECT_EVENT(obj_path_probe, Step, 0) {
  if (g_Frame != 0) return;
  ksl.Call(f_draw_clear, 0);
  ksl.Call(f_mp_grid_draw, 0);
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  ksl.Call(f_draw_path, 0, 0.5, 40.5, 0);
  std::string line = "pixels";
  for (const auto& p : {std::pair{24, 8}, std::pair{8, 8}, std::pair{20, 40}, std::pair{20, 44}}) {
    line += " " + std::to_string(uint32_t(ksl.Call(f_draw_getpixel_ext, p.first, p.second).Real()));
  }
  Record(line);
}

KV_OBJECT_EVENT(obj_path_probe, Step, 2) {
  ++g_Frame;
  const CInstance* self = Instance_FromObject(ksl.self.Object());
  Record("frame " + std::to_string(g_Frame) + " " + Number(self->pathState->path_position) + " " + Number(self->x) +
         " " + Number(self->y));
}

KV_OBJECT_EVENT(tl_probe, Moment, 10) { Record("moment 10 in frame " + std::to_string(g_Frame + 1)); }
KV_OBJECT_EVENT(tl_probe, Moment, 60) { Record("moment 60"); }

namespace {

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Builds the data file, runs kvrun on it (with the extra arguments) and checks the record.
void RunAndCheck(const std::vector<std::string>& extra) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_path_run");
  const fs::path& dir = run.dir;
  g_OutputFile = (dir / "record.txt").string();
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  const int32_t moment10 = CompiledGame_FindCodeIndex("ksl_Object_tl_probe_Moment_10");
  const int32_t moment60 = CompiledGame_FindCodeIndex("ksl_Object_tl_probe_Moment_60");
  kvrun_child::WriteText(dir / "game.json",
                         R"({"header": {"gameName": "pathrun", "windowWidth": 64, "windowHeight": 64, "roomOrder": [0]},
                "paths": [{"name": "pth_walk", "kind": 1, "precision": 4,
                           "points": [[16, 16, 100], [112, 16, 100], [112, 112, 100]]},
                          {"name": "pth_route"}],
                "timelines": [{"name": "tl_probe", "moments": [{"step": 10, "code": )" +
                             std::to_string(moment10) + R"(}, {"step": 60, "code": )" + std::to_string(moment60) +
                             "}]}]}");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  kvrun_child::AddProbeRoom(&d, "obj_path_probe", "rm_path_run", 64, 64, {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_path_probe_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_path_probe_Step_0")},
      kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_END, CompiledGame_FindCodeIndex("ksl_Object_obj_path_probe_Step_2")}});
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  std::vector<std::string> args = run.Args(40);
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EXIT(kvrun_child::Run(args, run.Home()), ::testing::ExitedWithCode(0), "");
  const std::string logText = test_files::ReadFile(log);
  const std::vector<std::string> lines = Lines(g_OutputFile);
  ASSERT_FALSE(lines.empty()) << logText;

  // The route: down the left column, along the bottom row, up the right column to the goal.
  EXPECT_EQ(lines[0], "grid found 2,2 8,24 8,40 24,40 40,40 40,24 40,10");
  // A blocked cell, a free one, the path's line across a free one, beside the line.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "pixels " + std::to_string(0xFF0000FFu) + " " + std::to_string(0xFF008000u) + " " +
                          std::to_string(0xFFFFFFFFu) + " " + std::to_string(0xFF008000u));

  // The same smooth path, built here: every frame's place is the path's place at the instance's
  // path position, which grows by 2 pixels' worth a step.
  CPath walk;
  walk.SetKind(PATH_KIND_SMOOTH);
  walk.SetClosed(false);
  for (float p : {16.0f, 112.0f}) walk.AddPoint(p, 16, 100);
  walk.AddPoint(112, 112, 100);
  int32_t frames = 0, moments = 0;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "moment") {
      ++moments;
      EXPECT_EQ(line, "moment 10 in frame 11");
      continue;
    }
    if (kind != "frame") continue;
    int32_t frame = 0;
    float position = 0, x = 0, y = 0;
    in >> frame >> position >> x >> y;
    ++frames;
    EXPECT_EQ(frame, frames);
    EXPECT_NEAR(position, frame * 2 / walk.GetLength(), 1e-5) << line;
    const PathPoint at = walk.GetPosition(position);
    EXPECT_FLOAT_EQ(x, at.x) << line;
    EXPECT_FLOAT_EQ(y, at.y) << line;
  }
  EXPECT_EQ(frames, 40) << logText;
  EXPECT_EQ(moments, 1) << "the moment at step 10 ran once; the one at 60 was never reached";
  EXPECT_LT(walk.GetPosition(40 * 2 / walk.GetLength()).y, 112) << "still on the path's bend, not at its end";
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PathTimelineRunTest, AnInstanceFollowsASmoothPathRunsItsTimelineAndPlansAGridRoute) { RunAndCheck({}); }

// The same run drawing into a real window.
TEST(PathTimelineRunTest, TheGridAndThePathDrawInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
