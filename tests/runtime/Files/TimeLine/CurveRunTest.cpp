// Whole runs of kvrun in a child process: seven curves packed by the builder are read from the
// data file; the Create event evaluates curve 1's channel 0 through the manager and writes the
// value with the curve's name to a file. A cut curve chunk fails the load.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "tests/runtime/Files/Sound/SoundRunTestSupport.h"

namespace {

namespace fs = std::filesystem;
std::string g_OutputDir;

}  // namespace

KV_OBJECT_EVENT(obj_curve_probe, Create, 0) {
  CAnimCurve* curve = CSequenceManager::GetAnimCurve(1);
  RValue name{};
  name.flags = 0;
  RValue_InitUndefined(&name);
  Variable_GetOnObject(curve, Variable_GetSlotForName("name"), ARRAY_NO_INDEX, &name, false, false);
  std::ofstream(g_OutputDir + "/curve.txt")
      << RValue_AsString(&name) << " " << curve->Channel(0)->Evaluate(0.25f) << " " << CSequenceManager::AnimCurveCount();
  RValue_FreeIfRef(&name);
}

namespace {

kvd::Curve Ramp(const char* name, int32_t type) {
  kvd::Curve curve;
  curve.name = name;
  kvd::CurveChannel channel;
  channel.type = type;
  channel.points = {kvd::CurvePoint{0, 0, 0, 0, 0, 0}, kvd::CurvePoint{1, 10, 0, 0, 0, 0}};
  curve.channels = {channel};
  return curve;
}

TEST(CurveRunTest, CurvesFromTheDataFileEvaluateInTheGameAndACutChunkFailsTheLoad) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = sound_run::FreshDir("kv_curve_run");
  g_OutputDir = dir.string();
  const std::vector<sound_run::ProbeEvent> events = {{EVENT_CREATE, 0, "ksl_Object_obj_curve_probe_Create_0"}};
  // Seven curves shaped like the game's.
  const std::vector<kvd::Curve> curves = {Ramp("flying_icon", 0), Ramp("ease", 0), Ramp("light", 1), Ramp("shutters", 2),
                                          Ramp("pick", 0), Ramp("bubble", 1), Ramp("cart", 0)};
  const std::string path =
      sound_run::WriteProbeGame(dir, "obj_curve_probe", events, [&](kvd::DataFile& d) { d.curves = curves; });
  const std::string log = (dir / "run.log").string();
  auto report = [] { return std::string("done"); };
  EXPECT_EXIT(sound_run::RunKvrun({"-game", path, "-testframes", "3", "-output", log, "-debugoutput", log}, report),
              ::testing::ExitedWithCode(0), "done");
  EXPECT_EQ(sound_run::ReadText(dir / "curve.txt"), "ease 2.5 7") << sound_run::ReadText(log);

  // A cut curve chunk: one curve whose record is missing.
  const std::string cut = sound_run::WriteProbeGame(dir, "obj_curve_probe", events, [&](kvd::DataFile& d) {
    d.curves.reset();
    std::vector<uint8_t> payload(12, 0);
    payload[4] = 2;  // two curves, one offset
    d.extraChunks.push_back(kvd::RawChunk{"ACRV", payload});
  });
  fs::remove(log);
  EXPECT_EXIT(sound_run::RunKvrun({"-game", cut, "-testframes", "3", "-output", log, "-debugoutput", log}, report),
              ::testing::ExitedWithCode(1), "");
  const std::string text = sound_run::ReadText(log);
  EXPECT_NE(text.find("Failed to load the game"), std::string::npos) << text;
  EXPECT_NE(text.find("ACRV: curve count is outside the chunk"), std::string::npos) << text;
  CompiledGame_Free();
  fs::remove_all(dir);
}

}  // namespace
