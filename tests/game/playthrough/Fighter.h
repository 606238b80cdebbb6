// The battle's own player by the mouse (its nests, wound buttons and attack choice), on a road's
// game while a fight is played: the roads' fighter and the hint follower's hands.
#pragma once
#include "tests/game/battle/BattlePlayer.h"

namespace playthrough {

class Fighter : public battle_test::BattlePlayer {
 public:
  bool Move() { return PlayOneMove(); }
  using BattlePlayer::Drafting;
  using BattlePlayer::Drag;
  using BattlePlayer::Flag;
  using BattlePlayer::HeroNest;
  using BattlePlayer::HeroSlots;
  using BattlePlayer::HeroWoundButton;
  using BattlePlayer::kObjStaminaBtn;
  using BattlePlayer::Middle;
  using BattlePlayer::OnTheTray;
  using BattlePlayer::PlaceOnItsNest;
  using BattlePlayer::run;
  using BattlePlayer::StandsStill;
  using BattlePlayer::TakeableDie;
  using BattlePlayer::TrayDrafted;
  using BattlePlayer::Watch;
};

}  // namespace playthrough
