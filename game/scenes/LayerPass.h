// The working values of one run of the scene layer pass (User event 14 of obj_bg) and the
// pieces it is made of: the scene choice and set-up, the camera, and the layer effects.
#pragma once
#include <cstdint>

#include "game/scenes/Scene.h"

namespace scenes {

struct LayerPass {
  double t = 0;              // seconds since start, the time of every animation of the run
  bool foreground = false;   // the foreground pass (fg_mode and fg_is_drawing)
  bool soundTest = false;    // the sound test is open
  int32_t room = 0;
  int32_t sprite = 0;        // ext_bg, the scene sprite
  int32_t layerCount = 5;
  int32_t fgAtLayer = 3;
  int32_t redrawPeriod = 4;  // passes between redraws of a layer cache
  double verticalRate = 0.05;
  double parallax = 0.4;     // parallax factor of the layers still to draw
  double x = 0, y = 0;       // the camera position of the run
};

// Step 2: the scene sprite and whether a scene applies, written to ext_bg and ext_bg_enabled.
void ChooseScene(ksl::Context& ksl, const LayerPass& pass);
// Step 3: whether the room draws its scene at all.
bool RoomDrawsScene(ksl::Context& ksl, const LayerPass& pass);
// Step 5: bg_fx, fg_at_layer and the layer count of the scene sprite.
void SetUpScene(ksl::Context& ksl, LayerPass& pass);

// The scene camera: eases toward its target, pans and tilts in battle, applies the attack shake;
// leaves the position in pass.x, pass.y and publishes it in bg_x, bg_y.
void UpdateCamera(ksl::Context& ksl, LayerPass& pass);

// The animated layers that other parts of the scene draw; each is drawn at the layer's parallax
// offset (ox, oy).
void SetUpTitleMenu(ksl::Context& ksl, LayerPass& pass);
void DrawZoneLayer(ksl::Context& ksl, LayerPass& pass, int32_t layer, int32_t effect, double ox, double oy);
void DrawBossLayer(ksl::Context& ksl, LayerPass& pass, int32_t layer, double ox, double oy);
void DrawTitleLayer(ksl::Context& ksl, LayerPass& pass, int32_t layer, double ox, double oy);
void DrawFinalGate(ksl::Context& ksl, LayerPass& pass, double ox, double oy);
void DrawBattleMist(ksl::Context& ksl, LayerPass& pass, double ox, double oy);

}  // namespace scenes
