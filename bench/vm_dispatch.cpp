// The interpreter's run loop and its calls: a counting loop of seven instructions an iteration
// (the threaded dispatch alone), the same loop calling a bytecode script each time (frame push
// and return), and a built-in called from bytecode. The instructions are the small handlers of
// tests/support/bytecode/TestHandlers.h, so the numbers measure the engine, not the handlers.
//
// Then the cost of an instruction on the engine's own handlers: a counting loop over a local of
// nine instructions an iteration (n = n - 1 while n > 0), as the translation prepares it (its
// runs fused) and one instruction at a time; "instructions" counts the nine; and that loop calling
// a script or a built-in each turn. bench/vm_dispatch_countdown.lua runs the same three loops.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VM_Exec.h"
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
    engineScript.code = engineCallee.code;
    g_Scripts.count = 2;
    g_Scripts.scripts = scriptPointers;
  }
  int32_t nothing = RegisterNothing();  // before the entries that call it are linked
  Entry callee{"g", "push.i.e 1\nret.v", 0};
  Entry plain{"loop", Loop(""), 1};
  Entry calling{"calls", Loop("call.i g imm=0\nset.v.v imm=1\n"), 2};
  Entry builtin{"builtins", Loop("call.i bench_nothing imm=0\nset.v.v imm=1\n"), 2};
  // h (script 100001) runs on the engine's handlers, g on the test handlers that prepared it.
  Entry engineCallee{"h", "push.i.e 1\nconv.i.v\nret.v", 0};
  CScript script;
  CScript engineScript;
  CScript* scriptPointers[2] = {&script, &engineScript};
};
Setup& Shared() {
  static Setup setup;
  return setup;
}

// The test handlers are in the table while these entries are prepared and run.
void RunLoop(benchmark::State& state, CCode* code) {
  bytecode::TestHandlers handlers;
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

// n0 = argument0; while (n0 > 0) n0 = n0 - 1; return n0, on the engine's handlers.
constexpr const char* kLocalLoop =
    "push.v arg.argument0\npop.v.v local.n0\n"
    "loop:\npush.l.v local.n0\npush.i.e 0\nset.i.v mode=6\nbf done\n"
    "push.l.v local.n0\npush.i.e 1\nsub.i.v\npop.v.v local.n0\nb loop\n"
    "done:\npush.l.v local.n0\nret.v";
constexpr int64_t kLocalLoopInstructions = 9;

// The argument variables the loop reads: "argument0" is the third built-in.
bool ReadNothing(InstanceHead*, int32_t, RValue* out) {
  RValue_FromReal(out, 0);
  return true;
}
int32_t Names() {
  Variable_InitNameTables(8, 8);
  Variable_AddBuiltIn("argument_relative", ReadNothing, nullptr);
  Variable_AddBuiltIn("argument", ReadNothing, nullptr);
  Variable_AddBuiltIn("argument0", ReadNothing, nullptr);
  return 2;
}

// The same loop calling the script h (return 1) or the built-in bench_nothing each turn, its answer
// stored into a second local: x = h(); n0 = n0 - 1.
std::string LocalLoopCalling(const char* callee) {
  std::string text = kLocalLoop;
  const std::string step = "push.l.v local.n0\npush.i.e 1\n";
  text.replace(text.find(step), 0, std::string("call.i ") + callee + " imm=0\npop.v.v local.x\n");
  return text;
}

struct LocalLoop {
  explicit LocalLoop(bool fused, const std::string& text = kLocalLoop) {
    static const int32_t argument0 = Names();
    static const int32_t nothing = Shared().nothing;
    bytecode::Module module = bytecode::Assemble(text);
    bytecode::Link(
        &module, [](const std::string& name) { return name == "argument0" ? argument0 : name == "x" ? 1 : 0; },
        [](const std::string& function) { return function == "h" ? 100001 : nothing; });
    words = module.words;
    code = new CCode(0x3FFFFFF0, 0);
    code->name = fused ? "fused" : "one by one";
    code->argCount = 1;
    code->code = new VMBuffer(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4), 2, 1, false);
    if (!fused) {
      VMFusionOff off;
      code->code->PrepareThreadedCode(code->name);
    }
  }
  std::vector<uint32_t> words;
  CCode* code;
};

void RunLocal(benchmark::State& state, CCode* code) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    RValue arg;
    RValue_FromReal(&arg, double(n));
    RValue result;
    RValue_FromReal(&result, -1);
    VM_SetLocalsCount(2);
    VM_ExecCode(code, nullptr, nullptr, &result, nullptr, 1, &arg, nullptr);
    if (result.real != 0) state.SkipWithError("the loop did not count down");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void RunLocalLoop(benchmark::State& state, bool fused) {
  static LocalLoop loops[2] = {LocalLoop(false), LocalLoop(true)};
  RunLocal(state, loops[fused ? 1 : 0].code);
  state.counters["instructions"] = benchmark::Counter(double(state.iterations() * state.range(0) * kLocalLoopInstructions),
                                                      benchmark::Counter::kIsRate);
}

void EngineCountingLoopFused(benchmark::State& state) { RunLocalLoop(state, true); }
void EngineCountingLoopOneByOne(benchmark::State& state) { RunLocalLoop(state, false); }
// The call rows on the engine's own handlers, prepared as the translation prepares them.
void EngineScriptCallPerIteration(benchmark::State& state) {
  static LocalLoop loop(true, LocalLoopCalling("h"));
  RunLocal(state, loop.code);
}
void EngineBuiltinCallPerIteration(benchmark::State& state) {
  static LocalLoop loop(true, LocalLoopCalling("bench_nothing"));
  RunLocal(state, loop.code);
}

BENCHMARK(CountingLoop)->Arg(100000);
BENCHMARK(EngineCountingLoopFused)->Arg(100000);
BENCHMARK(EngineCountingLoopOneByOne)->Arg(100000);
BENCHMARK(ScriptCallPerIteration)->Arg(100000);
BENCHMARK(BuiltinCallPerIteration)->Arg(100000);
BENCHMARK(EngineScriptCallPerIteration)->Arg(100000);
BENCHMARK(EngineBuiltinCallPerIteration)->Arg(100000);

}  // namespace
