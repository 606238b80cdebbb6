// What a player reads off the fight's panels in the last frame drawn: the stat panel's numbers,
// the hearts, each attack slot's technique, its damage and connect mark, the enemy's chosen
// slot, Greed's trade and the finale's stage. Numbers come from the draw recorder's texts and
// sprites at the panel's place, the rest from the instances that draw them. A panel not drawn in
// the last frame (the fight's interface hidden, a pause over it) keeps what it last showed, as a
// player remembers it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/battle/BattleState.h"
#include "game/enemies/AttackTable.h"
#include "tests/game/harness/GameRun.h"

namespace game_test::screen {

// The last frame's panels, read once per frame.
class PanelReader {
 public:
  static constexpr int32_t kStats = 5, kSlots = 8;

  // The stat panel's number of a side (the value the battle plays with, its multiplier taken in).
  double Stat(const GameRun& run, int32_t stat, int32_t side) { return Read(run).stat[side][stat]; }
  // The hearts of a side's battle row: all of them, and those drawn broken or breaking.
  double Lives(const GameRun& run, int32_t side) { return Read(run).hearts[side]; }
  double Wounds(const GameRun& run, int32_t side) { return Read(run).lost[side]; }
  // The technique of a side's slot: its button's icon is the technique's own picture.
  int32_t AttackId(const GameRun& run, int32_t side, int32_t slot) { return Read(run).attack[side][slot]; }
  // The connect mark beside a slot's icon: the attack must get through the guard to land.
  bool Connects(const GameRun& run, int32_t side, int32_t slot) { return Read(run).connects[side][slot]; }
  // What a side's slot deals, as the technique's tooltip tells it in words: the damage of the
  // technique its icon shows (none for an empty slot), which the attacks' table holds.
  double Damage(const GameRun& run, int32_t side, int32_t slot) {
    const int32_t id = enemies::AttackIndex(AttackId(run, side, slot));
    return id < 0 ? 0 : enemies::kAttacks[id].damage;
  }
  // The hero's stats that hold stamina: each shows a minus button at the left end of its nest
  // row (a fight whose stat panel is not drawn shows its stamina spent there alone).
  int32_t StaminaSpentOn(const GameRun& run) { return Read(run).staminaSpentOn; }

 private:
  static constexpr int32_t kSprHeart = 855, kSprHeartRefill = 594, kSprHeartPulse = 592;
  static constexpr int32_t kSprAttackIcon = 346, kSprConnect = 943, kSprStaminaMinus = 211;
  static constexpr int32_t kPanelFont = 5;
  // The stat panel's two columns stand either side of the screen's middle, within its half width.
  static constexpr float kPanelMiddle = 240, kPanelHalfWidth = 60, kPanelBottom = 130;

  struct Seen {
    std::array<std::array<double, kStats>, 2> stat{};
    std::array<double, 2> hearts{}, lost{};
    std::array<std::array<int32_t, kSlots>, 2> attack{};
    std::array<std::array<bool, kSlots>, 2> connects{};
    int32_t staminaSpentOn = 0;
  };

  // A whole number drawn in the panel's font (a stat lowered below nothing shows its sign).
  static bool Number(const RecordedDraw& d);
  // The panels of the run's last frame, read again only when a frame has passed.
  const Seen& Read(const GameRun& run);
  // Plain pointers: these loops run over every draw of every frame of a fight.
  using Draw = const RecordedDraw*;
  void Sort(Draw first, Draw last);
  void ReadStats();
  void ReadHearts(const GameRun& run);
  void ReadAttacks(const GameRun& run);
  void ReadStaminaButtons(const GameRun& run);

  // The frame's draws of each kind the readers look at, kept for their room.
  struct Spot {
    float x, y;
    int32_t sprite;
  };
  std::vector<Spot> spots_;  // every draw's place
  std::vector<const RecordedDraw*> numbers_, hearts_, icons_, connects_;
  std::array<std::vector<const RecordedDraw*>, 2> columns_;  // ReadStats' columns

  const GameRun* run_ = nullptr;
  int32_t frame_ = -1;
  Seen seen_;
};

// The enemy's chosen slot: its button lit (slid out, its name pulsing); 0 when none is.
inline int32_t EnemyAim(const GameRun& run) {
  for (CInstance* b : run.Instances(battle::kObjWoundBtn)) {
    if (run.Variable(b, "alignment").Real() == battle::kEnemy && run.Variable(b, "selected").Truth()) {
      return run.Variable(b, "type").Int();
    }
  }
  return 0;
}

// Greed's trade is open: his temptation's picture holds on its offer (it plays on once he has
// been answered).
inline bool GreedTrading(const GameRun& run) {
  constexpr int32_t kObjFx = 96, kSprTemptation = 914;
  for (CInstance* fx : run.Instances(kObjFx)) {
    if (run.Variable(fx, "sprite_index").Real() == kSprTemptation && run.Variable(fx, "anim_speed").Real() == 0) {
      return true;
    }
  }
  return false;
}

// The finale's stage as the battle shows it: 4 once the gate behind Greed opens (past its idle
// frames, with no conversation of his fall over it, which opens it early); 2 while the closing
// conversation or the necromancer's last words hold the fight; 3 once Greed himself stands in the
// necromancer's place; else 1, the fight against the necromancer.
inline int32_t FinaleStage(const GameRun& run) {
  constexpr int32_t kGateIdleFrames = 19, kGreedStands = 5;
  constexpr int32_t kClosingConversation = 82, kLastWords = 88, kFallConversation = 62;
  bool closing = false, fall = false;
  for (CInstance* d : run.Instances(battle::kObjDialog)) {
    const double type = run.Variable(d, "type").Real();
    closing = closing || type == kClosingConversation || type == kLastWords;
    fall = fall || type == kFallConversation;
  }
  for (CInstance* bg : run.Instances(battle::kObjBg)) {
    if (!fall && run.Variable(bg, "gate_current_frame").Real() >= kGateIdleFrames) return 4;
  }
  if (closing) return 2;
  for (CInstance* b : run.Instances(battle::kObjBattle)) {
    if (run.Variable(b, "finale_state").Real() == kGreedStands) return 3;
  }
  return 1;
}

}  // namespace game_test::screen
