// The element tests' fixture: the model tests' run on the default data, calls of an element's
// methods by name, and a recorder of the uniform values the element's draw sends.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tests/game/text/TypesetModelTestSupport.h"

// Stands four logging wrappers in front of builtins while a test runs: each wrapper notes its
// arguments in the recorder and then calls the handler it replaced, so drawing goes on as usual.
// The wrappers are static functions and find their recorder through one shared pointer, so only
// one recorder may live at a time. The fixture makes it once the base set-up has succeeded and
// drops it before the base tear-down. Uniform handles are logged by name only after a test has
// called NameUniforms; until then their name is "?".
KV_DECLARE_SCRIPT(typeset);
KV_DECLARE_SCRIPT(__typeset_gc_collect);

namespace game_test {

// One uniform store: the handle's global name (without its prefix) and the values.
struct UniformCall {
  std::string name;
  std::vector<double> values;
};

class UniformRecorder {
 public:
  static UniformRecorder*& Current() {
    static UniformRecorder* current = nullptr;
    return current;
  }
  UniformRecorder() {
    // Set before any handler is swapped, because a wrapper uses this pointer without a null check.
    Current() = this;
    for (const char* name : kWrapped) {
      int32_t id = -1;
      EXPECT_TRUE(Function_FindByName(name, &id)) << name;
      // Must be read before the swaps below: a wrapper saved as its own original would call itself
      // without end.
      originals_[name] = Function_Entry(id).handler;
    }
    // The number in Logged<N> must match the index in kWrapped, since the wrapper finds its
    // original handler under kWrapped[N].
    Function_Rebind(kWrapped[0], Logged<0>);
    Function_Rebind(kWrapped[1], Logged<1>);
    Function_Rebind(kWrapped[2], Logged<2>);
    Function_Rebind(kWrapped[3], Logged<3>);
  }
  ~UniformRecorder() {
    // The handlers go back while the pointer is still set, so no wrapper is left installed without
    // a recorder.
    for (const auto& [name, handler] : originals_) Function_Rebind(name.c_str(), handler);
    Current() = nullptr;
  }
  UniformRecorder(const UniformRecorder&) = delete;
  UniformRecorder& operator=(const UniformRecorder&) = delete;

  // handle -> name, filled by the test from the library's handle globals.
  std::map<double, std::string> names;
  std::vector<UniformCall> calls;
  std::vector<double> deleted;  // vertex buffers deleted, in order

 private:
  static constexpr const char* kWrapped[] = {"shader_set_uniform_f", "shader_set_uniform_i", "shader_set_uniform_f_array",
                                             "vertex_delete_buffer"};
  template <int N>
  static void Logged(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue* args) {
    UniformRecorder* r = Current();
    // Index 3 is vertex_delete_buffer, whose first argument is the buffer and not a uniform
    // handle.
    if (N == 3) {
      r->deleted.push_back(RValue_AsReal(&args[0]));
    } else {
      UniformCall call;
      const double handle = RValue_AsReal(&args[0]);
      call.name = r->names.count(handle) ? r->names[handle] : "?";
      for (int32_t i = 1; i < argc; ++i) {
        ksl::Value v(&args[i]);
        // Arrays are flattened, so a store of [1, 2, 3] and one of 1, 2, 3 leave the same values.
        if (typeset::IsArray(v)) {
          for (int32_t k = 0; k < typeset::Length(v); ++k) call.values.push_back(typeset::Element(v, k).Real());
        } else {
          call.values.push_back(RValue_AsReal(&args[i]));
        }
      }
      r->calls.push_back(call);
    }
    r->originals_[kWrapped[N]](result, self, other, argc, args);
  }
  std::map<std::string, BuiltinFunctionHandler> originals_;
};

class TypesetElementTest : public TypesetModelTest {
 protected:
  void SetUp() override {
    TypesetModelTest::SetUp();
    // A skipped or failed base set-up leaves nothing to build fonts or wrap builtins on.
    if (IsSkipped() || HasFatalFailure()) return;
    MakeFont("fnt_c", Printable(4, 10), true);
    uniforms = std::make_unique<UniformRecorder>();
  }
  void TearDown() override {
    uniforms.reset();
    TypesetModelTest::TearDown();
  }

  static ksl::Value Element(std::initializer_list<ksl::Value> arguments) { return Typeset(ksl_Script_typeset, arguments); }
  // element.method(arguments...)
  static ksl::Value On(const ksl::Value& element, const char* method, std::vector<ksl::Value> arguments = {}) {
    const ksl::Value callee = Get(element, method);
    EXPECT_FALSE(callee.IsUndefined()) << method;
    std::vector<RValue*> pointers;
    // The pointers refer into the argument vector, which must not grow or shrink until the call is
    // over.
    for (ksl::Value& v : arguments) pointers.push_back(v.Raw());
    ksl::Value result;
    try {
      KVC_CallMethod(element.Object(), element.Object(), result.Raw(), int32_t(pointers.size()), callee.Raw(),
                     pointers.data());
    } catch (const KVKSLException& e) {
      // A script error becomes a test failure with its message instead of ending the test with an
      // exception.
      ksl::Value error(e.Value());
      ADD_FAILURE() << method << ": " << Get(error, "message").Text();
    }
    return result;
  }
  // An element in the test font.
  ksl::Value InFont(const char* text, const char* id = "default") {
    const ksl::Value e = Element({text, id});
    On(e, "starting_format", {"fnt_c", ksl::Value()});
    return e;
  }
  static int32_t ListSize(const char* global, GameRun& run) { return CallBuiltin("ds_list_size", {run.Global(global)}).Int(); }
  // Runs the collector now, whatever time its last run was.
  void Collect() {
    // A check time far in the past makes the interval since the last run look long over.
    run->SetGlobal("__typeset_cache_check_time", -1e12);
    Typeset(ksl_Script___typeset_gc_collect, {});
  }
  void NameUniforms() {
    static const char* kNames[] = {"fTime", "vColourBlend", "vFog", "aDataFields", "aBezier", "fBlinkState",
                                   "iTypewriterMethod", "iTypewriterCharMax", "fTypewriterSmoothness",
                                   "vTypewriterStartPos", "vTypewriterStartScale", "fTypewriterStartRotation",
                                   "fTypewriterAlphaDuration", "fTypewriterWindowArray"};
    for (const char* n : kNames) {
      const ksl::Value handle = run->Global((std::string("__typeset_u_") + n).c_str());
      // A negative handle means the shader has no such uniform; stored, all of those would share
      // one key.
      if (handle.IsNumber() && handle.Real() >= 0) uniforms->names[handle.Real()] = n;
    }
  }

  std::unique_ptr<UniformRecorder> uniforms;
};

}  // namespace game_test
