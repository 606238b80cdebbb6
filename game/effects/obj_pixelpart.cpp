// obj_pixelpart: one pixel of a picture that comes apart. It trembles round its start for four
// steps, then drifts off, speeding up by its accelerations and fading as it rises (opaque below
// y = 155, gone at y = 20), until it is more than 100 pixels outside the room. Its creator gives
// it its colour, speeds and accelerations.
#include "game/effects/SceneOffset.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(hsp);
KV_VARIABLE(vsp);
KV_VARIABLE(hac);
KV_VARIABLE(vac);
KV_VARIABLE(col);
KV_VARIABLE(alpha);
KV_VARIABLE(scale);
KV_VARIABLE(timer);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(room_width);
KV_VARIABLE(room_height);
KV_FUNCTION(irandom);
KV_FUNCTION(instance_destroy);

using ksl::Value;

namespace {
using namespace assets;
constexpr double kTrembleSteps = 4;
constexpr int32_t kTremble = 2;  // pixels either way
constexpr double kFadeTop = 20;  // alpha 0 here, 1 at kFadeTop + kFadeSpan
constexpr double kFadeSpan = 135;
constexpr double kOutside = 100;
}  // namespace

KV_OBJECT_EVENT(obj_pixelpart, Create, 0) {
  auto& s = ksl.self;
  s[v_hsp] = 0;
  s[v_vsp] = 0;
  s[v_hac] = 0;
  s[v_vac] = 0;
  s[v_col] = 0;
  s[v_alpha] = 1;
  s[v_scale] = 1;
  s[v_timer] = 0;
}

KV_OBJECT_EVENT(obj_pixelpart, Step, 0) {
  auto& s = ksl.self;
  if (s[v_timer].Get().Real() < kTrembleSteps) {
    s[v_x] = s[v_xstart] + ksl.Call(f_irandom, 2 * kTremble) - Value(kTremble);
    s[v_y] = s[v_ystart] + ksl.Call(f_irandom, 2 * kTremble) - Value(kTremble);
  } else {
    s[v_x] += s[v_hsp].Get();
    s[v_y] += s[v_vsp].Get();
    s[v_hsp] += s[v_hac].Get();
    s[v_vsp] += s[v_vac].Get();
  }
  const double x = s[v_x].Get().Real(), y = s[v_y].Get().Real();
  s[v_alpha] = (y - kFadeTop) / kFadeSpan;
  const double width = ksl::BuiltInVariable(v_room_width).Real(), height = ksl::BuiltInVariable(v_room_height).Real();
  if (x < -kOutside || x > width + kOutside || y < -kOutside || y > height + kOutside) ksl.Call(f_instance_destroy);
  s[v_timer] += 1;
}

// At its place, raised or lowered with the scene camera's height only.
KV_OBJECT_EVENT(obj_pixelpart, Draw, 0) {
  const auto& s = ksl.self;
  const double sceneY = effects::SceneOffset(ksl, false).y.Real();
  const double scale = s[v_scale].Get().Real();
  ksl::DrawSpriteExt(ksl, kSprFill, 0, s[v_x].Get().Real(), s[v_y].Get().Real() - sceneY, scale, scale, 0,
                     uint32_t(s[v_col].Get().Real()), s[v_alpha].Get().Real());
}
