// The head of the gamepad-mode block: the controller's depth, whether the bottom bar counts as
// shown, the map camera, the step's shared values, a slider being dragged and whether something
// blocks the cursor; and a dragged slider moved by the pad (let go of by up, down or back when it
// is a horizontal value slider, which then writes its value).
#include "game/cursor/NavigationStep.h"

KV_VARIABLE(depth);
KV_VARIABLE(alarm);
KV_VARIABLE(fade_time);
KV_VARIABLE(speech_bubble_button);
KV_VARIABLE(speech_bubble_item);
KV_VARIABLE(gp_bottom_bar_visible);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_shop_y_dest);
KV_VARIABLE(gp_shop_lerping);
KV_VARIABLE(dragged);
KV_VARIABLE(shown);
KV_VARIABLE(preboss_wait);
KV_VARIABLE(button);
KV_VARIABLE(x1);
KV_VARIABLE(x2);
KV_VARIABLE(y1);
KV_VARIABLE(y2);
KV_VARIABLE(hor);
KV_VARIABLE(len);
KV_VARIABLE(value);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(analog_lv);
KV_VARIABLE(analog_lh);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_town_window);
KV_GLOBAL(any_dragged);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_sfx_volume);
KV_FUNCTION(is_nan);
KV_DECLARE_SCRIPT(gp_handle_map_panning);

namespace cursor {
namespace {

constexpr double kOverTheSoundTest = -10000006;
constexpr int32_t kSliderMusic = 110, kSliderEffects = 111;
constexpr int32_t kTownWindowShop = 3;

// An alarm, a fade or a dialogue that keeps the cursor off every target; a dialogue pointer
// without a live button lets it through again.
bool CursorBlocked(ksl::Context& ksl) {
  bool blocked = ksl.self[v_alarm][5].Get() > Value(0.5) ||
                 (ksl.self[v_fade_time].Get() > Value(0) && Room() != kRoomRunEnd);
  if (Exists(ksl, kObjIngameMenu) || !Exists(ksl, kObjDialog)) return blocked;
  const int32_t dialogs = InstanceCount(ksl, kObjDialog);
  for (int32_t i = 0; i < dialogs; ++i) {
    const ksl::Target d = Of(InstanceAt(ksl, kObjDialog, i));
    if (d[v_shown].Get().Truth() || d[v_alarm][2].Get() > Value(0.5) || d[v_preboss_wait].Get() > Value(-1)) {
      blocked = true;
    }
    const int32_t pointers = InstanceCount(ksl, kObjDialogPointer);
    for (int32_t p = 0; p < pointers; ++p) {
      if (!Live(ksl, Of(InstanceAt(ksl, kObjDialogPointer, p))[v_button].Get())) blocked = false;
    }
  }
  return blocked;
}

// The free cursor moved along one axis by the stick, else by the two direction actions.
void MoveAxis(ksl::Context& ksl, const ksl::Name& stick, const ksl::Name& position, int32_t less, int32_t more,
              double stepSize) {
  const Value deflection = ksl.Instances(kObjGp)[stick].Get();
  Value at = ksl.global[position].Get();
  if (deflection == Value(0)) {
    at -= Value(Held(ksl, less) ? stepSize : 0.0);
    at += Value(Held(ksl, more) ? stepSize : 0.0);
  } else {
    at += deflection * Value(stepSize);
  }
  ksl.global[position] = at;
}

}  // namespace

void GamepadHeader(ksl::Context& ksl, StepLocals& step) {
  auto& s = ksl.self;
  s[v_depth] = SoundTestOpen(ksl) ? kOverTheSoundTest : 0.0;
  bool bar = ksl.global[v_g_bottom_bar_visible].Get().Truth();
  if (Room() == kRoomMap) {
    bar = bar || s[v_speech_bubble_button].Get() != Value(-1) || s[v_speech_bubble_item].Get() != Value(-1);
  }
  s[v_gp_bottom_bar_visible] = bar;
  ksl.Call(ksl_Script_gp_handle_map_panning);
  step.start_btn = s[v_gp_current_btn].Get();
  step.drag_active = ksl.global[v_any_dragged].Get().Truth();
  const int32_t room = Room();
  if (!((room == kRoomTown || room == kRoomMap) && ksl.global[v_g_town_window].Get() == Value(kTownWindowShop))) {
    s[v_gp_shop_y_dest] = -1;
  }
  const int32_t sliders = InstanceCount(ksl, kObjMenuSlider);
  for (int32_t i = 0; i < sliders; ++i) {
    const ksl::Target slider = Of(InstanceAt(ksl, kObjMenuSlider, i));
    if (!slider[v_dragged].Get().Truth()) continue;
    if (ksl.Call(f_is_nan, ksl.global[v_gp_y_real].Get()).Truth()) ksl.global[v_gp_y_real] = slider[v_y1].Get();
    step.slider_dragged = true;
    step.clamp_left = slider[v_x1].Get().Real();
    step.clamp_right = slider[v_x2].Get().Real();
    step.clamp_top = slider[v_y1].Get().Real();
    step.clamp_bottom = slider[v_y2].Get().Real();
  }
  step.cursor_blocked = CursorBlocked(ksl);
}

void SliderMovedByThePad(ksl::Context& ksl, StepLocals& step) {
  const Value current = ksl.self[v_gp_current_btn].Get();
  if (!step.slider_dragged || !Live(ksl, current)) return;
  const ksl::Target slider = Of(current);
  if (slider[v_hor].Get().Truth() && (Pressed(ksl, kActUp) || Pressed(ksl, kActDown) || Pressed(ksl, kActBack))) {
    slider[v_dragged] = false;
    step.slider_dragged = false;
    const Value value = (slider[v_x].Get() - slider[v_x1].Get()) / slider[v_len].Get();
    slider[v_value] = value;
    const Value type = slider[v_type].Get();
    if (type == Value(kSliderMusic)) ksl.global[v_g_music_volume] = value;
    if (type == Value(kSliderEffects)) ksl.global[v_g_sfx_volume] = value;
    return;
  }
  const Value journal = Exists(ksl, kObjJournalNew) ? InstanceAt(ksl, kObjJournalNew, 0) : Value(-1);
  const bool journalBar = journal != Value(-1) && FieldOf(ksl, journal, "slider") == current;
  if (journalBar) {
    const Value height = FieldOf(ksl, journal, "current_quest_text_height");
    step.stick_step = (slider[v_len].Get() * (Value(3) / height)).Real();
  }
  MoveAxis(ksl, v_analog_lv, v_gp_y_real, kActUp, kActDown, step.stick_step);
  if (!journalBar) MoveAxis(ksl, v_analog_lh, v_gp_x_real, kActLeft, kActRight, step.stick_step);
  step.reticle_glide = false;
  ksl.self[v_gp_shop_lerping] = false;
}

}  // namespace cursor
