// A floor build that failed a check starts again with the next draws of the same seed, until the
// floor builds: a floor is never handed over half-built. After a cap of attempts in a row a
// challenge floor takes one new seed and starts afresh; a campaign floor keeps its seed (a reload
// of the expedition then builds the same floor) and says, once per cap, which layout and check
// keep failing.
#include <string>

#include "game/map/FloorDriver.h"
#include "game/map/generation/FloorStart.h"

KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_current_seed);
KV_VARIABLE(generation_attempts);
KV_FUNCTION(randomize);
KV_FUNCTION(random_get_seed);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(generate_floor);

using ksl::Value;

namespace map_screen {

constexpr int32_t kAttemptCap = 50;

void RebuildFloor(ksl::Context& ksl, const char* check) {
  auto& g = ksl.global;
  const int32_t attempts = ksl.self[v_generation_attempts].Get().Int() + 1;
  ksl.self[v_generation_attempts] = attempts;
  if (attempts % kAttemptCap == 0) {
    if (!g[v_g_generation_from_file].Get().Truth()) {
      ksl.self[v_generation_attempts] = 0;
      ksl.Call(f_randomize);
      g[v_g_current_seed] = ksl.Call(f_random_get_seed);
      ksl.Call(f_show_debug_message, Value(("floor build failed " + std::to_string(attempts) + " times at " + check +
                                            ": starting again on a new seed").c_str()));
    } else {
      ksl.Call(f_show_debug_message, Value(("layout " + floor_gen::LayoutName(ksl) + " failed " + check + " " +
                                            std::to_string(attempts) + " times: building it again")
                                               .c_str()));
    }
  }
  ksl.Call(ksl_Script_generate_floor, false);
}

}  // namespace map_screen
