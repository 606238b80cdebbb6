// What a player sees of the fight and of the title menu, read from the instances on screen: their
// kind, their place and what decides how they are drawn (a button that lights under the pointer,
// a slot slid out, a column's flash). The scripted players decide by these; the game's globals
// behind them stay for the tests' checks.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/battle/BattleState.h"
#include "tests/game/harness/GameRun.h"

namespace game_test::screen {

inline double Field(const GameRun& run, CInstance* instance, const char* name) {
  return run.Variable(instance, name).Real();
}
inline bool HeroButton(const GameRun& run, CInstance* button) {
  return Field(run, button, "alignment") == battle::kHero;
}

// The fight stands still: none of the hero's attack buttons nor of the stamina buttons answers
// the pointer (they light under it only while the fight goes on), as while an exchange plays
// out, a conversation holds the fight or the pause menu lies over it. Each kind takes a pause's
// end up in its own step: in the frame a pause ends between the two, one kind still stands still
// while the other answers, so either one answering will do.
inline bool FightStandsStill(const GameRun& run) {
  bool shown = false;
  for (CInstance* b : run.Instances(battle::kObjWoundBtn)) {
    if (!HeroButton(run, b) || Field(run, b, "type") == 0) continue;
    if (run.Variable(b, "active").Truth()) return false;
    shown = shown || run.Variable(b, "visible").Truth();
  }
  for (CInstance* b : run.Instances(battle::kObjStaminaBtn)) {
    if (run.Variable(b, "active").Truth()) return false;
  }
  if (shown) return true;
  // A chest's challenge shows no attacks: there the hero's dice answer the pointer or not.
  for (CInstance* d : run.Instances(battle::kObjDie)) {
    if (Field(run, d, "alignment") == battle::kHero && run.Variable(d, "active").Truth()) return false;
  }
  return true;
}

// The draft is on: no attack of the hero's is chosen (the chosen slot's button stays slid out
// from the choice until the next draft's board).
inline bool DraftOn(const GameRun& run) {
  for (CInstance* b : run.Instances(battle::kObjWoundBtn)) {
    if (HeroButton(run, b) && run.Variable(b, "selected").Truth()) return false;
  }
  return true;
}

// The tray's dice all drafted: the turn's dice rolled and each in a nest of one side or the
// other, none left on the tray; or the hero's column of attacks has flashed since the board was
// last cleared (the lesson calls for its attack so, without dice). The column's glow is drawn by
// the flash's clock, which starts once the draft is whole and rests (at 0, no longer -1) until
// the next board.
inline bool TrayDrafted(const GameRun& run) {
  bool rolled = false, left = false;
  for (CInstance* d : run.Instances(battle::kObjDie)) {
    if (!run.Variable(d, "from_draft").Truth()) continue;
    rolled = true;
    left = left || Field(run, d, "nest") == -1;
  }
  if (rolled && !left) return true;
  for (CInstance* c : run.Instances(battle::kObjControl)) {
    if (Field(run, c, "battle_wound_glow_time") != -1) return true;
  }
  return false;
}

// The number of a side's attack slots: its column of attack buttons, one per slot above the
// column's cap (slot 0).
inline int32_t AttackSlots(const GameRun& run, int32_t side) {
  int32_t slots = 0;
  for (CInstance* b : run.Instances(battle::kObjWoundBtn)) {
    if (Field(run, b, "alignment") == side) slots = std::max(slots, run.Variable(b, "type").Int());
  }
  return slots;
}

// The title menu's page on screen: the page of a shown button that only that page has (Start,
// the deletion page's own, a slot, Story); 0 when none shows.
inline int32_t MenuPage(const GameRun& run) {
  constexpr int32_t kObjBtn = 84;
  constexpr struct {
    int32_t button, page;
  } kOwnButtons[] = {{157, 208}, {172, 212}, {108, 202}, {102, 201}};
  const std::vector<CInstance*> buttons = run.Instances(kObjBtn);
  for (const auto& own : kOwnButtons) {
    for (CInstance* b : buttons) {
      if (Field(run, b, "type") == own.button && run.Variable(b, "visible").Truth()) return own.page;
    }
  }
  return 0;
}

}  // namespace game_test::screen
