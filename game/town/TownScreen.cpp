/*
 * Turns the story's script globals into plain numbers and derives from them which buildings are
 * locked and which text announces the next house. BuildingLocked and NextHouseText see only the
 * copy ReadProgress returns, so read it again after a counter changes.
 */
#include "game/town/TownScreen.h"

KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quests_completed);
KV_GLOBAL(g_buildings_introduced);
KV_GLOBAL(g_town_window);

namespace town {

double NumberOr(const ksl::Value& value, double otherwise) { return value.IsUndefined() ? otherwise : value.Real(); }

TownProgress ReadProgress(ksl::Context& ksl) {
  // Counts the town has not made yet (no town room since the game began) count as none.
  return {NumberOr(ksl.global[v_g_quest_progression].Get(), 0),
          int32_t(NumberOr(ksl.global[v_g_quests_completed].Get(), 0)),
          int32_t(NumberOr(ksl.global[v_g_buildings_introduced].Get(), 0))};
}

bool BuildingLocked(const TownProgress& p, int32_t type) {
  const double qp = p.progression;
  const int32_t f = p.finished, h = p.introduced;
  const bool sideHouse = type == kBank || type == kWitch || type == kSmith;
  // Any one clause locks. With qp 8, f 1 and h 0 everything but the smithy is locked; once h is 1,
  // only the bank and the witch's hut stay locked.
  return ((qp == 0 || qp == 1) && type != kRest) || (qp == 2 && type != kElevator) || (qp == 4 && type != kShop) ||
         (qp >= 8 && qp < 10000 && f == 0 && sideHouse) || qp == 3 || qp == 6 ||
         (f == 1 && (type == kBank || type == kWitch)) || (f == 1 && h == 0 && type != kSmith) ||
         (f == 2 && type == kWitch) || (f == 2 && h == 1 && type != kBank) || (f == 3 && h == 2 && type != kWitch);
}

int32_t NextHouseText(const TownProgress& p) {
  constexpr int32_t kAfterQuest[] = {964, 965, 966};  // smithy, bank, witch's hut
  // The range test guards the index: 1 gives 965, 3 gives -1.
  return p.finished >= 0 && p.finished < 3 ? kAfterQuest[p.finished] : -1;
}

int32_t OpenWindow(ksl::Context& ksl) {
  const ksl::Value window = ksl.global[v_g_town_window].Get();
  return window.IsUndefined() ? kNoWindow : window.Int();
}

}  // namespace town
