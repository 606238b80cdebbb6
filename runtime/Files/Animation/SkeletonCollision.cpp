// Bounds queries and the collision tests of a skeleton instance (each poses the skeleton at the
// given transform first), slot colours, and copying a skeleton from another instance.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonPages.h"
#include "runtime/Files/Animation/SkeletonSkin.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/SpriteMaskSampler.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

// Fills box as left, top, right, bottom and leaves the skeleton posed at the given transform.
bool CSkeletonInstance::GetBoundingBox(float box[4], float f, float x, float y, float xscale, float yscale, float a) {
  if (bounds == nullptr || bounds->polygons.empty()) return false;
  // The drawing instance supplies only the sprite passed to UpdatePose; the instance argument
  // stays null, so this query sends no animation event to it.
  const CSprite* s = g_SkeletonDrawInstance ? Sprite_Get(g_SkeletonDrawInstance->sprite_index) : nullptr;
  UpdatePose(f, x, y, xscale, yscale, a, nullptr, s);
  ApplyWorldTransform();
  box[0] = bounds->minX, box[1] = bounds->minY, box[2] = bounds->maxX, box[3] = bounds->maxY;
  return true;
}

// Measures the pose the skeleton already has, without calling UpdatePose. The outputs are written
// only when the result is true.
bool CSkeletonInstance::GetBoundsMinMax(float* minX, float* minY, float* maxX, float* maxY) {
  ApplyWorldTransform();
  if (bounds == nullptr || bounds->polygons.empty()) return false;
  *minX = bounds->minX, *minY = bounds->minY, *maxX = bounds->maxX, *maxY = bounds->maxY;
  return true;
}

int32_t CSkeletonInstance::GetBoundsCount() {
  ApplyWorldTransform();
  return bounds != nullptr ? int32_t(bounds->polygons.size()) : 0;
}

// name and points lead into the bounds' own storage, so use them before the bounds are next
// updated. count is in points, not floats: 8 stored floats are 4 points.
bool CSkeletonInstance::GetBoundsPolygon(int32_t index, const char** name, int32_t* count, const float** points) {
  ApplyWorldTransform();
  if (bounds == nullptr || index < 0 || size_t(index) >= bounds->polygons.size()) return false;
  *name = bounds->boundingBoxes[size_t(index)]->name.c_str();
  *count = int32_t(bounds->polygons[size_t(index)].vertices.size() / 2);
  *points = bounds->polygons[size_t(index)].vertices.data();
  return true;
}

// Like the other Collides methods, this really moves the skeleton: it stays posed at the given
// transform afterwards. World transforms and bounds are refreshed after the pose, as the polygon
// test reads only the bounds.
bool CSkeletonInstance::CollidesWithPoint(float f, float x, float y, float xscale, float yscale, float a, float px,
                                          float py) {
  if (bounds == nullptr) return false;
  UpdatePose(f, x, y, xscale, yscale, a, nullptr, nullptr);
  ApplyWorldTransform();
  return spSkeletonBounds_containsPoint(bounds, px, py) != nullptr;
}

bool CSkeletonInstance::CollidesWithLine(float f, float x, float y, float xscale, float yscale, float a, float x1,
                                         float y1, float x2, float y2) {
  if (bounds == nullptr) return false;
  UpdatePose(f, x, y, xscale, yscale, a, nullptr, nullptr);
  ApplyWorldTransform();
  return spSkeletonBounds_intersectsSegment(bounds, x1, y1, x2, y2) != nullptr;
}

bool CSkeletonInstance::CollidesWithRectangle(float f, float x, float y, float xscale, float yscale, float a,
                                              float x1, float y1, float x2, float y2) {
  if (bounds == nullptr) return false;
  UpdatePose(f, x, y, xscale, yscale, a, nullptr, nullptr);
  ApplyWorldTransform();
  // One diagonal, then the four sides. The diagonal finds a polygon near the middle that reaches
  // no side: in (0, 0)-(10, 10), a square from (4, 4) to (6, 6) meets only the diagonal.
  const float edges[5][4] = {{x1, y1, x2, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}, {x1, y1, x1, y2}};
  for (const auto& e : edges) {
    if (spSkeletonBounds_intersectsSegment(bounds, e[0], e[1], e[2], e[3]) != nullptr) return true;
  }
  return false;
}

namespace {

// A point taken back from the room into the skeleton's unrotated, unscaled frame about (x, y).
struct FrameMapping {
  float x, y, sin, cos, xscale, yscale;
  bool plain;
  // The angle is in degrees and negated, since the mapping undoes the rotation. At 90 degrees and
  // scale 1, a point 10 above the origin (dx 0, dy -10) maps to u 10, v 0; with an xscale of 2, u
  // is 5.
  FrameMapping(float px, float py, float sx, float sy, float angle)
      : x(px), y(py), sin(std::sin(-angle * kDegreesToRadians)), cos(std::cos(-angle * kDegreesToRadians)),
        xscale(sx), yscale(sy), plain(sx == 1 && sy == 1 && std::fabs(angle) < 1e-4f) {}
  void Map(float px, float py, float* u, float* v) const {
    // Here the result stays in room coordinates, while the general case gives it relative to (x,
    // y). Compare mapped points only with others from the same mapping.
    if (plain) {
      *u = px, *v = py;
      return;
    }
    const float dx = px - x, dy = py - y;
    *u = (dy * sin + dx * cos) / xscale;
    *v = (dy * cos - dx * sin) / yscale;
  }
};

}  // namespace

bool CSkeletonInstance::CollidesWithEllipse(float f, float x, float y, float xscale, float yscale, float a,
                                            float x1, float y1, float x2, float y2) {
  if (bounds == nullptr) return false;
  UpdatePose(f, x, y, xscale, yscale, a, nullptr, nullptr);
  ApplyWorldTransform();
  // A zero scale would make Map divide by zero.
  if (bounds->polygons.empty() || xscale == 0 || yscale == 0) return false;
  // The scan covers only the overlap of the ellipse's rectangle and the bounds box. The corners
  // may come in either order; without an overlap the loops below do not run.
  const float left = std::max(std::min(x1, x2), bounds->minX), right = std::min(std::max(x1, x2), bounds->maxX);
  const float top = std::max(std::min(y1, y2), bounds->minY), bottom = std::min(std::max(y1, y2), bounds->maxY);
  const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x2 - x1) / 2, ry = std::fabs(y2 - y1) / 2;
  // A flat ellipse has no area, and its radius would be a divisor below.
  if (rx <= 0 || ry <= 0) return false;
  // The bounds box in the unrotated frame: a point outside it lies in no polygon.
  const FrameMapping mapping(x, y, xscale, yscale, a);
  // Starts inside out, so the first vertex sets all four sides.
  float boxLeft = INFINITY, boxTop = INFINITY, boxRight = -INFINITY, boxBottom = -INFINITY;
  for (const spPolygon& p : bounds->polygons) {
    for (size_t i = 0; i + 1 < p.vertices.size(); i += 2) {
      float u, v;
      mapping.Map(p.vertices[i], p.vertices[i + 1], &u, &v);
      boxLeft = std::min(boxLeft, u), boxRight = std::max(boxRight, u);
      boxTop = std::min(boxTop, v), boxBottom = std::max(boxBottom, v);
    }
  }
  // Rounding up puts the scan on whole coordinates: from 3.2 to 6.7 it visits 4, 5 and 6. A shape
  // lying between whole points is not hit.
  for (float py = std::ceil(top); py <= bottom; ++py) {
    for (float px = std::ceil(left); px <= right; ++px) {
      const float dx = (px - cx) / rx, dy = (py - cy) / ry;
      // For the rectangle (0, 0)-(10, 6) the centre is (5, 3) and the radii are 5 and 3. Point (1,
      // 1) gives 0.64 + 0.44 = 1.08 and is skipped; (2, 1) gives 0.36 + 0.44 = 0.80 and goes on.
      if (dx * dx + dy * dy > 1) continue;
      float u, v;
      mapping.Map(px, py, &u, &v);
      // A cheap rejection before the polygon test, useful when a rotated skeleton fills little of
      // its room-aligned bounds box.
      if (u < boxLeft || u > boxRight || v < boxTop || v > boxBottom) continue;
      if (spSkeletonBounds_containsPoint(bounds, px, py) != nullptr) return true;
    }
  }
  return false;
}

// Poses both skeletons, then tests each polygon edge of the other against this one's bounds. Both
// stay posed at the transforms given.
bool CSkeletonInstance::CollidesWithSkeleton(float f, float x, float y, float xscale, float yscale, float a,
                                             CSkeletonInstance* other, float of, float ox, float oy, float oxs,
                                             float oys, float oa) {
  if (bounds == nullptr || other == nullptr || other->bounds == nullptr) return false;
  other->UpdatePose(of, ox, oy, oxs, oys, oa, nullptr, nullptr);
  other->ApplyWorldTransform();
  UpdatePose(f, x, y, xscale, yscale, a, nullptr, nullptr);
  ApplyWorldTransform();
  for (const spPolygon& p : other->bounds->polygons) {
    const size_t n = p.vertices.size();
    for (size_t i = 0; i + 1 < n; i += 2) {
      // The remainder closes the polygon: for a triangle with 6 floats, the edge starting at i = 4
      // ends at j = 0.
      const size_t j = (i + 2) % n;
      if (spSkeletonBounds_intersectsSegment(bounds, p.vertices[i], p.vertices[i + 1], p.vertices[j], p.vertices[j + 1])) {
        return true;
      }
    }
  }
  return false;
}

// The cost grows with the area shared by the two boxes, as every whole point in it may be visited;
// the first point that is both on the mask and in a polygon ends the search.
bool CSkeletonInstance::CollidesWithSpriteMask(float f, float x, float y, float xscale, float yscale, float a,
                                               const CSprite* other, int32_t otherFrame, const SpriteBox& otherBox,
                                               float ox, float oy, float oxs, float oys, float oa) {
  if (bounds == nullptr || other == nullptr || other->frameCount <= 0) return false;
  UpdatePose(f, x, y, xscale, yscale, a, nullptr, nullptr);
  ApplyWorldTransform();
  if (bounds->polygons.empty()) return false;
  const sprite_mask::MaskSampler mask(*other, otherFrame, ox, oy, oxs, oys, oa);
  // otherBox must already be the other sprite's box in room coordinates at the same transform,
  // since it limits which mask points are looked at.
  const float left = std::ceil(std::max(bounds->minX, otherBox.left)), right = std::min(bounds->maxX, otherBox.right);
  const float top = std::ceil(std::max(bounds->minY, otherBox.top)), bottom = std::min(bounds->maxY, otherBox.bottom);
  for (float py = top; py <= bottom; ++py) {
    for (float px = left; px <= right; ++px) {
      if (mask.Solid(px, py) && spSkeletonBounds_containsPoint(bounds, px, py) != nullptr) return true;
    }
  }
  return false;
}

double CSkeletonInstance::GetSlotColour(const char* slot) const {
  const spSlot* s = skeleton != nullptr ? spSkeleton_findSlot(skeleton, slot) : nullptr;
  // All bits set, the same value as an opaque white slot, so callers cannot tell a missing slot
  // from a white one.
  if (s == nullptr) return 4294967295.0;
  spColor c = s->color;
  // Clamps a copy, leaving the slot as it is. A component above 1 would otherwise spill into the
  // next byte of the word.
  spColor_clamp(&c);
  // Red is the low byte and the top byte is always 255, whatever the slot's alpha; GetSlotAlpha
  // reports that. r 1, g 0.5, b 0 gives 0xFF007FFF, as 127.5 is cut to 127.
  const uint32_t word = 255u << 24 | uint32_t(c.b * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.r * 255);
  return double(word);
}

float CSkeletonInstance::GetSlotAlpha(const char* slot) const {
  const spSlot* s = skeleton != nullptr ? spSkeleton_findSlot(skeleton, slot) : nullptr;
  return s != nullptr ? s->color.a : 1.0f;
}

// Alpha keeps its value and the top byte of colour is ignored, so a word from GetSlotColour can be
// passed straight back.
void CSkeletonInstance::SetSlotColour(const char* slot, uint32_t colour) {
  spSlot* s = skeleton != nullptr ? spSkeleton_findSlot(skeleton, slot) : nullptr;
  if (s == nullptr) return;
  s->color.r = float(colour & 0xFF) / 255.0f;
  s->color.g = float((colour >> 8) & 0xFF) / 255.0f;
  s->color.b = float((colour >> 16) & 0xFF) / 255.0f;
}

void CSkeletonInstance::SetSlotAlpha(const char* slot, float alpha) {
  spSlot* s = skeleton != nullptr ? spSkeleton_findSlot(skeleton, slot) : nullptr;
  if (s != nullptr) s->color.a = alpha;
}

// Rebuilds this instance from the other's sprite, then replays its state through the ordinary
// setters. The order matters: SetAttachment needs a skin to be set and finds custom attachments by
// name, so the slots come after both.
void CSkeletonInstance::CopyFrom(const CSkeletonInstance& other) {
  Free();
  Init(other.sprite);
  if (skeleton == nullptr || other.skeleton == nullptr) return;
  const char* playing = other.GetTrackAnimationName(0);
  // Only track 0 is carried over, and it always loops here. An empty name means nothing is
  // playing.
  if (*playing != 0) SetAnimation(playing, true, nullptr);
  if (other.customSkin != nullptr) {
    SetCustomSkin(other.customSkin);
  } else {
    const char* skin = other.skeleton->skin != nullptr ? other.skeleton->skin->name.c_str() : nullptr;
    SetSkinByName(skin);
  }
  // The custom attachments again, on the same textures and geometry.
  for (const spAttachment* a : other.customAttachments) {
    // Reads the texture index back from the page record; -1 stands for a page without one.
    // AddAttachment then builds a separate atlas and record, so each instance frees its own.
    const auto* record = static_cast<const SkeletonPageTexture*>(a->page->rendererObject);
    const spAtlasRegion& r = *a->region;
    const uint32_t colour = uint32_t(a->color.r * 255) | uint32_t(a->color.g * 255) << 8 | uint32_t(a->color.b * 255) << 16;
    AddAttachment(a->name.c_str(), a->path.c_str(), record ? record->texture : -1, r.width, r.height, r.u, r.v, r.u2,
                  r.v2, a->x, a->y, a->scaleX, a->scaleY, a->rotation, colour, a->color.a, true);
  }
  // Every slot shows what the other's shows.
  for (size_t i = 0; i < skeleton->slots.size() && i < other.skeleton->slots.size(); ++i) {
    const spAttachment* shown = other.skeleton->slots[i].attachment;
    SetAttachment(skeletonData->slots[i].name.c_str(), shown ? shown->name.c_str() : nullptr, false);
  }
  stateData->mixes = other.stateData->mixes;
  drawCollision = other.drawCollision;
  // Set only for the UpdatePose below. The copy ends with dirty and direction at 0, whatever the
  // other instance holds.
  dirty = 1;
  // Position and scale are read from the other's skeleton, but the angle from the instance, which
  // keeps it in a field of its own.
  UpdatePose(other.frame, other.skeleton->x, other.skeleton->y, other.skeleton->scaleX, other.skeleton->scaleY,
             other.angle, nullptr, nullptr);
  direction = 0;
  dirty = 0;
}
