// dialog_create(n): the one way a conversation starts. Makes a new dialogue box (whose Create
// removes any older one), fills its record from the conversation table and runs the row's own
// settings and effects. A number that is no conversation leaves no box and answers the gone box.
#include <initializer_list>
#include <utility>

#include "game/dialogue/Dialogue.h"

KV_GLOBAL(DIP_dialog_test);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_kohler_tip);
KV_GLOBAL(g_lava_tip);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(type);
KV_VARIABLE(length);
KV_VARIABLE(gtxt_ref);
KV_VARIABLE(text);
KV_VARIABLE(char);
KV_VARIABLE(emote);
KV_VARIABLE(emote2);
KV_VARIABLE(tiny);
KV_VARIABLE(buttons);
KV_VARIABLE(headlines);
KV_VARIABLE(imgcharL_spr);
KV_VARIABLE(imgcharR_spr);
KV_VARIABLE(dialog_wait);
KV_VARIABLE(current_text);
KV_VARIABLE(hud_buff_right);
KV_FUNCTION(array_create);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(get_cont_typeset);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(hidot_set);
KV_DECLARE_SCRIPT(hicircle_set);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(define_structures_spawn_chance);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(destroy_dialog_button);

using ksl::Value;
using namespace dialogue;

namespace {

constexpr int32_t kGamepadLineText = 1025;
constexpr int32_t kPadPromptText = 5904;
// The line asks for the first attack, which the pad's confirm chooses (the shoulder only peeks).
constexpr int32_t kPadPromptAction = 4;
constexpr int32_t kTipItem = 83;

struct Row {
  ksl::Context& ksl;
  int32_t length;

  Value Text(int32_t id) const { return ksl.Call(ksl_Script_gtxt, id); }
  // A line shown in the hint box, with its headline; `button` when the hint box shows its own.
  void Hint(int32_t line, const Value& headline, bool button = false) const {
    ksl.self[v_tiny][line] = true;
    ksl.self[v_headlines][line] = headline;
    ksl.self[v_buttons][line] = button;
  }
  void Hints(std::initializer_list<std::pair<int32_t, int32_t>> lines) const {
    for (const auto& [line, headline] : lines) Hint(line, Text(headline));
  }
  // Every line speaker 1, each a box line with a button until its hint lines are marked.
  void Fill() const {
    for (int32_t i = 0; i < length; ++i) {
      ksl.self[v_char][i] = 1;
      ksl.self[v_headlines][i] = -1;
      ksl.self[v_buttons][i] = true;
      ksl.self[v_tiny][i] = 0;
    }
  }
  void Music(int32_t track, bool instant = false) const {
    if (instant) {
      ksl.Call(ksl_Script_bgm_play, track, 1);
    } else {
      ksl.Call(ksl_Script_bgm_play, track);
    }
  }
  void StopMusic() const { ksl.Call(ksl_Script_bgm_stop); }
  // In a challenge run the boss scenes start past the last line, without the box's buttons.
  // Conversation 60 takes the buttons away before it moves the start line.
  bool SkipToEnd(bool buttonsFirst = false) const {
    if (!ksl.global[v_g_challenge_mode].Get().Truth()) return false;
    if (buttonsFirst) ksl.Call(ksl_Script_destroy_dialog_button);
    ksl.self[v_current_text] = length - 1;
    if (!buttonsFirst) ksl.Call(ksl_Script_destroy_dialog_button);
    return true;
  }
};

// The row's settings and effects beyond its lines, in the row's order.
void RowEffects(const Row& r, int32_t n, bool real) {
  ksl::Context& ksl = r.ksl;
  auto& s = ksl.self;
  auto& g = ksl.global;
  switch (n) {
    case 0: r.Music(128, true); break;
    case 1:
      r.Hint(8, r.Text(3500), true);
      r.Hint(10, r.Text(3501), true);
      r.Hints({{12, 3502}, {23, 3503}, {27, 3504}, {31, 3505}});
      break;
    case 5: g[v_g_current_quest] = 1; r.Music(128, true); break;
    case 7: g[v_g_current_quest] = 0; r.Music(172); break;
    case 8:
      r.Hints({{2, 3513}, {5, 3515}});
      if (real) {
        ksl.Call(ksl_Script_change_quest_progression);
        if (ksl.Call(ksl_Script_inv_count, kTipItem) == Value(0)) s[v_current_text] = 3;
      }
      break;
    case 9:
      if (real) {
        ksl.Call(ksl_Script_define_structures_spawn_chance);
        g[v_g_current_quest] = 2;
        ksl.Call(ksl_Script_change_quest_progression);
      }
      break;
    case 10:
      if (r.SkipToEnd()) {
        r.StopMusic();
      } else {
        r.Music(109, true);
      }
      break;
    case 11: g[v_g_kohler_tip] = true; break;
    case 13: r.Music(128); break;
    case 14: r.Music(10); break;
    case 15: case 19: case 23: r.Music(47); break;
    case 18: r.Music(31); break;
    case 22: r.Music(63); break;
    case 26: r.Music(183); break;
    case 27: s[v_imgcharR_spr] = 302; break;
    case 28: s[v_imgcharL_spr] = 268; break;
    case 29: s[v_imgcharR_spr] = 526; break;
    case 30: r.Music(48); break;
    case 31: r.StopMusic(); break;
    case 33: s[v_imgcharR_spr] = 946; break;
    case 35: case 38: case 41: r.SkipToEnd(); r.StopMusic(); break;
    case 36: case 39: case 42: s[v_dialog_wait] = -1; break;
    case 45:
      if (r.SkipToEnd()) r.StopMusic();
      break;
    case 48: case 49: case 50: case 51: case 57: s[v_imgcharL_spr] = 1037; break;
    case 60: r.SkipToEnd(true); s[v_dialog_wait] = 20; break;
    case 66: r.Hints({{0, 3514}}); break;
    case 67: g[v_g_lava_tip] = true; g[v_g_paused] = true; break;
    case 68: r.Hints({{0, 3506}}); break;
    case 69:
      r.Hints({{5, 3507}});
      ksl.Call(ksl_Script_hidot_set, 214, 14, 266, 31);
      break;
    case 70:
      r.Hints({{4, 3508}, {7, 3509}, {9, 3510}});
      ksl.Call(ksl_Script_hidot_set, 214, 14, 266, 31);
      break;
    case 71: ksl.Call(ksl_Script_hidot_set, 266, 14, 214, 31); break;
    case 73: r.Hints({{0, 3511}}); break;
    case 74:
      r.Hints({{2, 3512}});
      ksl.Call(ksl_Script_hidot_set, 266, 14, 214, 31);
      break;
    case 80: {
      constexpr int32_t kClassHeadlines[] = {700, 703, 701, 702};
      const Value cls = g[v_g_character_class].Get();
      s[v_tiny][0] = true;
      s[v_buttons][0] = false;
      for (int32_t c = 0; c < 4; ++c) {
        if (cls == Value(c)) s[v_headlines][0] = r.Text(kClassHeadlines[c]);
      }
      break;
    }
    case 81: g[v_g_paused] = true; break;
    case 82: s[v_dialog_wait] = 30; break;
    case 83: r.Hints({{0, 3516}}); break;
    case 84: r.Hints({{0, 3517}}); break;
    case 89: ksl.With(kObjBattle, [&] { ksl.self[v_hud_buff_right] = ksl.Call(f_array_create, 0); }); break;
    case 91: r.Hints({{2, 3504}, {4, 3504}, {8, 3512}}); break;
    case 93:
      r.Hints({{2, 3504}, {4, 3512}});
      g[v_g_bait_tutorial] += 1;
      break;
    case 94:
      r.Hint(0, r.Text(3518), true);
      ksl.Call(ksl_Script_hicircle_set, 430, 240, 152);
      break;
    default: break;
  }
}

// Writes a row's code list into a field of the box, one entry per line it names.
void WriteCodes(ksl::Context& ksl, const ksl::Name& field, const char* list) {
  ForEachCode(list, [&](int32_t i, int32_t code) { ksl.self[field][i] = code; });
}

void FillRecord(ksl::Context& ksl, const ConversationRow& row, bool real) {
  auto& s = ksl.self;
  if (row.number == 94) ksl.global[v_g_paused] = true;
  s[v_length] = row.length;
  s[v_gtxt_ref] = row.firstText;
  const Row r{ksl, row.length};
  const bool filled = row.number == 1 || row.number == 69 || row.number == 70;
  if (filled) {
    r.Fill();
  } else {
    WriteCodes(ksl, v_char, row.speakers);
  }
  RowEffects(r, row.number, real);
  WriteCodes(ksl, v_emote, row.emotes);
  WriteCodes(ksl, v_emote2, row.emotes2);
}

// The line texts, with the pad prompt of the tutorial's line that asks for the first attack.
void WriteTexts(ksl::Context& ksl, const ConversationRow& row) {
  auto& s = ksl.self;
  for (int32_t i = 0; i < row.length; ++i) {
    const int32_t id = row.firstText + i;
    Value line = ksl.Call(ksl_Script_gtxt, id);
    if (row.number == 1 && id == kGamepadLineText && ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) {
      const Value prompt = ksl.Call(ksl_Script_get_cont_typeset, kPadPromptAction, 0);
      line = line + Value("\n") + ksl.Call(ksl_Script_gtxt, kPadPromptText, prompt);
    }
    s[v_text][i] = line;
  }
  if (row.number == 45) s[v_text][19] = s[v_text][18].Get();
}

}  // namespace

KV_SCRIPT(dialog_create) {
  ksl::LogCall("dialog_create", args);  // who asked for which conversation, for the run's log
  const Value n = args.Count() > 0 ? args[0] : Value();
  const bool real = !ksl.global[v_DIP_dialog_test].Get().Truth();
  const Value box = ksl.Call(ksl_Script_instance_create, 0, 0, kObjDialog);
  const ConversationRow* row = FindConversation(n);
  if (row == nullptr) {
    // No such conversation: no box stays; the caller gets the id of the box that went.
    ksl.With(kObjDialog, [&] { ksl.Call(f_instance_destroy); });
    return box;
  }
  ksl.With(box, [&] {
    auto& s = ksl.self;
    s[v_length] = 0;
    s[v_gtxt_ref] = 0;
    s[v_char] = ksl.Call(f_array_create, 0);
    s[v_emote] = ksl.Call(f_array_create, 99, -1);
    s[v_emote2] = ksl.Call(f_array_create, 99, -1);
    s[v_dialog_wait] = 15;
    FillRecord(ksl, *row, real);
    const int32_t length = row->length;
    s[v_type] = n;
    s[v_tiny][length] = false;
    s[v_char][length] = s[v_char][length - 1].Get();
    s[v_emote][length] = 0;
    s[v_buttons][length] = false;
    s[v_headlines][length] = "";
    WriteTexts(ksl, *row);
  });
  return box;
}
