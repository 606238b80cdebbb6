// The burst effect objects' shared life cycle (oPart_*): Create numbers the member's presets,
// builds one particle type per preset and configures it, copies the two shared systems and arms
// Alarm 0 (the end) and Alarm 1 (the first bursts); each burst is one part_local_burst at the
// instance's current position; Clean Up destroys every type still live. The particles live in the
// shared systems, not in the instance.
#pragma once
#include <cstdint>
#include <span>

#include "game/effects/Effects.h"
#include "game/setup/ObjectIndices.h"

namespace effects {

// The burst sprites, by what they show.
constexpr int32_t kSprBurstChunk = 429;       // the template's big particle
constexpr int32_t kSprBurstSmall = 87;        // small fast sparks
constexpr int32_t kSprBurstHitspark = 667;
constexpr int32_t kSprBurstSoftGlow = 685;    // the template's glow
constexpr int32_t kSprBurstDebris = 483;
constexpr int32_t kSprBurstStreak = 809;
constexpr int32_t kSprBurstSmashSpark = 1068;
constexpr int32_t kSprBurstGlow = 1079;
constexpr int32_t kSprBurstStar = 746;
constexpr int32_t kSprBurstLevelSpark = 169;
constexpr int32_t kSprBurstArrow = 995;
constexpr int32_t kSprSmashFx = 238;          // the smash's one-shot sprite effect

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kPurple = 0x800080;

// The burst members of the family, by object number.
using assets::kObjBurstDazed, assets::kObjBurstDrain, assets::kObjBurstKnockOut, assets::kObjBurstPierce,
      assets::kObjBurstSlow, assets::kObjBurstSmash, assets::kObjBurstStun, assets::kObjBurstTemplate;

// One preset's particle type, its fields in the settings table's group order (step and death
// spawns are none in every member). A field left out takes the value most presets share: a white,
// opaque, additive, animated and stretched sprite that stands still, unturned, with no gravity.
struct ParticlePreset {
  const ksl::Name* slot;  // the instance variable holding the preset's slot in partType
  uint32_t colour[3] = {kWhite, kWhite, kWhite};
  double alpha[3] = {1, 1, 1};
  bool additive = true;
  double speed[4] = {0, 0, 0, 0};
  double direction[4] = {0, 360, 0, 0};
  double orientation[4] = {0, 0, 0, 0};
  bool relative = true;
  double gravity[2] = {0, 270};  // amount, direction
  int32_t sprite;
  bool animate = true, stretch = true, random = false;
  double scale;  // x and y alike
  double size[4];
  double life[2];
  bool normalAfter = false;  // blending set back to normal right after the four settings
};

// The working values of a member's Create: L the life unit (room_speed × 1.2 steps), s the
// scale, f the speed factor.
struct BurstUnits {
  double L, s = 0.5, f = 0.5;
};
BurstUnits BurstWorkingUnits();

// Create, steps 1 to 5: `slots` in slot order, `presets` in the order they are configured.
void BuildBurst(ksl::Context& ksl, std::span<const ksl::Name* const> slots, std::span<const ParticlePreset> presets);
// Create, step 7: Alarm 0 after `lifetime` × L steps, Alarm 1 next step.
void ArmBurst(ksl::Context& ksl, const BurstUnits& units, double lifetime);

// One burst of `count` particles of `preset` at the instance's position plus (dx, dy), into
// shared system `system`.
void Emit(ksl::Context& ksl, const ksl::Name& preset, const ksl::Value& count, double direction, double spread,
          const ksl::Value& dx = ksl::Value(0), const ksl::Value& dy = ksl::Value(0), int32_t system = 0);

// The smash's and the stun's Alarm 4: while `hitspark_count` is above 0, a spark and one or two
// small sparks at one point on the diagonal through the centre, and the next repeat 4, 6 or 10
// steps on.
void RepeatHitspark(ksl::Context& ksl);

// The slow's and the dazed effect's Alarm 1: seven small sparks every way, a spark and a glow at
// the centre, and their second beat (Alarm 2) 12 steps on.
void SparksAndGlow(ksl::Context& ksl);

// Alarm 0 and Clean Up, alike in every member.
void EndBurst(ksl::Context& ksl);
void CleanUpBurst(ksl::Context& ksl);

}  // namespace effects

