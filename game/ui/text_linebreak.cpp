// text_linebreak([text], [width]): the text wrapped to a pixel width for the text engine, in the
// dialogue font: words join with a blank while the laid-out text stays within the width, else on
// a new line. In Japanese every character is a word and words join without a blank.
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_language);
KV_VARIABLE(get_width);
KV_FUNCTION(string_split);
KV_FUNCTION(string_length);
KV_FUNCTION(string_char_at);
KV_FUNCTION(array_length);
KV_FUNCTION(array_get);

KV_DECLARE_SCRIPT(typeset);

KV_SCRIPT(text_linebreak) {
  const ksl::Value text = args.Count() > 0 ? args[0] : ksl::Value("");
  const ksl::Value width = args.Count() > 1 ? args[1] : ksl::Value(200);
  const bool japanese = ksl.global[v_g_language].Get() == ksl::Value(1);
  const ksl::Value separator = japanese ? "" : " ";
  ksl::Value words;
  int32_t count = 0;
  if (japanese) {
    count = ksl.Call(f_string_length, text).Int();
  } else {
    words = ksl.Call(f_string_split, text, " ");
    count = ksl.Call(f_array_length, words).Int();
  }
  auto word = [&](int32_t i) {
    return japanese ? ksl.Call(f_string_char_at, text, i + 1) : ksl.Call(f_array_get, words, i);
  };
  ksl::Value result = japanese ? "[fnt_dialog_jp]" : "[fnt_dialog]";
  if (count > 0) result = result + word(0);
  for (int32_t i = 1; i < count; ++i) {
    const ksl::Value next = word(i);
    const ksl::Value candidate = result + separator + next;
    const ksl::Value element = ksl.Call(ksl_Script_typeset, candidate);
    const bool fits = buttons::CallOn(ksl, element, v_get_width) <= width;
    result = fits ? candidate : result + ksl::Value("\n") + next;
  }
  return result;
}
