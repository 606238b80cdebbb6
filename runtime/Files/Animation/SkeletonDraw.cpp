// Drawing posed skeletons through the vertex batch: every slot in draw order as a textured
// triangle list (clipped while a clipping attachment is active), the slot blend modes, the
// collision outline, and the draw entry points of the sprite and the draw built-ins.
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Animation/SkeletonKit.h"
#include "runtime/Files/Animation/SkeletonPages.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// Turns a posed skeleton into batched triangles and offers the entry points that pose one first.
// Each entry point picks an instance's own skeleton, a temporary one or a copy, sets animation and
// skin, runs UpdatePose and then hands the result to Skeleton_DrawSlots or to the outline. The
// slot loop computes world vertices into a shared scratch buffer, clips them if a clip is active,
// maps the uvs to the texture and emits them. World transforms must therefore be current before
// drawing, and slots must be visited in draw order because clipping carries over from one slot to
// the next.
struct SkeletonVertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// The shared scratch buffer of world vertices, grown to a power of two.
std::vector<float> g_World;
// The contents last only until the next call, since every caller gets the same storage and growth
// may move it. A request for 20 floats makes the buffer 32 long, and it never shrinks.
float* Scratch(size_t floats) {
  if (g_World.size() < floats) {
    size_t n = 16;
    while (n < floats) n <<= 1;
    g_World.resize(n);
  }
  return g_World.data();
}

// Two triangles that share the edge between corners 0 and 2, so a region can go through the same
// indexed path as a mesh.
constexpr uint16_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};

// Blend factors (source, destination) per slot blend mode, straight and premultiplied alpha.
constexpr int32_t kBlend[2][4][2] = {{{5, 6}, {5, 2}, {9, 6}, {2, 4}}, {{2, 6}, {2, 2}, {9, 6}, {2, 4}}};

// The texture page and the mapping of atlas-page uvs to texture uvs of an attachment.
struct PageMapping {
  TexturePage* page = nullptr;
  // The defaults leave uvs unchanged: offset 0 and scale 1.
  float u0 = 0, v0 = 0, us = 1, vs = 1;
};

// False means the attachment is not drawn this time. The output is written only after every check
// has passed.
bool MapPage(const spAttachment* a, PageMapping* out) {
  if (a->page == nullptr) return false;
  const auto* record = static_cast<const SkeletonPageTexture*>(a->page->rendererObject);
  if (record == nullptr) return false;
  // A page packed into a larger texture page is found through its entry; otherwise the record
  // names its own texture.
  const int32_t index = record->entry != nullptr ? record->entry->textureIndex : record->texture;
  if (index < 0 || !Texture_RequestLoad(index, false, false, false, true)) return false;
  const TextureEntry* t = Texture_Get(index);
  if (t == nullptr || t->page == nullptr) return false;
  out->page = t->page;
  if (record->entry != nullptr) {
    const TPageEntry* e = record->entry;
    // The entry's rectangle becomes an offset and a scale. With sourceX 256, sourceWidth 512 and a
    // reciprocal width of 1/1024, u0 is 0.25 and us is 0.5, so an atlas u of 0.5 lands at 0.5.
    out->u0 = float(e->sourceX) * t->reciprocalWidth, out->v0 = float(e->sourceY) * t->reciprocalHeight;
    out->us = float(e->sourceWidth) * t->reciprocalWidth, out->vs = float(e->sourceHeight) * t->reciprocalHeight;
  } else {
    out->u0 = out->v0 = 0;
    // Scales by the image's share of the texture surface; when both have the same size the factor
    // is 1.
    out->us = float(t->width) * t->reciprocalWidth, out->vs = float(t->height) * t->reciprocalHeight;
  }
  return true;
}

// The tint-black constant of the current game shader: looked up again when the shader changes,
// written (after a batch flush) only when the tint differs from the one last sent.
struct TintBlack {
  const ShaderRecord* shader = nullptr;
  const ShaderProgram* program = nullptr;  // a record made again at the same place has another
  // A negative value means there is no constant to write, and the slot loop then skips SendTint.
  int32_t constant = -1;
  // Forces the next send even if the values match `sent`, because those went to a different
  // shader.
  bool resend = false;
  float sent[4] = {};
};
TintBlack g_Tint;

// Runs once per skeleton, before the slot loop, so the constant lookup is not repeated for each
// slot.
void WatchShader() {
  ShaderRecord* current = ShaderM_GetCurrent();
  const ShaderProgram* program = current != nullptr ? ShaderM_GetProgram(current) : nullptr;
  if (current == g_Tint.shader && program == g_Tint.program) return;
  g_Tint.shader = current, g_Tint.program = program;
  g_Tint.constant = current != nullptr ? ShaderM_FindConstant(current, "kw_SpineTintBlackColour") : -1;
  g_Tint.resend = true;
}

// Needs a valid constant index, which the slot loop checks before calling.
void SendTint(const spSlot& slot, float dr, float dg, float db, float alpha) {
  const bool dark = slot.data->hasDark;
  // A slot without a dark colour sends black, so a tint left by an earlier slot does not carry
  // over. The fourth value is the draw alpha alone, without the slot's or skeleton's alpha.
  const float tint[4] = {dark ? slot.dark.r * dr : 0, dark ? slot.dark.g * dg : 0, dark ? slot.dark.b * db : 0, alpha};
  if (!g_Tint.resend && std::memcmp(tint, g_Tint.sent, sizeof tint) == 0) return;
  // Vertices already batched belong to the old tint, so they have to be drawn before the constant
  // changes.
  VertexBuilder_Flush();
  const double values[4] = {tint[0], tint[1], tint[2], tint[3]};
  ShaderM_SetConstantF(g_Tint.constant, 4, values);
  std::memcpy(g_Tint.sent, tint, sizeof tint);
  g_Tint.resend = false;
}

// Truncates rather than rounds: 0.5 gives 127. Inputs belong in 0 to 1, since the mask keeps the
// low eight bits instead of clamping.
uint32_t Channel(float v) { return uint32_t(int32_t(v * 255.0f)) & 0xFFu; }

// Expands the indices into a plain list, so `count` is the number of indices and also of vertices
// reserved. Positions and uvs are both x, y pairs addressed by the same index.
void Emit(const PageMapping& m, const float* world, const float* uvs, const uint16_t* triangles, int32_t count,
          uint32_t colour) {
  auto* v = static_cast<SkeletonVertex*>(VertexBuilder_Reserve(kPrimTriangleList, m.page, kVertexFormatTextured, count));
  if (v == nullptr) return;
  const float z = g_TextureQuadDepth;
  for (int32_t i = 0; i < count; ++i) {
    const size_t k = triangles[i];
    v[i] = {m.u0 + uvs[k * 2] * m.us, m.v0 + uvs[k * 2 + 1] * m.vs, colour, world[k * 2], world[k * 2 + 1], z};
  }
}

}  // namespace

// `sprite` must not be null, while a null skeleton draws nothing. Bone world transforms are read
// as they stand, so ApplyWorldTransform has to have run.
void Skeleton_DrawSlots(CSkeletonSprite* sprite, spSkeleton* skeleton, uint32_t colour, float alpha) {
  if (skeleton == nullptr) return;
  const bool blendModes = g_DrawSwitches.skeletonBlendModes;
  int32_t saved[4] = {};
  constexpr int32_t kStates[4] = {6, 7, 34, 35};
  if (blendModes) {
    // The four states are kept so that the caller's blending can be put back after the last slot.
    for (int i = 0; i < 4; ++i) saved[i] = g_RenderStateManager.GetRenderState(kStates[i]);
  }
  // Red is in the low byte: colour 0x0080FF gives dr 1, dg about 0.502 and db 0.
  const float dr = float(colour & 0xFF) / 255.0f, dg = float((colour >> 8) & 0xFF) / 255.0f,
              db = float((colour >> 16) & 0xFF) / 255.0f;
  WatchShader();
  for (int slotIndex : skeleton->drawOrder) {
    spSlot& slot = skeleton->slots[size_t(slotIndex)];
    const spAttachment* a = slot.attachment;
    if (a == nullptr) {
      // An empty slot can still be the one where a clip ends, so the clipper has to be told about
      // it too.
      if (sprite->clipper) spSkeletonClipping_clipEnd(sprite->clipper, &slot);
      continue;
    }
    if (blendModes) {
      // The rows follow the order of spBlendMode. Premultiplied alpha changes only the source
      // factor of the normal and additive rows, for example 5, 6 against 2, 6 for normal.
      const int32_t* f = kBlend[sprite->premultiplied ? 1 : 0][slot.data->blendMode];
      g_RenderStateManager.SetRenderState(6, f[0]);
      g_RenderStateManager.SetRenderState(34, f[0]);
      g_RenderStateManager.SetRenderState(7, f[1]);
      g_RenderStateManager.SetRenderState(35, f[1]);
    }
    const spColor& k = skeleton->color;
    const bool coloured = a->type == SP_ATTACHMENT_REGION || a->type == SP_ATTACHMENT_MESH;
    // Other attachment types use the default white, which leaves the product below unchanged.
    const spColor ac = coloured ? a->color : spColor{};
    // Packs alpha into the top byte and red into the low one. Skeleton alpha 1, slot 0.5,
    // attachment 1 and draw alpha 0.5 multiply to 0.25, which is stored as 63.
    const uint32_t vertexColour = Channel(k.a * slot.color.a * ac.a * alpha) << 24 |
                                  Channel(k.b * slot.color.b * ac.b * db) << 16 |
                                  Channel(k.g * slot.color.g * ac.g * dg) << 8 | Channel(k.r * slot.color.r * ac.r * dr);
    if (g_Tint.constant >= 0) SendTint(slot, dr, dg, db, alpha);
    const float* world = nullptr;
    const float* uvs = nullptr;
    const uint16_t* triangles = nullptr;
    int32_t vertexFloats = 0, indexCount = 0;
    if (a->type == SP_ATTACHMENT_REGION) {
      float* w = Scratch(8);
      spRegionAttachment_computeWorldVertices(a, &skeleton->bones[size_t(slot.bone)], w);
      world = w, uvs = a->uvs8, triangles = kQuadTriangles, vertexFloats = 8, indexCount = 6;
    } else if (a->type == SP_ATTACHMENT_MESH) {
      // The attachment's length is already in floats, not vertices, so it is the size the scratch
      // buffer needs.
      float* w = Scratch(size_t(a->worldVerticesLength));
      spVertexAttachment_computeWorldVertices(a, skeleton, &slot, w);
      world = w, uvs = a->uvs.data(), triangles = a->triangles.data();
      vertexFloats = a->worldVerticesLength, indexCount = int32_t(a->triangles.size());
    } else if (a->type == SP_ATTACHMENT_CLIPPING) {
      // Made on first use and kept by the sprite, so its later draws share it and must not inherit
      // an open clip.
      if (sprite->clipper == nullptr) sprite->clipper = spSkeletonClipping_create();
      spSkeletonClipping_clipStart(sprite->clipper, skeleton, &slot, a);
      // Leaves before the clipEnd at the bottom of the loop, so the clip just started applies to
      // the slots that follow.
      continue;
    }
    // Clipped geometry replaces all three pointers and the index count. They point into the
    // clipper's own vectors, so Emit has to consume them before the next clipTriangles call.
    if (world != nullptr && sprite->clipper != nullptr && spSkeletonClipping_isClipping(sprite->clipper)) {
      spSkeletonClipping_clipTriangles(sprite->clipper, world, triangles, indexCount / 3, uvs);
      world = sprite->clipper->clippedVertices.data();
      uvs = sprite->clipper->clippedUVs.data();
      triangles = sprite->clipper->clippedTriangles.data();
      indexCount = int32_t(sprite->clipper->clippedTriangles.size());
    }
    PageMapping mapping;
    // A bounding box leaves `world` null and is not drawn. Geometry clipped away entirely is
    // stopped by the index count, as vertexFloats still holds the size before clipping.
    if (world != nullptr && vertexFloats > 0 && indexCount > 0 && MapPage(a, &mapping)) {
      Emit(mapping, world, uvs, triangles, indexCount, vertexColour);
    }
    if (sprite->clipper) spSkeletonClipping_clipEnd(sprite->clipper, &slot);
  }
  // Closes a clip whose end slot did not come up in the draw order; otherwise it would cut the
  // next skeleton drawn with this sprite.
  if (sprite->clipper) spSkeletonClipping_clipEnd2(sprite->clipper);
  if (blendModes) {
    for (int i = 0; i < 4; ++i) g_RenderStateManager.SetRenderState(kStates[i], saved[i]);
  }
}

// Draws the box around everything first, then each polygon. The bounds are in world space as of
// the last ApplyWorldTransform.
void Skeleton_DrawCollisionOutline(spSkeletonBounds* bounds) {
  if (bounds == nullptr) return;
  Draw_Line(bounds->minX, bounds->maxY, bounds->minX, bounds->minY);
  Draw_Line(bounds->minX, bounds->maxY, bounds->maxX, bounds->maxY);
  Draw_Line(bounds->maxX, bounds->maxY, bounds->maxX, bounds->minY);
  Draw_Line(bounds->minX, bounds->minY, bounds->maxX, bounds->minY);
  for (const spPolygon& p : bounds->polygons) {
    const size_t n = p.vertices.size();
    for (size_t i = 0; i + 1 < n; i += 2) {
      // Wraps to the first point to close the shape: with four points n is 8, and i = 6 gives j =
      // 0.
      const size_t j = (i + 2) % n;
      Draw_Line(p.vertices[i], p.vertices[i + 1], p.vertices[j], p.vertices[j + 1]);
    }
  }
}

void CSkeletonSprite::Draw(const CSprite* s, float frame, float x, float y, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha) {
  spBone_setYDown(1);
  CInstance* instance = g_SkeletonDrawInstance;
  // The instance's skeleton is used only if its sprite_index is this sprite; drawing another
  // sprite from the same instance must not disturb its pose.
  CSkeletonInstance* own = instance != nullptr && instance->sprite_index == s->index ? instance->GetSkeleton() : nullptr;
  if (own == nullptr) {
    DrawAnimated(s, nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
    return;
  }
  // Passing the instance makes UpdatePose raise the animation update event and always finish with
  // a world transform, so none is needed here.
  own->UpdatePose(frame, x, y, xscale, yscale, angle, instance, s);
  Skeleton_DrawSlots(this, own->skeleton, colour, alpha);
  if (own->drawCollision) Skeleton_DrawCollisionOutline(own->bounds);
}

// With an instance that has a skeleton, the changes stay on that skeleton after the draw. Without
// one, a temporary skeleton is posed and dropped.
void CSkeletonSprite::DrawAnimated(const CSprite* s, const char* animation, const char* skin, float frame, float x,
                                   float y, float xscale, float yscale, float angle, uint32_t colour, float alpha,
                                   CInstance* instance) {
  spBone_setYDown(1);
  CSkeletonInstance temporary;
  CSkeletonInstance* use = instance != nullptr ? instance->GetSkeleton() : nullptr;
  if (use == nullptr) {
    temporary.Init(this);
    use = &temporary;
  }
  const spAnimation* before = use->currentAnimation;
  if (animation != nullptr && *animation != 0) {
    // Setting the animation that is already playing would restart it, so the names are compared
    // first.
    if (std::strcmp(animation, use->GetTrackAnimationName(0)) != 0) use->SetAnimation(animation, true, nullptr);
  } else if (use == &temporary) {
    use->SetAnimation(nullptr, true, nullptr);
  }
  if (skin != nullptr && *skin != 0) {
    if (std::strcmp(skin, use->GetSkinName()) != 0) use->SetSkinByName(skin);
  } else {
    // No skin name means the default skin, even on an instance's own skeleton.
    use->SetSkinByName(nullptr);
  }
  // A switch that mixes does not set `dirty` itself, and UpdatePose could then see an unchanged
  // frame and transform and skip the work.
  if (use->currentAnimation != before) use->dirty = 1;
  use->UpdatePose(frame, x, y, xscale, yscale, angle, nullptr, s);
  // UpdatePose returns before its own transform when nothing changed and no instance was given, so
  // a new skin's bounds would stay stale. Running it twice is harmless, as it restores what it
  // alters.
  use->ApplyWorldTransform();
  Skeleton_DrawSlots(this, use->skeleton, colour, alpha);
}

// Poses a temporary skeleton just to fill its bounds; no slots are drawn.
void CSkeletonSprite::DrawCollisionAt(const CSprite* s, const char* animation, float frame, float x, float y,
                                      float xscale, float yscale, float angle, uint32_t /*colour*/) {
  spBone_setYDown(1);
  CSkeletonInstance temporary;
  temporary.Init(this);
  temporary.SetAnimation(animation != nullptr && *animation != 0 ? animation : nullptr, true, nullptr);
  temporary.UpdatePose(frame, x, y, xscale, yscale, angle, nullptr, s);
  temporary.ApplyWorldTransform();
  Skeleton_DrawCollisionOutline(temporary.bounds);
}

void CSkeletonSprite::DrawAtTime(const CSprite* s, const char* animation, const char* skin, float time, float x,
                                 float y, float xscale, float yscale, float angle, uint32_t colour, float alpha) {
  spBone_setYDown(1);
  CSkeletonInstance temporary;
  temporary.Init(this);
  temporary.SetAnimation(animation != nullptr && *animation != 0 ? animation : nullptr, true, nullptr);
  temporary.SetSkinByName(skin != nullptr && *skin != 0 ? skin : nullptr);
  float frame = 0;
  // A zero duration would divide by zero below, so such an animation is drawn at frame 0.
  if (temporary.currentAnimation != nullptr && temporary.currentAnimation->duration > 0) {
    const float frames = temporary.GetTrackFrames(nullptr, 0);
    // Rounds to the nearest whole frame: 0.52 s of a 2 s animation with 60 frames is 15.6, which
    // becomes 16.
    frame = std::floor(time / temporary.currentAnimation->duration * frames + 0.5f);
  }
  temporary.UpdatePose(frame, x, y, xscale, yscale, angle, nullptr, s);
  temporary.ApplyWorldTransform();
  Skeleton_DrawSlots(this, temporary.skeleton, colour, alpha);
}

// Works on a copy, so the instance's own tracks, skin and frame stay as they were. An instance
// without a skeleton draws nothing.
void CSkeletonSprite::DrawInstanceCopy(const CSprite* s, CInstance* instance, const char* animation, const char* skin,
                                       float frame, float x, float y, float xscale, float yscale, float angle,
                                       uint32_t colour, float alpha) {
  CSkeletonInstance* source = instance != nullptr ? instance->GetSkeleton() : nullptr;
  if (source == nullptr) return;
  spBone_setYDown(1);
  CSkeletonInstance copy;
  copy.CopyFrom(*source);
  const spAnimation* before = copy.currentAnimation;
  if (animation != nullptr && *animation != 0 && std::strcmp(animation, copy.GetTrackAnimationName(0)) != 0) {
    copy.SetAnimation(animation, true, nullptr);
  }
  // An empty name keeps the skin copied from the instance, where DrawAnimated would fall back to
  // the default skin.
  if (skin != nullptr && *skin != 0 && std::strcmp(skin, copy.GetSkinName()) != 0) copy.SetSkinByName(skin);
  if (copy.currentAnimation != before) copy.dirty = 1;
  copy.UpdatePose(frame, x, y, xscale, yscale, angle, nullptr, s);
  copy.ApplyWorldTransform();
  Skeleton_DrawSlots(this, copy.skeleton, colour, alpha);
}
