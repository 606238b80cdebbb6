// The posed skeleton: bones and slots made from the setup data, skins, world transforms with the
// five inherit modes, and the world vertices of attachments.
#include <cmath>

#include "runtime/Files/Animation/SkeletonKit.h"

namespace {

constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadDeg = 180.0f / 3.14159265358979323846f;
// Shared by all skeletons; a change shows only at the next spSkeleton_updateWorldTransform,
// because UpdateBone reads it while building the matrices.
int g_YDown = 0;

float CosDeg(float d) { return std::cos(d * kDegRad); }
float SinDeg(float d) { return std::sin(d * kDegRad); }

// Builds the bone's world matrix from its local pose. (a, c) is the world image of the local x
// axis and (b, d) that of the y axis, so a local point maps to (a * x + b * y + worldX, c * x + d
// * y + worldY). The parent's matrix is read as it stands, so the parent must have been updated
// first.
void UpdateBone(spSkeleton* sk, spBone& bone) {
  bone.ax = bone.x, bone.ay = bone.y, bone.arotation = bone.rotation;
  bone.ascaleX = bone.scaleX, bone.ascaleY = bone.scaleY, bone.ashearX = bone.shearX, bone.ashearY = bone.shearY;
  const float sx = sk->scaleX, sy = g_YDown ? -sk->scaleY : sk->scaleY;
  // The y axis stands 90 degrees ahead of the x axis and only shearY tilts it. With rotation and
  // shear 0 this is 90, which gives b = 0 and d = scaleY before the skeleton scale.
  const float rotationY = bone.rotation + 90 + bone.shearY;
  // A negative parent marks a root. Skeleton scale and position enter here, and children receive
  // them through the parent matrix.
  if (bone.parent < 0) {
    bone.a = CosDeg(bone.rotation + bone.shearX) * bone.scaleX * sx;
    bone.b = CosDeg(rotationY) * bone.scaleY * sx;
    bone.c = SinDeg(bone.rotation + bone.shearX) * bone.scaleX * sy;
    bone.d = SinDeg(rotationY) * bone.scaleY * sy;
    bone.worldX = bone.x * sx + sk->x;
    bone.worldY = bone.y * sy + sk->y;
    return;
  }
  const spBone& p = sk->bones[size_t(bone.parent)];
  float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
  // The position goes through the full parent matrix in every mode; the modes below change only
  // how a, b, c and d are made.
  bone.worldX = pa * bone.x + pb * bone.y + p.worldX;
  bone.worldY = pc * bone.x + pd * bone.y + p.worldY;
  switch (bone.data->transformMode) {
    // Parent matrix times local matrix. It returns early because the parent already carries the
    // skeleton scale, and the last line of the function would apply it a second time.
    case SP_INHERIT_NORMAL: {
      const float la = CosDeg(bone.rotation + bone.shearX) * bone.scaleX, lb = CosDeg(rotationY) * bone.scaleY;
      const float lc = SinDeg(bone.rotation + bone.shearX) * bone.scaleX, ld = SinDeg(rotationY) * bone.scaleY;
      bone.a = pa * la + pb * lc, bone.b = pa * lb + pb * ld;
      bone.c = pc * la + pd * lc, bone.d = pc * lb + pd * ld;
      return;
    }
    case SP_INHERIT_ONLY_TRANSLATION:
      bone.a = CosDeg(bone.rotation + bone.shearX) * bone.scaleX, bone.b = CosDeg(rotationY) * bone.scaleY;
      bone.c = SinDeg(bone.rotation + bone.shearX) * bone.scaleX, bone.d = SinDeg(rotationY) * bone.scaleY;
      break;
    case SP_INHERIT_NO_ROTATION_OR_REFLECTION: {
      // The squared length of the parent's x axis decides whether that axis can supply a
      // direction.
      float s = pa * pa + pc * pc, prx;
      if (s > 0.0001f) {
        // The determinant over the squared length gives the y scale relative to the x scale, and
        // fabs drops a reflection. For pa = 2, pd = -3, pb = pc = 0 and skeleton scale 1, s is 6 /
        // 4 = 1.5 and pd becomes 2 * 1.5 = 3.
        s = std::fabs(pa * pd - pb * pc) / s;
        pa /= sx, pc /= sy;
        pb = pc * s, pd = pa * s;
        prx = std::atan2(pc, pa) * kRadDeg;
      } else {
        // The x axis has collapsed to almost nothing, so the parent's angle is taken from its y
        // axis instead.
        pa = 0, pc = 0;
        prx = 90 - std::atan2(pd, pb) * kRadDeg;
      }
      // Subtracting the parent's angle cancels the turn that the product below adds: under a
      // parent turned by 30, a bone at 10 uses -20 and ends at 10 in the world.
      const float rx = bone.rotation + bone.shearX - prx, ry = bone.rotation + bone.shearY - prx + 90;
      const float la = CosDeg(rx) * bone.scaleX, lb = CosDeg(ry) * bone.scaleY;
      const float lc = SinDeg(rx) * bone.scaleX, ld = SinDeg(ry) * bone.scaleY;
      bone.a = pa * la - pb * lc, bone.b = pa * lb - pb * ld;
      bone.c = pc * la + pd * lc, bone.d = pc * lb + pd * ld;
      break;
    }
    case SP_INHERIT_NO_SCALE:
    case SP_INHERIT_NO_SCALE_OR_REFLECTION: {
      const float cosine = CosDeg(bone.rotation), sine = SinDeg(bone.rotation);
      // The bone's rotated x axis as the parent maps it, with the skeleton scale divided out
      // because it is multiplied back at the end.
      float za = (pa * cosine + pb * sine) / sx, zc = (pc * cosine + pd * sine) / sy;
      float s = std::sqrt(za * za + zc * zc);
      // Scales the axis to length 1, which removes the parent's scale. A nearly zero axis is not
      // inverted, so there is no division by zero.
      if (s > 0.00001f) s = 1 / s;
      za *= s, zc *= s;
      s = std::sqrt(za * za + zc * zc);
      // Only SP_INHERIT_NO_SCALE keeps a parent's reflection, by reversing the y axis. The
      // determinant's sign is compared with the sign the skeleton scale alone would give: with sx
      // = 1 and sy = -1 a negative determinant is expected and nothing is reversed.
      if (bone.data->transformMode == SP_INHERIT_NO_SCALE && (pa * pd - pb * pc < 0) != ((sx < 0) != (sy < 0))) s = -s;
      const float r = 3.14159265358979323846f / 2 + std::atan2(zc, za);
      const float zb = std::cos(r) * s, zd = std::sin(r) * s;
      // Rotation is already contained in za and zc, so the local part has only shear and scale.
      const float la = CosDeg(bone.shearX) * bone.scaleX, lb = CosDeg(90 + bone.shearY) * bone.scaleY;
      const float lc = SinDeg(bone.shearX) * bone.scaleX, ld = SinDeg(90 + bone.shearY) * bone.scaleY;
      bone.a = za * la + zb * lc, bone.b = za * lb + zb * ld;
      bone.c = zc * la + zd * lc, bone.d = zc * lb + zd * ld;
      break;
    }
  }
  // Reached by the modes whose matrix was built without the skeleton scale. sx belongs to the
  // world x row (a, b) and sy to the world y row (c, d).
  bone.a *= sx, bone.b *= sx, bone.c *= sy, bone.d *= sy;
}

}  // namespace

void spBone_setYDown(int yDown) { g_YDown = yDown; }

// The bones and slots keep pointers into the setup data, so the data must outlive the skeleton and
// its bone and slot arrays must not be reallocated. The world matrices are not computed here.
spSkeleton* spSkeleton_create(spSkeletonData* data) {
  if (data == nullptr) return nullptr;
  auto* sk = new spSkeleton();
  sk->data = data;
  sk->bones.reserve(data->bones.size());
  // Same order as the data, so an index found in the data, or a parent index, is valid in the
  // skeleton's own array too.
  for (const spBoneData& b : data->bones) {
    spBone bone;
    bone.data = &b, bone.parent = b.parent;
    sk->bones.push_back(bone);
  }
  for (const spSlotData& s : data->slots) sk->slots.push_back(spSlot{&s, s.bone, {}, {}, nullptr});
  spSkeleton_setBonesToSetupPose(sk);
  spSkeleton_setSlotsToSetupPose(sk);
  return sk;
}

void spSkeleton_dispose(spSkeleton* skeleton) { delete skeleton; }

spBone* spSkeleton_findBone(spSkeleton* skeleton, const char* name) {
  const int i = name ? spSkeletonData_findBoneIndex(skeleton->data, name) : -1;
  return i >= 0 ? &skeleton->bones[size_t(i)] : nullptr;
}

spSlot* spSkeleton_findSlot(spSkeleton* skeleton, const char* name) {
  const int i = name ? spSkeletonData_findSlotIndex(skeleton->data, name) : -1;
  return i >= 0 ? &skeleton->slots[size_t(i)] : nullptr;
}

// Resets local values only; the world matrices stay as they were until the next
// spSkeleton_updateWorldTransform.
void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton) {
  for (spBone& b : skeleton->bones) {
    const spBoneData& d = *b.data;
    b.x = d.x, b.y = d.y, b.rotation = d.rotation, b.scaleX = d.scaleX, b.scaleY = d.scaleY;
    b.shearX = d.shearX, b.shearY = d.shearY;
  }
}

// Also puts the draw order back to slot order. Attachments are looked up through the current skin,
// so the result depends on the skin set before the call.
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton) {
  skeleton->drawOrder.resize(skeleton->slots.size());
  for (size_t i = 0; i < skeleton->slots.size(); ++i) {
    spSlot& s = skeleton->slots[i];
    skeleton->drawOrder[i] = int(i);
    s.color = s.data->color;
    s.dark = s.data->hasDark ? s.data->dark : spColor{0, 0, 0, 0};
    s.attachment = s.data->attachmentName.empty()
                       ? nullptr
                       : spSkeleton_getAttachment(skeleton, int(i), s.data->attachmentName.c_str());
  }
}

// Setting a null skin changes no slot: each keeps the attachment it shows.
void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin) {
  if (skin == skeleton->skin) return;
  if (skin != nullptr) {
    if (skeleton->skin != nullptr) {
      // Slots showing an attachment of the old skin show the new skin's of that name.
      for (const spSkinEntry& e : skeleton->skin->entries) {
        spSlot& slot = skeleton->slots[size_t(e.slot)];
        // A slot that has since been given another attachment, or none, is left alone.
        if (slot.attachment != e.attachment) continue;
        // Without an entry of that name in the new skin the slot goes on pointing at the old
        // skin's attachment, so that skin must stay alive.
        if (spAttachment* a = spSkin_getAttachment(skin, e.slot, e.name.c_str())) slot.attachment = a;
      }
    } else {
      // With no previous skin to compare, the setup attachment names are looked up, and a match
      // replaces whatever the slot shows now.
      for (size_t i = 0; i < skeleton->slots.size(); ++i) {
        spSlot& slot = skeleton->slots[i];
        if (slot.data->attachmentName.empty()) continue;
        if (spAttachment* a = spSkin_getAttachment(skin, int(i), slot.data->attachmentName.c_str())) {
          slot.attachment = a;
        }
      }
    }
  }
  skeleton->skin = skin;
}

bool spSkeleton_setSkinByName(spSkeleton* skeleton, const char* name) {
  spSkin* skin = spSkeletonData_findSkin(skeleton->data, name);
  if (skin == nullptr) return false;
  spSkeleton_setSkin(skeleton, skin);
  return true;
}

// The current skin wins; the default skin supplies what it lacks.
spAttachment* spSkeleton_getAttachment(const spSkeleton* skeleton, int slot, const char* name) {
  if (spAttachment* a = spSkin_getAttachment(skeleton->skin, slot, name)) return a;
  return spSkin_getAttachment(skeleton->data->defaultSkin, slot, name);
}

// A single pass in array order, which needs each parent to stand before its children.
void spSkeleton_updateWorldTransform(spSkeleton* skeleton) {
  for (spBone& b : skeleton->bones) UpdateBone(skeleton, b);
}

float spBone_getWorldRotationX(const spBone* b) { return std::atan2(b->c, b->a) * kRadDeg; }
float spBone_getWorldRotationY(const spBone* b) { return std::atan2(b->d, b->b) * kRadDeg; }
// A length, so a mirrored axis still gives a positive scale: a = -2, c = 0 reads as scale 2 with
// world rotation 180.
float spBone_getWorldScaleX(const spBone* b) { return std::sqrt(b->a * b->a + b->c * b->c); }
float spBone_getWorldScaleY(const spBone* b) { return std::sqrt(b->b * b->b + b->d * b->d); }

// Applies the inverse of the 2x2 matrix after removing the position. With a = 2, d = 4, b = c = 0
// and the bone at (10, 0), world (14, 8) gives local (2, 2). A matrix without an inverse gives (0,
// 0).
void spBone_worldToLocal(const spBone* b, float worldX, float worldY, float* localX, float* localY) {
  const float det = b->a * b->d - b->b * b->c;
  const float inv = det != 0 ? 1 / det : 0;
  const float x = worldX - b->worldX, y = worldY - b->worldY;
  *localX = x * b->d * inv - y * b->b * inv;
  *localY = y * b->a * inv - x * b->c * inv;
}

// Fills the corner offsets that spRegionAttachment_computeWorldVertices reads, so it has to run
// again after a change of size, scale, rotation, position or region.
void spRegionAttachment_updateOffset(spAttachment* r) {
  const spAtlasRegion* g = r->region;
  const float ow = g && g->originalWidth > 0 ? float(g->originalWidth) : r->width;
  const float oh = g && g->originalHeight > 0 ? float(g->originalHeight) : r->height;
  const float rw = g ? float(g->width) : r->width, rh = g ? float(g->height) : r->height;
  const float ox = g ? float(g->offsetX) : 0, oy = g ? float(g->offsetY) : 0;
  // Attachment units per image pixel. Width 100 over an original width of 50 gives 2; with offsetX
  // 5 and a region 40 wide, the corners run from -50 + 10 = -40 to 40.
  const float sx = ow != 0 ? r->width / ow * r->scaleX : 0, sy = oh != 0 ? r->height / oh * r->scaleY : 0;
  const float lx = -r->width / 2 * r->scaleX + ox * sx, ly = -r->height / 2 * r->scaleY + oy * sy;
  const float lx2 = lx + rw * sx, ly2 = ly + rh * sy;
  const float c = CosDeg(r->rotation), s = SinDeg(r->rotation);
  // Corners bottom-left, top-left, top-right, bottom-right of the y-up attachment space.
  const float xs[4] = {lx, lx, lx2, lx2}, ys[4] = {ly, ly2, ly2, ly};
  for (int i = 0; i < 4; ++i) {
    r->offset[i * 2] = xs[i] * c - ys[i] * s + r->x;
    r->offset[i * 2 + 1] = ys[i] * c + xs[i] * s + r->y;
  }
  if (g == nullptr) return;
  // In a region stored turned, each corner takes the texture pair that the corner before it has in
  // the unturned table, so bottom-left gets (u2, v2).
  if (g->degrees == 90) {
    const float uv[8] = {g->u2, g->v2, g->u, g->v2, g->u, g->v, g->u2, g->v};
    for (int i = 0; i < 8; ++i) r->uvs8[i] = uv[i];
  } else {
    const float uv[8] = {g->u, g->v2, g->u, g->v, g->u2, g->v, g->u2, g->v2};
    for (int i = 0; i < 8; ++i) r->uvs8[i] = uv[i];
  }
}

// Writes 8 floats to out, in the corner order of the offsets.
void spRegionAttachment_computeWorldVertices(const spAttachment* r, const spBone* b, float* out) {
  for (int i = 0; i < 4; ++i) {
    const float x = r->offset[i * 2], y = r->offset[i * 2 + 1];
    out[i * 2] = x * b->a + y * b->b + b->worldX;
    out[i * 2 + 1] = x * b->c + y * b->d + b->worldY;
  }
}

// Writes worldVerticesLength floats, two for each point, so out must have that much room.
void spVertexAttachment_computeWorldVertices(const spAttachment* a, const spSkeleton* sk, const spSlot* slot,
                                             float* out) {
  if (a->bones.empty()) {
    const spBone& b = sk->bones[size_t(slot->bone)];
    for (int i = 0; i + 1 < a->worldVerticesLength; i += 2) {
      const float x = a->vertices[size_t(i)], y = a->vertices[size_t(i) + 1];
      out[i] = x * b.a + y * b.b + b.worldX;
      out[i + 1] = x * b.c + y * b.d + b.worldY;
    }
    return;
  }
  // Weighted layout: for each point, bones holds a count followed by that many bone indices, and
  // vertices holds x, y and weight for each of them. Bones 2, 0, 3 move v by 3 and f by 6. The
  // weights are not normalised here, so their sum scales the result.
  size_t v = 0, f = 0;
  for (int w = 0; w < a->worldVerticesLength; w += 2) {
    float wx = 0, wy = 0;
    const int count = a->bones[v++];
    for (int k = 0; k < count; ++k, f += 3) {
      const spBone& b = sk->bones[size_t(a->bones[v++])];
      const float x = a->vertices[f], y = a->vertices[f + 1], weight = a->vertices[f + 2];
      wx += (x * b.a + y * b.b + b.worldX) * weight;
      wy += (x * b.c + y * b.d + b.worldY) * weight;
    }
    out[w] = wx, out[w + 1] = wy;
  }
}
