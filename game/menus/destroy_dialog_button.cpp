// destroy_dialog_button(): removes the dialogue box's buttons (its answer and skip types); every
// other button stays.
#include "game/menus/Menus.h"

KV_GLOBAL(destroy_dialog_button);
KV_VARIABLE(type);
KV_FUNCTION(instance_destroy);

using namespace menus;

namespace {
constexpr int32_t kTypeDialogAnswer = 133;
constexpr int32_t kTypeDialogSkip = 179;
}  // namespace

KV_SCRIPT(destroy_dialog_button) {
  ksl.With(kObjBtn, [&] {
    if (IsOneOf(ksl.self[v_type].Get(), {kTypeDialogAnswer, kTypeDialogSkip})) ksl.Call(f_instance_destroy);
  });
  return ksl::Value();
}

// The script file's body binds the script's name.
KV_GLOBAL_SCRIPT(destroy_dialog_button) {
  ksl.self[v_destroy_dialog_button] = ksl.Method(ksl_Script_destroy_dialog_button, ksl.self.Object());
  return ksl::Value();
}
