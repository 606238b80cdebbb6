// The title sequence's Draw: a black cover and the film's surface every frame, then the state's
// picture (the film, the demo fight, or the boot notice with its frame counter), and the film's
// surface stretched over the room at twice its size.
#include "game/menus/TitleDemo.h"
#include "game/menus/TitleSequence.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(DIP_battle_hud_qol);
KV_VARIABLE(state);
KV_VARIABLE(scene_timer);
KV_VARIABLE(surf_screen);
KV_VARIABLE(timer);
KV_VARIABLE(bootmenu_active);
KV_VARIABLE(box_should_draw);
KV_VARIABLE(box);
KV_VARIABLE(draw);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_surface_stretched);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(get_timer);


using ksl::Value;
using namespace title;

namespace {

constexpr double kNoticeFrames = 120;

// The boot notice: its frames count up to the title intro unless the first-boot menu is open.
void Notice(ksl::Context& ksl) {
  auto s = ksl.self;
  s[v_timer] = s[v_timer].Get().Real() + 1;
  if (s[v_timer].Get().Real() > kNoticeFrames && !s[v_bootmenu_active].Get().Truth()) {
    // The film plays at twice the game's size, as a Create that finds the title intro sets it.
    ShowAtTwiceTheSize(ksl);
    s[v_state] = kStateIntro;
    s[v_timer] = 0;
  }
  if (Desktop()) return;
  ksl::DrawSpriteExt(ksl, kSprSpinner, ksl.Call(f_get_timer).Real() / 100000, 20, 20, 1, 1, 0, kWhite, 1);
  if (s[v_box_should_draw].Get().Truth()) buttons::CallOn(ksl, s[v_box].Get(), v_draw, 40, 17);
}

}  // namespace

KV_OBJECT_EVENT(obj_menu_intro, Draw, 0) {
  if (!HasPictures(ksl)) return;
  auto s = ksl.self;
  const bool hudQol = ksl.global[v_DIP_battle_hud_qol].Get().Truth();
  const Value state = s[v_state].Get();
  if (state != Value(kStateDemo) || s[v_scene_timer].Get().Real() <= 1) {
    Fill(ksl, 0, 0, kShowWidth, kShowHeight, kBlack, 1);
  }
  if (!ksl.Call(f_surface_exists, s[v_surf_screen].Get()).Truth()) {
    s[v_surf_screen] = ksl.Call(f_surface_create, kFilmWidth, kFilmHeight);
  }
  bool onSurface = false;
  if (state == Value(kStateIntro)) onSurface = DrawFilm(ksl);
  if (state == Value(kStateDemo)) DrawDemoFight(ksl, hudQol);
  if (state == Value(kStateNotice)) Notice(ksl);
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_set_valign, 0);
  ksl.Call(f_draw_set_alpha, 1);
  if (onSurface) {
    ksl.Call(f_surface_reset_target);
    ksl.Call(f_draw_surface_stretched, s[v_surf_screen].Get(), 0, 0, kShowWidth, kShowHeight);
  }
}
