// The element's format and layout setters. Layout settings (those the model cache name is made
// of) are written only when they change and then mark the name dirty; draw-time settings are
// written as given. Every setter returns the element.
#include "game/text/TypesetElement.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

// Takes in what a caller wants of an element and stores it in the element's variables; no text is
// laid out here. Single layout values go through SetLayout, the four wrapping values through
// SetWrap, and the bezier array has its own comparison, so repeating a call with equal values does
// not dirty the name. A template is a function run on the element, so it can bundle other setters.
// A page change also refreshes the typewriter.
KV_GLOBAL(g_language);
KV_GLOBAL(DIP_use_jp_font);
KV_VARIABLE(starting_font);
KV_VARIABLE(starting_colour);
KV_VARIABLE(starting_halign);
KV_VARIABLE(starting_valign);
KV_VARIABLE(blend_colour);
KV_VARIABLE(blend_alpha);
KV_VARIABLE(xscale);
KV_VARIABLE(yscale);
KV_VARIABLE(angle);
KV_VARIABLE(origin_x);
KV_VARIABLE(origin_y);
KV_VARIABLE(wrap_max_width);
KV_VARIABLE(wrap_max_height);
KV_VARIABLE(wrap_per_char);
KV_VARIABLE(wrap_no_pages);
KV_VARIABLE(line_height_min);
KV_VARIABLE(line_height_max);
KV_VARIABLE(__template);
KV_VARIABLE(__page);
KV_VARIABLE(__ignore_command_tags);
KV_VARIABLE(bezier_array);
KV_VARIABLE(model_cache_name_dirty);
KV_FUNCTION(is_string);
KV_FUNCTION(array_equals);

KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__refresh_typewriter_for_page);

namespace {

// Writes the layout setting when it changes and marks the model cache name dirty.
void SetLayout(ksl::Context& ksl, const ksl::Name& member, const ksl::Value& value) {
  // An unchanged value returns before the mark is touched, so a dirty mark left by an earlier
  // setter stays.
  if (ksl.self[member].Get() == value) return;
  ksl.self[v_model_cache_name_dirty] = true;
  ksl.self[member] = value;
}

// Each Japanese form is written once: a name that carries it already is left as it is.
void ReplaceOnce(std::string& name, const std::string& from, const std::string& to) {
  // With fnt_main and fnt_main_jp, "fnt_main" becomes "fnt_main_jp", while "fnt_main_jp" keeps its
  // form: the match is copied as it is and the "_jp" follows with the rest of the name.
  std::string out;
  size_t at = 0;
  for (size_t found; (found = name.find(from, at)) != std::string::npos; at = found + from.size()) {
    out.append(name, at, found - at);
    // The test looks for the whole of `to` at the match, so it can succeed only where `to` begins
    // with `from`. For fnt_cutscene it stays false and each occurrence is replaced.
    const bool done = name.compare(found, to.size(), to) == 0;
    out += done ? from : to;
  }
  out.append(name, at, std::string::npos);
  name = out;
}

}  // namespace

// starting_format(font, colour)
KV_SCRIPT(__typeset_element_starting_format) {
  const ksl::Value self = typeset::Self(ksl);
  if (ksl.Call(f_is_string, args[0]).Truth()) {
    std::string font = args[0].Text();
    if (ksl.global[v_g_language].Get() == ksl::Value(1) || ksl.global[v_DIP_use_jp_font].Get().Truth()) {
      ReplaceOnce(font, "fnt_main", "fnt_main_jp");
      ReplaceOnce(font, "fnt_dialog", "fnt_dialog_jp");
      ReplaceOnce(font, "fnt_cutscene", "fnt_dialog_jp");
    }
    // The converted name is what gets compared, so passing the same font after a language switch
    // still counts as a change.
    SetLayout(ksl, v_starting_font, font.c_str());
  } else if (!args[0].IsUndefined()) {
    ksl.Call(ksl_Script___typeset_error, "Fonts should be specified using their name as a string\nUse <undefined> to not set a new font");
  }
  if (!args[1].IsUndefined()) {
    bool found = false;
    const ksl::Value colour = typeset::ColourByName(ksl, args[1], &found);
    // An unknown, undefined or negative colour leaves the stored one in place.
    if (found && !colour.IsUndefined() && colour.Real() >= 0) SetLayout(ksl, v_starting_colour, colour);
  }
  return self;
}

// align(halign, valign): the pin names become their codes 3 to 5.
KV_SCRIPT(__typeset_element_align) {
  // Numbers and strings other than the pin names pass through unconverted. The vertical alignment
  // has no pin names and is stored as given.
  ksl::Value halign = args[0];
  if (ksl.Call(f_is_string, halign).Truth()) {
    const std::string name = halign.Text();
    if (name == "pin_left") halign = 3;
    if (name == "pin_centre" || name == "pin_center") halign = 4;
    if (name == "pin_right") halign = 5;
  }
  SetLayout(ksl, v_starting_halign, halign);
  SetLayout(ksl, v_starting_valign, args[1]);
  return typeset::Self(ksl);
}

// An unknown colour leaves the alpha alone too, so the two values change together or not at all.
KV_SCRIPT(__typeset_element_blend) {
  bool found = false;
  const ksl::Value colour = typeset::ColourByName(ksl, args[0], &found);
  if (!found) return typeset::Self(ksl);
  ksl.self[v_blend_colour] = colour;
  ksl.self[v_blend_alpha] = args[1];
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_transform) {
  ksl.self[v_xscale] = args[0];
  ksl.self[v_yscale] = args[1];
  ksl.self[v_angle] = args[2];
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_origin) {
  ksl.self[v_origin_x] = args[0];
  ksl.self[v_origin_y] = args[1];
  return typeset::Self(ksl);
}

namespace {

// The four values are compared as a group because wrap and fit_to_box share them. Going from
// wrap(200, 100) to fit_to_box(200, 100) changes only wrap_no_pages, and that alone must dirty the
// name.
void SetWrap(ksl::Context& ksl, const ksl::Value& width, const ksl::Value& height, const ksl::Value& perChar, bool noPages) {
  ksl::Scope e = ksl.self;
  if (e[v_wrap_max_width].Get() == width && e[v_wrap_max_height].Get() == height && e[v_wrap_per_char].Get() == perChar &&
      e[v_wrap_no_pages].Get() == ksl::Value(noPages)) {
    return;
  }
  e[v_model_cache_name_dirty] = true;
  e[v_wrap_max_width] = width;
  e[v_wrap_max_height] = height;
  e[v_wrap_per_char] = perChar;
  e[v_wrap_no_pages] = noPages;
}

// The count is tested before the argument is read; a missing or undefined third argument means
// false.
ksl::Value PerChar(const ksl::Arguments& args) {
  return args.Count() > 2 && !args[2].IsUndefined() ? args[2] : ksl::Value(false);
}

}  // namespace

// wrap(max_width, [max_height], [per_char])
KV_SCRIPT(__typeset_element_wrap) {
  // A height left out is stored as -1, so wrap(200) after wrap(200, 100) is a change and drops the
  // old height.
  const ksl::Value height = args.Count() > 1 && !args[1].IsUndefined() ? args[1] : ksl::Value(-1);
  SetWrap(ksl, args[0], height, PerChar(args), false);
  return typeset::Self(ksl);
}

// fit_to_box(max_width, max_height, [per_char]): scaled into the box instead of paged.
KV_SCRIPT(__typeset_element_fit_to_box) {
  SetWrap(ksl, args[0], args[1], PerChar(args), true);
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_line_height) {
  SetLayout(ksl, v_line_height_min, args[0]);
  SetLayout(ksl, v_line_height_max, args[1]);
  return typeset::Self(ksl);
}

// template(template, [only_on_change]): runs the function, or each function of the array, on
// the element.
KV_SCRIPT(__typeset_element_template) {
  const bool onlyOnChange = args.Count() > 1 && !args[1].IsUndefined() && args[1].Truth();
  // The stored template is read before it is overwritten, for the only_on_change test. A change
  // between an array and a single function always counts as a change.
  const ksl::Value chosen = args[0], stored = ksl.self[v___template];
  if (typeset::IsArray(chosen)) {
    if (onlyOnChange && typeset::IsArray(stored) && ksl.Call(f_array_equals, stored, chosen).Truth()) return typeset::Self(ksl);
    ksl.self[v___template] = chosen;
    // The functions run in array order, so where two set the same thing the later one wins. The
    // new template is stored before they run.
    for (int32_t i = 0; i < typeset::Length(chosen); ++i) ksl.CallMethod(typeset::Element(chosen, i));
  } else {
    if (onlyOnChange && !typeset::IsArray(stored) && stored == chosen) return typeset::Self(ksl);
    ksl.self[v___template] = chosen;
    ksl.CallMethod(chosen);
  }
  return typeset::Self(ksl);
}

// The page is stored as given, without a range check; the queries that need a valid index clamp it
// themselves.
KV_SCRIPT(__typeset_element_page) {
  const ksl::Value old = ksl.self[v___page];
  ksl.self[v___page] = args[0];
  // The refresh gets no argument, so the new page has to be in the element before this call.
  if (old != args[0]) ksl.Call(ksl_Script___refresh_typewriter_for_page);
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_ignore_command_tags) {
  SetLayout(ksl, v___ignore_command_tags, args[0]);
  return typeset::Self(ksl);
}

// bezier() or bezier(x1, y1, x2, y2, x3, y3, x4, y4): the later three points relative to the first.
KV_SCRIPT(__typeset_element_bezier) {
  ksl::Value curve;
  if (args.Count() == 0) {
    curve = typeset::NewArray(ksl, 6, 0);
  } else if (args.Count() == 8) {
    curve = typeset::NewArray(ksl, 6, 0);
    // Even slots hold x and odd slots y, hence i % 2 picks x1 or y1. With a first point of (10,
    // 20) and a second of (30, 50), slots 0 and 1 become 20 and 30.
    for (int32_t i = 0; i < 6; ++i) typeset::SetElement(curve, i, args[2 + i] - args[i % 2]);
  } else {
    // A wrong count leaves the stored curve untouched.
    ksl.Call(ksl_Script___typeset_error, "Wrong number of arguments (", args.Count(), ") provided\nExpecting 0 or 8");
    return typeset::Self(ksl);
  }
  // The array is built anew on each call, so its contents are compared. As the points are
  // relative, moving all four by the same amount gives an equal array and leaves the name clean.
  if (!ksl.Call(f_array_equals, ksl.self[v_bezier_array].Get(), curve).Truth()) {
    ksl.self[v_model_cache_name_dirty] = true;
    ksl.self[v_bezier_array] = curve;
  }
  return typeset::Self(ksl);
}
