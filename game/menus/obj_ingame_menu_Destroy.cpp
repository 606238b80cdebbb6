// obj_ingame_menu, Destroy: the menu's buttons and cog go, the pause lifts unless the game was
// paused before, the main menu's first page comes back in its room, the first-boot menu ends.
#include "game/menus/PauseMenu.h"

KV_VARIABLE(menu);
KV_VARIABLE(type);
KV_VARIABLE(left_btn);
KV_VARIABLE(right_btn);
KV_VARIABLE(mouseover);
KV_VARIABLE(outline);
KV_VARIABLE(hollow);
KV_VARIABLE(bootmenu_active);
KV_GLOBAL(g_was_paused);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_pause_surface);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(window_set_cursor);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_free);

KV_DECLARE_SCRIPT(menu_goto);

namespace {

using namespace pause_menu;
using ksl::Value;

bool MenuButton(const Value& page, const Value& type) {
  for (int32_t p : {203, 206, 211, 209, 210}) {
    if (page == Value(p)) return true;
  }
  return type == Value(167);
}

}  // namespace

KV_OBJECT_EVENT(obj_ingame_menu, Destroy, 0) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  ksl.With(kObjCogOverlay, [&] { ksl.Call(f_instance_destroy); });
  ksl.With(kObjBtn, [&] {
    if (MenuButton(ksl.self[v_menu].Get(), ksl.self[v_type].Get())) ksl.Call(f_instance_destroy);
  });
  for (const ksl::Name* arrow : {&v_left_btn, &v_right_btn}) {
    const Value b = s[*arrow].Get();
    if (Live(ksl, b)) ksl.With(b, [&] { ksl.Call(f_instance_destroy); });
  }
  ksl.With(kObjSelectable, [&] { ksl.self[v_mouseover] = false; });
  if (!g[v_g_was_paused].Get().Truth()) g[v_g_paused] = false;
  if (Room() == kRoomMenu) {
    ksl.Call(ksl_Script_menu_goto, 201);
    ksl.With(kObjBtn, [&] {
      ksl.self[v_outline] = false;
      ksl.self[v_hollow] = false;
    });
  }
  ksl.With(kObjMenuIntro, [&] {
    ksl.self[v_bootmenu_active] = false;
    ksl.With(kObjBtn, [&] { ksl.Call(f_instance_destroy); });
    ksl.Call(f_window_set_cursor, g[v_g_gamepad_mode_enabled].Get().Truth() ? -1 : 0);
  });
  const Value surface = g[v_g_pause_surface].Get();
  if (!surface.IsUndefined() && ksl.Call(f_surface_exists, surface).Truth()) ksl.Call(f_surface_free, surface);
}
