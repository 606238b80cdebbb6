// The journal screen's routines: closing it with everything it put up, whether the mouse wheel
// scrolls its entry list, and an entry button fitted to its name.
#include <cmath>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_journal_active);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_language);
KV_VARIABLE(type);
KV_VARIABLE(depth);
KV_VARIABLE(base_depth);
KV_VARIABLE(width);
KV_VARIABLE(name);
KV_VARIABLE(text_xoffset);
KV_VARIABLE(camera);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(string_width);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);

namespace {

using ksl::Value;

using namespace assets;
constexpr int32_t kEntryWidth = 122;

void DestroyAll(ksl::Context& ksl, int32_t object) {
  ksl.With(object, [&] { ksl.Call(f_instance_destroy); });
}

}  // namespace

// journal_close(): the journal, its text window, slider and buttons go; the game stays paused
// only under an open pause menu.
KV_SCRIPT(journal_close) {
  ksl.global[v_g_journal_active] = false;
  ksl.global[v_g_paused] = buttons::Exists(ksl, buttons::kObjIngameMenu);
  DestroyAll(ksl, buttons::kObjJournal);
  DestroyAll(ksl, buttons::kObjJournalNew);
  ksl.With(buttons::kObjBtn, [&] {
    auto& b = ksl.self;
    const Value type = b[v_type].Get();
    if (type == Value(134)) b[v_depth] = b[v_base_depth].Get();
    if (type == Value(158) || type == Value(159) || type == Value(160)) ksl.Call(f_instance_destroy);
  });
  ksl.With(kObjMenuSlider, [&] {
    if (ksl.self[v_type].Get() == Value(158)) ksl.Call(f_instance_destroy);
  });
  DestroyAll(ksl, kObjJournalBtn);
  return Value();
}

// can_scroll_journal(): whether the pointer is over the journal's entry list (bounds exclusive;
// on the map relative to the map view).
KV_SCRIPT(can_scroll_journal) {
  if (!ksl.global[v_g_journal_active].Get().Truth()) return false;
  double x = std::floor(ksl.Call(ksl_Script_get_mouse_x).Real());
  double y = std::floor(ksl.Call(ksl_Script_get_mouse_y).Real());
  if (buttons::Room() == buttons::kRoomMap) {
    const Value camera = buttons::Field(buttons::kObjMap, v_camera).Get();
    x -= ksl.Call(f_camera_get_view_x, camera).Real();
    y -= ksl.Call(f_camera_get_view_y, camera).Real();
  }
  return x > 30 && x < 145 && y > 75 && y < 175 ? 1 : 0;
}

// adjust_journal_btn_width(): the calling entry button as wide as its name, the name centred.
KV_SCRIPT(adjust_journal_btn_width) {
  auto& b = ksl.self;
  ksl.Call(ksl_Script_font_set, ksl.global[v_g_language].Get() == Value(1) ? kFontJapanese : kFontCutscene);
  b[v_width] = kEntryWidth;
  const double w = ksl.Call(f_string_width, b[v_name].Get()).Real();
  const double offset = std::floor((kEntryWidth - w) / 2);
  b[v_text_xoffset] = offset;
  b[v_width] = kEntryWidth - 2 * offset;
  return Value();
}
