// One of the map controller's draw events raised on its own, as the draw pass raises it, and the
// sprite draws it made.
#pragma once
#include <vector>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_FUNCTION(event_perform);

namespace floor_test {

// with (args[0]) event_perform(ev_draw, args[1]).
KV_LAMBDA(MapDrawEvent) {
  const ksl::Value number = args[1];
  ksl.With(args[0], [&] { ksl.Call(f_event_perform, 8, number); });
  return ksl::Value();
}

// The draw records the event made, in order.
inline std::vector<DrawRecord> DrawEventOf(game_test::GameRun& run, const ksl::Value& instance, int32_t number) {
  const size_t before = run.Draws().size();
  game_test::CallScript(MapDrawEvent, {instance, number});
  std::vector<DrawRecord> out;
  for (size_t i = before; i < run.Draws().size(); ++i) out.push_back(run.Draws()[i].record);
  return out;
}

}  // namespace floor_test
