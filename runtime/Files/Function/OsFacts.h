// The facts of the platform that game code asks about (`os_type`, `code_is_compiled`,
// `os_get_info`), in the least form until the OS services pass owns them: the desktop answers
// 0 for `os_type`, code always runs compiled, and `os_get_info` makes a map of the adapter's
// description when it is known. A test may change a fact for its run and put it back.
#pragma once
#include <cstdint>
#include <string>

struct OsFacts {
  int32_t type = 0;             // `os_type`: 0 desktop, 6 the Linux handhelds' code
  bool codeIsCompiled = true;   // `code_is_compiled`: game code runs as native functions
  bool infoAvailable = true;    // false: `os_get_info` answers -1 (no map could be made)
  bool hasAdapter = false;      // "video_adapter_description" is put into the map
  std::string adapterDescription = {};  // the graphics device's renderer string
};
extern OsFacts g_OsFacts;

// Registers `code_is_compiled` and `os_get_info`.
void OsFacts_RegisterBuiltins();
