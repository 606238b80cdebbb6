// change_quest_progression([value]): sets the story position, or steps it on by one.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_quest_progression);

KV_SCRIPT(change_quest_progression) {
  if (args.Count() > 0) {
    ksl.global[v_g_quest_progression] = args[0];
  } else {
    ksl.global[v_g_quest_progression] += 1;
  }
  return ksl::Value();
}
