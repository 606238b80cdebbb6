// The tutorial's highlight boxes, drawn by the open conversation: the view darkens by half once,
// each highlighted rectangle is put back bright from a copy of what was drawn under it this frame,
// and an animated border of corner and edge tiles frames it.
#include <algorithm>
#include <cmath>

#include "game/dialogue/Dialogue.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(surf);
KV_VARIABLE(type);
KV_VARIABLE(frame);
KV_VARIABLE(anim_speed);
KV_VARIABLE(application_surface);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_copy_part);
KV_FUNCTION(draw_surface);
KV_FUNCTION(sprite_get_width);

KV_DECLARE_SCRIPT(draw_rect_ext);

using ksl::Value;

namespace dialogue {

namespace {

constexpr int32_t kSprBorder = 675;
using namespace assets;

// A lost capture surface is made again, at the highlight's size of now.
void Capture(ksl::Context& ksl) {
  auto& h = ksl.self;
  if (!ksl.Call(f_surface_exists, h[v_surf].Get()).Truth()) {
    h[v_surf] = ksl.Call(f_surface_create, h[v_width].Get(), h[v_height].Get());
  }
  ksl.Call(f_surface_copy_part, h[v_surf].Get(), 0, 0, ksl::BuiltInVariable(v_application_surface), h[v_x].Get(),
           h[v_y].Get(), h[v_width].Get(), h[v_height].Get());
}

void Border(ksl::Context& ksl) {
  auto& h = ksl.self;
  const double x = h[v_x].Get().Real(), y = h[v_y].Get().Real();
  const double width = h[v_width].Get().Real(), height = h[v_height].Get().Real();
  const int32_t sprite = h[v_type].Get().Truth() ? kSprBorderMarked : kSprBorder;
  const double speed = std::max(1.0, std::trunc(h[v_anim_speed].Get().Real()));
  const double step = std::trunc(std::trunc(h[v_frame].Get().Real()) / speed);
  const double corner = step * 2, edge = corner + 1;
  const double t = ksl.Call(f_sprite_get_width, sprite).Real();
  if (t <= 0) return;
  const double x2 = x + std::ceil(width / t) * t, y2 = y + std::ceil(height / t) * t;
  ksl::DrawSpriteExt(ksl, sprite, corner, x, y, 1, 1, 0, kWhite, 1);
  ksl::DrawSpriteExt(ksl, sprite, corner, x2, y, 1, 1, 270, kWhite, 1);
  ksl::DrawSpriteExt(ksl, sprite, corner, x, y2, 1, 1, 90, kWhite, 1);
  ksl::DrawSpriteExt(ksl, sprite, corner, x2, y2, 1, 1, 180, kWhite, 1);
  for (double i = t; i < width - t; i += t) ksl::DrawSpriteExt(ksl, sprite, edge, x + i, y, 1, 1, 0, kWhite, 1);
  for (double i = 2 * t; i < width; i += t) ksl::DrawSpriteExt(ksl, sprite, edge, x + i, y2, 1, 1, 180, kWhite, 1);
  for (double i = 2 * t; i < height; i += t) ksl::DrawSpriteExt(ksl, sprite, edge, x, y + i, 1, 1, 90, kWhite, 1);
  for (double i = t; i < height - t; i += t) ksl::DrawSpriteExt(ksl, sprite, edge, x2, y + i, 1, 1, 270, kWhite, 1);
}

}  // namespace

void DrawHighlightCutouts(ksl::Context& ksl) {
  ksl.With(kObjTutorialHighlight, [&] { Capture(ksl); });
  ksl.Call(ksl_Script_draw_rect_ext, 0, 0, kViewWidth, kViewHeight, kBlack, 0.5);
  ksl.With(kObjTutorialHighlight, [&] {
    auto& h = ksl.self;
    ksl.Call(f_draw_surface, h[v_surf].Get(), h[v_x].Get(), h[v_y].Get());
    Border(ksl);
  });
}

}  // namespace dialogue
