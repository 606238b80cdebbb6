// obj_dialog, User event 0: the conversation moves on by one line. The coming line's music and
// voice, the battle's highlights and the staged effects come first; then the line index moves,
// a tiny line goes to a pointer box, past the last line the box closes, and otherwise the line's
// text is set up and its reactions run.
#include "game/dialogue/Dialogue.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(DIP_dialog_test);
KV_GLOBAL(g_tutorial_progression);
KV_VARIABLE(flash_time);
KV_VARIABLE(type);
KV_VARIABLE(current_text);
KV_VARIABLE(length);
KV_VARIABLE(text);
KV_VARIABLE(char);
KV_VARIABLE(tiny);
KV_VARIABLE(headlines);
KV_VARIABLE(headline);
KV_VARIABLE(dialog_style);
KV_VARIABLE(dialog_pitch);
KV_VARIABLE(swap_chars);
KV_VARIABLE(init);
KV_VARIABLE(inc);
KV_VARIABLE(time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(deleting);
KV_VARIABLE(tiny_shown);
KV_VARIABLE(auto_countdown);
KV_VARIABLE(auto_countdown_def);
KV_VARIABLE(auto_countdown_tiny);
KV_VARIABLE(skipping);
KV_VARIABLE(imgchar_do_exit);
KV_VARIABLE(town_music);
KV_VARIABLE(hud_passives_countdown);
KV_VARIABLE(hud_passives_display);
KV_VARIABLE(hud_passives_index);
KV_VARIABLE(hud_enemy_passives);
KV_VARIABLE(hud_show_description);
KV_VARIABLE(hud_triggered);
KV_VARIABLE(hud_player_passives_display);
KV_VARIABLE(hud_player_passives_index);
KV_VARIABLE(hud_player_passives);
KV_VARIABLE(hud_player_triggered);
KV_FUNCTION(event_user);
KV_FUNCTION(array_length);
KV_FUNCTION(array_create);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgm_queue);
KV_DECLARE_SCRIPT(town_was_upgraded);

using ksl::Value;
using namespace dialogue;

namespace {

constexpr int32_t kRollingLines = 45;
constexpr int32_t kTutorialInBattle = 2;

int32_t Whole(const Value& v) { return v.IsNumber() ? v.Int() : -1; }

int32_t LengthOf(ksl::Context& ksl, const Value& array) {
  return array.Kind() == KIND_ARRAY ? ksl.Call(f_array_length, array).Int() : 0;
}

// The typewriter voice of the coming line's speaker.
void ChooseVoice(ksl::Context& ksl, int32_t type, int32_t line) {
  auto& s = ksl.self;
  s[v_dialog_style] = 1;
  s[v_dialog_pitch] = 1;
  const Value speaker = LineEntry(ksl, v_char, line);
  if (speaker == Value(14) || speaker == Value(15)) s[v_dialog_style] = 2;
  if (speaker == Value(16)) s[v_dialog_style] = 0;
  if (speaker == Value(6) && type == kRollingLines && line == 18) s[v_dialog_style] = 2;
}

// The debug run-through: every advance lays the next line out and nothing else.
void RunThrough(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_current_text] += 1;
  if (s[v_current_text].Get() < s[v_length].Get()) {
    ksl.Call(f_event_user, 1);
    return;
  }
  ksl.Call(ksl_Script_bgm_stop);
  ksl.Call(f_instance_destroy, kObjDialog);
}

// A tiny line is read in a pointer box while this box stays closed.
void HandToPointer(ksl::Context& ksl, int32_t type, int32_t line) {
  auto& s = ksl.self;
  s[v_tiny_shown] = true;
  s[v_auto_countdown] = s[v_auto_countdown_tiny].Get();
  const Value pointer = ksl.Call(ksl_Script_instance_create, 196, 124, kObjDialogPointer);
  PlacePointer(ksl, pointer, type);
  const Value headline = LineEntry(ksl, v_headlines, line), text = LineEntry(ksl, v_text, line);
  ksl.With(pointer, [&] {
    ksl.self[v_headline] = headline;
    ksl.self[v_text] = text;
    ksl.self[v_type] = type;
  });
}

// An ordinary line cancels a passives showcase that has not finished.
void CancelPassivesShowcase(ksl::Context& ksl) {
  ksl.With(kObjBattle, [&] {
    auto& b = ksl.self;
    if (b[v_hud_passives_countdown].Get() != Value(0)) return;
    const auto empty = [&] { return ksl.Call(f_array_create, 0); };
    if (b[v_hud_passives_display].Get().Truth() &&
        b[v_hud_passives_index].Get() < Value(LengthOf(ksl, b[v_hud_enemy_passives].Get()))) {
      b[v_hud_passives_display] = false;
      b[v_hud_enemy_passives] = empty();
      b[v_hud_show_description] = empty();
      b[v_hud_triggered] = empty();
      b[v_hud_passives_index] = 0;
    }
    if (b[v_hud_player_passives_display].Get().Truth() &&
        b[v_hud_player_passives_index].Get() < Value(LengthOf(ksl, b[v_hud_player_passives].Get()))) {
      b[v_hud_player_passives_display] = false;
      b[v_hud_player_passives_index] = 0;
      b[v_hud_player_passives] = empty();
      b[v_hud_player_triggered] = empty();
    }
  });
}

// Past the last line, or on a tiny line, the box closes; in the town the town's music comes back.
void Close(ksl::Context& ksl, int32_t type) {
  auto& s = ksl.self;
  if (type == 36 || type == 37 || type == 39 || type == 40 || type == 42 || type == 43) ksl.Call(ksl_Script_bgm_stop);
  s[v_inc] = -1;
  s[v_time] = Value(1) - s[v_anim_speed].Get();
  s[v_swap_chars] = false;
  s[v_deleting] = true;
  ksl.With(kObjMusic, [&] {
    if (buttons::Room() != kRoomTown) return;
    const Value music = ksl.self[v_town_music].Get();
    if (ksl.Call(f_audio_is_playing, music).Truth()) return;
    ksl.Call(ksl_Script_bgm_stop);
    if (type != 13 && type != 14 && type != 30) ksl.Call(ksl_Script_bgm_queue, music);
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_dialog, Other, 10) {
  auto& s = ksl.self;
  if (buttons::Field(kObjControl, v_flash_time).Get() > Value(0)) return;
  const int32_t type = Whole(s[v_type].Get());
  if (type == kRollingLines && s[v_current_text].Get() == Value(20)) return;
  ksl.Call(ksl_Script_trace, "current_text:", s[v_current_text].Get());
  const int32_t next = Whole(s[v_current_text].Get()) + 1;
  LineMusicCue(ksl, type, next);
  ChooseVoice(ksl, type, next);
  if (ksl.global[v_DIP_dialog_test].Get().Truth()) {
    RunThrough(ksl);
    return;
  }
  TutorialHighlightCues(ksl, type, next);
  CuesBeforeAdvance(ksl, type, next);
  if (!s[v_swap_chars].Get().Truth() && s[v_init].Get().Truth() && next > 0 &&
      LineEntry(ksl, v_char, next - 1) != LineEntry(ksl, v_char, next)) {
    s[v_inc] = -1;
    s[v_swap_chars] = true;
    // A fully open box does not move by itself: start its closing, or it would stand open with
    // the swap pending and take no further press. A skip keeps it open to go on to the next
    // line, and starts the closing itself when it stops.
    if (s[v_time].Get() >= Value(1) && !s[v_skipping].Get().Truth()) s[v_time] = Value(1) - s[v_anim_speed].Get();
  }
  s[v_current_text] = next;
  if (ksl.global[v_g_tutorial_progression].Get() == Value(kTutorialInBattle)) {
    ksl.With(kObjTutorial, [&] { ksl.Call(f_event_user, 0); });
  }
  s[v_tiny_shown] = false;
  s[v_auto_countdown] = s[v_auto_countdown_def].Get();
  const bool tiny = LineEntry(ksl, v_tiny, next).Truth();
  if (tiny) {
    HandToPointer(ksl, type, next);
  } else {
    CancelPassivesShowcase(ksl);
  }
  if (next >= LengthOf(ksl, s[v_text].Get()) || tiny) {
    Close(ksl, type);
    return;
  }
  if (type == kRollingLines && next == 12 && !ksl.Call(ksl_Script_town_was_upgraded).Truth()) s[v_current_text] += 1;
  ksl.Call(f_event_user, 1);
  const int32_t line = Whole(s[v_current_text].Get());
  CuesAfterAdvance(ksl, type, line);
  const int32_t exit = s[v_skipping].Get().Truth() ? -1 : LineReactions(ksl, type, line);
  if (exit >= 0) s[v_imgchar_do_exit] = exit;
}
