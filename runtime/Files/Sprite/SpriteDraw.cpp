// The draw operations of a sprite: choose and wrap the frame, cull against the view frustum, and
// hand the frame's page entry to the textured-quad drawers (one six-vertex quad per call, no
// allocation). Vector and skeleton frames have renderers of their own; without one they draw
// nothing here.
#include <cmath>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/SpriteDrawSupport.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "runtime/Platform/ProfilerSections.h"

using namespace sprite_draw;

namespace {

// Returns true when the caller must stop, having already reported the error. It guards the
// operations that draw a piece, free corners or tiles; Draw(), DrawSimple() and DrawStretched()
// hand such sprites to the nine-slice instead.
bool RefuseNineSlice(const CSprite& s) {
  if (!NineSliceOn(s)) return false;
  Error_Report("This function can't be used to draw sprites that have nine-slice drawing enabled");
  return true;
}

}  // namespace

// Tests a circle around a room point as a sphere against the six frustum planes. It may keep a
// sprite just beyond a corner of the view, which costs only a needless draw.
bool Sprite_InViewFrustum(float x, float y, float radius) {
  const Matrix4& w = g_Transforms[kTransformWorld];
  const float z = g_TextureQuadDepth;
  // The point goes through the world matrix as a row vector, with the translation in elements 12
  // to 14.
  const float cx = x * w.m[0] + y * w.m[4] + z * w.m[8] + w.m[12];
  const float cy = x * w.m[1] + y * w.m[5] + z * w.m[9] + w.m[13];
  const float cz = x * w.m[2] + y * w.m[6] + z * w.m[10] + w.m[14];
  // The radius is in sprite units, so it takes the world scale before being compared with
  // distances from the transformed point.
  const float reach = radius * GR_GetWorldScale();
  const FrustumPlane* planes = GR_GetFrustumPlanes();
  for (int i = 0; i < 6; ++i) {
    const FrustumPlane& p = planes[i];
    // A sprite is dropped only when it lies wholly behind one plane: a centre 20 behind with reach
    // 23 still shows, with reach 15 it does not.
    if (p.a * cx + p.b * cy + p.c * cz + p.d < -reach) return false;
  }
  return true;
}

void CSprite::Draw(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                   float alpha) const {
  ProfilerMarkerScope profile(PROFILER_SPRITE_DRAW);
  // A negative frame draws nothing for a sprite with sequence frames; for other sprites it is left
  // to the wrapping further down.
  if (frameCount <= 0 || (hasSequenceFrames && frame < 0)) return;
  // Skeletons leave before the cull test, so the radius worked out from the sprite's size never
  // hides one.
  if (kind == SPRITE_KIND_SKELETON) {
    if (skeleton != nullptr && skeleton->IsValid()) skeleton->Draw(this, frame, x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  if (!g_CullingOff) {
    // The larger axis scale is used for the whole circle, so it holds at any angle: radius 23 with
    // scales 1 and -2 gives 46.
    const float radius = std::fmax(std::fabs(cullRadius * xscale), std::fabs(cullRadius * yscale));
    if (!Sprite_InViewFrustum(x, y, radius)) return;
  }
  if (kind == SPRITE_KIND_VECTOR) {
    Vector_DrawFrame(this, FloorFrame(frame), float(originX), float(originY), x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  if (NineSliceOn(*this)) {
    nineSlice->Draw(x, y, float(width) * xscale, float(height) * yscale, angle, colour, alpha, FloorFrame(frame), *this,
                    false);
    return;
  }
  const SpriteFrameTexture t = GetFrameTexture(Wrap(FloorFrame(frame), frameCount));
  // Only page entries are drawn, so a frame with just a texture id counts as failed. This drawer
  // takes radians, while the skeleton, vector and nine-slice calls above get the angle
  // unconverted.
  if (t.entry == nullptr || !TPageEntry_DrawExt(t.entry, float(originX), float(originY), x, y, xscale, yscale,
                                                angle * kDegreesToRadians, colour, alpha)) {
    Failed("", *this);
  }
}

// The same path as Draw() with scale 1, no turn, white and full alpha, so the cull radius is used
// as it is.
void CSprite::DrawSimple(float frame, float x, float y) const {
  ProfilerMarkerScope profile(PROFILER_SPRITE_DRAW_SIMPLE);
  if (frameCount <= 0 || (hasSequenceFrames && frame < 0)) return;
  if (kind == SPRITE_KIND_SKELETON) {
    if (skeleton != nullptr && skeleton->IsValid()) skeleton->Draw(this, frame, x, y, 1, 1, 0, 0xFFFFFF, 1);
    return;
  }
  if (!g_CullingOff && !Sprite_InViewFrustum(x, y, float(cullRadius))) return;
  if (kind == SPRITE_KIND_VECTOR) {
    Vector_DrawFrame(this, TruncFrame(frame), float(originX), float(originY), x, y, 1, 1, 0, 0xFFFFFF, 1);
    return;
  }
  if (NineSliceOn(*this)) {
    nineSlice->Draw(x, y, float(width), float(height), 0, 0xFFFFFF, 1, TruncFrame(frame), *this, false);
    return;
  }
  const SpriteFrameTexture t = GetFrameTexture(Wrap(TruncFrame(frame), frameCount));
  // The simple drawer has no origin parameters, so the origin is taken off the position here.
  if (t.entry == nullptr || !TPageEntry_DrawSimple(t.entry, x - float(originX), y - float(originY))) {
    Failed("(7) ", *this);
  }
}

// The sprite's origin is not applied. The width and height parameters hide the members of the same
// name and mean the size of the piece.
void CSprite::DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y,
                       float xscale, float yscale, uint32_t colour, float alpha) const {
  if (frameCount <= 0 || (hasSequenceFrames && frame < 0) || kind != SPRITE_KIND_BITMAP) return;
  if (RefuseNineSlice(*this)) return;
  const SpriteFrameTexture t = GetFrameTexture(Wrap(frame, frameCount));
  if (t.entry == nullptr ||
      !TPageEntry_DrawPart(t.entry, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha)) {
    Failed("(12) ", *this);
  }
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                          float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, float alpha) const {
  if (frameCount <= 0 || (hasSequenceFrames && frame < 0) || kind != SPRITE_KIND_BITMAP) return;
  const float radians = angle * kDegreesToRadians;
  if (!g_CullingOff) {
    const float w = width * xscale, h = height * yscale;
    const float c = std::cos(radians), s = std::sin(radians);
    // The cull circle sits on the middle of the turned piece, with half its diagonal as radius. A
    // 40 x 20 piece unturned is centred at x + 20, y + 10 with radius about 22.4; at 90 degrees
    // the centre moves to x + 10, y - 20.
    if (!Sprite_InViewFrustum(x + (w * c + h * s) * 0.5f, y + (h * c - w * s) * 0.5f,
                              std::sqrt(w * w + h * h) * 0.5f)) {
      return;
    }
  }
  // Comes after the cull test, so the error is raised only for a draw that would be in view.
  if (RefuseNineSlice(*this)) return;
  const SpriteFrameTexture t = GetFrameTexture(Wrap(frame, frameCount));
  if (t.entry == nullptr || !TPageEntry_DrawGeneral(t.entry, left, top, width, height, x, y, xscale, yscale,
                                                    radians, colour1, colour2, colour3, colour4, alpha)) {
    Failed("(14) ", *this);
  }
}

// The four corners are taken as given, with no origin, scale or angle.
void CSprite::DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4, uint32_t colour, float alpha) const {
  if (frameCount <= 0 || (hasSequenceFrames && frame < 0) || kind != SPRITE_KIND_BITMAP) return;
  if (RefuseNineSlice(*this)) return;
  // A sprite without an entry table is skipped silently here, where the other operations report a
  // failure.
  if (frameEntries == nullptr) return;
  const SpriteFrameTexture t = GetFrameTexture(Wrap(frame, frameCount));
  if (t.entry == nullptr || !TPageEntry_DrawPos(t.entry, x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha)) {
    Failed("(5) ", *this);
  }
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour,
                            float alpha) const {
  if (frameCount <= 0 || (hasSequenceFrames && frame < 0) || kind == SPRITE_KIND_SKELETON) return;
  // The sprite's own size is checked along with the wanted one because it is the divisor below.
  // The parameters hide the members, hence this->.
  if (width <= 0 || height <= 0 || this->width <= 0 || this->height <= 0) return;
  if (kind == SPRITE_KIND_VECTOR) {
    Vector_DrawFrame(this, frame, 0, 0, x, y, width / float(this->width), height / float(this->height), 0, colour, alpha);
    return;
  }
  if (NineSliceOn(*this)) {
    // The nine-slice gets the wanted size itself, not a scale.
    nineSlice->Draw(x, y, width, height, 0, colour, alpha, Wrap(frame, frameCount), *this, true);
    return;
  }
  const SpriteFrameTexture t = GetFrameTexture(Wrap(frame, frameCount));
  // The origin is passed as 0, 0, so x, y is the corner and not the origin point. A sprite 32 wide
  // stretched to 80 gets scale 2.5.
  if (t.entry == nullptr || !TPageEntry_DrawExt(t.entry, 0, 0, x, y, width / float(this->width),
                                                height / float(this->height), 0, colour, alpha)) {
    Failed("(10) ", *this);
  }
}

// There is no frustum test, since a circle around x, y would say nothing about the area the tiles
// fill.
void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontal,
                        bool tileVertical, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                        uint32_t colour, float alpha) const {
  if (frameCount <= 0 || (hasSequenceFrames && frame < 0) || kind == SPRITE_KIND_SKELETON) return;
  if (kind == SPRITE_KIND_VECTOR) {
    Vector_DrawTiled(this, frame, x, y, xscale, yscale, tileHorizontal, tileVertical, areaLeft, areaTop, areaWidth,
                     areaHeight, colour, alpha);
    return;
  }
  if (RefuseNineSlice(*this)) return;
  const SpriteFrameTexture t = GetFrameTexture(Wrap(frame, frameCount));
  if (t.entry == nullptr ||
      !TPageEntry_DrawTiled(t.entry, float(originX), float(originY), x, y, xscale, yscale, tileHorizontal,
                            tileVertical, areaLeft, areaTop, areaWidth, areaHeight, colour, alpha)) {
    Failed("(16) ", *this);
  }
}
