// The platform store's shared names: the leaderboard, the console's statistics file and the
// platform test that picks the console's branches.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace save {

constexpr const char* kBoardName = "Challenge Hollowry Top Scores";
constexpr const char* kStatsFile = "stats.ini";
constexpr const char* kStatsSection = "stats";
constexpr int32_t kOsConsole = 21;

// Whether the console's branches run (os_type 21): statistics in "stats.ini", console built-ins.
bool OnConsole();

// Calls the store library's function of that name, as the data file's extensions declare it.
// The name is looked up when called rather than bound at load, so a data file without the store
// still loads; an undeclared function answers undefined.
template <typename... A>
ksl::Value StoreCall(ksl::Context& ksl, const char* name, const A&... arguments) {
  const int32_t n = ksl::ExtensionFunctionNumber(name);
  if (n < 0) return ksl::Value();
  ksl::Value values[sizeof...(A) + 1] = {ksl::Value(arguments)...};
  RValue* pointers[sizeof...(A) + 1];
  for (size_t i = 0; i < sizeof...(A); ++i) pointers[i] = values[i].Raw();
  ksl::Value result;
  KVC_CallExtension(ksl.self.Object(), ksl.other.Object(), result.Raw(), int32_t(sizeof...(A)),
                    FUNCTION_ID_EXTENSION_BASE + n, pointers);
  return result;
}

}  // namespace save
