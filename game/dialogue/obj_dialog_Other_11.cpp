// obj_dialog, User event 1: the current line becomes the text element the box types out, in the
// dialogue font (two speakers in their own colour), with the voice the advance chose and wrapped
// for the language, its reveal starting afresh. The game holds while a line is on show.
#include <string>

#include "game/dialogue/Dialogue.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_language);
KV_VARIABLE(current_text);
KV_VARIABLE(text);
KV_VARIABLE(char);
KV_VARIABLE(box);
KV_VARIABLE(dialog_style);
KV_VARIABLE(dialog_pitch);
KV_VARIABLE(typewriter_reset);
KV_VARIABLE(typewriter_sound);
KV_VARIABLE(wrap);
KV_VARIABLE(line_height);
KV_FUNCTION(array_create);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(typeset);

using ksl::Value;
using buttons::CallOn;

namespace {

constexpr int32_t kJapanese = 1;
constexpr double kWrapWidth = 360;
constexpr int32_t kVoiceSecond = 143;
constexpr int32_t kVoiceNormal = 160;

bool Coloured(const Value& speaker) { return speaker == Value(15) || speaker == Value(16); }

}  // namespace

KV_OBJECT_EVENT(obj_dialog, Other, 11) {
  auto& s = ksl.self;
  ksl.global[v_g_paused] = true;
  const int32_t line = s[v_current_text].Get().Int();
  const Value words = ksl.Call(f_string, dialogue::LineEntry(ksl, v_text, line));
  const std::string markup =
      std::string("[fnt_dialog]") + (Coloured(dialogue::LineEntry(ksl, v_char, line)) ? "[c_lumeth]" : "") + words.Text();
  const Value box = ksl.Call(ksl_Script_typeset, markup.c_str());
  s[v_box] = box;
  // The reveal starts again; a pause an earlier box left on an element the cache hands back stays,
  // and the Step lets it go where such a line can come: a first line's wait running out, the box
  // reopening for a new speaker.
  CallOn(ksl, box, v_typewriter_reset);
  const Value style = s[v_dialog_style].Get();
  if (style == Value(0)) {
    // A silent speaker: an element the text engine hands back from its cache keeps the voice it
    // had, so it is cleared.
    CallOn(ksl, box, v_typewriter_sound, ksl.Call(f_array_create, 0), 0, 1, 1);
  } else {
    const Value voice = ksl.Call(f_array_create, 1, style == Value(2) ? kVoiceSecond : kVoiceNormal);
    const Value pitch = s[v_dialog_pitch].Get();
    CallOn(ksl, box, v_typewriter_sound, voice, 0, pitch, pitch);
  }
  const bool japanese = ksl.global[v_g_language].Get() == Value(kJapanese);
  const Value wrapped = japanese ? CallOn(ksl, box, v_wrap, kWrapWidth, -1, true) : CallOn(ksl, box, v_wrap, kWrapWidth);
  CallOn(ksl, wrapped, v_line_height, japanese ? 14 : 16, -1);
}
