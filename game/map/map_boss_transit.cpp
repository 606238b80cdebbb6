// The boss transit: the wait that an encounter on the map sets before the boss battle starts,
// then the countdown that start_boss_battle sets, slowed near its end for the boss kinds that
// linger, which at 20 closes the shutters into the battle room and shows the figure of fleet.
#include <cmath>

#include "game/map/MapStep.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(boss_transition);
KV_VARIABLE(boss_transit_starting_in);
KV_VARIABLE(boss_transit_countdown);
KV_VARIABLE(boss_transit_type);
KV_VARIABLE(shutters_inc);
KV_VARIABLE(shutters_time);
KV_VARIABLE(shutters_speed);
KV_VARIABLE(shutters_room);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(preboss_timer);
KV_VARIABLE(fleet);
KV_VARIABLE(visible);

KV_DECLARE_SCRIPT(start_boss_battle);

using ksl::Value;

namespace map_screen {

namespace {

using namespace assets;
constexpr double kShuttersAt = 20;
constexpr double kSlowFrom = 21, kSlowStep = 0.05;
constexpr double kTolerance = 0.00001;  // the runtime's tolerance for comparing numbers

void CloseTheShutters(ksl::Context& ksl) {
  ksl.global[v_boss_transition] = false;
  ksl.With(kObjControl, [&] {
    ksl.self[v_shutters_inc] = 1;
    ksl.self[v_shutters_time] = ksl.self[v_shutters_speed].Get();
    ksl.self[v_shutters_room] = kRoomBattle;
  });
  ksl.With(kObjDialog, [&] {
    ksl.self[v_preboss_wait] = -1;
    ksl.self[v_preboss_timer] = -1;
  });
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_fleet].Get().Truth()) ksl.self[v_visible] = true;
  });
}

}  // namespace

void BossTransitCountdowns(ksl::Context& ksl) {
  auto& self = ksl.self;
  if (self[v_boss_transit_starting_in].Get() != Value(0)) {
    const double left = self[v_boss_transit_starting_in].Get().Real() - 1;
    self[v_boss_transit_starting_in] = left;
    if (left == 0) ksl.Call(ksl_Script_start_boss_battle);
  }
  const double countdown = self[v_boss_transit_countdown].Get().Real();
  if (countdown == 0) return;
  const bool slow = self[v_boss_transit_type].Get().Real() >= 1 && countdown <= kSlowFrom;
  const double now = countdown - (slow ? kSlowStep : 1);
  self[v_boss_transit_countdown] = now;
  if (std::abs(now - kShuttersAt) < kTolerance) CloseTheShutters(ksl);
}

}  // namespace map_screen
