// The element's queries: its box in room coordinates, its sizes and pages (asked of its model,
// made first if need be) and the typewriter's progress. A page index beyond the model's pages is
// clamped to the last page, so no query reads past the page array.
#include <algorithm>

#include "game/text/TypesetElement.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

// Answers questions about the element by combining its own placement and typewriter variables with
// what the model has measured. Ask fetches the model and calls one of its methods by name, and
// Page first turns a page argument into an index the model has. The bounding box takes the model's
// box, aligns it vertically, then applies origin, scale, angle and position. The typewriter state
// places the head of the current window within the character range of the current page.
KV_VARIABLE(origin_x);
KV_VARIABLE(origin_y);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(angle);
KV_VARIABLE(__page);
KV_VARIABLE(tw_do);
KV_VARIABLE(tw_in);
KV_VARIABLE(tw_paused);
KV_VARIABLE(tw_window);
KV_VARIABLE(tw_window_array);
KV_VARIABLE(valign);
KV_VARIABLE(start_char);
KV_VARIABLE(last_char);
// The model's queries, named apart from the model's own records of these names (a compile batch
// may hold both files).
#define TYPESET_QUERIES(X) \
  X(get_bbox) X(get_width) X(get_height) X(get_page_array) X(get_pages) X(get_page_height) X(get_page_width) \
  X(get_wrapped) X(get_line_count) X(get_ltrb_array)
#define TYPESET_QUERY(name) static ::ksl::Name query_##name(#name, CODE_NAME_VARIABLE);
TYPESET_QUERIES(TYPESET_QUERY)
#undef TYPESET_QUERY
#undef TYPESET_QUERIES
#define TYPESET_BOX(name) KV_VARIABLE(name);
#include "game/text/TypesetBoxMembers.inc"
#undef TYPESET_BOX
KV_FUNCTION(matrix_build);
KV_FUNCTION(matrix_multiply);
KV_FUNCTION(matrix_transform_vertex);

KV_DECLARE_SCRIPT(__get_model);

namespace {

// model.<method>(arguments...), with the model as self.
template <typename... A>
ksl::Value AskModel(ksl::Context& ksl, const ksl::Value& model, const ksl::Name& method, const A&... arguments) {
  // The method is looked up as a member of the model and called in a context whose self is the
  // model, so it reads the model's variables, not the element's.
  const ksl::Value callee = ksl::Scope(model.Object())[method].Get();
  ksl::Context on(model.Object(), ksl.self.Object());
  return on.CallMethod(callee, arguments...);
}

// The same of the element's model (made if need be).
template <typename... A>
ksl::Value Ask(ksl::Context& ksl, const ksl::Name& method, const A&... arguments) {
  return AskModel(ksl, ksl.Call(ksl_Script___get_model, true), method, arguments...);
}

// The page argument (else __page), inside the model's pages.
ksl::Value Page(ksl::Context& ksl, const ksl::Value& given) {
  const ksl::Value page = given.IsUndefined() ? ksl::Value(ksl.self[v___page]) : given;
  const int32_t pages = Ask(ksl, query_get_pages).Int();
  // Without this return, zero pages would give std::clamp an upper bound of -1, below its lower
  // bound, which is undefined behaviour.
  if (pages <= 0 || !page.IsNumber()) return page;
  // With 3 pages, index 7 becomes 2 and -1 becomes 0.
  return std::clamp(page.Int(), 0, pages - 1);
}

// Lets undefined positions and margins count as 0.
double Number(const ksl::Value& v) { return v.IsUndefined() ? 0 : v.Real(); }

}  // namespace

// For callers that already hold a model; it does not go through __get_model.
ksl::Value typeset::ModelPages(ksl::Context& ksl, const ksl::Value& model) { return AskModel(ksl, model, query_get_page_array); }

// get_bbox([x], [y], [margin_left], [margin_top], [margin_right], [margin_bottom])
KV_SCRIPT(__typeset_element_get_bbox) {
  const double x = Number(args[0]), y = Number(args[1]);
  const double ml = Number(args[2]), mt = Number(args[3]), mr = Number(args[4]), mb = Number(args[5]);
  const ksl::Value model = Ask(ksl, query_get_bbox, ksl::Value());
  ksl::Scope box(model.Object());
  const double boxLeft = box[v_left].Get().Real(), boxRight = box[v_right].Get().Real();
  const double height = box[v_height].Get().Real();
  const int32_t valign = ksl::Scope(ksl.Call(ksl_Script___get_model, true).Object())[v_valign].Get().Int();
  // Only the vertical edges are worked out here; left and right come from the model's box. For
  // valign values other than 1 and 2 the box runs from 0 down to its height.
  double top = 0, bottom = height;
  if (valign == 1) {
    // The halving is done on whole numbers: a height of 25 gives -12 and 12.
    top = -double(int64_t(height) / 2);
    bottom = double(int64_t(height) / 2);
  } else if (valign == 2) {
    top = -height;
    bottom = 0;
  }
  ksl::Scope e = ksl.self;
  const double ox = e[v_origin_x].Get().Real(), oy = e[v_origin_y].Get().Real();
  double corners[8];
  double l, t, r, b;
  // Without scale or rotation the transform is a plain shift, so the matrix calls are skipped.
  // Both branches fill the same corners and edges.
  if (e[v_xscale].Get() == ksl::Value(1) && e[v_yscale].Get() == ksl::Value(1) && e[v_angle].Get() == ksl::Value(0)) {
    l = x - ox + boxLeft - ml;
    t = y - oy + top - mt;
    r = x - ox + boxRight + mr;
    b = y - oy + bottom + mb;
    const double plain[8] = {l, t, r, t, l, b, r, b};
    std::copy(plain, plain + 8, corners);
  } else {
    // The first matrix moves the origin to (0, 0), so that the second scales and rotates about it
    // before moving it to x, y. With x 100, origin_x 10, xscale 2 and angle 0, a point at 30 lands
    // at (30 - 10) * 2 + 100 = 140.
    const ksl::Value matrix = ksl.Call(f_matrix_multiply, ksl.Call(f_matrix_build, -ox, -oy, 0, 0, 0, 0, 1, 1, 1),
                                       ksl.Call(f_matrix_build, x, y, 0, 0, 0, e[v_angle].Get(), e[v_xscale].Get(), e[v_yscale].Get(), 1));
    // Margins are added before the transform and so scale and turn with the text: a margin of 5 at
    // scale 2 covers 10 in the room.
    const double ul = boxLeft - ml, ut = top - mt, ur = boxRight + mr, ub = bottom + mb;
    const double points[8] = {ul, ut, ur, ut, ul, ub, ur, ub};
    for (int32_t c = 0; c < 4; ++c) {
      const ksl::Value moved = ksl.Call(f_matrix_transform_vertex, matrix, points[2 * c], points[2 * c + 1], 0);
      corners[2 * c] = typeset::Element(moved, 0).Real();
      corners[2 * c + 1] = typeset::Element(moved, 1).Real();
    }
    // Rotation or a negative scale can make any corner the outermost one, so each edge is searched
    // among all four. The result is the upright box around the turned one.
    l = std::min({corners[0], corners[2], corners[4], corners[6]});
    r = std::max({corners[0], corners[2], corners[4], corners[6]});
    t = std::min({corners[1], corners[3], corners[5], corners[7]});
    b = std::max({corners[1], corners[3], corners[5], corners[7]});
  }
  ksl::Value result = ksl::NewStruct();
  ksl::Scope out(result.Object());
  out[v_left] = l;
  out[v_top] = t;
  out[v_right] = r;
  out[v_bottom] = b;
  // Both edges count as inside the box: left 0 and right 9 give a width of 10.
  out[v_width] = 1 + r - l;
  out[v_height] = 1 + b - t;
  // Pairs run top left, top right, bottom left, bottom right, named before the transform; this
  // order must match the one used to fill corners.
  const ksl::Name* cornerNames[8] = {&v_x0, &v_y0, &v_x1, &v_y1, &v_x2, &v_y2, &v_x3, &v_y3};
  for (int32_t i = 0; i < 8; ++i) out[*cornerNames[i]] = corners[i];
  return result;
}

KV_SCRIPT(__typeset_element_get_width) { return Ask(ksl, query_get_width); }
KV_SCRIPT(__typeset_element_get_height) { return Ask(ksl, query_get_height); }
KV_SCRIPT(__typeset_element_get_page) { return ksl.self[v___page]; }
KV_SCRIPT(__typeset_element_get_pages) { return Ask(ksl, query_get_pages); }
KV_SCRIPT(__typeset_element_get_page_height) { return Ask(ksl, query_get_page_height, Page(ksl, args[0])); }
KV_SCRIPT(__typeset_element_get_page_width) { return Ask(ksl, query_get_page_width, Page(ksl, args[0])); }
KV_SCRIPT(__typeset_element_get_line_count) { return Ask(ksl, query_get_line_count, Page(ksl, args[0])); }
KV_SCRIPT(__typeset_element_get_wrapped) { return Ask(ksl, query_get_wrapped); }
KV_SCRIPT(__typeset_element_get_ltrb_array) { return Ask(ksl, query_get_ltrb_array); }

// Compares the stored, unclamped page, so a page beyond the end counts as the last, as does page 0
// of a model without pages.
KV_SCRIPT(__typeset_element_on_last_page) {
  return ksl.self[v___page].Get().Real() >= Ask(ksl, query_get_pages).Real() - 1 ? 1 : 0;
}

// 0 nothing of the page shown yet, 1 shown (or no typewriter), 2 faded out.
KV_SCRIPT(__typeset_element_get_typewriter_state) {
  ksl::Scope e = ksl.self;
  // Without a typewriter the text counts as fully shown, and the model is not asked for.
  if (!e[v_tw_do].Get().Truth()) return 1;
  const ksl::Value pages = Ask(ksl, query_get_page_array);
  if (typeset::Length(pages) == 0) return 1;
  const ksl::Value page = typeset::Element(pages, Page(ksl, ksl::Value()).Int());
  ksl::Scope p(page.Object());
  const double min = p[v_start_char].Get().Real();
  double max = p[v_last_char].Get().Real();
  // A page whose range is empty or a single character counts as shown; this also keeps the divisor
  // below above zero.
  if (max <= min) return 1;
  // The head must pass the last character by 2 before the page counts as complete. With start_char
  // 10 and last_char 19 the range is 10 to 21, so a head at 15.5 gives 0.5.
  max += 2;
  const double head = typeset::Element(e[v_tw_window_array], e[v_tw_window].Get().Int()).Real();
  const double t = std::clamp((head - min) / (max - min), 0.0, 1.0);
  // Fading out uses the same fraction moved up by 1, so halfway through is 1.5.
  return e[v_tw_in].Get().Truth() ? t : 1 + t;
}

KV_SCRIPT(__typeset_element_get_typewriter_paused) { return ksl.self[v_tw_paused]; }

KV_SCRIPT(__typeset_element_get_typewriter_pos) {
  ksl::Scope e = ksl.self;
  // Fading out reports 0, the same as no typewriter; otherwise the result is the raw head
  // position, not a fraction of the page.
  if (!e[v_tw_do].Get().Truth() || !e[v_tw_in].Get().Truth()) return 0;
  return typeset::Element(e[v_tw_window_array], e[v_tw_window].Get().Int());
}
