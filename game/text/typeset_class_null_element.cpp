// The null text element: every public method of the element, taking any arguments and doing
// nothing, so a chain of element calls on it runs to its end without effect. Setters return it,
// queries give an empty text on its last page whose typewriter has finished.
#include "game/text/TypesetRecords.h"

#define TYPESET_BOX(name) KV_VARIABLE(name);
#include "game/text/TypesetBoxMembers.inc"
#undef TYPESET_BOX
KV_VARIABLE(g_fog);
#define TYPESET_NULL_SETTER(name) KV_VARIABLE(name);
#include "game/text/TypesetNullSetters.inc"
#undef TYPESET_NULL_SETTER
#define TYPESET_NULL_QUERY(name, value) KV_VARIABLE(name);
#include "game/text/TypesetNullQueries.inc"
#undef TYPESET_NULL_QUERY
KV_VARIABLE(get_bbox);
KV_VARIABLE(draw);
KV_VARIABLE(flush);
KV_VARIABLE(build);

namespace {

KV_LAMBDA(NullSelf) { return typeset::Self(ksl); }
KV_LAMBDA(NullNothing) { return ksl::Value(); }
KV_LAMBDA(NullZero) { return 0; }
KV_LAMBDA(NullTrue) { return true; }
KV_LAMBDA(NullFalse) { return false; }
KV_LAMBDA(NullOne) { return 1; }

// get_bbox(x, y): a box of no size at the point.
KV_LAMBDA(NullBbox) {
  ksl::Value box = ksl::NewStruct();
  ksl::Scope b(box.Object());
  const ksl::Value x = args[0], y = args[1];
  b[v_left] = x;
  b[v_top] = y;
  b[v_right] = x;
  b[v_bottom] = y;
  b[v_width] = 0;
  b[v_height] = 0;
  b[v_x0] = x;
  b[v_y0] = y;
  b[v_x1] = x;
  b[v_y1] = y;
  b[v_x2] = x;
  b[v_y2] = y;
  b[v_x3] = x;
  b[v_y3] = y;
  return box;
}

constexpr auto kZero = NullZero;
constexpr auto kTrue = NullTrue;
constexpr auto kFalse = NullFalse;
constexpr auto kOne = NullOne;
constexpr auto kUndefined = NullNothing;

}  // namespace

KV_SCRIPT(__typeset_class_null_element) {
  ksl::Value element = typeset::NewRecord(ksl, {
#define TYPESET_NULL_SETTER(name) {&v_##name, NullSelf},
#include "game/text/TypesetNullSetters.inc"
#undef TYPESET_NULL_SETTER
#define TYPESET_NULL_QUERY(name, value) {&v_##name, value},
#include "game/text/TypesetNullQueries.inc"
#undef TYPESET_NULL_QUERY
      {&v_get_bbox, NullBbox}, {&v_draw, NullNothing}, {&v_flush, NullNothing}, {&v_build, NullNothing}});
  ksl::Scope(element.Object())[v_g_fog] = ksl.Method(NullSelf, element.Object());
  return element;
}
