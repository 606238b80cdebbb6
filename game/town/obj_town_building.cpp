// obj_town_building: one of the town's six houses, its `type` the building's number. It follows
// the town camera, is usable, locked (grey, fading to its desaturated picture) or out of reach
// (a pause, an open window, the bottom bar's strip, the controller's conversation or fade), and a
// click opens its window. It draws its frame (hovered, corrupted), the rest building's rippling
// picture and the sign that points to the house the story wants next.
#include <cmath>

#include "game/town/TownScreen.h"
#include "runtime/Files/Code/KSLGraphics.h"

// Runs a house through creation, a delayed setup, a step and a draw, with the instance's own
// fields carrying state between them. Creation leaves `type` at -1 and sets an alarm; once the
// room has assigned the number, the alarm copies sprite, mask and tooltip place from the table.
// Each step places the house against the camera, then decides reach, lock and hover in that order.
// The draw takes its lock state from the `image_blend` the step left. Hover and click both reach
// the camera through user event 15, which is the Other 25 handler.
KV_GLOBAL(g_paused);
KV_GLOBAL(g_amsidian_tutorial);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(skip_elevator_promt);
KV_VARIABLE(type);
KV_VARIABLE(tooltip_x);
KV_VARIABLE(tooltip_y);
KV_VARIABLE(hover_sound);
KV_VARIABLE(hover_time);
KV_VARIABLE(desaturate_alpha);
KV_VARIABLE(alarm);
KV_VARIABLE(sprite_index);
KV_VARIABLE(mask_index);
KV_VARIABLE(image_blend);
KV_VARIABLE(mouseover);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(ystart);
KV_VARIABLE(depth);
KV_VARIABLE(ycam);
KV_VARIABLE(ycam_dest);
KV_VARIABLE(ycam_mouse_hover_enabled);
KV_VARIABLE(shopkeep_x_offset);
KV_VARIABLE(shopkeep_x_offset_def);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(object_index);
KV_VARIABLE(fade_time);
KV_VARIABLE(room_width);
KV_VARIABLE(room_height);
KV_FUNCTION(event_inherited);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(toggle_building);
KV_DECLARE_SCRIPT(get_building_corrupted);
KV_DECLARE_SCRIPT(draw_quest_marker);
KV_DECLARE_SCRIPT(mouse_over_inventory);
KV_DECLARE_SCRIPT(get_sec);

using ksl::Value;
using namespace town;

namespace {

// Tooltip values are copied unchanged into the instance; `cameraTarget` becomes the town's
// `ycam_dest`. Rows are indexed directly by `type`, so their order must match the building
// constants.
struct House {
  int32_t sprite, mask;
  double tooltipX, tooltipY;
  double cameraTarget;
};
// By building number.
constexpr House kHouses[kBuildings + 1] = {
    {489, 362, 30, -35, 30}, {812, 999, 110, -70, 30}, {529, 854, -90, -30, 0},
    {850, 911, 140, -40, 0}, {468, 1083, 25, -50, 30}, {619, 619, 80, -80, 0},
};
constexpr int32_t kSprRipple = 484;
constexpr int32_t kRippleRows = 60;
// Frames 0 to 3 are the hovered and corrupted combinations, so the desaturated picture comes after
// them.
constexpr int32_t kFrameDesaturated = 4;
constexpr int32_t kLockedSideGrey = 0xB0B0B0;

int32_t TypeOfSelf(ksl::Context& ksl) {
  const Value type = ksl.self[v_type].Get();
  return type.IsUndefined() ? -1 : type.Int();
}

// What keeps the pointer off every building this step.
bool OutOfReach(ksl::Context& ksl) {
  bool blocked = false;
  if (GamepadMode(ksl)) {
    // A controller target of -1, or one that no longer exists, blocks nothing. The existence test
    // must come first, because the next read goes to that instance's `object_index`.
    const Value target = Field(kObjControl, v_gp_current_btn).Get();
    blocked = target != Value(-1) && ksl.Call(f_instance_exists, target).Truth() &&
              ksl::TargetMember(target.Int(), v_object_index.Id()).Get() != Value(kObjTownBuilding);
  }
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kBtnChibi) && ksl.self[v_mouseover].Get().Truth()) blocked = true;
  });
  // Alarm 5 on the controller is the countdown that return_to_town starts when the story steps on,
  // so the houses stay out of reach until it has run.
  return blocked || ksl.global[v_g_paused].Get().Truth() || OpenWindow(ksl) != kNoWindow ||
         ksl.global[v_g_amsidian_tutorial].Get().Truth() || ksl.Call(ksl_Script_mouse_over_inventory).Truth() ||
         AlarmOf(kObjControl, 5).Truth() || Field(kObjControl, v_fade_time).Get() > Value(0);
}

// The sign over the house the story wants next, and where it stands.
bool SignAt(ksl::Context& ksl, int32_t type, double x, double y, double* sx, double* sy) {
  const TownProgress p = ReadProgress(ksl);
  const double qp = p.progression;
  const int32_t f = p.finished, h = p.introduced;
  switch (type) {
    case kRest: *sx = x + 85, *sy = y + 65; return qp == 0;
    case kElevator:
      *sx = x + ksl::BuiltInVariable(v_room_width).Real() / 2 - 10;
      *sy = y + ksl::BuiltInVariable(v_room_height).Real() / 2 + 20;
      return qp == 2 || qp == 8 || qp == 30001 || (qp >= 30004 && qp <= 30009);
    case kShop: *sx = x + 58, *sy = y; return qp == 4;
    case kSmith: *sx = x + 70, *sy = y + 10; return f == 1 && h == 0;
    case kBank: *sx = x + 75, *sy = y - 5; return f == 2 && h == 1;
    case kWitch: *sx = x + 57, *sy = y + 50; return f == 3 && h == 2;
    default: return false;
  }
}

// Redraws the picture as one-pixel strips, each shifted by a sine wave. At t = 0 and a whole x,
// row 3 has off = 0.997, so it shows source row 3 one pixel to the right; row 8 has off = -0.757,
// so it shows source row 7 unshifted.
void DrawRipple(ksl::Context& ksl, int32_t frame, double x, double y, const Value& blend, double desaturate) {
  const double t = NumberOr(ksl.Call(ksl_Script_get_sec), 0);  // still water without a clock
  const bool hovered = frame % 2 == 1;
  const uint32_t colour = uint32_t(blend.Int());  // the 60 rows drawn the direct way
  for (int32_t i = 0; i < kRippleRows; ++i) {
    const double off = std::sin(5 * t + 0.5 * i);
    const double top = i + std::floor(off), left = std::ceil(x + off);
    // A hovered row is repeated one pixel lower, where the next row then draws over it. The last
    // row is left out, as its copy would fall below the 60 rows.
    const bool twice = hovered && i < kRippleRows - 1;
    for (int32_t copy = 0; copy < (twice ? 2 : 1); ++copy) {
      ksl::DrawSpritePartExt(ksl, kSprRipple, frame, 0, top, 100, 1, left, y + i + copy, 1, 1, colour, 1);
      if (desaturate > 0) {
        ksl::DrawSpritePartExt(ksl, kSprRipple, kFrameDesaturated, 0, top, 100, 1, left, y + i + copy, 1, 1, colour,
                               desaturate);
      }
    }
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_town_building, Create, 0) {
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
  s[v_type] = -1;
  s[v_tooltip_x] = 0;
  s[v_tooltip_y] = 0;
  s[v_hover_sound] = kSoundHover;
  // The room sets `type` only after instance creation returns, so the table lookup has to wait for
  // this alarm.
  s[v_alarm][0] = 1;
  s[v_hover_time] = 0;
  // Starting below zero delays the fade: a house locked from its first draw climbs about 40 draws
  // to reach 0, then about 34 more to reach 0.85. An unlocked one goes to 0 at once.
  s[v_desaturate_alpha] = -1;
}

// One step after creation, once the room has given the building its type.
KV_OBJECT_EVENT(obj_town_building, Alarm, 0) {
  const int32_t type = TypeOfSelf(ksl);
  if (type < 0 || type > kElevator) return;
  auto& s = ksl.self;
  const House& h = kHouses[type];
  s[v_sprite_index] = h.sprite;
  s[v_mask_index] = h.mask;
  s[v_tooltip_x] = h.tooltipX;
  s[v_tooltip_y] = h.tooltipY;
}

KV_OBJECT_EVENT(obj_town_building, Step, 0) {
  auto& s = ksl.self;
  const int32_t type = TypeOfSelf(ksl);
  const Value ycam = NumberOr(Field(kObjTown, v_ycam).Get(), 0);  // 0 while the town has no controller
  s[v_y] = s[v_ystart].Get() + ycam;
  if (type == kElevator) {
    // The elevator takes the lower of two positions. With ycam = 20 it moves down 20 like the
    // others; with ycam = -20 it moves down 5 instead of up 20.
    const Value quarter = s[v_ystart].Get() - ycam / Value(4);
    if (quarter > s[v_y].Get()) s[v_y] = quarter;
  }
  // Returning before the tint is touched keeps the last `image_blend`, so a locked house stays
  // grey during a pause or an open window.
  if (OutOfReach(ksl)) {
    s[v_mouseover] = false;
    return;
  }
  // Challenge mode skips the lock test, whatever the story's progress.
  if (!ksl.global[v_g_challenge_mode].Get().Truth() && BuildingLocked(ReadProgress(ksl), type)) {
    s[v_mouseover] = false;
    s[v_image_blend] = kLockedGrey;
    return;
  }
  s[v_image_blend] = kWhite;
  if (ksl.global[v_g_paused].Get().Truth() || OpenWindow(ksl) != kNoWindow || Exists(ksl, kObjNewUnlock)) {
    s[v_mouseover] = false;
    return;
  }
  if (s[v_mouseover].Get().Truth()) {
    s[v_hover_time] += 1;
    // With a mouse, hovering moves the camera only while the town enables it; with a controller it
    // does so regardless.
    if (GamepadMode(ksl) || Field(kObjTown, v_ycam_mouse_hover_enabled).Get().Truth()) ksl.Call(f_event_user, 15);
  } else {
    s[v_hover_time] = 0;
  }
  ksl.Call(f_event_inherited);
}

// The click: its window opens and its keeper slides in again.
KV_OBJECT_EVENT(obj_town_building, Other, 10) {
  ksl.Call(ksl_Script_sound_play, kSoundClick);
  ksl.global[v_skip_elevator_promt] = false;
  ksl.Call(ksl_Script_toggle_building, ksl.self[v_type].Get());
  // Inside With, `self` is the town, so both offsets are the town's own.
  ksl.With(kObjTown, [&] { ksl.self[v_shopkeep_x_offset] = ksl.self[v_shopkeep_x_offset_def].Get(); });
  ksl.Call(f_event_user, 15);
}

// The town camera's target: down for the houses in the upper town.
KV_OBJECT_EVENT(obj_town_building, Other, 25) {
  // The type is read before With, since inside it `self` would be the town rather than the
  // building. An unset type sends the camera to 0.
  const int32_t type = TypeOfSelf(ksl);
  const double target = type >= 0 && type <= kElevator ? kHouses[type].cameraTarget : 0;
  ksl.With(kObjTown, [&] { ksl.self[v_ycam_dest] = target; });
}

KV_OBJECT_EVENT(obj_town_building, Draw, 0) {
  auto& s = ksl.self;
  const int32_t type = TypeOfSelf(ksl);
  if (type < 0) return;
  const Value blend = s[v_image_blend].Get();
  int32_t frame = s[v_mouseover].Get().Truth() ? 1 : 0;
  // Corruption adds 2 to the hover frame, so a hovered, corrupted house uses frame 3.
  if (ksl.Call(ksl_Script_get_building_corrupted, type).Truth()) frame += 2;
  const double x = s[v_x].Get().Real(), y = s[v_y].Get().Real();
  const double desaturate = s[v_desaturate_alpha].Get().Real();
  // The ripple goes first, so that the building's own sprite is drawn over it.
  if (type == kRest) DrawRipple(ksl, frame, x, y, blend, desaturate);
  // The step's tint doubles as the lock flag, so changing `kLockedGrey` in only one place would
  // stop the fade.
  const bool locked = blend == Value(kLockedGrey);
  const int32_t colour = locked && (type == kSmith || type == kWitch) ? kLockedSideGrey : blend.Int();
  const int32_t sprite = s[v_sprite_index].Get().Int();
  ksl::DrawSpriteExt(ksl, sprite, frame, x, y, 1, 1, 0, uint32_t(colour), 1);
  if (desaturate > 0) ksl::DrawSpriteExt(ksl, sprite, kFrameDesaturated, x, y, 1, 1, 0, uint32_t(colour), desaturate);
  // The fade moves after drawing, so a change shows on the next draw. Unlocking from 0.85 takes
  // about 34 draws to clear.
  s[v_desaturate_alpha] = locked ? std::min(desaturate + 0.025, 0.85) : std::max(desaturate - 0.025, 0.0);
  double sx = 0, sy = 0;
  if (OpenWindow(ksl) != kNoWindow || !SignAt(ksl, type, x, y, &sx, &sy)) return;
  if (type == kElevator) s[v_depth] = Exists(ksl, kObjJournalNew) ? 3 : 2;
  ksl.Call(ksl_Script_draw_quest_marker, sx, sy);
}
