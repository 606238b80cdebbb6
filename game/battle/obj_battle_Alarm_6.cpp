// obj_battle, Alarm 6: a class's first battle introduces the class (dialogs 63 to 65).
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(dialog_create);

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_tutorial);

KV_OBJECT_EVENT(obj_battle, Alarm, 6) {
  const int32_t c = ksl.global[v_g_character_class].Get().Int();
  if (c >= 1 && c <= 3) ksl.Call(ksl_Script_dialog_create, 62 + c);
  ksl.global[v_g_character_tutorial][c] = true;
}
