// A whole run of kvrun with particles: the probe's Create event makes a system, a red disk type
// of life 3 and a burst of 20 at (100, 100); each Step clears the screen to black, draws the
// system and the effects' above system with part_system_drawit, reads pixels back and records
// part_particles_count. The first Step (after its drawing) adds a large ring effect at (200, 100).
// The frame's particle update ages the particles after the Step, so the burst shows in three
// frames and the ring (life 18-20) from the next frame on, once it has grown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(part_system_create);
KV_FUNCTION(part_system_drawit);
KV_FUNCTION(part_system_exists);
KV_FUNCTION(part_type_create);
KV_FUNCTION(part_type_shape);
KV_FUNCTION(part_type_life);
KV_FUNCTION(part_type_color1);
KV_FUNCTION(part_particles_create);
KV_FUNCTION(part_particles_count);
KV_FUNCTION(effect_create_above);

namespace {

std::string g_ParticleRecord;
int32_t g_ParticleSteps = 0;
double g_System = -1;

void Record(const std::string& line) { std::ofstream(g_ParticleRecord, std::ios::app) << line << "\n"; }

bool IsRed(uint32_t abgr) { return (abgr & 0xFF) > 200 && ((abgr >> 8) & 0xFF) < 60 && ((abgr >> 16) & 0xFF) < 60; }
bool IsGreen(uint32_t abgr) { return ((abgr >> 8) & 0xFF) > 60 && (abgr & 0xFF) < 60; }

}  // namespace

KV_OBJECT_EVENT(obj_particle_probe, Create, 0) {
  g_System = ksl.Call(f_part_system_create).Real();
  const double type = ksl.Call(f_part_type_create).Real();
  ksl.Call(f_part_type_shape, type, 1);
  ksl.Call(f_part_type_life, type, 3, 3);
  ksl.Call(f_part_type_color1, type, 255);
  ksl.Call(f_part_particles_create, g_System, 100, 100, type, 20);
}

KV_OBJECT_EVENT(obj_particle_probe, Step, 0) {
  const int32_t frame = ++g_ParticleSteps;
  ksl.Call(f_draw_clear, 0);
  ksl.Call(f_part_system_drawit, g_System);
  // The effects' systems come after the script's: below is handle 1, above handle 2.
  if (ksl.Call(f_part_system_exists, 2).Real() != 0) ksl.Call(f_part_system_drawit, 2);
  int32_t red = 0, green = 0;
  for (int32_t x = 90; x <= 110; x += 5) red += IsRed(uint32_t(ksl.Call(f_draw_getpixel_ext, x, 100).Real())) ? 1 : 0;
  for (int32_t x = 200; x <= 240; ++x) green += IsGreen(uint32_t(ksl.Call(f_draw_getpixel_ext, x, 100).Real())) ? 1 : 0;
  Record("frame " + std::to_string(frame) + " count " +
         std::to_string(int32_t(ksl.Call(f_part_particles_count, g_System).Real())) + " red " +
         std::to_string(red) + " ring " + std::string(green > 0 ? "yes" : "no"));
  if (frame == 1) ksl.Call(f_effect_create_above, 1, 200, 100, 2, 0x00FF00);
}

namespace {

TEST(ParticleRunTest, ABurstShowsForItsLifeAndTheRingEffectDraws) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_particle_run");
  const fs::path& dir = run.dir;
  g_ParticleRecord = (dir / "record.txt").string();
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::DataFile d;
  kvrun_child::MakeProbeGame(
      &d, "particlerun", 320, 200, "obj_particle_probe", "rm_particle_run",
      {kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_particle_probe_Create_0")},
       kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL, CompiledGame_FindCodeIndex("ksl_Object_obj_particle_probe_Step_0")}});
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  EXPECT_EXIT(kvrun_child::Run(run.Args(6), run.Home()), ::testing::ExitedWithCode(0), "");
  const std::string logText = kvrun_child::ReadText(run.Log());
  std::ifstream in(g_ParticleRecord);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      "frame 1 count 20 red 5 ring no", "frame 2 count 20 red 5 ring yes", "frame 3 count 20 red 5 ring yes",
      "frame 4 count 0 red 0 ring yes", "frame 5 count 0 red 0 ring yes",  "frame 6 count 0 red 0 ring yes"};
  EXPECT_EQ(lines, expected) << logText;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
