// gp_is_direction_valid (h, v, x, y, target, check_offset): whether a target found in the
// direction may take the cursor: in a battle by the rules of the current target's area, then
// (unless the rules or the caller turned it off) by how far it lies sideways of the move.
#include <cmath>

#include "game/cursor/BattleAreas.h"

// Judges one cursor move in two stages. The script refuses a zero direction or a target that is
// not live, packs the rest into a Move and, in a battle, hands it to the rule function for the
// current area. That function answers yes or no, or returns kNone to leave the decision to the
// sideways test at the end. The Move goes by reference because a rule may also clear checkOffset,
// which lets an undecided target pass at any distance.
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(nest);
KV_VARIABLE(alignment);
KV_GLOBAL(g_paused);
KV_GLOBAL(challenge);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_tutorial_progression);
KV_FUNCTION(variable_instance_exists);
KV_DECLARE_SCRIPT(gp_get_current_battle_area);
KV_DECLARE_SCRIPT(gp_is_valid_btn);

namespace {

using namespace cursor;

// The limit is exclusive: an offset of 144 passes and 145 fails.
constexpr double kMostSideways = 145;

enum class Verdict { kNone, kYes, kNo };
Verdict Answer(bool yes) { return yes ? Verdict::kYes : Verdict::kNo; }

struct Move {
  double h, v;
  Value target, current;
  int32_t targetObject, currentObject;
  bool checkOffset;
};

bool Button(ksl::Context& ksl, const Value& id, int32_t type) { return IsButton(ksl, id, {type}); }

// No die in the tray that may take the cursor.
bool TrayEmpty(ksl::Context& ksl) {
  // The nest test comes first, so the validity script runs only for dice with nest -1; one that it
  // refuses does not keep the tray from counting as empty.
  for (const Value& die : InstancesOf(ksl, kObjDie)) {
    if (Of(die)[v_nest].Get() == Value(-1) && ksl.Call(ksl_Script_gp_is_valid_btn, die).Truth()) return false;
  }
  return true;
}

Verdict NestRows(ksl::Context& ksl, Move& m) {
  const bool die = m.targetObject == kObjDie;
  const bool challenge = ksl.global[v_challenge].Get().Truth();
  const Value drafted = ksl.global[v_dice_drafted].Get();
  // Must stay ahead of the rules below, which would refuse some dice, for example when h is also
  // set.
  if (m.v > 0 && die) return Verdict::kYes;
  if (!challenge && drafted == Value(6)) {
    if (m.targetObject == kObjWoundBtn) return Verdict::kYes;
    if (m.targetObject == kObjInvBtn) return Verdict::kNo;
  }
  if (challenge && drafted < Value(6)) {
    // Clearing the flag matters for moves with h == 0, since any other h is decided at the end of
    // this function.
    m.checkOffset = false;
    if (m.targetObject == kObjInvBtn || Button(ksl, m.target, 114)) return Verdict::kNo;
  }
  // Takes effect only in a challenge: outside one, a wound button with six dice drafted has
  // already been accepted above.
  const bool tutorialWound = m.v > 0 && m.targetObject == kObjWoundBtn && drafted == Value(6) &&
                             ksl.global[v_g_tutorial_progression].Get() == Value(2);
  if (tutorialWound) {
    m.checkOffset = false;
  } else if (m.v != 0 && Button(ksl, m.target, 117) && !Button(ksl, m.current, 117)) {
    return Verdict::kNo;
  }
  // Without this refusal, the last rule would accept a nested die of alignment 0.
  if (m.h < 0 && m.currentObject == kObjStaminaBtn && die) return Verdict::kNo;
  if (m.h > 0) {
    if (m.currentObject == kObjDie && m.targetObject == kObjStaminaBtn) return Verdict::kNo;
    if (Button(ksl, m.target, 117)) return Verdict::kYes;
  }
  // Any horizontal move is decided here. A die with nest 2 and alignment 0 passes, one with nest
  // -1 does not.
  if (m.h != 0) {
    return Answer(m.targetObject == kObjStaminaBtn ||
                  (die && Of(m.target)[v_nest].Get() != Value(-1) && Of(m.target)[v_alignment].Get() == Value(0)));
  }
  return Verdict::kNone;
}

Verdict Tray(ksl::Context&, Move& m) {
  if (m.v > 0) {
    if (m.targetObject != kObjWoundBtn && m.targetObject != kObjBtn) return Verdict::kNo;
    m.checkOffset = false;
  }
  // Also applies after a passed v > 0 test, so a move with both parts set refuses the wound
  // button.
  if (m.h != 0) return Answer(m.targetObject == kObjDie && Of(m.target)[v_nest].Get() == Value(-1));
  return Verdict::kNone;
}

Verdict Wounds(ksl::Context& ksl, Move& m) {
  if (!(m.v < 0)) return Verdict::kNone;
  if (m.targetObject == kObjWoundBtn) return Verdict::kYes;
  const bool die = m.targetObject == kObjDie;
  if (die || Button(ksl, m.target, 117)) {
    m.checkOffset = false;
    // With checkOffset cleared, kNone ends as a yes in the script. Tray dice are thus taken at
    // once, while nested dice and type-117 buttons must wait until the tray is empty.
    if (die && Of(m.target)[v_nest].Get() == Value(-1)) return Verdict::kNone;
    return Answer(TrayEmpty(ksl));
  }
  return Verdict::kNo;
}

// The player's wound button the cursor takes from the items: the upper-left one.
Value ChosenWound(ksl::Context& ksl) {
  Value chosen = -1;
  double best = 10000000000.0;
  for (const Value& wound : InstancesOf(ksl, kObjWoundBtn)) {
    if (!ksl.Call(ksl_Script_gp_is_valid_btn, wound).Truth() || Of(wound)[v_alignment].Get() != Value(0)) continue;
    const double key = std::abs(Of(wound)[v_x].Get().Real() + Of(wound)[v_y].Get().Real());
    // The smallest key wins: (100, 40) gives 140 and beats (60, 90) with 150. Keys within the
    // tolerance keep the instance visited first; -1 comes back when no wound qualifies.
    if (key < best - 0.00001) best = key, chosen = wound;
  }
  return chosen;
}

Verdict Items(ksl::Context& ksl, Move& m) {
  const bool die = m.targetObject == kObjDie;
  if (m.v < 0) {
    if (!die) return Verdict::kNo;
    m.checkOffset = false;
  }
  if (m.v > 0) return Verdict::kNo;
  if (m.h < 0 && m.targetObject == kObjWoundBtn) {
    const Value chosen = ChosenWound(ksl);
    return Answer(chosen != Value(-1) && chosen == m.target);
  }
  if (m.h > 0 && die) return Verdict::kNo;
  return Verdict::kNone;
}

// Every other target. A target without a type is no type-117 button.
Verdict Other(ksl::Context& ksl, Move& m) {
  if (m.targetObject == kObjDie) return Verdict::kYes;
  // The existence check precedes the read of type, so a target lacking that variable falls through
  // to kNone.
  if (m.v < 0 && Button(ksl, m.current, 114) && ksl.global[v_challenge].Get().Truth() &&
      ksl.Call(f_variable_instance_exists, m.target, "type").Truth() && Of(m.target)[v_type].Get() == Value(117)) {
    return Answer(TrayEmpty(ksl));
  }
  return Verdict::kNone;
}

Verdict AreaRules(ksl::Context& ksl, Move& m) {
  switch (ksl.Call(ksl_Script_gp_get_current_battle_area).Int()) {
    case 1: return NestRows(ksl, m);
    case 2: return Tray(ksl, m);
    case 3: return Wounds(ksl, m);
    case 4: return Items(ksl, m);
    case 13: return Other(ksl, m);
    // Areas without rules of their own are left to the sideways test.
    default: return Verdict::kNone;
  }
}

}  // namespace

KV_SCRIPT(gp_is_direction_valid) {
  const double h = NumberArg(args, 0), v = NumberArg(args, 1);
  const double x = NumberArg(args, 2), y = NumberArg(args, 3);
  const Value target = args.Count() > 4 ? args[4] : Value(-1);
  if (h == 0 && v == 0) return false;
  if (!Live(ksl, target)) {
    Trace(ksl, "gp_is_direction_valid() -- not checking an actual object");
    return false;
  }
  const Value current = Control()[v_gp_current_btn].Get();
  const bool checkOffset = args.Count() > 5 ? args[5].Truth() : true;
  Move m{h, v, target, current, ObjectOf(ksl, target), ObjectOf(ksl, current), checkOffset};
  if (Exists(ksl, kObjBattle)) {
    const Verdict verdict = AreaRules(ksl, m);
    if (verdict != Verdict::kNone) return verdict == Verdict::kYes;
  }
  // Reads the flag from m, not the local copy, because the area rules may have cleared it.
  if (Room() == kRoomMenu || ksl.global[v_g_paused].Get().Truth() || !m.checkOffset) return true;
  const double dx = std::abs(x - Of(target)[v_x].Get().Real()), dy = std::abs(y - Of(target)[v_y].Get().Real());
  double offset = 0;
  // Sideways distance counts only when it exceeds the distance along the move. For a vertical
  // move, dx 150 with dy 160 leaves the offset at 0 and passes; dx 150 with dy 100 gives 150 and
  // fails. A move with both h and v set keeps 0.
  if (h == 0 && dy < dx - 0.00001) offset = dx;
  if (v == 0 && dx < dy - 0.00001) offset = dy;
  return offset < kMostSideways;
}
