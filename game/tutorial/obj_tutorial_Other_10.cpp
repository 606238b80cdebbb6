// obj_tutorial, User event 0: the lesson's cues for the line the conversation has just moved to:
// the rectangles it singles out, the stats and wounds panels it brings in, the first turn's dice,
// and after the spoils the closing words.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_tutorial_progression);
KV_VARIABLE(current_text);
KV_VARIABLE(type);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(image_blend);
KV_VARIABLE(stats_time);
KV_VARIABLE(stats_anim_speed);
KV_VARIABLE(wounds_time);
KV_VARIABLE(wounds_anim_speed);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(roll_dice);
KV_DECLARE_SCRIPT(dialog_create);

using ksl::Value;
using namespace tutorial;

namespace {

using namespace assets;

// Destroying by object index removes every highlight at once, and each one's Destroy event frees
// its capture surface.
void Clear(ksl::Context& ksl) { ksl.Call(f_instance_destroy, kObjTutorialHighlight); }

// The size is written after creation because the highlight's Create event sets it to 0. That event
// also moves the instance 2 pixels up and left, so a call with 202, 2 ends up at 200, 0.
void Highlight(ksl::Context& ksl, double x, double y, double w, double h) {
  const Value made = ksl.Call(ksl_Script_instance_create, x, y, kObjTutorialHighlight);
  ksl.With(made, [&] {
    ksl.self[v_width] = w;
    ksl.self[v_height] = h;
  });
}

void Marker(ksl::Context& ksl, double x, double y, const Value& colour) {
  const Value fx = ksl.Call(ksl_Script_vfx_create, x, y, kSprBorderMarked, 0);
  ksl.With(fx, [&] { ksl.self[v_image_blend] = colour; });
}

}  // namespace

KV_OBJECT_EVENT(obj_tutorial, Other, 10) {
  if (!buttons::Exists(ksl, kObjDialog)) return;
  const Value line = buttons::Field(kObjDialog, v_current_text).Get();
  const auto at = [&](int32_t n) { return line == Value(n); };
  if (at(1)) {
    ksl.With(kObjBattle, [&] { ksl.self[v_stats_time] = ksl.self[v_stats_anim_speed].Get(); });
    ksl.global[v_dice_drafted] = 6;
  }
  if (at(2)) Highlight(ksl, 202, 2, 20, 74);
  if (at(3)) {
    Clear(ksl);
    Highlight(ksl, 256, 2, 20, 74);
  }
  if (at(4) || at(9)) {
    Clear(ksl);
    Highlight(ksl, 202, 4, 20, 20);
    Highlight(ksl, 256, 21, 20, 20);
  }
  if (at(5)) {
    Clear(ksl);
    Highlight(ksl, 202, 21, 20, 20);
    Highlight(ksl, 256, 4, 20, 20);
  }
  if (at(10)) {
    Clear(ksl);
    Highlight(ksl, 10, 193, 60, 28);
    Marker(ksl, 63, 199, 0);
    Highlight(ksl, 425, 193, 46, 28);
    Marker(ksl, 463, 199, ksl.Call(f_make_colour_rgb, 202, 60, 38));
  }
  if (at(11)) ksl.Call(f_instance_destroy, kObjFx);
  if (at(15)) {
    Clear(ksl);
    Highlight(ksl, 202, 38, 20, 20);
  }
  if (at(17)) {
    Clear(ksl);
    Highlight(ksl, 202, 55, 20, 20);
    Highlight(ksl, 256, 55, 20, 20);
  }
  if (at(6) || at(21)) Clear(ksl);
  if (at(8)) ksl.With(kObjBattle, [&] { ksl.self[v_wounds_time] = ksl.self[v_wounds_anim_speed].Get(); });
  if (at(11)) Clear(ksl);
  if (at(22)) ksl.Call(ksl_Script_roll_dice);
  if (at(1) && buttons::Field(kObjDialog, v_type).Get() == Value(kSpoilsLine)) {
    ksl.Call(ksl_Script_dialog_create, kClosingWords);
    ksl.global[v_g_tutorial_progression] += 1;
    ksl.Call(f_show_debug_message, "TUTORIAL PROG");
  }
}
