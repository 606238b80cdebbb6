// The battle's direction rules: when they serve a press (a battle on, no pause menu, no drag, no
// choice button, no pending item choice, a live target), the areas are rebuilt round the current
// target, the last wound, die and nest column are remembered, and the current area's own rules
// move the cursor. Here too the named entries into an area that those rules share.
#include "game/cursor/BattleMoves.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_cursor_area);
KV_VARIABLE(gp_battle_menu_items);
KV_VARIABLE(gp_battle_first_consumable);
KV_VARIABLE(gp_battle_last_wound);
KV_VARIABLE(gp_battle_last_die);
KV_VARIABLE(gp_battle_last_die_enabled);
KV_VARIABLE(gp_battle_last_dice_placed);
KV_VARIABLE(gp_hold_down_to_enter_abilities);
KV_VARIABLE(gp_dir_held_time);
KV_VARIABLE(nest);
KV_FUNCTION(array_create);
KV_DECLARE_SCRIPT(gp_battle_init_vars);
KV_DECLARE_SCRIPT(gp_find_dice_placed_item);

namespace cursor {
namespace battle_moves {

// Compared with gp_dir_held_time, which counts steps; it equals kRepeatDelay in
// StepDirectionInput.cpp, the count at which a held direction starts to repeat.
constexpr double kHoldRepeatStart = 24;

Value List(const Press& p, int32_t area) { return At(p.lists, area); }
int32_t Length(const Press& p, int32_t area) { return LengthOf(p.ksl, List(p, area)); }
void Select(const Press& p, const Value& target) { p.ksl.self[v_gp_current_btn] = target; }

// On an empty area it returns false and leaves gp_current_btn alone, so callers can chain entries
// with || and stop at the first area that has a target.
bool FirstOf(const Press& p, int32_t area) {
  if (Length(p, area) == 0) return false;
  Select(p, At(List(p, area), 0));
  return true;
}
bool LastOf(const Press& p, int32_t area) {
  const int32_t n = Length(p, area);
  if (n == 0) return false;
  Select(p, At(List(p, area), n - 1));
  return true;
}
// The remembered instance when it still exists, else the area's first.
bool PreferredOr(const Press& p, int32_t area, const Value& preferred) {
  // The emptiness test comes first: an area with no targets refuses entry even if the remembered
  // instance still exists.
  if (Length(p, area) == 0) return false;
  Select(p, Live(p.ksl, preferred) ? preferred : At(List(p, area), 0));
  return true;
}
bool TrayTarget(const Press& p) { return PreferredOr(p, kAreaTray, p.ksl.self[v_gp_battle_last_die].Get()); }
bool ConsumableTarget(const Press& p) {
  return PreferredOr(p, kAreaItems, p.ksl.self[v_gp_battle_first_consumable].Get());
}
// A last wound that was destroyed since is not taken: the area's first instead.
bool WoundTarget(const Press& p) { return PreferredOr(p, kAreaHeroWounds, p.ksl.self[v_gp_battle_last_wound].Get()); }

bool FindPlaced(const Press& p, const Value& row, const Value& column, bool downward, bool keepColumn) {
  return p.ksl.Call(ksl_Script_gp_find_dice_placed_item, row, column, downward, keepColumn).Truth();
}
bool FindPlacedFrom(const Press& p, const Value& row) {
  return p.ksl.Call(ksl_Script_gp_find_dice_placed_item, row).Truth();
}
bool FindPlacedAnywhere(const Press& p) { return p.ksl.Call(ksl_Script_gp_find_dice_placed_item).Truth(); }

// A row button is only the fallback, and then the last one, when the search over the placed items
// finds nothing.
bool NestRowEntry(const Press& p) { return FindPlacedAnywhere(p) || LastOf(p, kAreaRowButtons); }

// Needs a fresh press: the repeats of a held left still walk a list but stop at its end instead of
// leaving for area 11.
bool LeftExit(const Press& p) { return Pressed(p.ksl, kActLeft) && FirstOf(p, kAreaLeft); }

namespace {

// The count is 1 on the step of a press, so a tap passes; the first repeat comes at 24 and fails
// 24 < 24 unless the setting is on. The count runs while any direction is held, so a new press
// made during a long hold of another direction is refused too.
bool HoldAllows(const Press& p) {
  return p.ksl.self[v_gp_hold_down_to_enter_abilities].Get().Truth() ||
         p.ksl.self[v_gp_dir_held_time].Get() < Value(kHoldRepeatStart);
}

template <size_t N>
bool Chain(const Press& p, const int32_t (&areas)[N]) {
  if (!HoldAllows(p)) return false;
  for (int32_t area : areas) {
    // The items area is entered at the remembered consumable when that is live; the others at
    // their first target.
    if (area == kAreaItems ? ConsumableTarget(p) : FirstOf(p, area)) return true;
  }
  return false;
}

}  // namespace

// Used when going down from the tray or the nest rows. Abilities and wounds come before the roll
// button here, whereas DescentChainB tries the roll button first: with no other items and all
// three present, A lands on abilities and B on roll.
bool DescentChainA(const Press& p) {
  static constexpr int32_t kChain[] = {kAreaOtherItems, kAreaAbilities, kAreaHeroWounds, kAreaRoll, kAreaItems, kAreaBar};
  return Chain(p, kChain);
}
bool DescentChainB(const Press& p) {
  static constexpr int32_t kChain[] = {kAreaOtherItems, kAreaRoll, kAreaAbilities, kAreaHeroWounds, kAreaItems, kAreaBar};
  return Chain(p, kChain);
}

}  // namespace battle_moves

namespace {

using namespace battle_moves;

// A false result makes BattleMove decline the press, and ScreenMove then passes it to
// OtherScreensMove.
bool BattleServes(ksl::Context& ksl, const StepLocals& step) {
  return Exists(ksl, kObjBattle) && !Exists(ksl, kObjIngameMenu) && !step.drag_active && !step.choice_btn_shown &&
         !ItemChoicePending(ksl) && Live(ksl, ksl.self[v_gp_current_btn].Get());
}

void Remember(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value current = s[v_gp_current_btn].Get();
  const bool lastDieKept = s[v_gp_battle_last_die_enabled].Get().Truth();
  if (IsObject(ksl, current, kObjWoundBtn)) s[v_gp_battle_last_wound] = current;
  // Only a die with nest -1 is remembered, so a die in a nest never becomes the target TrayTarget
  // returns to.
  if (lastDieKept && IsObject(ksl, current, kObjDie) && Of(current)[v_nest].Get() == Value(-1)) {
    s[v_gp_battle_last_die] = current;
  }
  const Value area = s[v_gp_cursor_area].Get();
  // The nest rows keep both memories, the tray only while gp_battle_last_die_enabled is set; any
  // other area resets the four row columns to 0 and the die to -1, even one stored just above.
  if (area != Value(kAreaNestRows) && (area != Value(kAreaTray) || !lastDieKept)) {
    s[v_gp_battle_last_dice_placed] = ksl.Call(f_array_create, 4, 0);
    s[v_gp_battle_last_die] = -1;
  }
}

}  // namespace

bool BattleMove(ksl::Context& ksl, StepLocals& step) {
  if (!BattleServes(ksl, step)) return false;
  // Has to precede Remember and the building of Press, which read the cursor area and the lists it
  // refreshes.
  ksl.Call(ksl_Script_gp_battle_init_vars);
  Remember(ksl);
  const Press p{ksl, step, ksl.self[v_gp_battle_menu_items].Get()};
  switch (ksl.self[v_gp_cursor_area].Get().Int()) {
    case kAreaNestRows: NestRowsMove(p); break;
    case kAreaTray: TrayMove(p); break;
    case kAreaHeroWounds: HeroWoundsMove(p); break;
    case kAreaItems: ItemsMove(p); break;
    case kAreaRowButtons: RowButtonsMove(p); break;
    case kAreaEnemySide: EnemySideMove(p); break;
    case kAreaRoll: RollButtonMove(p); break;
    case kAreaBar: BarButtonsMove(p); break;
    case kAreaHeroIcons: HeroIconsMove(p); break;
    case kAreaOtherItems: OtherItemsMove(p); break;
    case kAreaLeft: LeftButtonMove(p); break;
    case kAreaAbilities: AbilitiesMove(p); break;
    case kAreaAnyOther: AnyOtherMove(p); break;
    default: break;
  }
  // True means the battle handled the press, not that the cursor moved: an unlisted area or a
  // blocked move also ends here, and EndReached detects the lack of movement by comparing
  // gp_current_btn with prev_btn.
  return true;
}

}  // namespace cursor
