// obj_journal_new, Destroy: the surfaces of the page text, the tutorial picture and the quest text
// go with the book (a surface never made is -1, which surface_free ignores), and so does every
// control it put up: closed at once (from the options button) rather than through its disappear
// animation, it would leave its tab arrows and its close and back buttons on the screen.
#include "game/journal/Journal.h"

KV_VARIABLE(text_surf);
KV_VARIABLE(tutorial_surf);
KV_VARIABLE(text_current_quest_surf);
KV_VARIABLE(btns);
KV_VARIABLE(slider);
KV_VARIABLE(up_btn);
KV_VARIABLE(down_btn);
KV_VARIABLE(left_btn);
KV_VARIABLE(right_btn);
KV_VARIABLE(back_btn);
KV_VARIABLE(close_btn);
KV_FUNCTION(surface_free);

using namespace journal;

KV_OBJECT_EVENT(obj_journal_new, Destroy, 0) {
  auto& j = ksl.self;
  for (const ksl::Name* surface : {&v_text_surf, &v_tutorial_surf, &v_text_current_quest_surf}) {
    ksl.Call(f_surface_free, j[*surface].Get());
  }
  for (const ksl::Name* control : {&v_left_btn, &v_right_btn, &v_close_btn, &v_back_btn, &v_up_btn, &v_down_btn, &v_slider}) {
    DestroyIfLive(ksl, j[*control].Get());
  }
  DestroyEach(ksl, j[v_btns].Get());
}
