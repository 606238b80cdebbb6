// Calls from compiled code: a built-in by id (the raw entry point and the thin layer's typed
// helper), a compiled script by a direct call, a method value, and a member read and write by
// slot id. Plain loops, to set beside another scripting runtime's call of a small function
// measured the same way on the same machine.
#include <benchmark/benchmark.h>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KSL.h"

namespace {

void Add(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  RValue_FromReal(result, args[0].real + args[1].real);
}

// function twice(v) { return v * 2; }
KV_SCRIPT(bench_twice) { return args[0] * 2; }

struct Setup {
  Setup() {
    Function_FreeAll();
    Function_Register("add", Add, 2);
    self = Struct_Create();
    hp = Variable_GetSlotForName("bench_hp");
  }
  KVObjectBase* self;
  int32_t hp;
};
Setup& Shared() {
  static Setup setup;
  return setup;
}

void BuiltinCallById(benchmark::State& state) {
  Setup& setup = Shared();
  RValue args[2];
  RValue_FromReal(&args[0], 1);
  RValue_FromReal(&args[1], 2);
  RValue result;
  result.flags = 0;
  RValue_InitUndefined(&result);
  for (auto _ : state) {
    KVC_CallBuiltinArray(setup.self, setup.self, &result, 2, 0, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BuiltinCallById);

void BuiltinCallByIdPointerForm(benchmark::State& state) {
  Setup& setup = Shared();
  RValue a, b;
  RValue_FromReal(&a, 1);
  RValue_FromReal(&b, 2);
  RValue* args[] = {&a, &b};
  RValue result;
  result.flags = 0;
  RValue_InitUndefined(&result);
  for (auto _ : state) {
    KVC_CallBuiltin(setup.self, setup.self, &result, 2, 0, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BuiltinCallByIdPointerForm);

void BuiltinCallThroughTheThinLayer(benchmark::State& state) {
  Setup& setup = Shared();
  static CodeNameRegistration add("add", CODE_NAME_FUNCTION);
  add.record.id = 0;
  ksl::Context context(setup.self, setup.self);
  for (auto _ : state) benchmark::DoNotOptimize(context.Call(add, 1.0, 2.0).Real());
}
BENCHMARK(BuiltinCallThroughTheThinLayer);

void ScriptCall(benchmark::State& state) {
  Setup& setup = Shared();
  ksl::Context context(setup.self, setup.self);
  for (auto _ : state) benchmark::DoNotOptimize(context.Call(ksl_Script_bench_twice, 21.0).Real());
}
BENCHMARK(ScriptCall);

void MethodCall(benchmark::State& state) {
  Setup& setup = Shared();
  ksl::Context context(setup.self, setup.self);
  ksl::Value method = context.Method(ksl_Script_bench_twice);
  for (auto _ : state) benchmark::DoNotOptimize(context.CallMethod(method, 21.0).Real());
}
BENCHMARK(MethodCall);

void MemberReadAndWriteBySlotId(benchmark::State& state) {
  Setup& setup = Shared();
  ksl::Member hp(setup.self, setup.hp);
  hp = 0;
  for (auto _ : state) {
    hp = hp.Get() + 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(MemberReadAndWriteBySlotId);

}  // namespace
