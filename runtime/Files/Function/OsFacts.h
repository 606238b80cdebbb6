// The facts of the platform that game code asks about and that a test may change for its run
// (and put back): the platform identifier `os_type` answers (6, the value of Linux), whether
// code runs compiled, whether `os_get_info` can make its map, and an adapter description that
// stands in for the graphics device's.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/Files/Function/OsQueries.h"

struct OsFacts {
  int32_t type = OS_PLATFORM_LINUX;  // `os_type` and the controller-mapping platform
  bool codeIsCompiled = true;   // `code_is_compiled`: game code runs as native functions
  bool infoAvailable = true;    // false: `os_get_info` answers -1 (no map could be made)
  bool hasAdapter = false;      // this description stands in for the device's
  std::string adapterDescription = {};
};
extern OsFacts g_OsFacts;
