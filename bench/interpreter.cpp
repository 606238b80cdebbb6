// The bytecode interpreter with its own instruction handlers against an embedded Lua 5.4 on the
// same four scripts: a loop summing a million numbers, a loop of 100,000 that adds a script's
// answer each time, a recursive fib(25), and a with-statement over 1000 instances setting a
// member (in Lua, a loop over a table of 1000 tables). Each Lua
// benchmark runs after the engine's of the same workload and prints "engine_over_lua", the
// engine's processor time per run over Lua's (below 1: the engine is faster). Lua is the
// baseline only. The Lua loop is a while loop like the bytecode's, not a numeric for. An empty
// row on each side (the harness's own cost, for bench/interpreter_counts.py) and the core's
// clock (for the rows' instructions a cycle) come first.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "tests/support/bytecode/Assembler.h"

namespace {

constexpr int32_t kSumCount = 1000000;
constexpr int32_t kCallCount = 100000;
constexpr int32_t kFibN = 25;
constexpr int32_t kInstances = 1000;

// sum = 0; i = 0; while (i < 1000000) { sum = sum + i; i = i + 1 } return sum
constexpr const char* kSum =
    "  push.i.e 0\n"
    "  pop.v.i local.sum\n"
    "  push.i.e 0\n"
    "  pop.v.i local.i\n"
    "loop:\n"
    "  push.l.v local.i\n"
    "  push.i 1000000\n"
    "  set.i.v mode=1\n"
    "  bf done\n"
    "  push.l.v local.sum\n"
    "  push.l.v local.i\n"
    "  add.v.v\n"
    "  pop.v.v local.sum\n"
    "  push.l.v local.i\n"
    "  push.i.e 1\n"
    "  add.i.v\n"
    "  pop.v.v local.i\n"
    "  b loop\n"
    "done:\n"
    "  push.l.v local.sum\n"
    "  ret.v\n";

// s = 0; i = 0; while (i < 100000) { s = s + inc(i); i = i + 1 } return s
constexpr const char* kCalls =
    "  push.i.e 0\n"
    "  pop.v.i local.s\n"
    "  push.i.e 0\n"
    "  pop.v.i local.i\n"
    "loop:\n"
    "  push.l.v local.i\n"
    "  push.i 100000\n"
    "  set.i.v mode=1\n"
    "  bf done\n"
    "  push.l.v local.s\n"
    "  push.l.v local.i\n"
    "  call.i inc imm=1\n"
    "  add.v.v\n"
    "  pop.v.v local.s\n"
    "  push.l.v local.i\n"
    "  push.i.e 1\n"
    "  add.i.v\n"
    "  pop.v.v local.i\n"
    "  b loop\n"
    "done:\n"
    "  push.l.v local.s\n"
    "  ret.v\n";

// return argument0 + 1
constexpr const char* kInc =
    "  push.v arg.argument0\n"
    "  push.i.e 1\n"
    "  add.i.v\n"
    "  ret.v\n";

// if (argument0 < 2) return argument0; return fib(argument0 - 1) + fib(argument0 - 2)
constexpr const char* kFib =
    "  push.v arg.argument0\n"
    "  push.i.e 2\n"
    "  set.i.v mode=1\n"
    "  bf recurse\n"
    "  push.v arg.argument0\n"
    "  ret.v\n"
    "recurse:\n"
    "  push.v arg.argument0\n"
    "  push.i.e 1\n"
    "  sub.i.v\n"
    "  call.i fib imm=1\n"
    "  push.v arg.argument0\n"
    "  push.i.e 2\n"
    "  sub.i.v\n"
    "  call.i fib imm=1\n"
    "  add.v.v\n"
    "  ret.v\n";

constexpr const char* kFibEntry =
    "  push.i.e 25\n"
    "  conv.i.v\n"
    "  call.i fib imm=1\n"
    "  ret.v\n";

// with (obj_counted) hp = 7
constexpr const char* kWith =
    "  push.i.e 0\n"
    "  pushenv end\n"
    "body:\n"
    "  push.i.e 7\n"
    "  pop.v.i self.hp\n"
    "end:\n"
    "  popenv body\n";

// return 0: what a run of the harness costs without a row's work.
constexpr const char* kEmpty =
    "  push.i.e 0\n"
    "  conv.i.v\n"
    "  ret.v\n";


// The argument variables' readers; the interpreter reads arguments from its frame, not through them.
bool ReadNothing(InstanceHead*, int32_t, RValue* out) {
  RValue_StoreWholeReal(out, 0, KIND_NUMBER);
  return true;
}

// A code entry over assembled text; locals by their own small slots, other names by the tables.
struct Code {
  Code(const char* name, const char* text, int32_t args, const std::map<std::string, int32_t>& locals,
       const std::map<std::string, int32_t>& functions) {
    bytecode::Module module = bytecode::Assemble(text);
    if (!module.ok()) {
      std::fprintf(stderr, "%s: %s\n", name, module.error.c_str());
      std::abort();
    }
    bytecode::Link(
        &module,
        [&](const std::string& variable) {
          const auto local = locals.find(variable);
          if (local != locals.end()) return local->second;
          const int32_t builtin = Variable_FindBuiltIn(variable.c_str());
          return builtin >= 0 ? builtin : Variable_GetSlotForName(variable.c_str());
        },
        [&](const std::string& function) { return functions.at(function); });
    words = module.words;
    code = std::make_unique<CCode>(0x3FFFFFF0, 0);
    code->name = name;
    code->argCount = uint16_t(args);
    code->code = new VMBuffer(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4),
                              int32_t(locals.size()), args, false);
  }
  std::vector<uint32_t> words;
  std::unique_ptr<CCode> code;
};

// The engine's world: name tables with the argument variables, a global object, script 0 (fib)
// and a room of instances of object 0. Made once; the process ends with it.
struct Engine {
  // The names first: the code entries below resolve theirs when they are made.
  static bool MakeNames() {
    Variable_InitNameTables(8, 8);
    Variable_AddBuiltIn("argument_relative", ReadNothing, nullptr);
    Variable_AddBuiltIn("argument", ReadNothing, nullptr);
    for (int32_t i = 0; i < 16; ++i) Variable_AddBuiltIn(("argument" + std::to_string(i)).c_str(), ReadNothing, nullptr);
    return true;
  }
  Engine() {
    g_GlobalObject = Struct_Create();
    InstanceSeam_Reset();
    InstanceSeam_DefineObject(0, "obj_counted", -1);
    InstanceSeam_StartRoom();
    for (int32_t i = 0; i < kInstances; ++i) {
      instances.push_back(new CInstance(0, 0, 100001 + i, 0));
      InstanceSeam_AddToRoom(instances.back());
    }
    fibScript.code = fib.code.get();
    fibScript.name = "fib";
    incScript.code = inc.code.get();
    incScript.name = "inc";
    g_Scripts.count = 2;
    g_Scripts.scripts = scripts;
  }
  bool named = MakeNames();
  const std::map<std::string, int32_t> calls{{"fib", 100000}, {"inc", 100001}};
  Code sum{"sum", kSum, 0, {{"sum", 0}, {"i", 1}}, calls};
  Code loopCalls{"calls", kCalls, 0, {{"s", 0}, {"i", 1}}, calls};
  Code inc{"inc", kInc, 1, {}, calls};
  Code fib{"fib", kFib, 1, {}, calls};
  Code fibEntry{"fib25", kFibEntry, 0, {}, calls};
  Code with{"with", kWith, 0, {}, calls};
  Code empty{"empty", kEmpty, 0, {}, calls};
  CScript fibScript;
  CScript incScript;
  CScript* scripts[2] = {&fibScript, &incScript};
  std::vector<CInstance*> instances;
};
Engine& TheEngine() {
  static Engine* engine = new Engine;
  return *engine;
}

lua_State* TheLua() {
  static lua_State* lua = [] {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    // The Lua side of the workloads, which the standalone lua5.4 runs too (interpreter_standalone.lua).
    if (luaL_dofile(state, KV_BENCH_LUA_WORKLOADS) != LUA_OK) {
      std::fprintf(stderr, "lua: %s\n", lua_tostring(state, -1));
      std::abort();
    }
    return state;
  }();
  return lua;
}

// The engine's last measured time per run of each workload, for the ratio on Lua's line.
std::map<std::string, double> g_EngineSeconds;

double RunEngine(CCode* code, int32_t locals) {
  VM_SetLocalsCount(locals);
  RValue result;
  RValue_StoreWholeReal(&result, -1, KIND_NUMBER);
  VM_ExecCode(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
  const double number = RValue_Kind(&result) == KIND_NUMBER ? result.real : -1;
  RValue_FreeIfRef(&result);
  return number;
}

double RunLua(const char* function) {
  lua_State* lua = TheLua();
  lua_getglobal(lua, function);
  if (lua_pcall(lua, 0, 1, 0) != LUA_OK) {
    std::fprintf(stderr, "lua: %s\n", lua_tostring(lua, -1));
    std::abort();
  }
  const double number = lua_tonumber(lua, -1);
  lua_pop(lua, 1);
  return number;
}

// Processor time per run: the ratio holds on a busy machine too.
template <typename Body>
double Measure(benchmark::State& state, Body body) {
  const std::clock_t start = std::clock();
  for (auto _ : state) benchmark::DoNotOptimize(body());
  const double took = double(std::clock() - start) / CLOCKS_PER_SEC;
  return state.iterations() > 0 ? took / double(state.iterations()) : 0;
}

void EngineRun(benchmark::State& state, const char* workload, CCode* code, int32_t locals, double expected) {
  if (RunEngine(code, locals) != expected) state.SkipWithError("the engine's result is wrong");
  g_EngineSeconds[workload] = Measure(state, [&] { return RunEngine(code, locals); });
}

void LuaRun(benchmark::State& state, const char* workload, const char* function, double expected) {
  if (RunLua(function) != expected) state.SkipWithError("Lua's result is wrong");
  const double seconds = Measure(state, [&] { return RunLua(function); });
  const auto engine = g_EngineSeconds.find(workload);
  if (engine != g_EngineSeconds.end() && seconds > 0) state.counters["engine_over_lua"] = engine->second / seconds;
}

constexpr double kSumResult = double(kSumCount) * (kSumCount - 1) / 2;
constexpr double kCallsResult = double(kCallCount) * (kCallCount + 1) / 2;
constexpr double kFibResult = 75025;

// The with-statement leaves no value (the result stays -1); the members are checked instead.
double WithEngine() { return RunEngine(TheEngine().with.code.get(), 0); }

void Engine_SumLoop(benchmark::State& state) { EngineRun(state, "sum", TheEngine().sum.code.get(), 2, kSumResult); }
void Lua_SumLoop(benchmark::State& state) { LuaRun(state, "sum", "sum", kSumResult); }
void Engine_LoopCalls(benchmark::State& state) {
  EngineRun(state, "calls", TheEngine().loopCalls.code.get(), 2, kCallsResult);
}
void Lua_LoopCalls(benchmark::State& state) { LuaRun(state, "calls", "calls", kCallsResult); }
void Engine_Fib25(benchmark::State& state) { EngineRun(state, "fib", TheEngine().fibEntry.code.get(), 0, kFibResult); }
void Lua_Fib25(benchmark::State& state) { LuaRun(state, "fib", "fib25", kFibResult); }

void Engine_WithSetMember(benchmark::State& state) {
  WithEngine();
  const int32_t hp = Variable_GetSlotForName("hp");
  int32_t set = 0;
  for (CInstance* instance : TheEngine().instances) {
    const RValue* member = instance->FindOwnMember(hp);
    if (member != nullptr && RValue_Kind(member) == KIND_NUMBER && member->real == 7) ++set;
  }
  if (set != kInstances) state.SkipWithError("the with-statement did not set every instance's member");
  g_EngineSeconds["with"] = Measure(state, WithEngine);
}
void Lua_WithSetMember(benchmark::State& state) { LuaRun(state, "with", "with", 0); }

// The harness's own cost a run, for the instruction counts (bench/interpreter_counts.py).
void Engine_Empty(benchmark::State& state) { EngineRun(state, "empty", TheEngine().empty.code.get(), 0, 0); }
void Lua_Empty(benchmark::State& state) { LuaRun(state, "empty", "empty", 0); }

// The core's clock, for the rows' instructions a cycle: a chain of dependent adds runs one a cycle.
void CoreClock(benchmark::State& state) {
#if defined(__x86_64__)
  constexpr double kAdds = 20.0 * 10000000;
  const double seconds = Measure(state, [] {
    uint64_t value = 0;
    uint64_t turns = 10000000;
    asm volatile("1:\n.rept 20\nadd $1, %0\n.endr\ndec %1\njnz 1b" : "+r"(value), "+r"(turns));
    return value;
  });
  if (seconds > 0) state.counters["GHz"] = kAdds / seconds / 1e9;
#else
  state.SkipWithError("the clock's chain of adds is written for x86-64");
#endif
}

BENCHMARK(CoreClock)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_Empty)->Unit(benchmark::kNanosecond);
BENCHMARK(Lua_Empty)->Unit(benchmark::kNanosecond);
BENCHMARK(Engine_SumLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_SumLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_LoopCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_LoopCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_Fib25)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_Fib25)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_WithSetMember)->Unit(benchmark::kMicrosecond);
BENCHMARK(Lua_WithSetMember)->Unit(benchmark::kMicrosecond);

}  // namespace
