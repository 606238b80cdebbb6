// obj_journal_new, Destroy: the surfaces of the page text, the tutorial picture and the quest text
// go with the book (a surface never made is -1, which surface_free ignores).
#include "game/journal/Journal.h"

KV_VARIABLE(text_surf);
KV_VARIABLE(tutorial_surf);
KV_VARIABLE(text_current_quest_surf);
KV_FUNCTION(surface_free);

KV_OBJECT_EVENT(obj_journal_new, Destroy, 0) {
  for (const ksl::Name* surface : {&v_text_surf, &v_tutorial_surf, &v_text_current_quest_surf}) {
    ksl.Call(f_surface_free, ksl.self[*surface].Get());
  }
}
