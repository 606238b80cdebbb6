// The battle controller's drawing: the working values of one combatant's pass of its Draw event,
// the pieces of that pass that live in their own files (staging, trap, finale), and the small
// drawing helpers they share. Coordinates are in the 480 x 270 drawing space.
#pragma once
#include <cstdint>

#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"

namespace battle_draw {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
using assets::kSprFill;

// The scene's scroll offset, from the background in its extended mode (else 0, 0).
struct Scroll {
  double x = 0;
  double y = 0;
};
Scroll ReadScroll(ksl::Context& ksl);

// One combatant's pass (i: 0 the hero, 1 the enemy).
struct Pass {
  int32_t i = 0;
  ksl::Value name;   // g_character_name[i]
  ksl::Value state;  // current_state[i]
  int32_t sprite = -1;
  double frame = 0;  // frame position
  double flash = 1;
  double baseX = 0, baseY = 0;
  double xscale = 1;
  double offsetX = 0, offsetY = 0;
  bool overlayA = true, overlayB = true, overlayC = true;
  double shadowOffset = 0;
  double shadowAlpha = 0.4;
  double bodyX = 0;
};

// The event-wide values: the scroll and the shadow flag a pass may clear.
struct Event {
  Scroll scroll;
  bool shadow = true;
};

// The trap of one pass: placed before the body, its halves drawn around it.
struct Trap {
  bool shown = false;
  int32_t frame = -1;
  double x = 0, y = 0, lowerY = 0;
  double xscale = 1, yscale = 1;
  double flash = 0;
  double alpha = 0.75;
};

// --- The pass's pieces, in the order the pass calls them ---
// Kohler, the cart and the necromancer as an ordinary enemy.
void StageBeforeShadow(ksl::Context& ksl, Event& ev, Pass& p);
// Greed's place (the necromancer standing in) and the finale's stages.
void StageGreedsPlace(ksl::Context& ksl, Event& ev, Pass& p);
void KohlerRearOverlay(ksl::Context& ksl, const Pass& p);
void KohlerFrontOverlays(ksl::Context& ksl, const Pass& p);
// Greed's death: before the shadow (the shadow flag) and after the body (the explosion).
void GreedDeathBeforeShadow(ksl::Context& ksl, Event& ev, const Pass& p);
void GreedDeathAfterBody(ksl::Context& ksl, const Event& ev, const Pass& p);
// The finale sequence's stages (enemy pass, Greed's place while the finale runs).
void FinaleStage(ksl::Context& ksl, Event& ev, Pass& p);
// The letterbox bars around Greed's death.
void FinaleBars(ksl::Context& ksl);

Trap PlaceTrap(ksl::Context& ksl, const Pass& p);
void DrawTrapHalf(ksl::Context& ksl, const Trap& trap, bool lower);

// --- Head-up items of the Draw event ---
void ChallengeItemsAndPlates(ksl::Context& ksl);
void HighlightCircle(ksl::Context& ksl);

// --- Draw End's pieces ---
void DamageNumber(ksl::Context& ksl, int32_t i);
void BuffNumber(ksl::Context& ksl, int32_t i);
void PassivesCountdown(ksl::Context& ksl);
void EnemyPassiveCard(ksl::Context& ksl);
void PlayerPassiveCard(ksl::Context& ksl);

// --- Helpers ---
// The battle's set-up has finished (its Create sets `init` last): until then its drawing state
// does not exist and nothing of the battle is drawn.
bool BattleSetUp(ksl::Context& ksl);
inline double Num(const ksl::Member& m) { return m.Get().Real(); }
// Whether the name equals the text (false for a name that is no text).
bool Is(const ksl::Value& name, const char* text);
// The asset named "spr_" + name + state, or -1; a name missing from the data file is reported
// once (the picture is then left out rather than failing the frame).
int32_t CombatantSprite(ksl::Context& ksl, const ksl::Value& name, const ksl::Value& state);
// The frame position of a combatant's animation: its eased whole frame plus the tick share.
double FramePosition(ksl::Context& ksl, int32_t i, const ksl::Value& name, const ksl::Value& state);
// The first instance of an object, or null when none exists.
KVObjectBase* First(ksl::Context& ksl, int32_t object);
bool Exists(ksl::Context& ksl, int32_t object);
void SpriteExt(ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double xscale, double yscale,
               double angle, uint32_t colour, double alpha);
void Sprite(ksl::Context& ksl, int32_t sprite, double frame, double x, double y);
void Stretched(ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double w, double h,
               uint32_t colour, double alpha);
void SetBlend(ksl::Context& ksl, int32_t mode);
// sound_play(n) and, when given, the pitch of the voice it started.
void Sound(ksl::Context& ksl, int32_t sound, double pitch = 1);

}  // namespace battle_draw
