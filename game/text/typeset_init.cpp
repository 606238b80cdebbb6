// The text engine's set-up, as far as its fonts need it: once per run (the presence of
// __typeset_lcg says it ran) it makes the font registry, the default font (none yet), the font
// directory, and reachable-by-name message functions. __typeset_error is fatal: the message goes
// to the debug log after "Typeset: " and then raises show_error with abort set.
#include <string>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_lcg);
KV_GLOBAL(__typeset_font_directory);
KV_GLOBAL(__typeset_font_data);
KV_GLOBAL(__typeset_default_font);
KV_GLOBAL(__typeset_init);
KV_GLOBAL(__typeset_trace);
KV_GLOBAL(__typeset_error);
KV_GLOBAL(__typeset_get_font_data);
KV_VARIABLE(game_save_id);
KV_FUNCTION(variable_global_exists);
KV_FUNCTION(date_current_datetime);
KV_FUNCTION(directory_exists);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(string);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(show_error);

namespace {

// The configured font directory: empty, the description files lie beside the program.
constexpr const char* kFontDirectory = "";

std::string Joined(ksl::Context& ksl, const ksl::Arguments& args) {
  std::string text;
  for (int32_t i = 0; i < args.Count(); ++i) text += ksl.Call(f_string, args[i]).Text();
  return text;
}

}  // namespace

// A directory that is not empty ends in "/" (a trailing "\" becomes one).
std::string Typeset_NormaliseFontDirectory(std::string directory) {
  if (directory.empty()) return directory;
  if (directory.back() == '\\') directory.back() = '/';
  if (directory.back() != '/') directory += '/';
  return directory;
}

KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(__typeset_get_font_data);

KV_SCRIPT(__typeset_init) {
  if (ksl.Call(f_variable_global_exists, "__typeset_lcg").Truth()) return ksl::Value();
  const std::string directory = Typeset_NormaliseFontDirectory(kFontDirectory);
  if (!directory.empty() && !ksl.Call(f_directory_exists, directory.c_str()).Truth()) {
    ksl.Call(ksl_Script___typeset_trace, "WARNING! Font directory \"", directory.c_str(), "\" could not be found in \"",
             ksl::BuiltInVariable(v_game_save_id), "\"!");
  }
  ksl.global[v___typeset_lcg] = ksl.Call(f_date_current_datetime) * ksl::Value(100);
  ksl.global[v___typeset_font_directory] = directory.c_str();
  ksl.global[v___typeset_font_data] = ksl.Call(f_ds_map_create);
  ksl.global[v___typeset_default_font] = ksl::Value();
  KVObjectBase* global = ksl.global.Object();
  ksl.global[v___typeset_trace] = ksl.Method(ksl_Script___typeset_trace, global);
  ksl.global[v___typeset_error] = ksl.Method(ksl_Script___typeset_error, global);
  ksl.global[v___typeset_get_font_data] = ksl.Method(ksl_Script___typeset_get_font_data, global);
  return ksl::Value();
}

KV_SCRIPT(__typeset_trace) {
  ksl.Call(f_show_debug_message, ("Typeset: " + Joined(ksl, args)).c_str());
  return ksl::Value();
}

KV_SCRIPT(__typeset_error) {
  const std::string message = Joined(ksl, args);
  std::string logged;
  for (char c : message) logged += c == '\n' ? std::string("\n          ") : std::string(1, c);
  ksl.Call(f_show_debug_message, ("Typeset: " + logged).c_str());
  ksl.Call(f_show_error, ("Typeset:\n" + message + "\n ").c_str(), true);
  return ksl::Value();
}

KV_SCRIPT(__typeset_get_font_data) {
  ksl::Value fonts = ksl.global[v___typeset_font_data];
  if (!ksl.Call(f_ds_map_exists, fonts, args[0]).Truth()) {
    ksl.Call(ksl_Script___typeset_error, "Font \"", args[0], "\" not recognised\nIf you're using tags, check this font has been tagged with \"Typeset\"");
  }
  return ksl.Call(f_ds_map_find_value, fonts, args[0]);
}

// The file's body runs the set-up before the first room.
KV_GLOBAL_SCRIPT(__typeset_init) {
  ksl.self[v___typeset_init] = ksl.Method(ksl_Script___typeset_init, ksl.self.Object());
  return ksl.Call(ksl_Script___typeset_init);
}
