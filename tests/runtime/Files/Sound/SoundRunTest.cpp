// A whole run of the program in a child process: the Create event of an object keeps effect
// structs in globals and writes a parameter past its bound; the Step event makes garbage structs
// every frame and, on the last frame, reads the kept ones back. The kept structs survive the
// frames' collections and every struct is freed by the end of the run.
#include <gtest/gtest.h>

#include <string>

#include "SoundRunTestSupport.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/GCState.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Sound/Effects/AudioEffectStruct.h"

namespace {

namespace fs = std::filesystem;

std::string g_OutputDir;  // set before the child starts, so the child has it too
int32_t g_Steps = 0;
constexpr int32_t kFrames = 30;

KV_GLOBAL(probe_crusher);
KV_GLOBAL(probe_gain);

ksl::Value StructValue(KVObjectBase* object) {
  RValue raw{};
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
  // The frames' collections hand what they free to the collector's thread, which a loaded machine
  // may not have run yet: the last count waits for all they handed over.
  if (g_Steps == kFrames) GCThread_WaitIdle();
  WriteText("step.txt", std::to_string(g_Steps) + " " + Describe(crusher, gain) + " live " +
                            std::to_string(AudioEffectStruct_LiveCount()));
}

namespace {

TEST(SoundRunTest, EffectStructsKeptInGlobalsSurviveCollectionAndAreFreedAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = sound_run::FreshDir("kv_sound_run");
  g_OutputDir = dir.string();
  const std::string path = sound_run::WriteProbeGame(
      dir, "obj_audio_probe",
      {{EVENT_CREATE, 0, "ksl_Object_obj_audio_probe_Create_0"}, {EVENT_STEP, 0, "ksl_Object_obj_audio_probe_Step_0"}});
  const std::string log = (dir / "run.log").string();

  auto report = [] {
    return "steps " + std::to_string(g_Steps) + " live structs " + std::to_string(AudioEffectStruct_LiveCount());
  };
  EXPECT_EXIT(sound_run::RunKvrun({"-game", path, "-testframes", std::to_string(kFrames), "-output", log, "-debugoutput", log}, report),
              ::testing::ExitedWithCode(0), "steps " + std::to_string(kFrames) + " live structs 0 leaks 0");
  const std::string clamped = "BitcrusherEffect mix 1.000000 resolution 16.000000 GainEffect gain "
                              "340282346638528859811704183484516925440.000000";
  EXPECT_EQ(sound_run::ReadText(dir / "created.txt"), clamped) << sound_run::ReadText(log);
  const std::string last = sound_run::ReadText(dir / "step.txt");
  EXPECT_EQ(last.rfind(std::to_string(kFrames) + " " + clamped + " live ", 0), 0u) << last;
  const int live = std::atoi(last.substr(last.rfind(' ') + 1).c_str());
  EXPECT_LT(live, 2 + 20 * kFrames) << "the frames' collections freed garbage structs: " << last;
  CompiledGame_Free();
  fs::remove_all(dir);
}

}  // namespace
