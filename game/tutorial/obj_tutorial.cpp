// obj_tutorial: the director of the battle lesson. It starts the lesson's conversations at their
// moments, moves on the lines that wait for the battle (a refused attack, the turn's roll), and
// veils the screen while a conversation is open.
#include "game/setup/ObjectIndices.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_AI_pick_curve);
KV_VARIABLE(depth);
KV_VARIABLE(alarm);
KV_VARIABLE(ext_bg_enabled);
KV_VARIABLE(time);
KV_VARIABLE(swap_chars);
KV_FUNCTION(animcurve_channel_evaluate);

KV_DECLARE_SCRIPT(AI_aim);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(tutorial_proceed);
KV_DECLARE_SCRIPT(draw_rect_ext);

using ksl::Value;
using namespace tutorial;

namespace {

using namespace assets;
constexpr int32_t kRefusedAttackLine = 8, kTurnRollLine = 12;

}  // namespace

KV_OBJECT_EVENT(obj_tutorial, Create, 0) {
  auto& s = ksl.self;
  s[v_depth] = -1;
  ksl.Call(ksl_Script_AI_aim);
  if (buttons::Room() == kRoomSpoils) {
    s[v_alarm][5] = 10;
  } else {
    // The extended backgrounds take longer to come in before the story starts.
    const bool extended = buttons::Exists(ksl, kObjBg) && buttons::Field(kObjBg, v_ext_bg_enabled).Get().Truth();
    s[v_alarm][2] = extended ? 90 : 30;
  }
}

KV_OBJECT_EVENT(obj_tutorial, Alarm, 0) { ksl.Call(ksl_Script_tutorial_proceed, kRefusedAttackLine); }
KV_OBJECT_EVENT(obj_tutorial, Alarm, 2) { ksl.Call(ksl_Script_dialog_create, kOpeningStory); }
KV_OBJECT_EVENT(obj_tutorial, Alarm, 3) { ksl.Call(ksl_Script_dialog_create, kLesson); }
KV_OBJECT_EVENT(obj_tutorial, Alarm, 4) { ksl.Call(ksl_Script_tutorial_proceed, kTurnRollLine); }
KV_OBJECT_EVENT(obj_tutorial, Alarm, 5) { ksl.Call(ksl_Script_dialog_create, kSpoilsLine); }

// The veil darkens with the box's opening and stays full while the speakers change.
KV_OBJECT_EVENT(obj_tutorial, Draw, 0) {
  if (!buttons::Exists(ksl, kObjDialog)) return;
  Value phase = 1;
  if (!buttons::Field(kObjDialog, v_swap_chars).Get().Truth()) {
    phase = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(),
                     buttons::Field(kObjDialog, v_time).Get());
  }
  ksl.Call(ksl_Script_draw_rect_ext, 0, 0, 480, 270, 0, Value(0.4) * phase);
}
