// The reading of the fight's panels, out of line: the harness library compiles optimised, the test
// programs that include PanelReading.h at their own level (unoptimised in the sanitizer build),
// and this is the reading every frame of a fight's road pays for.
#include "tests/game/harness/PanelReading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace game_test::screen {

// A whole number drawn in the panel's font (a stat lowered below nothing shows its sign).
bool PanelReader::Number(const RecordedDraw& d) {
  if (d.record.font != kPanelFont || std::string_view(d.record.call) != "draw_text") return false;
  const std::string_view digits = std::string_view(d.text).substr(d.text.starts_with('-') ? 1 : 0);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const PanelReader::Seen& PanelReader::Read(const GameRun& run) {
  if (&run != run_ || run.FrameCount() != frame_) {
    if (&run != run_) seen_ = {};
    run_ = &run;
    frame_ = run.FrameCount();
    const std::vector<RecordedDraw>& all = run.Draws();
    const auto first = std::partition_point(all.begin(), all.end(), [&](const RecordedDraw& d) { return d.frame < frame_; });
    const auto last = std::partition_point(first, all.end(), [&](const RecordedDraw& d) { return d.frame == frame_; });
    Sort(all.data() + (first - all.begin()), all.data() + (last - all.begin()));
    ReadStats();
    ReadHearts(run);
    ReadAttacks(run);
    ReadStaminaButtons(run);
  }
  return seen_;
}

// One pass over the frame's draws (a fight's frame draws thousands): each reader then looks only
// at the draws of its kind, and the stamina buttons' places at a compact list of every draw's.
void PanelReader::Sort(Draw first, Draw last) {
  numbers_.clear();
  hearts_.clear();
  icons_.clear();
  connects_.clear();
  spots_.clear();
  for (Draw d = first; d != last; ++d) {
    const int32_t sprite = d->record.sprite;
    spots_.push_back({d->record.x, d->record.y, sprite});
    if (sprite == kSprHeart || sprite == kSprHeartRefill || sprite == kSprHeartPulse) hearts_.push_back(d);
    if (sprite == kSprAttackIcon) icons_.push_back(d);
    if (sprite == kSprConnect) connects_.push_back(d);
    if (Number(*d)) numbers_.push_back(d);
  }
}

// The stat panel: a column of five numbers a side (ATK, DEF, SPD, ACC, stamina from the top),
// the hero's left of the screen's middle, the enemy's right of it.
void PanelReader::ReadStats() {
  std::array<std::vector<const RecordedDraw*>, 2>& column = columns_;
  for (std::vector<const RecordedDraw*>& c : column) c.clear();
  for (Draw d : numbers_) {
    if (d->record.y > kPanelBottom || std::fabs(d->record.x - kPanelMiddle) > kPanelHalfWidth) continue;
    column[d->record.x < kPanelMiddle ? battle::kHero : battle::kEnemy].push_back(d);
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
void PanelReader::ReadHearts(const GameRun& run) {
  for (CInstance* row : run.Instances(battle::kObjHearts)) {
    if (!run.Variable(row, "in_battle").Truth()) continue;
    const int32_t side = run.Variable(row, "alignment").Int();
    if (side != battle::kHero && side != battle::kEnemy) continue;
    const double x = run.Variable(row, "x").Real() + 1, y = run.Variable(row, "y").Real();
    const double offset = run.Variable(row, "offset").Real();
    int32_t hearts = 0, lost = 0;
    for (Draw d : hearts_) {
      const int32_t sprite = d->record.sprite;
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
void PanelReader::ReadAttacks(const GameRun& run) {
  for (CInstance* button : run.Instances(battle::kObjWoundBtn)) {
    const int32_t slot = run.Variable(button, "type").Int();
    const int32_t side = run.Variable(button, "alignment").Int();
    if (slot < 1 || slot >= kSlots || (side != battle::kHero && side != battle::kEnemy)) continue;
    const double iconX = run.Variable(button, "x").Real() + 1 + 45 * side, y = run.Variable(button, "y").Real();
    const RecordedDraw* icon = nullptr;
    bool connects = false;
    for (Draw d : icons_) {
      const double dx = d->record.x - iconX;
      if (d->record.y == y + 2 && dx >= -8 && dx <= 8) icon = d;
    }
    for (Draw d : connects_) {
      const double dx = d->record.x - iconX;
      if (d->record.y == y - 1 && dx >= 9 && dx <= 25) connects = true;
    }
    if (icon == nullptr) continue;
    seen_.attack[side][slot] = icon->record.frame;
    seen_.connects[side][slot] = connects;
  }
}

// The hero's minus buttons drawn at their place (the battle's interface shown).
void PanelReader::ReadStaminaButtons(const GameRun& run) {
  bool uiDrawn = false;
  int32_t spent = 0;
  for (CInstance* button : run.Instances(battle::kObjStaminaBtn)) {
    if (run.Variable(button, "alignment").Real() != battle::kHero) continue;
    const double x = run.Variable(button, "x").Real(), y = run.Variable(button, "y").Real();
    const bool plus = run.Variable(button, "plus").Truth();
    for (const Spot& d : spots_) {
      if (d.x != x || d.y != y) continue;
      if (plus) uiDrawn = true;
      if (!plus && d.sprite == kSprStaminaMinus) ++spent;
    }
  }
  if (uiDrawn) seen_.staminaSpentOn = spent;
}

}  // namespace game_test::screen
