/*
 * Paints stretched fills and reads the panel timeline, two parallel arrays on the current instance
 * indexed by entry. A lookup that yields no number becomes -1 or kNever, so callers may ask about
 * the entry after the last one.
 */
#include "game/scenes/Credits.h"

#include "game/items/ItemRecord.h"

KV_VARIABLE(credits_progress);
KV_VARIABLE(arr_panels_timer);
KV_VARIABLE(arr_panels_type);
KV_FUNCTION(draw_sprite_stretched_ext);

using ksl::Value;

void credits::Fill(ksl::Context& ksl, double x, double y, double w, double h, uint32_t colour, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, x, y, w, h, double(colour), alpha);
}

Value credits::Element(ksl::Context& ksl, const ksl::Name& array, int32_t i) {
  return items::At(ksl.self[array].Get(), i);
}

int32_t credits::CurrentType(ksl::Context& ksl) {
  const Value type = Element(ksl, v_arr_panels_type, ksl.self[v_credits_progress].Get().Int());
  // -1 equals none of the kType constants, which start at 1.
  return type.IsNumber() ? type.Int() : -1;
}

// An entry past the timeline's end never starts.
double credits::EntryStart(ksl::Context& ksl, int32_t entry) {
  const Value start = Element(ksl, v_arr_panels_timer, entry);
  return start.IsNumber() ? start.Real() : kNever;
}
