// obj_bg, User event 15: the whole scene of one frame into the target the Draw event chose: the
// room's backdrop (the town's layers under its eased camera and corruption veil, or the zone's
// backdrop), the run-end scroll, then the layered scene (User event 14) and the attack effects
// over it. In the battle against "kohler" the scene comes from other objects: nothing is drawn.
#include <cmath>
#include <initializer_list>

#include "game/scenes/Scene.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(bg_x);
KV_VARIABLE(bg_y);
KV_VARIABLE(bg_yspd);
KV_VARIABLE(bg_yreal);
KV_VARIABLE(bg_ydest);
KV_VARIABLE(really_exiting);
KV_VARIABLE(ycam);
KV_VARIABLE(ycam_dest);
KV_VARIABLE(ycam_mid);
KV_VARIABLE(ycam_real);
KV_VARIABLE(ycam_mouse_hover_enabled);
KV_GLOBAL(boss_slain);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_town_corruption_level);
KV_FUNCTION(event_user);
KV_FUNCTION(round);
KV_FUNCTION(merge_colour);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(draw_sprite_stretched_ext);

KV_DECLARE_SCRIPT(draw_rect_ext);
KV_DECLARE_SCRIPT(draw_attack_fx);
KV_DECLARE_SCRIPT(hfx_draw);

namespace scenes {
namespace {

constexpr int32_t kZoneBackdrops[kZoneCount] = {604, 996, 470, 919, 311, 976};
constexpr int32_t kGreedBackdrop = 866;
constexpr int32_t kTownBackdrop = 114;
constexpr int32_t kTownLayers = 4;
constexpr double kTownMirrorY = 564;
constexpr int32_t kBlendNormal = 0;
constexpr int32_t kBlendSubtract = 3;
constexpr int32_t kVeilGreen = 0x008000;
constexpr int32_t kVeilRed = 0x000080;
constexpr double kLostRunDim = 0.3;  // how dark a lost run's scene stands under its summary

// The town camera's two easing stages, run inside obj_town; answers its whole-pixel offset (0
// while the town has no controller).
double EaseTownCamera(ksl::Context& ksl) {
  double ycam = 0;
  ksl.With(kObjTown, [&] {
    if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth() && !ksl.self[v_ycam_mouse_hover_enabled].Get().Truth() &&
        ksl.global[v_g_town_window].Get() == ksl::Value(-1)) {
      ksl.self[v_ycam_dest] = 0;
    }
    const ksl::Value dest = ksl.self[v_ycam_dest].Get();
    ksl.self[v_ycam_mid] += (dest - ksl.self[v_ycam_mid]) * ksl::Value(0.05);
    ksl.self[v_ycam_real] += (ksl.self[v_ycam_mid] - ksl.self[v_ycam_real]) * ksl::Value(0.15);
    if (std::abs((ksl.self[v_ycam_real] - dest).Real()) < 1) ksl.self[v_ycam_real] = dest;
    ksl.self[v_ycam] = ksl.Call(f_round, ksl.self[v_ycam_real].Get());
    ycam = ksl.self[v_ycam].Get().Real();
  });
  return ycam;
}

// The far layer stays put, the near one moves with the camera and continues below itself as
// its own mirror image.
void DrawTownBackdrop(ksl::Context& ksl, double ycam) {
  for (int32_t i = 0; i < kTownLayers; ++i) {
    const double oy = ycam * i / 3;
    if (i == kTownLayers - 1) ksl::DrawSpriteExt(ksl, kTownBackdrop, i, 0, oy + kTownMirrorY, 1, -1, 0, kWhite, 1);
    ksl::DrawSprite(ksl, kTownBackdrop, i, 0, oy);
  }
}

// Takes green and then red out of the town, more at the second level.
void DrawCorruptionVeil(ksl::Context& ksl) {
  const ksl::Value level = ksl.global[v_g_town_corruption_level].Get();
  if (!(level > ksl::Value(0))) return;
  ksl.Call(f_gpu_set_blendmode, kBlendSubtract);
  const bool first = level == ksl::Value(1);
  if (first || level == ksl::Value(2)) {
    const ksl::Value green = ksl.Call(f_merge_colour, kBlack, kVeilGreen, first ? 0.85 : 1.0);
    const ksl::Value red = ksl.Call(f_merge_colour, kBlack, kVeilRed, first ? 0.5 : 1.0);
    for (const ksl::Value& colour : {green, red}) {
      ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, kCanvasWidth, kCanvasHeight, colour, 1);
    }
  }
  ksl.Call(f_gpu_set_blendmode, kBlendNormal);
}

void DrawZoneBackdrop(ksl::Context& ksl, int32_t room) {
  const int32_t zone = CurrentZone(ksl);
  int32_t sprite = zone >= 0 ? kZoneBackdrops[zone] : -1;
  if (room == kRoomBattle && OpponentIs(ksl, "greed")) sprite = kGreedBackdrop;
  if (sprite >= 0) ksl::DrawSprite(ksl, sprite, 0, 0, 0);
}

void DrawRoomBackdrop(ksl::Context& ksl, int32_t room) {
  if (room == kRoomTown) {
    DrawTownBackdrop(ksl, EaseTownCamera(ksl));
    DrawCorruptionVeil(ksl);
    return;
  }
  if (room == kRoomBattle && TutorialUnderway(ksl)) return;
  if (room == kRoomMap) return;
  DrawZoneBackdrop(ksl, room);
}

// The run-end summary stands on the run's scene; once the player leaves, the scene scrolls up by
// half a pixel more each frame.
void RunEndScene(ksl::Context& ksl) {
  bool exiting = false;
  ksl.With(kObjGameover, [&] { exiting = ksl.self[v_really_exiting].Get().Truth(); });
  if (exiting) {
    ksl.self[v_bg_yspd] -= 0.5;
    ksl.self[v_bg_yreal] = ksl.self[v_bg_yspd].Get();
    ksl.self[v_bg_ydest] = ksl.self[v_bg_yreal].Get();
    ksl.self[v_bg_y] = ksl.self[v_bg_yreal].Get();
  }
}

}  // namespace
}  // namespace scenes

KV_OBJECT_EVENT(obj_bg, Other, 25) {
  using namespace scenes;
  ksl.self[v_bg_x] = 0;
  ksl.self[v_bg_y] = 0;
  const int32_t room = CurrentRoom();
  if (room == kRoomBattle && OpponentIs(ksl, "kohler")) return;
  if (room == kRoomRunEnd) RunEndScene(ksl);
  DrawRoomBackdrop(ksl, room);
  ksl.Call(f_event_user, 14);
  ksl.Call(ksl_Script_draw_attack_fx);
  ksl.Call(ksl_Script_hfx_draw);
  // A lost run's summary dims its scene, as a fallen hero's screen.
  if (room == kRoomRunEnd && !ksl.global[v_boss_slain].Get().Truth()) {
    ksl.Call(ksl_Script_draw_rect_ext, 0, 0, kCanvasWidth, kCanvasHeight, kBlack, kLostRunDim);
  }
}
