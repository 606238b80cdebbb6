// The text element: the entry point `typeset` and its element cache (a map of weak references by
// cache name beside a list of the strong ones, which the collector trims), the element's members
// and its lifecycle methods (overwrite, flush, build, the fog setter), and the flush of every
// cache at once.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/text/TypesetElement.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

// Hands out text elements by the pair of text and unique id, building one only when no live,
// unflushed element is cached under that pair's name. A request tries a small table of recent
// finds, then the element map, then the constructor, which registers the new element in the map
// and the lists. Overwriting moves an element to another name by flushing and registering it
// again. A generation counter ties the table to the map: code that changes the map must raise the
// counter, or the table would go on answering from old entries.
KV_GLOBAL(__typeset_ecache_dict);
KV_GLOBAL(__typeset_ecache_list);
KV_GLOBAL(__typeset_ecache_name_list);
KV_GLOBAL(__typeset_ecache_list_index);
KV_GLOBAL(__typeset_ecache_name_index);
KV_GLOBAL(__typeset_mcache_dict);
KV_GLOBAL(__typeset_mcache_name_list);
KV_GLOBAL(__typeset_mcache_name_index);
KV_GLOBAL(__typeset_gc_vbuff_index);
KV_GLOBAL(__typeset_gc_vbuff_refs);
KV_GLOBAL(__typeset_gc_vbuff_ids);
KV_GLOBAL(__typeset_default_font);
KV_GLOBAL(__typeset_colours);
KV_GLOBAL(g_language);
KV_GLOBAL(DIP_use_jp_font);
KV_VARIABLE(current_time);
KV_VARIABLE(ref);
KV_VARIABLE(vertex_buffer);
#define TYPESET_MEMBER(name) KV_VARIABLE(name);
#include "game/text/TypesetElementMembers.inc"
#undef TYPESET_MEMBER
KV_FUNCTION(string);
KV_FUNCTION(floor);
KV_FUNCTION(string_replace_all);
KV_FUNCTION(is_string);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_delete);
KV_FUNCTION(ds_map_clear);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(ds_list_clear);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_find_index);
KV_FUNCTION(ds_list_delete);
KV_FUNCTION(weak_ref_create);
KV_FUNCTION(weak_ref_alive);
KV_FUNCTION(array_create);
KV_FUNCTION(vertex_delete_buffer);

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_random);
KV_DECLARE_SCRIPT(__typeset_config_default_template);
KV_DECLARE_SCRIPT(__get_model);
KV_DECLARE_SCRIPT(__typeset_element_fog);
KV_DECLARE_SCRIPT(__typeset_vbuff_flush);
KV_DECLARE_SCRIPT(__typeset_class_element);
#define TYPESET_METHOD(name, script) KV_DECLARE_SCRIPT(script); KV_VARIABLE(name);
#include "game/text/TypesetElementMethods.inc"
#undef TYPESET_METHOD

namespace {
// Starts at 1 while an unused FoundPair has generation 0, so an empty slot cannot match the
// current generation.
uint64_t g_elementCacheGeneration = 1;
}  // namespace

namespace typeset {

uint64_t ElementCacheGeneration() { return g_elementCacheGeneration; }
// To be called after each change to __typeset_ecache_dict. The bump makes every remembered pair
// stale at once, without a walk over the slots.
void ElementCacheChanged() { ++g_elementCacheGeneration; }

// Joins text and id with a colon, putting a backslash before colons and backslashes inside either
// part so that different pairs cannot give one name. Text "a:b" with id "c" becomes a\:b:c, and
// text "a" with id "b:c" becomes a:b\:c; unescaped, both would be a:b:c.
std::string ElementCacheName(const std::string& text, const std::string& uniqueId) {
  std::string key;
  key.reserve(text.size() + uniqueId.size() + 1);
  auto escaped = [&key](const std::string& part) {
    for (char c : part) {
      if (c == ':' || c == '\\') key += '\\';
      key += c;
    }
  };
  escaped(text);
  key += ':';
  escaped(uniqueId);
  return key;
}

// A value that is not a string is taken as a colour already and returned unchanged. For an unknown
// name the result is undefined and found is false, so callers should test found and not the
// returned value.
ksl::Value ColourByName(ksl::Context& ksl, const ksl::Value& colour, bool* found) {
  *found = true;
  if (!ksl.Call(f_is_string, colour).Truth()) return colour;
  const ksl::Value colours = ksl.global[v___typeset_colours];
  if (!ksl.Call(f_ds_map_exists, colours, colour).Truth()) {
    *found = false;
    ksl.Call(ksl_Script___typeset_error, "Colour name \"", colour, "\" not recognised");
    return ksl::Value();
  }
  return ksl.Call(f_ds_map_find_value, colours, colour);
}

}  // namespace typeset

namespace {

// string(v): a text is itself.
ksl::Value AsText(ksl::Context& ksl, const ksl::Value& v) { return v.Kind() == KIND_STRING ? v : ksl.Call(f_string, v); }

std::string Text(ksl::Context& ksl, const ksl::Value& v) { return v.IsUndefined() ? "undefined" : ksl.Call(f_string, v).Text(); }

// The answer is part of a remembered pair's identity, because it decides which font tags are
// replaced before the cache name is made.
bool JapaneseFonts(ksl::Context& ksl) {
  return ksl.global[v_g_language].Get() == ksl::Value(1) || ksl.global[v_DIP_use_jp_font].Get().Truth();
}

// The live, unflushed element the map holds under the name, or undefined; `weak` receives the
// map's entry.
ksl::Value LiveElement(ksl::Context& ksl, const ksl::Value& name, ksl::Value* weak = nullptr) {
  const ksl::Value entry = ksl.Call(f_ds_map_find_value, ksl.global[v___typeset_ecache_dict].Get(), name);
  if (weak != nullptr) *weak = entry;
  // A missing entry, a collected element and a flushed element all come back as undefined. The
  // order matters: the reference is followed only once it is known to be alive.
  if (entry.IsUndefined() || !ksl.Call(f_weak_ref_alive, entry).Truth()) return ksl::Value();
  const ksl::Value element = ksl::Scope(entry.Object())[v_ref];
  if (ksl::Scope(element.Object())[v_flushed].Get().Truth()) return ksl::Value();
  return element;
}

// The pairs `typeset` found lately, each with the map's entry for its name then and that entry's
// element. While the element map's generation stands the entry is still the map's (which keeps
// it alive), so a pair found again needs only its element's liveness and flush test, not the
// name and the map; a live weak reference's element is the one it was made for.
struct FoundPair {
  // The strings are the caller's, before any Japanese font tag is swapped in, so a repeated
  // request can be matched without doing the replacements again.
  std::string text, id;
  bool japanese = false;
  uint64_t generation = 0;
  // Neither pointer owns its object. The map's entry keeps the weak reference alive while the
  // generation stands, but the element can still be collected, so it must not be touched before
  // weak_ref_alive has said yes.
  KVObjectBase* weak = nullptr;
  KVObjectBase* element = nullptr;
};
constexpr size_t kFoundPairs = 256;
FoundPair g_foundPairs[kFoundPairs];

// Each pair has exactly one possible slot, and a different pair landing there simply replaces the
// earlier one. The hash only picks the slot; Holds compares the full strings.
FoundPair& FoundSlot(std::string_view text, std::string_view id) {
  const size_t h = std::hash<std::string_view>{}(text) * 31 + std::hash<std::string_view>{}(id);
  return g_foundPairs[h % kFoundPairs];
}

// The pointer, generation and language tests come first because they are cheap and usually settle
// a stale slot before any string is compared.
bool Holds(const FoundPair& pair, std::string_view text, std::string_view id, bool japanese) {
  return pair.weak != nullptr && pair.generation == typeset::ElementCacheGeneration() && pair.japanese == japanese &&
         pair.text == text && pair.id == id;
}

// Flushes an element already registered under the element's name, then registers the element.
void Register(ksl::Context& ksl, const ksl::Value& element, const char* collisionEnd) {
  const ksl::Value name = ksl::Scope(element.Object())[v_cache_name];
  const ksl::Value older = LiveElement(ksl, name);
  if (!older.IsUndefined()) {
    ksl.Call(ksl_Script___typeset_trace, "Warning! Flushing element \"", name, collisionEnd);
    // The older element has to be flushed before the map is written. Flushing deletes the map
    // entry by name, so done afterwards it would remove the new element's entry.
    typeset::On(older, ksl_Script___typeset_element_flush);
  }
  // The map holds only a weak reference; the strong one goes into the list below, which is what
  // keeps a cached element alive when nobody else holds it.
  ksl.Call(f_ds_map_set, ksl.global[v___typeset_ecache_dict].Get(), name, ksl.Call(f_weak_ref_create, element));
  typeset::ElementCacheChanged();
  // The two lists grow together here but do not stay in step: a flush takes the element out of its
  // list and leaves the name in the other. An index into one is therefore no index into the other.
  ksl.Call(f_ds_list_add, ksl.global[v___typeset_ecache_list].Get(), element);
  ksl.Call(f_ds_list_add, ksl.global[v___typeset_ecache_name_list].Get(), name);
}

}  // namespace

// typeset([text], [unique_id]): the cached element of the pair, or a new one.
KV_SCRIPT(typeset) {
  // Without arguments each call makes a new element with empty text. Random ids are drawn until
  // one is absent from the map, so the new element does not flush an earlier anonymous one by
  // taking its name.
  if (args.Count() == 0) {
    std::string id;
    do {
      id = "anonymous " + Text(ksl, ksl.Call(f_floor, ksl.Call(ksl_Script___typeset_random) * ksl::Value(999999)));
    } while (ksl.Call(f_ds_map_exists, ksl.global[v___typeset_ecache_dict].Get(), typeset::ElementCacheName("", id).c_str()).Truth());
    return ksl.Call(ksl_Script___typeset_class_element, "", id.c_str());
  }
  const ksl::Value given = AsText(ksl, args[0]);
  const ksl::Value id = args.Count() >= 2 ? AsText(ksl, args[1]) : ksl::Value("default");
  const bool japanese = JapaneseFonts(ksl);
  FoundPair& pair = FoundSlot(given.Text(), id.Text());
  if (Holds(pair, given.Text(), id.Text(), japanese)) {
    ksl::Value weak;
    RValue_FromObject(weak.Raw(), pair.weak);
    // Liveness is tested before the flushed flag, since reading the flag goes through a pointer
    // that is only good while the element lives. If either test fails, the request falls through
    // to the map.
    if (ksl.Call(f_weak_ref_alive, weak).Truth() && !ksl::Scope(pair.element)[v_flushed].Get().Truth()) {
      ksl::Value element;
      RValue_FromObject(element.Raw(), pair.element);
      return element;
    }
  }
  ksl::Value text = given;
  if (japanese) {
    // The brackets are part of the search, so an already Japanese tag such as [fnt_main_jp] is not
    // matched again. The dialog and cutscene fonts both end up as [fnt_dialog_jp].
    text = ksl.Call(f_string_replace_all, text, "[fnt_main]", "[fnt_main_jp]");
    text = ksl.Call(f_string_replace_all, text, "[fnt_dialog]", "[fnt_dialog_jp]");
    text = ksl.Call(f_string_replace_all, text, "[fnt_cutscene]", "[fnt_dialog_jp]");
  }
  ksl::Value weak;
  const ksl::Value found = LiveElement(ksl, typeset::ElementCacheName(text.Text(), id.Text()).c_str(), &weak);
  if (!found.IsUndefined()) {
    // Only an element found in the map is remembered, not one just built. With no other change to
    // the map, the first request builds, the second finds the element here and fills the slot, and
    // the third is answered from the slot.
    pair = {given.Text(), id.Text(), japanese, typeset::ElementCacheGeneration(), weak.Object(), found.Object()};
    return found;
  }
  return ksl.Call(ksl_Script___typeset_class_element, text, id);
}

KV_SCRIPT(__typeset_class_element) {
  // The method list is expanded from the include file, each TYPESET_METHOD line becoming one pair
  // of member name and script. The same file declares those scripts near the top, so a method is
  // added in one place.
  ksl::Value element = typeset::NewRecord(ksl, {
#define TYPESET_METHOD(name, script) {&v_##name, ksl_Script_##script},
#include "game/text/TypesetElementMethods.inc"
#undef TYPESET_METHOD
  });
  ksl::Scope e(element.Object());
  // Read once, so that last_drawn, tw_sound_finish_time and animation_time all start from the same
  // moment.
  const ksl::Value now = ksl::BuiltInVariable(v_current_time);
  e[v_text] = args[0];
  e[v_unique_id] = args[1];
  e[v_cache_name] = typeset::ElementCacheName(Text(ksl, args[0]), Text(ksl, args[1])).c_str();
  // Register reads cache_name from the element, so the name must be set before this call.
  Register(ksl, element, "\" due to cache name collision");
  e[v_flushed] = false;
  e[v_model_cache_name_dirty] = true;
  e[v_model_cache_name] = ksl::Value();
  e[v_model] = ksl::Value();
  e[v_last_drawn] = now;
  e[v_freeze] = false;
  e[v_starting_font] = ksl.global[v___typeset_default_font].Get();
  e[v_starting_colour] = 0xFFFFFF;
  e[v_starting_halign] = 0;
  e[v_starting_valign] = 0;
  e[v_blend_colour] = 0xFFFFFF;
  e[v_blend_alpha] = 1;
  e[v_fog_colour] = 0xFFFFFF;
  e[v_fog_alpha] = 0;
  e[v_xscale] = 1;
  e[v_yscale] = 1;
  e[v_angle] = 0;
  e[v_origin_x] = 0;
  e[v_origin_y] = 0;
  e[v_wrap_max_width] = -1;
  e[v_wrap_max_height] = -1;
  e[v_wrap_per_char] = false;
  e[v_wrap_no_pages] = false;
  e[v_line_height_min] = -1;
  e[v_line_height_max] = -1;
  e[v___page] = 0;
  e[v___ignore_command_tags] = false;
  e[v___template] = ksl.Method(ksl_Script___typeset_config_default_template);
  e[v_bezier_array] = ksl.Call(f_array_create, 6, 0);
  e[v_tw_window] = 0;
  e[v_tw_window_array] = ksl.Call(f_array_create, 8, 0);
  e[v_tw_do] = false;
  e[v_tw_in] = true;
  e[v_tw_skip] = false;
  e[v_tw_backwards] = false;
  e[v_tw_function] = ksl::Value();
  e[v_tw_paused] = false;
  e[v_tw_delay_paused] = false;
  e[v_tw_delay_end] = -1;
  e[v_tw_event_previous] = -1;
  e[v_tw_event_char_previous] = -1;
  e[v_tw_event_visited_struct] = ksl::NewStruct();
  e[v_tw_sound_array] = ksl::Value();
  e[v_tw_sound_overlap] = 0;
  e[v_tw_sound_pitch_min] = 1;
  e[v_tw_sound_pitch_max] = 1;
  e[v_tw_sound_per_char] = false;
  e[v_tw_sound_finish_time] = now;
  e[v_tw_anim_speed] = 1;
  e[v_tw_anim_smoothness] = 0;
  e[v_tw_inline_speed] = 1;
  e[v_tw_anim_ease_method] = 1;
  e[v_tw_anim_dx] = 0;
  e[v_tw_anim_dy] = 0;
  e[v_tw_anim_xscale] = 1;
  e[v_tw_anim_yscale] = 1;
  e[v_tw_anim_rotation] = 0;
  e[v_tw_anim_alpha_duration] = 1;
  e[v_animation_time] = now;
  e[v_animation_tick_speed__] = 1;
  e[v_animation_array] = ksl.Call(f_array_create, 20, 0);
  e[v_animation_blink_on_duration] = 8;
  e[v_animation_blink_off_duration] = 8;
  e[v_animation_blink_time_offset] = 0;
  e[v_animation_blink_state] = true;
  e[v_msdf_shadow_colour] = 0;
  e[v_msdf_shadow_alpha] = 0;
  e[v_msdf_shadow_xoffset] = 0;
  e[v_msdf_shadow_yoffset] = 0;
  e[v_msdf_border_colour] = 0;
  e[v_msdf_border_thickness] = 0;
  e[v_msdf_feather_thickness] = 1;
  e[v_g_fog] = ksl.Method(ksl_Script___typeset_element_fog, element.Object());
  // Runs after every field has been created, so the setters find a complete element, and goes
  // through On because self in this script is not the new element.
  typeset::On(element, ksl_Script___typeset_config_default_template);
  return element;
}

// overwrite(text, [unique_id])
KV_SCRIPT(__typeset_element_overwrite) {
  ksl::Scope e = ksl.self;
  e[v_text] = args[0];
  // An omitted or undefined id keeps the present one.
  if (args.Count() >= 2 && !args[1].IsUndefined()) e[v_unique_id] = args[1];
  const std::string name = typeset::ElementCacheName(Text(ksl, e[v_text]), Text(ksl, e[v_unique_id]));
  if (name == e[v_cache_name].Get().Text()) return typeset::Self(ksl);
  // The flush must come before cache_name changes, because it deletes the map entry under the name
  // the element still carries. It also sets flushed and drops the element from the strong list;
  // the next lines and Register undo both under the new name.
  ksl.Call(ksl_Script___typeset_element_flush);
  e[v_flushed] = false;
  e[v_model_cache_name_dirty] = true;
  e[v_cache_name] = name.c_str();
  Register(ksl, typeset::Self(ksl), "\" due to cache name collision (try choosing a different unique ID)");
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_flush) {
  ksl::Scope e = ksl.self;
  // Once an element is flushed, another may be registered under the same name. Without this return
  // a second flush would delete that other element's map entry.
  if (e[v_flushed].Get().Truth()) return ksl::Value();
  ksl.Call(f_ds_map_delete, ksl.global[v___typeset_ecache_dict].Get(), e[v_cache_name].Get());
  typeset::ElementCacheChanged();
  const ksl::Value list = ksl.global[v___typeset_ecache_list];
  const ksl::Value at = ksl.Call(f_ds_list_find_index, list, typeset::Self(ksl));
  // The element may no longer be in the strong list, in which case the index is negative and there
  // is nothing to delete.
  if (at.Real() >= 0) ksl.Call(f_ds_list_delete, list, at);
  e[v_flushed] = true;
  return ksl::Value();
}

// build(freeze): the model now rather than at the first draw.
KV_SCRIPT(__typeset_element_build) {
  // The flag is stored on the element and not passed on, so it has to be in place before the model
  // is requested.
  ksl.self[v_freeze] = args[0];
  ksl.Call(ksl_Script___get_model, true);
  return ksl::Value();
}

// g_fog(colour, alpha): drawn over the text; not part of the model.
KV_SCRIPT(__typeset_element_fog) {
  bool found = false;
  const ksl::Value colour = typeset::ColourByName(ksl, args[0], &found);
  // An unknown colour name leaves both fog fields as they were and returns undefined, whereas
  // success returns the element so that calls can be chained.
  if (!found) return ksl::Value();
  ksl.self[v_fog_colour] = colour;
  ksl.self[v_fog_alpha] = args[1];
  return typeset::Self(ksl);
}

// Empties the element cache, the model cache and the vertex-buffer register. Each registered
// buffer is deleted through its record's own unregistering, so a record that lives on cannot
// delete its buffer a second time.
KV_SCRIPT(typeset_flush_everything) {
  const ksl::Value list = ksl.global[v___typeset_ecache_list];
  const int32_t n = ksl.Call(f_ds_list_size, list).Int();
  for (int32_t i = 0; i < n; ++i) {
    const ksl::Value element = ksl.Call(f_ds_list_find_value, list, i);
    // The flag is set directly because the flush method would delete from this list while it is
    // being walked. The map and lists are emptied in one go further down.
    ksl::Scope(element.Object())[v_flushed] = true;
  }
  // A snapshot: a record's flush takes its entry out of the register as it goes.
  std::vector<std::pair<ksl::Value, ksl::Value>> entries;
  const ksl::Value refs = ksl.global[v___typeset_gc_vbuff_refs], ids = ksl.global[v___typeset_gc_vbuff_ids];
  for (int32_t i = 0; i < typeset::Length(ids); ++i) entries.emplace_back(typeset::Element(refs, i), typeset::Element(ids, i));
  for (const auto& [weak, id] : entries) {
    const bool alive = !weak.IsUndefined() && ksl.Call(f_weak_ref_alive, weak).Truth();
    const ksl::Value owner = alive ? ksl::Value(ksl::Scope(weak.Object())[v_ref]) : ksl::Value();
    // The record is flushed only if it still holds the buffer of this entry. If the entry says 7
    // and its living owner now holds 9, buffer 7 is deleted directly and 9 is left to its own
    // entry; an entry whose owner is gone is handled the same way.
    if (alive && ksl::Scope(owner.Object())[v_vertex_buffer].Get() == id) {
      typeset::On(owner, ksl_Script___typeset_vbuff_flush);
    } else {
      ksl.Call(f_vertex_delete_buffer, id);
    }
  }
  ksl.Call(f_ds_map_clear, ksl.global[v___typeset_ecache_dict].Get());
  typeset::ElementCacheChanged();
  ksl.Call(f_ds_list_clear, ksl.global[v___typeset_ecache_name_list].Get());
  // Each index goes back to 0 with the list it belongs to, so it cannot point past the end of an
  // emptied list.
  ksl.global[v___typeset_ecache_name_index] = 0;
  ksl.Call(f_ds_list_clear, list);
  ksl.global[v___typeset_ecache_list_index] = 0;
  ksl.Call(f_ds_map_clear, ksl.global[v___typeset_mcache_dict].Get());
  typeset::ModelCacheChanged();
  ksl.Call(f_ds_list_clear, ksl.global[v___typeset_mcache_name_list].Get());
  ksl.global[v___typeset_mcache_name_index] = 0;
  ksl.global[v___typeset_gc_vbuff_index] = 0;
  // Buffers deleted directly above are not taken out of the register one by one, so both arrays
  // are replaced to drop their ids.
  ksl.global[v___typeset_gc_vbuff_refs] = ksl.Call(f_array_create, 0);
  ksl.global[v___typeset_gc_vbuff_ids] = ksl.Call(f_array_create, 0);
  return ksl::Value();
}
