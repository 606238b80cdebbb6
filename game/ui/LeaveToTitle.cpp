/*
 * Strips the running game down to the objects that carry on into the title room. ClearForTitle
 * resets the controller's own state first, then hands over to ClearRoomForTitle, which destroys
 * the other instances and resets the room's and globals' leftovers.
 */
#include "game/setup/ObjectIndices.h"
#include "game/ui/LeaveToTitle.h"

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_tutorial_progression);
KV_VARIABLE(room_persistent);
KV_VARIABLE(alarm);
KV_VARIABLE(object_index);
KV_VARIABLE(shutters_time);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(stop_looping_sfx);

namespace button_actions {
namespace {

using namespace assets;

}  // namespace

void ClearForTitle(ksl::Context& ksl) {
  ksl.With(kObjControl, [&] {
    ksl.Call(ksl_Script_tooltip_clear);
    ksl.Call(f_event_user, 2);
    ksl.self[v_alarm][3] = 0;
    ksl.self[v_shutters_time] = 0;
  });
  ClearRoomForTitle(ksl);
}

void ClearRoomForTitle(ksl::Context& ksl) {
  ksl.With(ksl::Value(TARGET_ALL), [&] {
    const int32_t object = ksl.self[v_object_index].Get().Int();
    // The test is on the instance's own object index, so a child of a kept object is destroyed
    // unless it is listed here itself.
    const bool kept = object == kObjControl || object == kObjMusic || object == kObjGp || object == kObjSave ||
                      object == kObjSaveBak;
    if (!kept) ksl.Call(f_instance_destroy);
  });
  ksl.Call(ksl_Script_stop_looping_sfx);
  ksl.global[v_g_paused] = false;
  const ksl::Value notPersistent(false);
  Variable_SetBuiltIn(nullptr, v_room_persistent.Id(), ARRAY_NO_INDEX, notPersistent.Raw());
  ksl.global[v_g_tutorial_progression] = 0;
}

}  // namespace button_actions
