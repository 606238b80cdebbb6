// The text model: one tagged text laid out in one format, as pages of vertex buffers, with its
// size, vertical alignment and typewriter events. Models are cached weakly by name: building a
// model under a name whose model still lives flushes the older one first. The constructor lays
// the text out at once; with wrap_no_pages it then searches the largest scale at which the text
// fits the element's box.
#include "game/text/TypesetElement.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Builds a text model from an element, keeps it findable by name through a weak reference, and
// draws or measures its pages. The constructor registers the model, then runs the generator with
// the model as self; the generator's results live in the layout fields that drawing, the queries
// and the fit search all read. Resetting frees the pages and restores those fields so that the
// same model can be laid out again, while flushing also takes the model out of the cache and stops
// it from drawing.
KV_GLOBAL(__typeset_mcache_dict);
KV_GLOBAL(__typeset_mcache_name_list);
KV_GLOBAL(__typeset_default_element);
KV_VARIABLE(cache_name);
KV_VARIABLE(flushed);
KV_VARIABLE(uses_standard_font);
KV_VARIABLE(uses_msdf_font);
KV_VARIABLE(quad_effects);
KV_VARIABLE(characters);
KV_VARIABLE(pages);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(min_x);
KV_VARIABLE(max_x);
KV_VARIABLE(valign);
KV_VARIABLE(fit_scale);
KV_VARIABLE(wrapped);
KV_VARIABLE(pages_array);
KV_VARIABLE(events_char_array);
KV_VARIABLE(events_name_array);
KV_VARIABLE(events_data_array);
KV_VARIABLE(lines);
KV_VARIABLE(ref);
KV_VARIABLE(wrap_no_pages);
KV_VARIABLE(wrap_max_height);
KV_VARIABLE(__page);
KV_VARIABLE(origin_x);
KV_VARIABLE(origin_y);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(angle);
KV_VARIABLE(draw);
KV_VARIABLE(flush);
KV_VARIABLE(reset);
KV_VARIABLE(get_bbox);
KV_VARIABLE(get_width);
KV_VARIABLE(get_height);
KV_VARIABLE(get_page_array);
KV_VARIABLE(get_pages);
KV_VARIABLE(get_page_height);
KV_VARIABLE(get_page_width);
KV_VARIABLE(get_wrapped);
KV_VARIABLE(get_line_count);
KV_VARIABLE(get_ltrb_array);
KV_VARIABLE(__new_page);
KV_VARIABLE(__new_event);
KV_VARIABLE(left);
KV_VARIABLE(top);
KV_VARIABLE(right);
KV_VARIABLE(bottom);
KV_FUNCTION(array_create);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(ds_map_delete);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(weak_ref_create);
KV_FUNCTION(weak_ref_alive);

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_generate_model);
KV_DECLARE_SCRIPT(__typeset_class_page);
KV_DECLARE_SCRIPT(__typeset_page_flush);
KV_DECLARE_SCRIPT(__typeset_page_submit);
KV_DECLARE_SCRIPT(__typeset_model_draw);
KV_DECLARE_SCRIPT(__typeset_model_flush);
KV_DECLARE_SCRIPT(__typeset_model_reset);
KV_DECLARE_SCRIPT(__typeset_model_get_bbox);
KV_DECLARE_SCRIPT(__typeset_model_get_width);
KV_DECLARE_SCRIPT(__typeset_model_get_height);
KV_DECLARE_SCRIPT(__typeset_model_get_page_array);
KV_DECLARE_SCRIPT(__typeset_model_get_pages);
KV_DECLARE_SCRIPT(__typeset_model_get_page_height);
KV_DECLARE_SCRIPT(__typeset_model_get_page_width);
KV_DECLARE_SCRIPT(__typeset_model_get_wrapped);
KV_DECLARE_SCRIPT(__typeset_model_get_line_count);
KV_DECLARE_SCRIPT(__typeset_model_get_ltrb_array);
KV_DECLARE_SCRIPT(__typeset_model_new_page);
KV_DECLARE_SCRIPT(__typeset_model_new_event);

namespace {

constexpr int32_t kWorldMatrix = 2;
// Compared with the model's valign when drawing; any other value, undefined included, leaves the
// text's top at the origin.
constexpr int32_t kMiddle = 1, kBottom = 2;
// The fit-to-box search never goes below this scale: the generator divides by it.
constexpr double kFitScaleFloor = 0.05;

// The layout fields at their values before generation.
void SetInitialLayout(ksl::Context& ksl) {
  // Shared by the constructor and reset, so a regenerated model starts from the same values as a
  // new one. It does not free pages: whoever calls it on a model that has some must flush them
  // first, as reset does.
  ksl.self[v_characters] = 0;
  ksl.self[v_pages] = 0;
  ksl.self[v_width] = 0;
  ksl.self[v_height] = 0;
  ksl.self[v_min_x] = 0;
  ksl.self[v_max_x] = 0;
  ksl.self[v_valign] = ksl::Value();
  ksl.self[v_fit_scale] = 1;
  ksl.self[v_pages_array] = ksl.Call(f_array_create, 0);
  ksl.self[v_events_char_array] = ksl.Call(f_array_create, 0);
  ksl.self[v_events_name_array] = ksl.Call(f_array_create, 0);
  ksl.self[v_events_data_array] = ksl.Call(f_array_create, 0);
}

double Height(const ksl::Context& ksl) { return ksl.self[v_height].Get().Real(); }
double FitScale(const ksl::Context& ksl) { return ksl.self[v_fit_scale].Get().Real(); }

// The trial layout at a scale.
void Regenerate(ksl::Context& ksl, const ksl::Value& element, double scale) {
  KV_ASSERT(scale >= kFitScaleFloor);
  // Reset frees the previous trial's pages and puts fit_scale back to 1, so the trial scale must
  // be stored after it and before the generator runs.
  ksl.Call(ksl_Script___typeset_model_reset);
  ksl.self[v_fit_scale] = scale;
  ksl.Call(ksl_Script___typeset_generate_model, element);
}

// The largest scale (by steps of 0.1, then three halvings) at which the text's height fits the
// box; never below the floor.
void FitToBox(ksl::Context& ksl, const ksl::Value& element, const ksl::Value& maxHeight) {
  const ksl::Value fits = maxHeight;
  // While the search runs, height is in unscaled layout units, so the height on screen is the
  // product: a layout 300 high at scale 0.5 takes up 150.
  auto tooTall = [&] { return ksl::Value(Height(ksl) * FitScale(ksl)) > fits; };
  // The first guess is the plain ratio of box to text: a box of 100 and a text of 400 give 0.25. A
  // box height of 0 gives 0, which is raised to the floor.
  double lower = std::max((maxHeight / ksl.self[v_height].Get()).Real(), kFitScaleFloor);
  double upper = 1.0;
  Regenerate(ksl, element, lower);
  // Each failed scale becomes the new upper bound before stepping down. From 0.25 the next tries
  // are 0.15 and 0.05; the loop ends at the floor even if the text is still too tall there.
  while (tooTall() && lower > kFitScaleFloor) {
    upper = FitScale(ksl);
    lower = std::max(lower - 0.1, kFitScaleFloor);
    Regenerate(ksl, element, lower);
  }
  // Each halving tries the middle and keeps the half that still holds the answer. With bounds 0.25
  // and 1 it tries 0.625; if that is too tall, 0.4375; if that fits, 0.53125. Three rounds shrink
  // the gap to an eighth, here from 0.75 to about 0.09.
  for (int32_t i = 0; i < 3; ++i) {
    Regenerate(ksl, element, lower + 0.5 * (upper - lower));
    if (tooTall()) {
      upper = FitScale(ksl);
    } else {
      lower = FitScale(ksl);
    }
  }
  // The layout in place is that of the last trial, which may have failed. In that case the text is
  // laid out once more at lower, the best scale kept; if the last trial fitted, it already is
  // lower.
  if (tooTall()) Regenerate(ksl, element, lower);
  const ksl::Value scale = ksl.self[v_fit_scale];
  // From here on the model's width and height are sizes at the fitted scale, so tooTall must not
  // be used after this point: it would apply the scale twice.
  ksl.self[v_width] = ksl.self[v_width] * scale;
  ksl.self[v_height] = ksl.self[v_height] * scale;
  const ksl::Value first = typeset::Element(ksl.self[v_pages_array], 0);
  // Only the first page is adjusted, and only if there is one; an empty page array does not yield
  // a struct.
  if (first.Kind() == KIND_STRUCT) {
    ksl::Scope page(first.Object());
    page[v_width] = page[v_width] * scale;
    page[v_height] = page[v_height] * scale;
  }
}

// The page a query names: a given page of 0 or more, else none (-1).
int32_t GivenPage(const ksl::Value& page) { return !page.IsUndefined() && page >= ksl::Value(0) ? page.Int() : -1; }

// The page must exist: the index is not checked against the page count, and the entry is used as
// an object straight away.
ksl::Value PageMember(ksl::Context& ksl, int32_t page, const ksl::Name& member) {
  return ksl::Scope(typeset::Element(ksl.self[v_pages_array], page).Object())[member];
}

}  // namespace

// __typeset_class_model(element, model_cache_name)
KV_SCRIPT(__typeset_class_model) {
  ksl::Value model = typeset::NewRecord(ksl, {{&v_draw, ksl_Script___typeset_model_draw},
                                              {&v_flush, ksl_Script___typeset_model_flush},
                                              {&v_reset, ksl_Script___typeset_model_reset},
                                              {&v_get_bbox, ksl_Script___typeset_model_get_bbox},
                                              {&v_get_width, ksl_Script___typeset_model_get_width},
                                              {&v_get_height, ksl_Script___typeset_model_get_height},
                                              {&v_get_page_array, ksl_Script___typeset_model_get_page_array},
                                              {&v_get_pages, ksl_Script___typeset_model_get_pages},
                                              {&v_get_page_height, ksl_Script___typeset_model_get_page_height},
                                              {&v_get_page_width, ksl_Script___typeset_model_get_page_width},
                                              {&v_get_wrapped, ksl_Script___typeset_model_get_wrapped},
                                              {&v_get_line_count, ksl_Script___typeset_model_get_line_count},
                                              {&v_get_ltrb_array, ksl_Script___typeset_model_get_ltrb_array},
                                              {&v___new_page, ksl_Script___typeset_model_new_page},
                                              {&v___new_event, ksl_Script___typeset_model_new_event}});
  const ksl::Value element = args[0], name = args[1];
  ksl::Scope m(model.Object());
  m[v_cache_name] = name;

  const ksl::Value dict = ksl.global[v___typeset_mcache_dict];
  const ksl::Value weak = ksl.Call(f_ds_map_find_value, dict, name);
  if (!weak.IsUndefined() && ksl.Call(f_weak_ref_alive, weak).Truth()) {
    const ksl::Value older = ksl::Scope(weak.Object())[v_ref];
    if (!ksl::Scope(older.Object())[v_flushed].Get().Truth()) {
      ksl.Call(ksl_Script___typeset_trace, "Warning! Rebuilding model \"", name, "\"");
      // The older model is flushed before the new one is entered, since flushing deletes the
      // dictionary entry by name and would otherwise take the new model's entry with it.
      typeset::On(older, ksl_Script___typeset_model_flush);
    }
  }
  // The dictionary does not keep the model alive, so whoever asked for the model has to hold on to
  // the returned value.
  ksl.Call(f_ds_map_set, dict, name, ksl.Call(f_weak_ref_create, model));
  typeset::ModelCacheChanged();
  ksl.Call(f_ds_list_add, ksl.global[v___typeset_mcache_name_list].Get(), name);

  m[v_flushed] = false;
  m[v_uses_standard_font] = false;
  m[v_uses_msdf_font] = false;
  m[v_quad_effects] = 0;
  m[v_wrapped] = false;
  {
    // The layout helpers and the generator write to self, which in this script is not the new
    // model. This second context makes the model self and passes the caller's other along.
    ksl::Context on(model.Object(), ksl.other.Object());
    SetInitialLayout(on);
    on.Call(ksl_Script___typeset_generate_model, element);
    ksl::Scope e(element.Object());
    const ksl::Value maxHeight = e[v_wrap_max_height];
    // The search is needed only when the first layout, made at scale 1, is higher than the box. A
    // text that already fits keeps that layout and is not enlarged.
    if (e[v_wrap_no_pages].Get().Truth() && m[v_height].Get() > maxHeight) FitToBox(on, element, maxHeight);
  }
  return model;
}

// draw(x, y, element): the element's page with its origin at (x, y), through the world matrix,
// which is the same afterwards.
KV_SCRIPT(__typeset_model_draw) {
  // A flushed model has given up its pages, so there is nothing to submit.
  if (ksl.self[v_flushed].Get().Truth()) return ksl::Value();
  const ksl::Value element = args[2].IsUndefined() ? ksl.global[v___typeset_default_element].Get() : args[2];
  ksl::Scope e(element.Object());
  // The page number comes from the element, so elements sharing one model can each show a
  // different page.
  const ksl::Value page = typeset::Element(ksl.self[v_pages_array], e[v___page].Get().Int());
  const ksl::Value h = ksl.self[v_height];
  ksl::Value left = ksl::Value(0) - e[v_origin_x], top = ksl::Value(0) - e[v_origin_y];
  const ksl::Value fit = ksl.self[v_fit_scale];
  const ksl::Value sx = e[v_xscale] * fit, sy = e[v_yscale] * fit, a = e[v_angle];
  const ksl::Value valign = ksl.self[v_valign];
  // Half the height is cut to a whole number, so a height of 35 moves the text up by 17 and not
  // 17.5.
  if (valign == ksl::Value(kMiddle)) top = top - ksl::Value(double(int64_t(h.Real()) / 2));
  if (valign == ksl::Value(kBottom)) top = top - h;
  const ksl::Value one = 1, zero = 0;
  ksl::Matrix matrix;
  // Without scaling or rotation the two steps below reduce to one translation, so a single matrix
  // gives the same result and saves a multiplication.
  if (sx == one && sy == one && a == zero) {
    matrix = ksl::MatrixBuild((left + args[0]).Real(), (top + args[1]).Real(), 0, 0, 0, 0, 1, 1, 1);
  } else {
    // The origin offset is applied first, then scale and rotation, then the move to (x, y), so the
    // text turns and grows around its origin. With origin_x 10, scale 2, no rotation and x 100,
    // the point at 10 lands on 100 and the point at 15 on 110.
    matrix = ksl::MatrixMultiply(ksl::MatrixBuild(left.Real(), top.Real(), 0, 0, 0, 0, 1, 1, 1),
                                 ksl::MatrixBuild(args[0].Real(), args[1].Real(), 0, 0, 0, a.Real(), sx.Real(), sy.Real(), 1));
  }
  const ksl::Matrix old = ksl::MatrixGet(kWorldMatrix);
  // The text's matrix is combined with the current one, so a transform the caller has set still
  // applies; the saved matrix is put back after the submit.
  ksl::MatrixSet(kWorldMatrix, ksl::MatrixMultiply(matrix, old));
  typeset::On(page, ksl_Script___typeset_page_submit, element);
  ksl::MatrixSet(kWorldMatrix, old);
  return ksl::Value();
}

KV_SCRIPT(__typeset_model_flush) {
  // After a flush another model may be registered under this name, and a second flush would delete
  // that model's entry.
  if (ksl.self[v_flushed].Get().Truth()) return ksl::Value();
  ksl.Call(ksl_Script___typeset_model_reset);
  ksl.Call(f_ds_map_delete, ksl.global[v___typeset_mcache_dict].Get(), ksl.self[v_cache_name].Get());
  typeset::ModelCacheChanged();
  ksl.self[v_flushed] = true;
  return ksl::Value();
}

// Frees the pages and returns the layout fields to their first values; the name, the flushed
// flag and the three flags the generator raises stay.
KV_SCRIPT(__typeset_model_reset) {
  const ksl::Value pages = ksl.self[v_pages_array];
  const int32_t n = typeset::Length(pages);
  // The pages must be flushed before SetInitialLayout replaces the array, because that array is
  // how the model reaches them.
  for (int32_t i = 0; i < n; ++i) typeset::On(typeset::Element(pages, i), ksl_Script___typeset_page_flush);
  SetInitialLayout(ksl);
  return ksl::Value();
}

KV_SCRIPT(__typeset_model_get_bbox) {
  const int32_t page = GivenPage(args[0]);
  ksl::Value box = ksl::NewStruct();
  ksl::Scope b(box.Object());
  // Reads a field from the chosen page or, when no page is given, from the model, which keeps the
  // same field names for the whole text.
  auto field = [&](const ksl::Name& member) {
    return page >= 0 ? PageMember(ksl, page, member) : ksl.self[member].Get();
  };
  const ksl::Value width = field(v_width), height = field(v_height);
  b[v_left] = field(v_min_x);
  // The box is measured from the text's own top, without vertical alignment, so bottom equals the
  // height.
  b[v_top] = 0;
  b[v_right] = field(v_max_x);
  b[v_bottom] = height;
  b[v_width] = width;
  b[v_height] = height;
  return box;
}

KV_SCRIPT(__typeset_model_get_width) {
  const int32_t page = GivenPage(args[0]);
  // Undefined or a negative page asks for the whole model, while 2 asks for the third page.
  return page >= 0 ? PageMember(ksl, page, v_width) : ksl.self[v_width].Get();
}

KV_SCRIPT(__typeset_model_get_height) {
  const int32_t page = GivenPage(args[0]);
  return page >= 0 ? PageMember(ksl, page, v_height) : ksl.self[v_height].Get();
}

// This query and the next two read a page even when none is given: GivenPage's -1 is raised to 0,
// the first page. get_width and get_height answer for the whole model in that case.
KV_SCRIPT(__typeset_model_get_page_width) { return PageMember(ksl, std::max(GivenPage(args[0]), 0), v_width); }
KV_SCRIPT(__typeset_model_get_page_height) { return PageMember(ksl, std::max(GivenPage(args[0]), 0), v_height); }
KV_SCRIPT(__typeset_model_get_line_count) { return PageMember(ksl, std::max(GivenPage(args[0]), 0), v_lines); }
KV_SCRIPT(__typeset_model_get_pages) { return ksl.self[v_pages]; }
KV_SCRIPT(__typeset_model_get_page_array) { return ksl.self[v_pages_array]; }
KV_SCRIPT(__typeset_model_get_wrapped) { return ksl.self[v_wrapped]; }

// Reports an error and returns undefined on every call, so callers get no array from it.
KV_SCRIPT(__typeset_model_get_ltrb_array) {
  ksl.Call(ksl_Script___typeset_error,
           "TYPESET_CREATE_GLYPH_LTRB_ARRAY is not enabled\nPlease set this macro to <true> to use this function");
  return ksl::Value();
}

KV_SCRIPT(__typeset_model_new_page) {
  const ksl::Value page = ksl.Call(ksl_Script___typeset_class_page);
  const ksl::Value count = ksl.self[v_pages];
  // The page count doubles as the index of the next free place, so pages must stay equal to the
  // array's length. With two pages the new one goes to index 2 and the count becomes 3.
  typeset::SetElement(ksl.self[v_pages_array], count.Int(), page);
  ksl.self[v_pages] = count + ksl::Value(1);
  return page;
}

// __new_event(character, name, data)
KV_SCRIPT(__typeset_model_new_event) {
  const ksl::Value chars = ksl.self[v_events_char_array];
  // The length is read once, before the first write, and used for all three arrays. One event thus
  // has the same index in each, which is the only link between its character, name and data.
  const int32_t n = typeset::Length(chars);
  typeset::SetElement(chars, n, args[0]);
  typeset::SetElement(ksl.self[v_events_name_array], n, args[1]);
  typeset::SetElement(ksl.self[v_events_data_array], n, args[2]);
  return ksl::Value();
}
