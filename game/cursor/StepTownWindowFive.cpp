// Town window 5 under the pad: up and down pass its bands (the type-129 button, the hero's class
// button, the type-145 button, the item slots) by fixed rules; left and right go to the nearest
// target on that side within the slots or within the class buttons.
#include <cmath>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(type);
KV_VARIABLE(character);
KV_VARIABLE(pos);
KV_VARIABLE(x);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_GLOBAL(g_character_class);

namespace cursor {
namespace {

constexpr double kTolerance = 0.00001;
constexpr double kFar = 10000000000.0;

Value Current(ksl::Context& ksl) { return ksl.self[v_gp_current_btn].Get(); }
void Select(ksl::Context& ksl, const Value& target) { ksl.self[v_gp_current_btn] = target; }

bool ClassButton(ksl::Context& ksl, const Value& b) {
  const Value type = Of(b)[v_type].Get(), hero = ksl.global[v_g_character_class].Get();
  return (type == Value(144) && Of(b)[v_character].Get() == hero) || (type == Value(154) && Of(b)[v_pos].Get() == hero);
}
bool ClassType(const Value& b) { return IsOneOf(Of(b)[v_type].Get(), {144, 154}); }

// Every button of the object that `keep` accepts becomes current in turn: the last one stays.
template <typename Keep>
void SelectLastOf(ksl::Context& ksl, int32_t object, Keep&& keep) {
  const int32_t count = InstanceCount(ksl, object);
  for (int32_t i = 0; i < count; ++i) {
    const Value b = InstanceAt(ksl, object, i);
    if (keep(b)) Select(ksl, b);
  }
}
void SelectButtonOfType(ksl::Context& ksl, int32_t type) {
  SelectLastOf(ksl, kObjBtn, [&](const Value& b) { return Of(b)[v_type].Get() == Value(type) && Valid(ksl, b); });
}
void SelectClassButton(ksl::Context& ksl) {
  SelectLastOf(ksl, kObjBtn, [&](const Value& b) { return ClassType(b) && Valid(ksl, b) && ClassButton(ksl, b); });
}

bool ShownSlot(const Value& s) { return Of(s)[v_active].Get().Truth() && Of(s)[v_visible].Get().Truth(); }

// The valid shown slot at the far right (`rightmost`) or far left; the first of equal x stays.
void SelectEndSlot(ksl::Context& ksl, bool rightmost) {
  double best = rightmost ? -kFar : kFar;
  const int32_t count = InstanceCount(ksl, kObjInvBtn);
  for (int32_t i = 0; i < count; ++i) {
    const Value slot = InstanceAt(ksl, kObjInvBtn, i);
    if (!ShownSlot(slot)) continue;
    const double x = Of(slot)[v_x].Get().Real();
    if (!(rightmost ? x > best + kTolerance : x < best - kTolerance) || !Valid(ksl, slot)) continue;
    best = x;
    Select(ksl, slot);
  }
}

// The target of `object` nearest the current one on the pressed side (`keep` filters).
template <typename Keep>
void SelectNearestSideways(ksl::Context& ksl, int32_t object, int32_t dx, const Value& from, Keep&& keep) {
  const double x0 = Of(from)[v_x].Get().Real();
  Value candidate = from;
  double best = kFar;
  const int32_t count = InstanceCount(ksl, object);
  for (int32_t i = 0; i < count; ++i) {
    const Value s = InstanceAt(ksl, object, i);
    if (!keep(s)) continue;
    const double x = Of(s)[v_x].Get().Real(), distance = std::fabs(x - x0);
    if (!(distance < best - kTolerance)) continue;
    if ((dx > 0 && x > x0 + kTolerance) || (dx < 0 && x < x0 - kTolerance)) {
      best = distance;
      candidate = s;
    }
  }
  Select(ksl, candidate);
}

}  // namespace

void TownWindowFiveMove(ksl::Context& ksl, const StepLocals& step) {
  const Value c = Current(ksl);
  const bool slot = IsObject(ksl, c, kObjInvBtn), button = IsObject(ksl, c, kObjBtn);
  if (step.dy < 0) {
    if (slot) {
      SelectButtonOfType(ksl, 145);
      if (IsObject(ksl, Current(ksl), kObjInvBtn)) SelectClassButton(ksl);
      return;
    }
    const Value type = Of(c)[v_type].Get();
    if (type == Value(145)) SelectClassButton(ksl);
    if (IsOneOf(type, {144, 154})) SelectButtonOfType(ksl, 129);
    return;
  }
  if (step.dy > 0) {
    if (!button) return;
    const Value type = Of(c)[v_type].Get();
    if (type == Value(129)) SelectClassButton(ksl);
    if (type == Value(145)) SelectEndSlot(ksl, true);
    if (IsOneOf(type, {144, 154})) {
      SelectButtonOfType(ksl, 145);
      if (Current(ksl) == c) SelectEndSlot(ksl, false);
    }
    return;
  }
  if (step.dx == 0) return;
  if (slot) {
    SelectNearestSideways(ksl, kObjInvBtn, step.dx, c, [&](const Value& s) { return ShownSlot(s) && Valid(ksl, s); });
  } else if (button && ClassType(c)) {
    SelectNearestSideways(ksl, kObjBtn, step.dx, c, [&](const Value& b) { return ClassType(b) && Valid(ksl, b); });
  }
}

}  // namespace cursor
