// The shop list scrolled by the pad: a press toward a slot scrolled out of view scrolls the list a
// row (two beyond a gap) and takes the slot; a move down onto a slot below the visible rows
// scrolls one row. The slider's knob glides to its new place over the next steps (the step's
// tail carries it on); a press during a glide first finishes the last scroll.
#include <algorithm>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_shop_lerping);
KV_VARIABLE(gp_shop_y);
KV_VARIABLE(gp_shop_y_dest);
KV_VARIABLE(gp_shop_dir);
KV_VARIABLE(gp_shop_lerp_factor);
KV_VARIABLE(gp_shop_large_gap);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(y);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_shop_scroll);
KV_GLOBAL(g_inv_size);
KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(gp_find_hidden_shop_item);
KV_DECLARE_SCRIPT(get_buyback_index);

namespace cursor {
namespace {

constexpr int32_t kSliderScroll = 3;

bool ShopListScrolls(ksl::Context& ksl, const StepLocals& step) {
  const int32_t room = Room();
  return (room == kRoomTown || room == kRoomMap) && InstanceCount(ksl, kObjMenuSlider) == 1 &&
         ksl.global[v_g_town_window].Get() != Value(-1) && !ksl.global[v_g_paused].Get().Truth() && step.dy != 0;
}

// Rows beyond the visible ones (the largest scroll): three rows show, four when the list has no
// buy-back offers.
double HiddenRows(ksl::Context& ksl) {
  const Value size = At(ksl.global[v_g_inv_size].Get(), 1);
  const double rows = ksl.Call(ksl_Script_get_buyback_index) == size ? 4 : 3;
  return size.Real() - rows;
}

// The knob's place for the scroll moved by `rows`, exact (before the glide's offsets).
double KnobFor(ksl::Context& ksl, const ksl::Target& slider, double rows, double hidden) {
  const double scroll = std::clamp(ksl.global[v_g_shop_scroll].Get().Real() + rows, 0.0, std::max(0.0, hidden));
  const double top = slider[v_y1].Get().Real(), bottom = slider[v_y2].Get().Real();
  return top + (bottom - top) * (scroll / hidden);
}

void Glide(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_gp_shop_y] = s[v_gp_shop_y].Get() + (s[v_gp_shop_y_dest].Get() - s[v_gp_shop_y].Get()) /
                                              s[v_gp_shop_lerp_factor].Get();
}

void StartTheGlide(ksl::Context& ksl, double from, double to) {
  auto& s = ksl.self;
  s[v_gp_shop_lerping] = true;
  s[v_gp_shop_y] = from;
  s[v_gp_shop_y_dest] = to;
  Glide(ksl);
}

}  // namespace

Value ScrollToHiddenShopSlot(ksl::Context& ksl, const StepLocals& step) {
  if (!ShopListScrolls(ksl, step)) return -1;
  auto& s = ksl.self;
  const Value current = s[v_gp_current_btn].Get();
  const Value hidden = ksl.Call(ksl_Script_gp_find_hidden_shop_item, step.dy, current);
  if (hidden == Value(-1) || hidden == current) return -1;
  const bool large = s[v_gp_shop_large_gap].Get().Truth();
  const double rows = (large ? 2 : 1) * (step.dy < 0 ? -1 : 1);
  if (s[v_gp_shop_dir].Get() != Value(step.dy)) s[v_gp_shop_y_dest] = -1;
  const double hiddenRows = HiddenRows(ksl);
  // A list with no hidden rows has nothing to scroll: the cursor takes the slot, the knob stays.
  if (hiddenRows <= 0) return hidden;
  const Value sliderId = InstanceAt(ksl, kObjMenuSlider, 0);
  const ksl::Target slider = Of(sliderId);
  if (s[v_gp_shop_y_dest].Get() != Value(-1)) {
    slider[v_y] = s[v_gp_shop_y_dest].Get();
    ksl.With(sliderId, [&] { ksl.Call(f_event_user, kSliderScroll); });
  }
  const double from = slider[v_y].Get().Real();
  const double to = KnobFor(ksl, slider, rows, hiddenRows) + (rows - 1) + (step.dy > 0 ? 1 : 0);
  StartTheGlide(ksl, from, to);
  if (large) Glide(ksl);
  s[v_gp_shop_dir] = step.dy;
  return hidden;
}

void ShopScrollDownCorrection(ksl::Context& ksl, const StepLocals& step, const Value& hiddenSlot) {
  if (!ShopListScrolls(ksl, step) || hiddenSlot != Value(-1) || step.dy <= 0) return;
  auto& s = ksl.self;
  const Value current = s[v_gp_current_btn].Get();
  if (!IsObject(ksl, current, kObjInvBtn) || Of(current)[v_alignment].Get() != Value(1)) return;
  const Value index = Of(current)[v_type].Get();
  const Value scroll = ksl.global[v_g_shop_scroll].Get();
  const bool buyback = index >= ksl.Call(ksl_Script_get_buyback_index);
  if (!(index > scroll + Value(buyback ? 2 : 3))) return;
  Trace(ksl, "scroll down correction");
  const double hiddenRows = HiddenRows(ksl);
  if (hiddenRows <= 0) return;
  const ksl::Target slider = Of(InstanceAt(ksl, kObjMenuSlider, 0));
  StartTheGlide(ksl, slider[v_y].Get().Real(), KnobFor(ksl, slider, 1, hiddenRows) + 1);
  s[v_gp_shop_dir] = step.dy;
}

}  // namespace cursor
