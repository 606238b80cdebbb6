/*
 * Gives the navigation phases short calls into the engine and the game's scripts, with most
 * answers turned into a plain bool or number. Nothing is cached here, so each call reflects the
 * state at that moment.
 */
#include <cmath>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_find);
KV_FUNCTION(variable_instance_get);
KV_DECLARE_SCRIPT(gp_is_valid_btn);
KV_DECLARE_SCRIPT(gp_reticle_set_target);
KV_DECLARE_SCRIPT(gp_get_bbox_center_x);
KV_DECLARE_SCRIPT(gp_get_bbox_center_y);
KV_DECLARE_SCRIPT(input);
KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(input_released);

namespace cursor {

int32_t InstanceCount(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_number, object).Int(); }
Value InstanceAt(ksl::Context& ksl, int32_t object, int32_t i) { return ksl.Call(f_instance_find, object, i); }
// Asks the script afresh for one target; ValidIn with a shared ValiditySituation serves batches.
bool Valid(ksl::Context& ksl, const Value& target) { return ksl.Call(ksl_Script_gp_is_valid_btn, target).Truth(); }
bool Pressed(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input_pressed, action).Truth(); }
bool Released(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input_released, action).Truth(); }
bool Held(ksl::Context& ksl, int32_t action) { return ksl.Call(ksl_Script_input, action).Truth(); }

Value FieldOf(ksl::Context& ksl, const Value& target, const char* name) {
  return ksl.Call(f_variable_instance_get, target, name);
}

bool SoundTestOpen(ksl::Context& ksl) {
  // The existence test has to come first: it keeps the field read from running when there is no
  // instance 0.
  return Exists(ksl, kObjSoundTest) && !FieldOf(ksl, InstanceAt(ksl, kObjSoundTest, 0), "destroying").Truth();
}

// The sign is dropped after adding, so (-30, 10) gives 20, the same key as (15, 5).
double Diagonal(const Value& target) { return std::fabs((Of(target)[v_x].Get() + Of(target)[v_y].Get()).Real()); }

void SetTarget(ksl::Context& ksl, const Value& target) { ksl.Call(ksl_Script_gp_reticle_set_target, target); }

// Moves the position alone; unlike SetTarget it does not call the script that makes the target
// current.
void CursorOnto(ksl::Context& ksl, const Value& target) {
  ksl.global[v_gp_x_real] = ksl.Call(ksl_Script_gp_get_bbox_center_x, target);
  ksl.global[v_gp_y_real] = ksl.Call(ksl_Script_gp_get_bbox_center_y, target);
}

}  // namespace cursor
