// A whole run of kvrun in a child process on a kvdpack data file with seven curves and one
// sequence: the start-up code keeps animcurve_get(0..6) in globals as the game does, the first
// frame evaluates their first channels and reads the sequence's tracks through the built-ins and
// writes both to a file; a bad channel argument then ends the game with its message in the log.
#include "host/HostSanitizer.h"
#if defined(KV_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

KV_GLOBAL(g_run_curve_0);
KV_GLOBAL(g_run_curve_1);
KV_GLOBAL(g_run_curve_2);
KV_GLOBAL(g_run_curve_3);
KV_GLOBAL(g_run_curve_4);
KV_GLOBAL(g_run_curve_5);
KV_GLOBAL(g_run_curve_6);

namespace {

namespace fs = std::filesystem;
std::string g_OutputFile;

// Calls a built-in by name as compiled code does (names looked up here, so that the other tests
// of this program, whose registries lack them, still load).
ksl::Value Call(const char* name, std::vector<ksl::Value> args) {
  int32_t id = -1;
  ksl::Value result;
  if (!Function_FindByName(name, &id)) return result;
  std::vector<RValue> raw;
  for (ksl::Value& a : args) raw.push_back(*a.Raw());
  KVC_CallBuiltinArray(nullptr, nullptr, result.Raw(), int32_t(raw.size()), id, raw.data());
  return result;
}

const ksl::Name* const kCurves[] = {&v_g_run_curve_0, &v_g_run_curve_1, &v_g_run_curve_2, &v_g_run_curve_3,
                                    &v_g_run_curve_4, &v_g_run_curve_5, &v_g_run_curve_6};

}  // namespace

KV_OBJECT_EVENT(obj_seq_builtins_probe, Create, 0) {
  for (int32_t i = 0; i < 7; ++i) ksl.global[*kCurves[i]] = Call("animcurve_get", {i});
}

KV_OBJECT_EVENT(obj_seq_builtins_probe, Step, 0) {
  if (!g_OutputFile.empty() && std::filesystem::exists(g_OutputFile)) return;
  std::ostringstream out;
  for (int32_t i = 0; i < 7; ++i) {
    const ksl::Value channel = Call("animcurve_get_channel", {ksl.global[*kCurves[i]].Get(), 0});
    out << Call("animcurve_channel_evaluate", {channel, 0.25}).Real() << " ";
  }
  const ksl::Value tracks = Call("sequence_get_tracks", {"seq_run"});
  const int32_t count = RValue_Kind(tracks.Raw()) == KIND_ARRAY ? tracks.Raw()->arr->Length() : -1;
  out << "tracks " << count;
  for (int32_t i = 0; i < count; ++i) out << " " << Call("sequence_track_get_name", {ksl::Value(tracks.Raw()->arr->ElementAt(i))}).Text();
  std::ofstream(g_OutputFile) << out.str();
  // Not a channel: the script error names the built-in and its message.
  Call("animcurve_channel_evaluate", {3, 0.5});
}

namespace {

TEST(SequenceBuiltinsRunTest, StartUpCurvesEvaluateAndTheSequencesTracksReadBackInTheRunningGame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_sequence_builtins_run");
  g_OutputFile = (run.dir / "curves.txt").string();
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({
      "header": {"gameName": "seqbuiltins", "roomOrder": [0]},
      "curves": [
        {"name": "c0", "channels": [{"points": [[0, 0, 0, 0, 0, 0], [1, 4, 0, 0, 0, 0]]}]},
        {"name": "c1", "channels": [{"points": [[0, 0, 0, 0, 0, 0], [1, 8, 0, 0, 0, 0]]}]},
        {"name": "c2", "channels": [{"points": [[0, 1, 0, 0, 0, 0], [1, 1, 0, 0, 0, 0]]}]},
        {"name": "c3", "channels": [{"points": [[0, 10, 0, 0, 0, 0], [1, 0, 0, 0, 0, 0]]}]},
        {"name": "c4", "channels": [{"points": [[0, 0, 0, 0, 0, 0], [0.5, 2, 0, 0, 0, 0], [1, 2, 0, 0, 0, 0]]}]},
        {"name": "c5", "channels": [{"points": [[0, 0, 0, 0, 0, 0], [1, 100, 0, 0, 0, 0]]}]},
        {"name": "c6", "channels": [{"points": [[0, 3, 0, 0, 0, 0]]}]}],
      "sequences": [{"name": "seq_run", "length": 30,
                     "tracks": [{"type": "GraphicTrack", "name": "glow",
                                 "keyframes": [{"frame": 0, "length": 30, "channels": {"0": {"sprite": 0}}}]},
                                {"type": "GroupTrack", "name": "stage"}]}],
      "rooms": [{"name": "rm_seq_builtins"}]})", &d));
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object probe;
  probe.name = "obj_seq_builtins_probe";
  probe.events = {
      kvd::ObjectEvent{EVENT_CREATE, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_seq_builtins_probe_Create_0")},
      kvd::ObjectEvent{EVENT_STEP, 0, CompiledGame_FindCodeIndex("ksl_Object_obj_seq_builtins_probe_Step_0")}};
  d.objects = std::vector<std::optional<kvd::Object>>{probe};
  kvd::RoomInstance placed;
  placed.id = 100001;
  (*d.rooms)[0]->instances = {placed};
  d.header.lastInstanceId = 100010;
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  // The bad argument is an uncaught script error: it is reported and ends the game at once,
  // without the shutdown steps (the process's end frees it), so the child's blocks are not
  // counted as leaks.
  EXPECT_EXIT(
      {
#if defined(KV_ADDRESS_SANITIZER)
        __lsan_disable();
#endif
        kvrun_child::Run(run.Args(5), run.Home());
      },
      ::testing::ExitedWithCode(1), "");
  const std::string seen = test_files::ReadFile(g_OutputFile);
  const std::string log = test_files::ReadFile(run.Log());
  EXPECT_EQ(seen, "1 2 1 7.5 1 25 3 tracks 2 glow stage") << log;
  EXPECT_NE(log.find("animcurvechannel_evaluate() - first parameter is not valid animation curve channel"),
            std::string::npos)
      << log;
  if (!HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
