// What a player sees of a fight beyond the board's state (ScreenReading.h): a die that has come
// to rest on the tray, the die the player carries, the turn's draft rolled, and the conversation
// that holds the fight or a town window. Read from the instances on screen and what decides how
// they are drawn; the scripted players decide by these.
#pragma once
#include <cstdint>
#include <string>

#include "game/battle/BattleState.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScreenReading.h"

namespace game_test::screen {

// A drafted die whose arrival has played out and that answers the pointer: its landing delay
// spent, its spawn animation over (no spawn frame drawn), in no state of its own (neither flying
// to a nest nor rolling).
inline bool DieLanded(const GameRun& run, CInstance* die) {
  if (!run.Variable(die, "from_draft").Truth() || !run.Variable(die, "active").Truth()) return false;
  if (run.Variable(die, "spawn_delay").Real() != 0 || run.Variable(die, "frame").Real() >= 0) return false;
  return std::string(run.Variable(die, "state").Text()).empty();
}

// A landed die still on the tray, in no nest of either side.
inline bool DieOnTheTray(const GameRun& run, CInstance* die) {
  return DieLanded(run, die) && run.Variable(die, "nest").Real() == -1;
}

// The die the player carries: it follows the pointer (the pad's reticle) over the board, drawn
// above the rest, until it is dropped; null when none is carried.
inline CInstance* DieCarried(const GameRun& run) {
  for (CInstance* die : run.Instances(battle::kObjDie)) {
    if (run.Variable(die, "dragged").Truth()) return die;
  }
  return nullptr;
}

// The turn's draft under way: its dice rolled onto the board (the roll starts each turn's draft;
// the board is cleared of them before the next) and no attack of the hero's chosen yet.
inline bool DraftRolled(const GameRun& run) {
  if (!DraftOn(run)) return false;
  for (CInstance* die : run.Instances(battle::kObjDie)) {
    if (run.Variable(die, "from_draft").Truth()) return true;
  }
  return false;
}

// The conversation of that number in its box on screen (the box draws the lines of its
// conversation).
inline bool ConversationShown(const GameRun& run, int32_t conversation) {
  for (CInstance* box : run.Instances(battle::kObjDialog)) {
    if (run.Variable(box, "type").Real() == conversation) return true;
  }
  return false;
}

// A conversation box open on screen: its opening animation's time above 0 (at 0 the box has
// closed; a hint's box stays, closed, with its line shown small).
inline bool ConversationOpen(const GameRun& run) {
  for (CInstance* box : run.Instances(battle::kObjDialog)) {
    if (run.Variable(box, "time").Real() > 0) return true;
  }
  return false;
}

}  // namespace game_test::screen
