// What a player reads off the fight's panels in the last frame drawn: the stat panel's numbers,
// the hearts, each attack slot's technique, its damage and connect mark, the enemy's chosen
// slot, Greed's trade and the finale's stage. Numbers come from the draw recorder's texts and
// sprites at the panel's place, the rest from the instances that draw them. A panel not drawn in
// the last frame (the fight's interface hidden, a pause over it) keeps what it last showed, as a
// player remembers it.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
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
  static bool Number(const RecordedDraw& d) {
    if (d.record.font != kPanelFont || std::string_view(d.record.call) != "draw_text") return false;
    const std::string_view digits = std::string_view(d.text).substr(d.text.starts_with('-') ? 1 : 0);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  }

  const Seen& Read(const GameRun& run) {
    if (&run != run_ || run.FrameCount() != frame_) {
      if (&run != run_) seen_ = {};
      run_ = &run;
      frame_ = run.FrameCount();
      const std::vector<RecordedDraw>& all = run.Draws();
      const auto first = std::partition_point(all.begin(), all.end(), [&](const RecordedDraw& d) { return d.frame < frame_; });
      const auto last = std::partition_point(first, all.end(), [&](const RecordedDraw& d) { return d.frame == frame_; });
      ReadStats(first, last);
      ReadHearts(run, first, last);
      ReadAttacks(run, first, last);
      ReadStaminaButtons(run, first, last);
    }
    return seen_;
  }
  using Draw = std::vector<RecordedDraw>::const_iterator;

  // The stat panel: a column of five numbers a side (ATK, DEF, SPD, ACC, stamina from the top),
  // the hero's left of the screen's middle, the enemy's right of it.
  void ReadStats(Draw first, Draw last) {
    std::array<std::vector<const RecordedDraw*>, 2> column;
    for (Draw d = first; d != last; ++d) {
      if (!Number(*d) || d->record.y > kPanelBottom || std::fabs(d->record.x - kPanelMiddle) > kPanelHalfWidth) continue;
      column[d->record.x < kPanelMiddle ? battle::kHero : battle::kEnemy].push_back(&*d);
    }
    for (int32_t side : {battle::kHero, battle::kEnemy}) {
      if (column[side].size() != kStats) continue;
      std::sort(column[side].begin(), column[side].end(),
                [](const RecordedDraw* a, const RecordedDraw* b) { return a->record.y < b->record.y; });
      for (int32_t k = 0; k < kStats; ++k) seen_.stat[side][k] = std::atof(column[side][k]->text.c_str());
    }
  }

  // A side's battle row of hearts (the bottom bar's row is the other instance): each heart at its
  // place along the row, broken when drawn past its whole picture. A hit's hearts are drawn whole
  // for the first two frames of their break: there the row's hit timer (which decides their
  // picture, and runs one ahead of the picture drawn) and its hit size tell them breaking.
  void ReadHearts(const GameRun& run, Draw first, Draw last) {
    for (CInstance* row : run.Instances(battle::kObjHearts)) {
      if (!run.Variable(row, "in_battle").Truth()) continue;
      const int32_t side = run.Variable(row, "alignment").Int();
      if (side != battle::kHero && side != battle::kEnemy) continue;
      const double x = run.Variable(row, "x").Real() + 1, y = run.Variable(row, "y").Real();
      const double offset = run.Variable(row, "offset").Real();
      int32_t hearts = 0, lost = 0;
      for (Draw d = first; d != last; ++d) {
        const int32_t sprite = d->record.sprite;
        if (sprite != kSprHeart && sprite != kSprHeartRefill && sprite != kSprHeartPulse) continue;
        // The row rises with the bottom bar's bump; its hearts stand one offset apart.
        if (d->record.y > y || d->record.y < y - 10 || d->record.x < x || offset <= 0) continue;
        const double place = (d->record.x - x) / offset;
        if (place != double(int32_t(place))) continue;
        ++hearts;
        if (sprite == kSprHeart && d->record.frame != 0) ++lost;
      }
      if (hearts == 0) continue;
      const double hit = run.Variable(row, "damage_time").Real();
      if (hit > 0 && std::floor((hit - 1) / 3) == 0) lost += run.Variable(row, "damage").Int();
      seen_.hearts[side] = hearts;
      seen_.lost[side] = std::min(lost, hearts);
    }
  }

  // Each slot's button draws its technique's icon three pixels into its frame (the frame slides
  // out a few pixels while lit) and, for an attack that must connect, the mark at the frame's
  // middle.
  void ReadAttacks(const GameRun& run, Draw first, Draw last) {
    for (CInstance* button : run.Instances(battle::kObjWoundBtn)) {
      const int32_t slot = run.Variable(button, "type").Int();
      const int32_t side = run.Variable(button, "alignment").Int();
      if (slot < 1 || slot >= kSlots || (side != battle::kHero && side != battle::kEnemy)) continue;
      const double iconX = run.Variable(button, "x").Real() + 1 + 45 * side, y = run.Variable(button, "y").Real();
      const RecordedDraw* icon = nullptr;
      bool connects = false;
      for (Draw d = first; d != last; ++d) {
        const double dx = d->record.x - iconX;
        if (d->record.sprite == kSprAttackIcon && d->record.y == y + 2 && dx >= -8 && dx <= 8) icon = &*d;
        if (d->record.sprite == kSprConnect && d->record.y == y - 1 && dx >= 9 && dx <= 25) connects = true;
      }
      if (icon == nullptr) continue;
      seen_.attack[side][slot] = icon->record.frame;
      seen_.connects[side][slot] = connects;
    }
  }

  // The hero's minus buttons drawn at their place (the battle's interface shown).
  void ReadStaminaButtons(const GameRun& run, Draw first, Draw last) {
    bool uiDrawn = false;
    int32_t spent = 0;
    for (CInstance* button : run.Instances(battle::kObjStaminaBtn)) {
      if (run.Variable(button, "alignment").Real() != battle::kHero) continue;
      const double x = run.Variable(button, "x").Real(), y = run.Variable(button, "y").Real();
      const bool plus = run.Variable(button, "plus").Truth();
      for (Draw d = first; d != last; ++d) {
        if (d->record.x != x || d->record.y != y) continue;
        if (plus) uiDrawn = true;
        if (!plus && d->record.sprite == kSprStaminaMinus) ++spent;
      }
    }
    if (uiDrawn) seen_.staminaSpentOn = spent;
  }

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
