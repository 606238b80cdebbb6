// The random built-ins. All draw from the runtime's one generator, arguments first and then the
// draws (low word before high word for the 64-bit integers), so a seeded game replays the same
// numbers; each handler is its direct form applied to the read arguments.
#include "runtime/Files/Function/FunctionMathRandom.h"

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Base/RandomScript.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathDirect.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

bool g_RandomSeedLocked = false;

namespace {

void ReportIfSeedLocked() {
  if (g_RandomSeedLocked) Error_Report("The random number seed is set to be read-only");
}

// A seed from the clock: the high and low words of the time mixed with shifted copies of it. The
// time is the game's clock: on a clock of frames (a replay, a test) the same frame gives the same
// seed, where the timer's raw count would bring the machine's time into the game.
uint32_t SeedFromClock() {
  const bool timer = g_TickClock.now == Timing_Time;
  uint64_t t = static_cast<uint64_t>(timer ? Timing_Time() + Timing_StartCount() : g_TickClock.now());
  uint32_t low = static_cast<uint32_t>(t);
  uint32_t high = static_cast<uint32_t>(t >> 32);
  return (high + low) ^ static_cast<uint32_t>((t >> 16) & 0xFFFF) ^ (low << 16);
}

}  // namespace

namespace math_builtins {

KV_BUILTIN(F_Random) {
  double x = KVGR(args, 0);
  RValue_AssignReal(result, KVC_Random(x));
}

KV_BUILTIN(F_RandomRange) {
  double b = KVGR(args, 1);
  double a = KVGR(args, 0);
  RValue_AssignReal(result, KVC_RandomRange(a, b));
}

KV_BUILTIN(F_Irandom) {
  int64_t n = Arg_GetInt64(args, 0);
  RValue_AssignReal(result, KVC_IRandom(n));
}

KV_BUILTIN(F_IrandomRange) {
  int64_t a = Arg_GetInt64(args, 0);
  int64_t b = Arg_GetInt64(args, 1);
  RValue_AssignReal(result, KVC_IRandomRange(a, b));
}

KV_BUILTIN(F_Choose) {
  RValue_AssignReal(result, 0.0);
  if (argc <= 0) return;
  if (g_RandomScript != nullptr) [[unlikely]] {
    // The direct form takes the values by pointer; only a scripted run pays for the list.
    auto** values = static_cast<RValue**>(KV_ALLOC(sizeof(RValue*) * uint64_t(argc)));
    for (int32_t i = 0; i < argc; ++i) values[i] = &args[i];
    KVC_Choose(result, argc, values);
    KV_FREE(values);
    return;
  }
  RValue_Assign(result, &args[Random_Int(argc)]);
}

KV_BUILTIN(F_RandomSetSeed) {
  ReportIfSeedLocked();
  RValue_AssignReal(result, 0.0);
  Random_SetSeed(KVGU32(args, 0));
}

KV_BUILTIN(F_RandomGetSeed) { RValue_AssignReal(result, Random_GetSeed()); }

KV_BUILTIN(F_Randomize) {
  ReportIfSeedLocked();
  uint32_t seed = 0;
  if (g_RandomScript == nullptr || !g_RandomScript->NextSeed(&seed)) [[likely]] seed = SeedFromClock();
  RValue_AssignReal(result, Random_SetSeed(seed));
}

}  // namespace math_builtins
