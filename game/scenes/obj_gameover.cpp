// obj_gameover: the summary of a finished run in room 6. Create decides the win, records a
// challenge run, hides the slot buttons and readies the reveal and the sparkles; Step keeps the
// victory music going, lets Space press the return button and, once the reveal is over, lays out
// the item row and the buttons that leave; Room End puts the slot buttons back.
#include <cmath>

#include "game/scenes/RunEnd.h"
#include "game/scenes/StarField.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(boss_slain);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_character_class);
KV_GLOBAL(DIP_checkpoints_enabled);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_inv_xstep);
KV_VARIABLE(depth);
KV_VARIABLE(victory);
KV_VARIABLE(anim_state);
KV_VARIABLE(anim_timer);
KV_VARIABLE(anim_dur);
KV_VARIABLE(inv_created);
KV_VARIABLE(really_exiting);
KV_VARIABLE(yshift);
KV_VARIABLE(gp_hover_count);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_btn_autohover);
KV_VARIABLE(active);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(bbox_left);
KV_VARIABLE(bbox_right);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(alignment);
KV_VARIABLE(starting);
KV_VARIABLE(temp);
KV_VARIABLE(id);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_exists);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(change_btn_text);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(gp_reticle_set_target);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(instance_create);

namespace {

using ksl::Value;
using namespace run_end;

constexpr int32_t kStars = 80;
constexpr int32_t kMusicVictory = 86;
using namespace assets;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kButtonTown = 101;
constexpr int32_t kButtonQuit = 184;
constexpr int32_t kButtonCheckpoint = 196;
constexpr int32_t kTextBackToTown = 5517;
constexpr int32_t kRowSlots = 7;
constexpr double kRowX = 166;
constexpr double kRowY = 197;

bool Flag(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }
// A count or index the game keeps as a number; 0 before a game has set it.
int32_t Whole(const Value& v) { return v.IsNumber() ? v.Int() : 0; }

// A lost story run with checkpoints on offers the checkpoint; its layout sits 16 px higher.
bool CheckpointLayout(ksl::Context& ksl) {
  return !Flag(ksl, v_g_challenge_mode) && !ksl.self[v_victory].Get().Truth() && Flag(ksl, v_DIP_checkpoints_enabled);
}

void Point(ksl::Context& ksl, const Value& button) {
  if (!buttons::GamepadMode(ksl)) return;
  ksl.With(buttons::kObjControl, [&] {
    ksl.Call(ksl_Script_gp_reticle_set_target, button, true);
    ksl.self[v_gp_btn_autohover] = button;
  });
}

// The summary's column, from its labels to its figures, centres the buttons under it.
constexpr double kColumnCentre = 240;

void MoveButton(ksl::Context& ksl, const Value& button, double dy) {
  if (!ksl.Call(f_instance_exists, button).Truth()) return;
  ksl.With(button, [&] {
    // The box a click lands in, which the caption fits, is what stands centred.
    const double left = ksl.self[v_bbox_left].Get().Real(), right = ksl.self[v_bbox_right].Get().Real();
    const double x = ksl.self[v_x].Get().Real();
    ksl.self[v_x] = std::floor(kColumnCentre - (right - left) / 2 - (left - x));
    ksl.self[v_y] += dy;
  });
}

void MakeButtons(ksl::Context& ksl) {
  if (CheckpointLayout(ksl)) {
    const Value checkpoint = ksl.Call(ksl_Script_create_bottom_bar_btn, kButtonCheckpoint);
    MoveButton(ksl, checkpoint, -20);
    Point(ksl, checkpoint);
    const Value town = ksl.Call(ksl_Script_create_bottom_bar_btn, kButtonTown);
    if (ksl.Call(f_instance_exists, town).Truth()) {
      const Value caption = ksl.Call(ksl_Script_gtxt, kTextBackToTown);
      ksl.With(town, [&] { ksl.Call(ksl_Script_change_btn_text, caption); });
    }
    MoveButton(ksl, town, 2);
    return;
  }
  const Value main = ksl.Call(ksl_Script_create_bottom_bar_btn, Flag(ksl, v_g_challenge_mode) ? kButtonQuit : kButtonTown);
  MoveButton(ksl, main, 0);
  Point(ksl, main);
}

// The bag's items (never its gem slot) and, after a win, the equipment, in one row of seven;
// starting items stay hidden after the final boss; empty places get placeholders.
void LayOutItemRow(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t hero = Whole(g[v_g_character_class].Get());
  const bool won = ksl.self[v_victory].Get().Truth();
  const bool bossSlain = Flag(ksl, v_boss_slain);
  const Value y = Value(kRowY) + ksl.self[v_yshift].Get();
  const Value step = g[v_g_inv_xstep].Get();
  int32_t row = 0;
  for (int32_t part = 0; part < 2; ++part) {
    const int32_t container = hero + (part == 0 ? 2 : 6);
    const int32_t slots = Whole(g[v_g_inv_size][container].Get());
    for (int32_t j = 0; j < slots; ++j) {
      ksl.With(buttons::kObjInvBtn, [&] {
        auto& b = ksl.self;
        if (b[v_alignment].Get() != Value(container) || b[v_type].Get() != Value(j)) return;
        const bool hidden = (b[v_starting].Get().Truth() && bossSlain) || (part == 0 && j == 0) || (part == 1 && !won) ||
                            row >= kRowSlots;
        if (hidden) {
          b[v_x] = -100;
        } else {
          b[v_x] = Value(kRowX) + Value(row) * step;
          ++row;
        }
        b[v_y] = y;
      });
    }
  }
  const Value bag = hero + 2;
  const Value pastLast = g[v_g_inv_max_size][hero + 2].Get();
  for (int32_t j = row; j < kRowSlots; ++j) {
    const Value made = ksl.Call(ksl_Script_instance_create, Value(kRowX) + Value(j) * step, y, buttons::kObjInvBtn);
    ksl.With(made, [&] {
      ksl.self[v_alignment] = bag;
      ksl.self[v_type] = pastLast;
      ksl.self[v_temp] = true;
    });
  }
}

void SetUpRow(ksl::Context& ksl) {
  ksl.self[v_inv_created] = true;
  MakeButtons(ksl);
  ksl.Call(ksl_Script_inv_init, 1);
  LayOutItemRow(ksl);
}

void PointGamepad(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!buttons::GamepadMode(ksl) || !s[v_inv_created].Get().Truth() || !(s[v_gp_hover_count].Get() > Value(0))) return;
  int32_t mainType = kButtonCheckpoint;
  if (Flag(ksl, v_g_challenge_mode)) {
    mainType = kButtonQuit;
  } else if (s[v_victory].Get().Truth() || !Flag(ksl, v_DIP_checkpoints_enabled)) {
    mainType = kButtonTown;
  }
  Value found = -4;
  bool active = false;
  ksl.With(buttons::kObjBtn, [&] {
    if (ksl.self[v_type].Get() != Value(mainType)) return;
    found = ksl.self[v_id].Get();
    active = ksl.self[v_active].Get().Truth();
  });
  if (found == Value(-4)) return;
  buttons::Field(buttons::kObjControl, v_gp_current_btn) = found;
  buttons::Field(buttons::kObjControl, v_gp_btn_autohover) = found;
  if (active) s[v_gp_hover_count] -= 1;
}

}  // namespace

KV_OBJECT_EVENT(obj_gameover, Create, 0) {
  auto& s = ksl.self;
  s[v_depth] = 1;
  const bool victory = Flag(ksl, v_boss_slain);
  s[v_victory] = victory;
  if (Flag(ksl, v_g_challenge_mode)) RecordChallengeRun(ksl, victory);
  if (victory && ksl.Call(ksl_Script_get_chapter) == Value(4)) ksl.Call(ksl_Script_award_achievement, "CHAPTER_4");
  ksl.With(buttons::kObjInvBtn, [&] { ksl.self[v_y] = 999; });
  s[v_anim_state] = 0;
  s[v_anim_timer] = 0;
  s[v_anim_dur] = ksl.Call(f_array_create, 5, 30);
  s[v_anim_dur][0] = 85;
  s[v_anim_dur][4] = 45;
  s[v_inv_created] = false;
  s[v_really_exiting] = false;
  stars::Make(ksl, kStars);
  if (!victory) s[v_anim_state] = 99;
  s[v_yshift] = CheckpointLayout(ksl) ? -16 : 0;
  s[v_gp_hover_count] = 4;
}

KV_OBJECT_EVENT(obj_gameover, Step, 0) {
  auto& s = ksl.self;
  if (s[v_victory].Get().Truth() && !ksl.Call(f_audio_is_playing, kMusicVictory).Truth() &&
      ksl.Call(ksl_Script_get_chapter) != Value(4)) {
    ksl.Call(ksl_Script_bgm_play, kMusicVictory, true);
  }
  if (ksl.Call(f_keyboard_check_pressed, kKeySpace).Truth()) {
    ksl.With(buttons::kObjBtn, [&] {
      if (ksl.self[v_type].Get() == Value(kButtonTown)) ksl.Call(f_event_user, 2);
    });
    ksl.Call(ksl_Script_sound_play, kSoundClick);
  }
  if (!s[v_inv_created].Get().Truth() && s[v_anim_state].Get() >= Value(5)) {
    SetUpRow(ksl);
  } else {
    ksl.global[v_g_bottom_bar_visible] = false;
  }
  PointGamepad(ksl);
}

// Room End: every slot button back at its place; the placeholders go.
KV_OBJECT_EVENT(obj_gameover, Other, 5) {
  ksl.With(buttons::kObjInvBtn, [&] {
    ksl.self[v_x] = ksl.self[v_xstart].Get();
    ksl.self[v_y] = ksl.self[v_ystart].Get();
    if (ksl.self[v_temp].Get().Truth()) ksl.Call(f_instance_destroy);
  });
}
