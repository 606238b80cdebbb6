// A whole run of kvrun over the images compiled into the program: start-up stores the embedded
// image table and makes the 14 particle shape textures from it; the probe's Create event checks
// them and calls effect_clear as compiled code does; its first Step draws the disk and the star shapes and reads pixels back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Function/EmbeddedImageTable.h"
#include "runtime/Files/Function/ParticleShapeTextures.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestDisplay.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(effect_clear);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_getpixel_ext);

namespace {

std::string g_EmbedRecord;
int32_t g_EmbedSteps = 0;

void Record(const std::string& line) { std::ofstream(g_EmbedRecord, std::ios::app) << line << "\n"; }

}  // namespace

KV_OBJECT_EVENT(obj_embedded_probe, Create, 0) {
  int32_t shapes = 0;
  for (int32_t texture : g_ParticleShapeTextures) {
    const TextureEntry* entry = Texture_Find(texture);
    if (entry && entry->page && entry->width == 64 && entry->height == 64 &&
        EmbeddedImage_Contains(entry->page->encoded)) {
      ++shapes;
    }
  }
  const bool undefined = ksl.Call(f_effect_clear).IsUndefined();
  Record("shapes " + std::to_string(shapes) + (undefined ? " undefined" : " defined"));
}

// Once: the disk at (0, 0) and the star at (64, 0) on black, five pixels read back.
KV_OBJECT_EVENT(obj_embedded_probe, Step, 0) {
  if (++g_EmbedSteps != 1) return;
  ksl.Call(f_draw_clear, 0);
  Texture_DrawSimple(g_ParticleShapeTextures[1], 0, 0);
  Texture_DrawSimple(g_ParticleShapeTextures[4], 64, 0);
  std::string line = "pixels";
  for (const auto& p : {std::pair{32, 32}, std::pair{2, 2}, std::pair{96, 32}, std::pair{96, 8}, std::pair{110, 13}}) {
    line += " " + std::to_string(uint32_t(ksl.Call(f_draw_getpixel_ext, p.first, p.second).Real()));
  }
  Record(line);
}

namespace {

// Builds the data file, runs kvrun on it (with the extra arguments) and checks the record.
void RunAndCheck(const std::vector<std::string>& extra) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_embedded_run");
  const fs::path& dir = run.dir;
  g_EmbedRecord = (dir / "record.txt").string();
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::DataFile d;
  kvrun_child::MakeProbeGame(
      &d, "embeddedrun", 128, 64, "obj_embedded_probe", "rm_embedded_run",
      {kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_embedded_probe_Create_0")},
       kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_embedded_probe_Step_0")}});
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  std::vector<std::string> args = run.Args(3);
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EXIT(kvrun_child::Run(args, run.Home()), ::testing::ExitedWithCode(0), "");
  const std::string logText = kvrun_child::ReadText(log);
  std::ifstream in(g_EmbedRecord);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << logText;
  EXPECT_EQ(lines[0], "shapes 14 undefined");
  // Disk middle white, its corner black; the star's middle and its top point white, the notch
  // beside that point black.
  const std::string white = std::to_string(0xFFFFFFFFu), black = std::to_string(0xFF000000u);
  EXPECT_EQ(lines[1], "pixels " + white + " " + black + " " + white + " " + white + " " + black) << logText;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(EmbeddedImagesRunTest, StartUpMakesTheShapeTexturesFromTheProgramsImagesAndTheyDraw) { RunAndCheck({}); }

// The same run drawing into a real window.
TEST(EmbeddedImagesRunTest, TheShapeTexturesDrawInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
