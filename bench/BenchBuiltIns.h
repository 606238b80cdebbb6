// Binds a built-in's name record to its id, as the start-up does for compiled game code; a
// benchmark that calls built-ins by record runs this once per record after InitKSLFunctions.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/KSL.h"

inline void BenchBindBuiltIn(ksl::Name& name) {
  int32_t id = -1;
  if (!Function_FindByName(name.record.name, &id)) {
    std::fprintf(stderr, "no built-in %s\n", name.record.name);
    std::abort();
  }
  name.record.id = id;
}
