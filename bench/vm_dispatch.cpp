// The interpreter's run loop and its calls: a counting loop of seven instructions an iteration
// (the threaded dispatch alone), the same loop calling a bytecode script each time (frame push
// and return), and a built-in called from bytecode. The instructions are the small handlers of
// tests/support/bytecode/TestHandlers.h, so the numbers measure the engine, not the handlers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "tests/support/bytecode/Assembler.h"
#include "tests/support/bytecode/TestHandlers.h"

namespace {

void Nothing(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) { RValue_FromReal(result, 0); }

struct Entry {
  Entry(const char* name, const std::string& text, int32_t args) {
    bytecode::Module module = bytecode::Assemble(text);
    bytecode::Link(&module, [](const std::string&) { return 0; },
                   [](const std::string& function) { return function == "g" ? 100000 : int32_t(Function_BuiltinCount() - 1); });
    words = module.words;
    code = new CCode(0x3FFFFFF0, 0);
    code->name = name;
    code->argCount = uint16_t(args);
    code->code = new VMBuffer(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4), 0, args, false);
  }
  std::vector<uint32_t> words;
  CCode* code;
};

constexpr const char* kLoop =
    "loop:\ndup.v imm=0\nbf done\ndup.v imm=0\npush.i.e -1\nadd.v.v\nset.v.v imm=0\n%CALL%b loop\n"
    "done:\ndup.v imm=0\nret.v";

std::string Loop(const std::string& call) {
  std::string text = kLoop;
  text.replace(text.find("%CALL%"), 6, call);
  return text;
}

int32_t RegisterNothing() {
  Function_Register("bench_nothing", Nothing, 0);
  return Function_BuiltinCount() - 1;
}

struct Setup {
  Setup() {
    script.code = callee.code;
    g_Scripts.count = 1;
    g_Scripts.scripts = &scriptPointer;
  }
  int32_t nothing = RegisterNothing();  // before the entries that call it are linked
  bytecode::TestHandlers handlers;
  Entry callee{"g", "push.i.e 1\nret.v", 0};
  Entry plain{"loop", Loop(""), 1};
  Entry calling{"calls", Loop("call.i g imm=0\nset.v.v imm=1\n"), 2};
  Entry builtin{"builtins", Loop("call.i bench_nothing imm=0\nset.v.v imm=1\n"), 2};
  CScript script;
  CScript* scriptPointer = &script;
};
Setup& Shared() {
  static Setup setup;
  return setup;
}

void RunLoop(benchmark::State& state, CCode* code) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    RValue args[2];
    RValue_FromReal(&args[0], double(n));
    RValue_FromReal(&args[1], 0);
    RValue result;
    RValue_FromReal(&result, -1);
    VM_ExecCode(code, nullptr, nullptr, &result, nullptr, 2, args, nullptr);
    benchmark::DoNotOptimize(result.real);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void CountingLoop(benchmark::State& state) { RunLoop(state, Shared().plain.code); }
void ScriptCallPerIteration(benchmark::State& state) { RunLoop(state, Shared().calling.code); }
void BuiltinCallPerIteration(benchmark::State& state) { RunLoop(state, Shared().builtin.code); }

BENCHMARK(CountingLoop)->Arg(100000);
BENCHMARK(ScriptCallPerIteration)->Arg(100000);
BENCHMARK(BuiltinCallPerIteration)->Arg(100000);

}  // namespace
