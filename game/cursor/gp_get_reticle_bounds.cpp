// gp_get_reticle_bounds (target): the reticle's rectangle [left, right, top, bottom] in room
// coordinates for any kind of target, by the first matching row of a fixed table (objects
// compared exactly, so a child of obj_btn takes only the last row).
#include <cmath>

#include "game/cursor/Cursor.h"

// Builds the frame around a target by padding its bounding box, or from its position or slider
// track where the box would not fit. The entry script turns away a dead target, then Bounds reads
// the box once and tries its rules in order, handing slots, dice and sliders to helpers. One
// target can match several rules and the first return wins, so their order matters. Nothing is
// kept between calls: room, pause, drag and shop window are read afresh.
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(bbox_top);
KV_VARIABLE(bbox_bottom);
KV_VARIABLE(sprite_width);
KV_VARIABLE(sprite_height);
KV_VARIABLE(type);
KV_VARIABLE(hor);
KV_VARIABLE(dragged);
KV_VARIABLE(grabbable);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(ind);
KV_VARIABLE(gp_btn);
KV_VARIABLE(current_btn);
KV_VARIABLE(gp_die_grabbed);
KV_VARIABLE(gp_die_target);
KV_VARIABLE(speech_bubble_item);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_paused);
KV_GLOBAL(any_dragged);
KV_FUNCTION(instance_position);
KV_DECLARE_SCRIPT(gp_get_bbox_center_y);

namespace {

using namespace cursor;

// Fields run left, right, top, bottom, the order NewRectangle takes, and every brace list below
// relies on it.
struct Box {
  double l, r, t, b;
};

double Real(const ksl::Target& t, const ksl::Name& name) { return t[name].Get().Real(); }

bool Truth(const ksl::Target& t, const ksl::Name& name) { return t[name].Get().Truth(); }

Box Slider(const ksl::Target& t) {
  const double x = Real(t, v_x), y = Real(t, v_y);
  const bool horizontal = Truth(t, v_hor);
  // While dragged, the frame hugs the slider's own x and y; otherwise it spans the whole track. A
  // dragged horizontal slider at x 100, y 50 gives 95, 106, 42, 59.
  if (Truth(t, v_dragged)) return horizontal ? Box{x - 5, x + 6, y - 8, y + 9} : Box{x - 8, x + 10, y - 5, y + 5};
  if (horizontal) return {Real(t, v_x1) - 3, Real(t, v_x2) + 6, y - 8, y + 9};
  return {x - 8, x + 10, Real(t, v_y1) - 5, Real(t, v_y2) + 5};
}

// The slot beside which a type-131 button sits (the shop's buy button): the slot's rectangle
// spans both; false when no such button is there.
bool ShopRow(ksl::Context& ksl, const Value& target, const Box& bbox, Box* out) {
  const Value cy = ksl.Call(ksl_Script_gp_get_bbox_center_y, target);
  // Probes one unit beyond the slot's right edge at its vertical middle, so a button separated by
  // a wider gap is not found. `out` is written only on success.
  const Value beside = ksl.Call(f_instance_position, bbox.r + 1, cy, kObjBtn);
  if (!Live(ksl, beside) || Of(beside)[v_type].Get() != Value(131)) return false;
  *out = {bbox.l, Of(beside)[v_bbox_right].Get().Real() + 1, bbox.t, bbox.b};
  return true;
}

Box SlotBox(ksl::Context& ksl, const Value& target, const Box& k) {
  const ksl::Target t = Of(target);
  const bool own = Truth(t, v_player) || Truth(t, v_equipable);
  const Value window = ksl.global[v_g_town_window].Get();
  Box row;
  // ShopRow stands last so that the probe runs only when the other conditions hold, and `row` is
  // read only once it has been filled.
  if ((Room() == kRoomTown || Room() == kRoomMap) && window != Value(-1) && window != Value(1) && !own &&
      ShopRow(ksl, target, k, &row)) {
    return row;
  }
  if (own) return {k.l, k.r + 3, k.t - 2, k.b - 3};
  if (window == Value(1) || t[v_alignment].Get() == Value(1)) {
    // With a top of 50 the frame starts at 54, but stays at 50 for the speech bubble's item.
    const bool bubble = Control()[v_speech_bubble_item].Get() == target;
    return {k.l, k.r + 3, k.t + (bubble ? 0 : 4), k.b + 3};
  }
  return {k.l, k.r + 3, k.t - 2, k.b + 3};
}

Box DieBox(ksl::Context& ksl, const ksl::Target& t, const Box& k) {
  double ox = 0, oy = 0;
  if (ksl.global[v_any_dragged].Get().Truth()) {
    if (IsOneOf(t[v_nest].Get(), {1, 3})) oy = -1;
    const double ind = t[v_ind].Get().Real();
    // An even `ind` moves the frame left by one. During a drag, a box of 10, 26, 40, 56 in nest 3
    // with `ind` 2 becomes 9, 27, 39, 56.
    if (std::abs(std::fmod(ind, 2.0)) <= 0.00001) ox = -1;
  }
  return {k.l + ox, k.r + 2 + ox, k.t + oy, k.b + 1 + oy};
}

// `handedOver`: the journal's slider gave its rectangle to the journal's button once already;
// a slider met again is framed as a slider, so the hand-over cannot go round for ever.
Box Bounds(ksl::Context& ksl, const Value& target, bool handedOver) {
  const ksl::Target t = Of(target);
  const int32_t object = ObjectOf(ksl, target);
  const Box k{Real(t, v_bbox_left), Real(t, v_bbox_right), Real(t, v_bbox_top), Real(t, v_bbox_bottom)};
  const double x = Real(t, v_x), y = Real(t, v_y);
  const Value type = object == kObjBtn ? t[v_type].Get() : Value();

  // Exists comes first because gp_btn is read from the sound test object itself.
  if (Exists(ksl, kObjSoundTest) && ksl::Target(kObjSoundTest)[v_gp_btn].Get() == target) {
    return {x, x + 184, y, y + 15};
  }
  // Placed before the rows by kind, so the target of a grabbed die gets this frame whatever its
  // object is.
  if (Control()[v_gp_die_grabbed].Get().Truth() && Control()[v_gp_die_target].Get() == target) {
    return {k.l, k.r, k.t, k.b - 2};
  }
  // The sprite size alone is enough, whatever the type, so a type 117 button of that size stops
  // here and never reaches its own row.
  if (object == kObjBtn && ((t[v_sprite_width].Get() == Value(21) && t[v_sprite_height].Get() == Value(19.2)) ||
                            IsOneOf(type, {120, 121, 155, 134, 173}))) {
    return {x, x + 23, y, y + 21};
  }
  if (object == kObjMenuSlider) {
    if (!handedOver && Exists(ksl, kObjJournalNew) && !Truth(t, v_grabbable)) {
      const Value button = ksl::Target(kObjJournalNew)[v_current_btn].Get();
      // With no live button in the journal, control falls through to the slider's own frame.
      if (Live(ksl, button)) return Bounds(ksl, button, true);
    }
    return Slider(t);
  }
  if (object == kObjInvBtn) return SlotBox(ksl, target, k);
  if (object == kObjBtn) {
    // While paused, type 101 misses this row and takes the last one, with 1 unit of padding at the
    // right and bottom instead of 3.
    if (IsOneOf(type, {116, 178, 128, 129, 184, 132}) ||
        (type == Value(101) && !ksl.global[v_g_paused].Get().Truth())) {
      return {k.l, k.r + 3, k.t, k.b + 3};
    }
    if (type == Value(117)) return {k.l, k.r + 1, k.t, k.b + 4};
    if (type == Value(185)) return {k.l, k.r + 3, k.t, k.b + 8};
  }
  if (object == kObjDie) return DieBox(ksl, t, k);
  if (object == kObjWoundBtn) return {k.l + 1, k.r + 3, k.t - 1, k.b};
  if (object == kObjStatusEffect) return {k.l, k.r + 3, k.t - 2, k.b - 1};
  if (object == kObjBtn && type == Value(160)) return {k.l + 1, k.r + 2, k.t + 1, k.b + 4};
  return {k.l, k.r + 1, k.t, k.b + 1};
}

}  // namespace

KV_SCRIPT(gp_get_reticle_bounds) {
  const Value target = args[0];
  if (!Live(ksl, target)) {
    Trace(ksl, "gp_get_reticle_bounds() -- not checking an actual object");
    return NewRectangle(ksl, 0, 0, 0, 0);
  }
  const Box box = Bounds(ksl, target, false);
  return NewRectangle(ksl, box.l, box.r, box.t, box.b);
}
