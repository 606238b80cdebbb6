// The typewriter tests' fixture: the element tests' run with a fake clock (current_time and
// delta_time answer the test's values; each advance is one 16666 µs frame), the game's
// sound_play and the sound pitch and length built-ins recorded, __typeset_random answering from
// a queue, and an event handler and a per-character callback that record their calls.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/CodeMain.h"
#include "tests/game/text/TypesetElementSupport.h"

KV_DECLARE_SCRIPT(__update_typewriter);
KV_DECLARE_SCRIPT(typeset_typewriter_add_event);
KV_DECLARE_SCRIPT(typeset_typewriter_add_character_delay);

namespace game_test {

// One call of a recorded handler or callback: its self and arguments.
struct HandlerCall {
  KVObjectBase* self;
  std::vector<ksl::Value> args;
};

// One typing or playback sound: the sound, the clock then, the voice it got.
struct SoundCall {
  double sound, at, voice;
};

struct TypewriterRecord {
  static TypewriterRecord*& Current() {
    static TypewriterRecord* current = nullptr;
    return current;
  }
  double now = 1000;           // current_time, ms
  double delta = 16666;        // delta_time, µs
  double soundLength = 0.5;    // audio_sound_length's answer, s
  std::deque<double> randoms;  // __typeset_random's answers; 0.5 when empty
  std::vector<SoundCall> sounds;
  std::vector<std::pair<double, double>> pitches;  // voice, pitch
  std::vector<HandlerCall> handlerCalls, callbackCalls;
};

inline bool FakeCurrentTime(InstanceHead*, int32_t, RValue* out) {
  RValue_FromReal(out, TypewriterRecord::Current()->now);
  return true;
}
inline bool FakeDeltaTime(InstanceHead*, int32_t, RValue* out) {
  RValue_FromReal(out, TypewriterRecord::Current()->delta);
  return true;
}

inline RValue* Answer(RValue* result, const ksl::Value& value) {
  RValue_FreeIfRef(result);
  RValue_CopyConstruct(result, value.Raw());
  return result;
}

inline RValue* RecordSoundPlay(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  TypewriterRecord* r = TypewriterRecord::Current();
  const double voice = 200000 + double(r->sounds.size());
  r->sounds.push_back({argc > 0 ? RValue_AsReal(args[0]) : -1, r->now, voice});
  return Answer(result, voice);
}

inline RValue* AnswerRandom(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  TypewriterRecord* r = TypewriterRecord::Current();
  double value = 0.5;
  if (!r->randoms.empty()) {
    value = r->randoms.front();
    r->randoms.pop_front();
  }
  return Answer(result, value);
}

inline void RecordPitch(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  TypewriterRecord::Current()->pitches.emplace_back(RValue_AsReal(&args[0]), RValue_AsReal(&args[1]));
}
inline void FakeSoundLength(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_FromReal(result, TypewriterRecord::Current()->soundLength);
}

inline std::vector<ksl::Value> Values(int32_t argc, RValue* const* args) {
  std::vector<ksl::Value> out;
  for (int32_t i = 0; i < argc; ++i) out.emplace_back(args[i]);
  return out;
}

KV_LAMBDA(RecordHandler) {
  TypewriterRecord::Current()->handlerCalls.push_back({ksl.self.Object(), Values(args.Count(), args.Raw())});
  return ksl::Value();
}
KV_LAMBDA(RecordCallback) {
  TypewriterRecord::Current()->callbackCalls.push_back({ksl.self.Object(), Values(args.Count(), args.Raw())});
  return ksl::Value();
}

class TypewriterTest : public TypesetElementTest {
 protected:
  void SetUp() override {
    TypesetElementTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    TypewriterRecord::Current() = &record;
    SwapGetter("current_time", FakeCurrentTime);
    SwapGetter("delta_time", FakeDeltaTime);
    SwapBuiltin("audio_sound_pitch", RecordPitch);
    SwapBuiltin("audio_sound_length", FakeSoundLength);
    run->OverrideScript("ksl_Script_sound_play", RecordSoundPlay);
    run->OverrideScript("ksl_Script___typeset_random", AnswerRandom);
    other = ksl::NewStruct();
  }
  void TearDown() override {
    for (const auto& [id, getter] : getters_) g_BuiltinVariables[id].getter = getter;
    for (const auto& [name, handler] : builtins_) Function_Rebind(name.c_str(), handler);
    getters_.clear();
    builtins_.clear();
    TypewriterRecord::Current() = nullptr;
    // The recorded values go before the run that made them.
    record.handlerCalls.clear();
    record.callbackCalls.clear();
    other = ksl::Value();
    TypesetElementTest::TearDown();
  }

  // One frame: the clock moves on by a frame's time and the element advances, with `other` as
  // the drawing instance.
  void Advance(const ksl::Value& e, int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) {
      record.now += record.delta / 1000;
      ksl::Value result;
      try {
        ksl_Script___update_typewriter(e.Object(), other.Object(), result.Raw(), 0, nullptr);
      } catch (const KVKSLException& ex) {
        ksl::Value error(ex.Value());
        ADD_FAILURE() << "advance: " << Get(error, "message").Text();
      }
    }
  }

  static std::vector<double> Windows(const ksl::Value& e) {
    std::vector<double> out;
    const ksl::Value w = Get(e, "tw_window_array");
    for (int32_t i = 0; i < typeset::Length(w); ++i) out.push_back(At(w, i).Real());
    return out;
  }
  static double Head(const ksl::Value& e) { return At(Get(e, "tw_window_array"), Get(e, "tw_window").Int()).Real(); }
  static double PageEnd(const ksl::Value& e) {
    const ksl::Value pages = Get(On(e, "__get_model", {true}), "pages_array");
    return Get(At(pages, 0), "last_char").Real() + 2;
  }

  // A method value running the recorder.
  static ksl::Value Method(CompiledScriptFunction f) {
    ksl::Value m;
    KVC_MakeMethod(m.Raw(), f, nullptr);
    return m;
  }
  void AddEvent(const ksl::Value& name, const ksl::Value& handler) { Typeset(ksl_Script_typeset_typewriter_add_event, {name, handler}); }

  TypewriterRecord record;
  ksl::Value other;  // the instance the element is drawn for

 private:
  void SwapGetter(const char* name, BuiltinVariableGetter getter) {
    for (int32_t id = 0; id < g_BuiltinVariableCount; ++id) {
      if (g_BuiltinVariables[id].name && std::string(g_BuiltinVariables[id].name) == name) {
        getters_.emplace_back(id, g_BuiltinVariables[id].getter);
        g_BuiltinVariables[id].getter = getter;
        return;
      }
    }
    ADD_FAILURE() << "no built-in variable " << name;
  }
  void SwapBuiltin(const char* name, BuiltinFunctionHandler handler) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(name, &id)) << name;
    builtins_.emplace_back(name, Function_Entry(id).handler);
    Function_Rebind(name, handler);
  }
  std::vector<std::pair<int32_t, BuiltinVariableGetter>> getters_;
  std::vector<std::pair<std::string, BuiltinFunctionHandler>> builtins_;
};

}  // namespace game_test
