// typeset_typewriter_add_event(name, function): the handler of the typewriter events of that name
// in every text, a method or a script index. Colour and effect names are refused with a warning;
// the built-in event names take a handler silently, which the typewriter never calls.
#include "runtime/Files/Code/KSL.h"

// Checks a name and its handler, then stores the pair in a global map that the typewriter's
// Execute searches when the reveal passes an event. The tests run from argument types to name
// clashes, and each failure reports and returns before the write, so a refused call leaves an
// earlier handler in place. The map is created on first use, ahead of the tests, so even a refused
// call leaves it existing.
KV_GLOBAL(__typeset_typewriter_events);
KV_GLOBAL(__typeset_colours);
KV_GLOBAL(__typeset_effects);
KV_FUNCTION(is_string);
KV_FUNCTION(is_method);
KV_FUNCTION(is_numeric);
KV_FUNCTION(typeof);
KV_FUNCTION(string);
KV_FUNCTION(script_exists);
KV_FUNCTION(script_get_name);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_set);

KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_trace);

KV_SCRIPT(typeset_typewriter_add_event) {
  const ksl::Value name = args[0], function = args[1];
  if (ksl.global[v___typeset_typewriter_events].Get().IsUndefined()) {
    ksl.global[v___typeset_typewriter_events] = ksl.Call(f_ds_map_create);
  }
  const ksl::Value events = ksl.global[v___typeset_typewriter_events];
  if (!ksl.Call(f_is_string, name).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Event names should be strings.\n(Input to script was \"", name, "\")");
    return ksl::Value();
  }
  // A method needs no further test; the numeric and script_exists tests apply to an index only.
  // Callable in the typewriter accepts the same two kinds.
  const bool isMethod = ksl.Call(f_is_method, function).Truth();
  if (!isMethod) {
    if (!ksl.Call(f_is_numeric, function).Truth()) {
      ksl.Call(ksl_Script___typeset_error, "Invalid function provided\n(Input datatype was \"",
               ksl.Call(f_typeof, function), "\")");
      return ksl::Value();
    }
    if (!ksl.Call(f_script_exists, function).Truth()) {
      ksl.Call(ksl_Script___typeset_error, "Script with asset index ", function, " doesn't exist\n ", false);
      return ksl::Value();
    }
  }
  if (ksl.Call(f_ds_map_exists, ksl.global[v___typeset_colours].Get(), name).Truth()) {
    ksl.Call(ksl_Script___typeset_trace, "WARNING! Event name \"", name, "\" has already been defined as a colour");
    return ksl::Value();
  }
  if (ksl.Call(f_ds_map_exists, ksl.global[v___typeset_effects].Get(), name).Truth()) {
    ksl.Call(ksl_Script___typeset_trace, "WARNING! Event name \"", name, "\" has already been defined as an effect");
    return ksl::Value();
  }
  // ds_map_find_value gives undefined for a missing key, so a first registration passes without
  // the overwrite warning.
  const ksl::Value old = ksl.Call(f_ds_map_find_value, events, name);
  if (!old.IsUndefined()) {
    const ksl::Value oldText =
        ksl.Call(f_is_method, old).Truth() ? ksl.Call(f_string, old) : ksl.Call(f_script_get_name, old);
    ksl.Call(ksl_Script___typeset_trace, "WARNING! Overwriting event [", name, "] tied to \"", oldText, "\"");
  }
  // Execute looks the handler up by name when it reaches the event, so a replacement also serves
  // texts already made.
  ksl.Call(f_ds_map_set, events, name, function);
  return ksl::Value();
}
