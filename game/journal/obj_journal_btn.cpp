// obj_journal_btn: the arrows beside the journal's list that scroll it a row at a time. A press
// (or a wheel turn over the list, raised by the controller) moves the list; an arrow that would
// take the list out of range is inactive and drawn not at all.
#include <cmath>

#include "game/journal/Journal.h"
#include "game/ui/Buttons.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(dir);
KV_VARIABLE(hover_sound);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(scroll);
KV_VARIABLE(entries);
KV_VARIABLE(type);
KV_VARIABLE(index_list);
KV_FUNCTION(event_inherited);
KV_FUNCTION(mouse_wheel_up);
KV_FUNCTION(mouse_wheel_down);

KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace journal;

namespace {

// Whether a press would keep the journal's list in range: 0 <= scroll - dir <= entries - 6.
bool WouldScroll(ksl::Context& ksl) {
  if (!buttons::Exists(ksl, kObjJournalNew)) return false;
  const double n = buttons::Field(kObjJournalNew, v_scroll).Get().Real() - ksl.self[v_dir].Get().Real();
  return n >= 0 && n <= buttons::Field(kObjJournalNew, v_entries).Get().Real() - kRowsShown;
}

}  // namespace

KV_OBJECT_EVENT(obj_journal_btn, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_dir] = 1;
  ksl.self[v_hover_sound] = kSoundHover;
}

KV_OBJECT_EVENT(obj_journal_btn, Step, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_active] = WouldScroll(ksl);
}

// Scrolls the list a row: up for the up arrow (dir 1), down for the down arrow (dir -1).
KV_OBJECT_EVENT(obj_journal_btn, Other, 10) {
  if (!buttons::Exists(ksl, kObjJournalNew)) return;
  auto& s = ksl.self;
  const bool wheel = ksl.Call(f_mouse_wheel_up).Truth() || ksl.Call(f_mouse_wheel_down).Truth();
  const bool pad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  if (!wheel || pad) s[v_mouseover_time] = 0;
  ksl::TargetMember scroll = buttons::Field(kObjJournalNew, v_scroll);
  scroll -= s[v_dir].Get();
  if (!pad && !wheel) ksl.Call(ksl_Script_sound_play, kSoundClick);
  const double top = scroll.Get().Real();
  double viewX = 0, viewY = 0;
  if (buttons::Room() == kRoomMap) MapView(ksl, &viewX, &viewY);
  ksl.With(kObjBtn, [&] {
    auto& b = ksl.self;
    if (b[v_type].Get() != Value(kTypeEntry)) return;
    const double row = b[v_index_list].Get().Real();
    b[v_visible] = top <= row && row <= top + kRowsShown - 1;
    b[v_y] = kRowTop + (row - top) * kRowPitch + viewY;
  });
}

KV_OBJECT_EVENT(obj_journal_btn, Draw, 0) {
  if (!WouldScroll(ksl)) return;
  auto& s = ksl.self;
  const double frame = std::floor(s[v_mouseover_time].Get().Real() / 2);
  const uint32_t ink = uint32_t(s[v_mouseover].Get().Truth() ? kInkFound : kInkUnfound);
  ksl::DrawSpriteExt(ksl, kSprArrow, frame, s[v_x].Get().Real(), s[v_y].Get().Real(), 1, s[v_dir].Get().Real(), 0, ink, 1);
}
