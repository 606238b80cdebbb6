// gtxt(id, values...): the localised text of an id with its placeholders "`1", "`2" ... filled
// (the first occurrence of each); four texts name a button and read as their pad versions in
// gamepad mode. An id outside the table or one that holds no text answers "missing text". Called
// many times per frame: a text without values is answered without a copy.
#include <cmath>
#include <string>

#include "game/ui/LocLine.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(txtg_data);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(gtxt);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(get_cont_typeset);

namespace {

constexpr int32_t kPromptSet = 1;

struct PadText {
  int32_t asked, used;
  int32_t actions[3];  // the input actions whose prompts fill it; -1: none
};
constexpr PadText kPadTexts[] = {
    {357, 5900, {4, -1, -1}},
    {940, 5901, {14, 4, 12}},
    {5027, 5902, {4, -1, -1}},
    {2602, 5903, {4, -1, -1}},
};

// The id as a whole number, a numeric string read as the number it begins with; -1 otherwise.
int32_t Key(const ksl::Value& id) {
  double number = 0;
  if (id.IsNumber()) {
    number = id.Real();
  } else if (id.Kind() == KIND_STRING) {
    if (!Value_ParseReal(id.Text(), &number)) return -1;
  } else {
    return -1;
  }
  return std::isfinite(number) && number >= 0 && number < loc::kTextCount ? int32_t(number) : -1;
}

}  // namespace

KV_SCRIPT(gtxt) {
  const int32_t key = Key(args[0]);
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
    for (const PadText& pad : kPadTexts) {
      if (key != pad.asked) continue;
      ksl::Value prompts[3];
      for (int32_t i = 0; i < 3; ++i) {
        if (pad.actions[i] >= 0) prompts[i] = ksl.Call(ksl_Script_get_cont_typeset, pad.actions[i], kPromptSet);
      }
      if (pad.actions[1] < 0) return ksl.Call(ksl_Script_gtxt, pad.used, prompts[0]);
      return ksl.Call(ksl_Script_gtxt, pad.used, prompts[0], prompts[1], prompts[2]);
    }
  }
  if (key < 0) return "missing text";
  ksl::Value entry = ksl.global[v_txtg_data][key].Get();
  if (entry.Kind() != KIND_STRING) return "missing text";
  if (args.Count() < 2) return entry;
  std::string text = entry.Text();
  for (int32_t n = 1; n < args.Count(); ++n) {
    const std::string placeholder = "`" + std::to_string(n);
    const size_t at = text.find(placeholder);
    if (at == std::string::npos) continue;
    text.replace(at, placeholder.size(), ksl.Call(f_string, args[n]).Text());
  }
  return ksl::Value(text.c_str());
}

KV_GLOBAL_SCRIPT(gtxt) {
  ksl.self[v_gtxt] = ksl.Method(ksl_Script_gtxt, ksl.self.Object());
  return ksl::Value();
}
