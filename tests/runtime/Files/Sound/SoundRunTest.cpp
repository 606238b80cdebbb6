// A whole run of the program in a child process: the Create event of an object keeps effect
// structs in globals and writes a parameter past its bound; the Step event makes garbage structs
// every frame and, on the last frame, reads the kept ones back. The kept structs survive the
// frames' collections and every struct is freed by the end of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tools/kvdpack/KvdData.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string g_OutputDir;  // set before the child starts, so the child has it too
int32_t g_Steps = 0;

KV_GLOBAL(probe_crusher);
KV_GLOBAL(probe_gain);

ksl::Value StructValue(KVObjectBase* object) {
  RValue raw;
  raw.flags = 0;
  RValue_FromObject(&raw, object);
  return ksl::Value(&raw);
}

double ReadParameter(KVObjectBase* object, const char* name) {
  ksl::Value out;
  Variable_GetOnObject(object, Variable_GetSlotForName(name), ARRAY_NO_INDEX, out.Raw(), false, false);
  return out.Real();
}

void WriteParameter(KVObjectBase* object, const char* name, double value) {
  ksl::Value in(value);
  Variable_SetOnObject(object, Variable_GetSlotForName(name), ARRAY_NO_INDEX, in.Raw());
}

void WriteText(const char* file, const std::string& text) {
  std::ofstream(g_OutputDir + "/" + file) << text;
}

std::string Describe(KVObjectBase* crusher, KVObjectBase* gain) {
  return std::string(crusher->className) + " mix " + std::to_string(ReadParameter(crusher, "mix")) +
         " resolution " + std::to_string(ReadParameter(crusher, "resolution")) + " " +
         gain->className + " gain " + std::to_string(ReadParameter(gain, "gain"));
}

}  // namespace

KV_OBJECT_EVENT(obj_audio_probe, Create, 0) {
  AudioEffectStruct* crusher = AudioEffectStruct::Create(AUDIO_EFFECT_BITCRUSHER, nullptr);
  AudioEffectStruct* gain = AudioEffectStruct::Create(AUDIO_EFFECT_GAIN, nullptr);
  ksl.global[v_probe_crusher] = StructValue(crusher);
  ksl.global[v_probe_gain] = StructValue(gain);
  WriteParameter(crusher, "mix", 5.0);
  WriteParameter(crusher, "resolution", 40.0);
  WriteParameter(gain, "gain", 1e39);
  WriteText("created.txt", Describe(crusher, gain));
}

KV_OBJECT_EVENT(obj_audio_probe, Step, 0) {
  ++g_Steps;
  for (int i = 0; i < 20; ++i) {
    ksl::Value garbage = StructValue(AudioEffectStruct::Create(AUDIO_EFFECT_TREMOLO, nullptr));
  }
  KVObjectBase* crusher = ksl::Value(ksl.global[v_probe_crusher]).Object();
  KVObjectBase* gain = ksl::Value(ksl.global[v_probe_gain]).Object();
  WriteText("step.txt", std::to_string(g_Steps) + " " + Describe(crusher, gain) + " live " +
                            std::to_string(AudioEffectStruct_LiveCount()));
}

namespace {

[[noreturn]] void RunKvrun(const std::vector<std::string>& args) {
  g_ProgramEntrySteps.tidyWorkingDirectory = nullptr;  // leave the test's folder alone
  std::vector<const char*> argv{"kvrun"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  int code = WinMain(int(argv.size()), argv.data());
  int leaks = 0;
#if defined(__SANITIZE_ADDRESS__)
  leaks = __lsan_do_recoverable_leak_check();  // _Exit skips the check at exit
#endif
  std::fprintf(stderr, "steps %d live structs %d leaks %d\n", g_Steps, AudioEffectStruct_LiveCount(), leaks);
  std::fflush(stderr);
  std::_Exit(code);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

kvd::ObjectEvent EventOf(int32_t type, const char* entry) {
  return kvd::ObjectEvent{type, 0, CompiledGame_FindCodeIndex(entry)};
}

TEST(SoundRunTest, EffectStructsKeptInGlobalsSurviveCollectionAndAreFreedAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fs::path dir = fs::temp_directory_path() / "kv_sound_run";
  fs::remove_all(dir);
  fs::create_directories(dir);
  g_OutputDir = dir.string();

  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::DataFile data;
  data.header.gameName = "soundrun";
  data.header.layoutGeneration = 1;
  data.header.roomOrder = {0};
  data.header.lastInstanceId = 100010;
  kvd::Object probe;
  probe.name = "obj_audio_probe";
  probe.events = {EventOf(EVENT_CREATE, "ksl_Object_obj_audio_probe_Create_0"),
                  EventOf(EVENT_STEP, "ksl_Object_obj_audio_probe_Step_0")};
  data.objects = std::vector<std::optional<kvd::Object>>{probe};
  kvd::Room room;
  room.name = "rm_audio_probe";
  kvd::RoomInstance placed;
  placed.id = 100001;
  placed.object = 0;
  room.instances = {placed};
  data.rooms = std::vector<std::optional<kvd::Room>>{room};
  const std::string path = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(path, kvd::Build(data)));
  const std::string log = (dir / "run.log").string();

  EXPECT_EXIT(RunKvrun({"-game", path, "-testframes", "30", "-output", log, "-debugoutput", log}),
              ::testing::ExitedWithCode(0), "steps 30 live structs 0 leaks 0");
  const std::string clamped = "BitcrusherEffect mix 1.000000 resolution 16.000000 GainEffect gain "
                              "340282346638528859811704183484516925440.000000";
  EXPECT_EQ(ReadText(dir / "created.txt"), clamped) << ReadText(log);
  const std::string last = ReadText(dir / "step.txt");
  EXPECT_EQ(last.rfind("30 " + clamped + " live ", 0), 0u) << last;
  const int live = std::atoi(last.substr(last.rfind(' ') + 1).c_str());
  EXPECT_LT(live, 2 + 20 * 30) << "the frames' collections freed garbage structs: " << last;
  CompiledGame_Free();
  fs::remove_all(dir);
}

}  // namespace
