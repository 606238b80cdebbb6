// The battle controller's pieces that its events share: the opponent's set-up (Create), the draft
// queue's handlers and the per-step upkeep (Step). Each runs on the battle controller.
#pragma once
#include <vector>

#include "runtime/Files/Code/KSL.h"

namespace battle {

constexpr int32_t kDsList = 2;
constexpr int32_t kDsQueue = 4;
// Whether the value names a data structure of that kind (a value that is no number names none).
bool DsExists(ksl::Context& ksl, const ksl::Value& id, int32_t kind);

// The chest challenge in place of a fight: the chest's stats, its buttons, the first draft.
void SetUpChestChallenge(ksl::Context& ksl);
// The enemy or boss named by the enemy's name: generated, its AI level, the boss's chapter
// set-up, the first draft.
void SetUpEnemyOrBoss(ksl::Context& ksl);
// The enemy's base values, life and fifth stat from the named enemy's stats table.
void TakeEnemyStats(ksl::Context& ksl, const ksl::Value& name);
// The battle's first status icons and the first-time hints (alarms 6 and 7).
void AddStartIconsAndHints(ksl::Context& ksl);

// Runs the handler of one dequeued draft tag with the payload dequeued behind it; a tag that no
// handler takes is dropped.
void HandleDraftTag(ksl::Context& ksl, const char* tag, const std::vector<ksl::Value>& payload);

// Both combatants' animation frames, and the finale's hooks that follow them in the step.
void AnimateCombatants(ksl::Context& ksl);
void RunFinaleHooks(ksl::Context& ksl);

// The head-up panels' slides, the trap cues, the enemy passive's highlight and the shutter sound.
void SlidePanels(ksl::Context& ksl);
void AnimateTrapCues(ksl::Context& ksl);
void HighlightPassiveAndShutterSound(ksl::Context& ksl);

}  // namespace battle
