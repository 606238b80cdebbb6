// coral_create(x, y, top, variant): one coral of variant 0-2, its body or its top, made by the
// object's name ("obj_coral_2", "obj_coral_top_3").
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(asset_get_index);
KV_DECLARE_SCRIPT(instance_create);

KV_SCRIPT(coral_create) {
  static const char* const kNames[2][3] = {{"obj_coral_1", "obj_coral_2", "obj_coral_3"},
                                           {"obj_coral_top_1", "obj_coral_top_2", "obj_coral_top_3"}};
  const int32_t variant = args[3].Int();
  if (variant < 0 || variant > 2) return ksl::Value();  // no coral object of that number
  const ksl::Value object = ksl.Call(f_asset_get_index, kNames[args[2].Truth() ? 1 : 0][variant]);
  return ksl.Call(ksl_Script_instance_create, args[0], args[1], object);
}
