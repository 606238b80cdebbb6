// The sprite rows of the drawing built-ins: check the sprite, pick the frame (-1: the calling
// instance's image index) and call one draw operation of the sprite.
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

#define F(i) KVGF(args, i)
#define I(i) KVGI32(args, i)

constexpr uint32_t kWhite = 0xFFFFFF;

float ImageIndex(KVObjectBase* self) {
  CInstance* instance = Instance_FromObject(self);
  return instance != nullptr ? instance->GetImageIndex() : 0.0f;
}

// draw_sprite and draw_sprite_ext: a frame within the comparison epsilon of -1 is the instance's.
float RealFrame(KVObjectBase* self, float frame) {
  return std::fabs(double(frame) + 1.0) < g_CompareEpsilon ? ImageIndex(self) : frame;
}
// The others: exactly -1 is the floor of the instance's image index.
int32_t IntFrame(KVObjectBase* self, RValue* args) {
  const float frame = F(1);
  if (frame == -1.0f) return static_cast<int32_t>(std::floor(ImageIndex(self)));
  return I(1);
}

// What a sprite draw tells the draw recorder (tests only): the sprite, the frame, where, how
// scaled and turned, in which colour and alpha and under which shader.
struct SpriteDrawn {
  float frame;
  float x, y;
  float xScale = 1, yScale = 1, angle = 0;
  uint32_t colour = kWhite;
  float alpha = 1;
};
inline void Record(const char* call, int32_t sprite, const SpriteDrawn& d) {
  if (g_DrawRecordSink == nullptr) [[likely]] return;
  DrawRecord record;
  record.call = call;
  record.sprite = sprite;
  const float frame = std::floor(d.frame);
  record.frame = frame > -2147483520.0f && frame < 2147483520.0f ? static_cast<int32_t>(frame) : 0;
  record.x = d.x;
  record.y = d.y;
  record.xScale = d.xScale;
  record.yScale = d.yScale;
  record.angle = d.angle;
  record.colour = d.colour & 0xFFFFFFu;
  record.alpha = d.alpha;
  record.blend = RenderStateManager_BlendPreset();
  if (const ShaderRecord* shader = Shader_GetCurrent()) record.shader = shader->index;
  DrawRecorder_Send(record);
}

// The sprite of argument 0, or null after the report.
const CSprite* Sprite(RValue* args) {
  const int32_t index = I(0);
  if (!Sprite_Exists(index)) {
    Error_Report("Trying to draw non-existing sprite.");
    return nullptr;
  }
  return Sprite_Get(index);
}

// A stretched draw's scale: the target size over the sprite's.
inline float Ratio(float target, int32_t size) { return size > 0 ? target / float(size) : 1.0f; }

// The part, general and pos forms draw bitmap sprites only.
bool BitmapOnly(const CSprite* s, const char* name) {
  if (s->kind == SPRITE_KIND_VECTOR) {
    Error_Report("%s: not supported for vector sprites", name);
    return false;
  }
  if (s->kind == SPRITE_KIND_SKELETON) {
    Error_Report("%s: not supported for skeleton based sprites", name);
    return false;
  }
  return true;
}
// The stretched and tiled forms report skeleton sprites and go on.
void NoteSkeleton(const CSprite* s, const char* name) {
  if (s->kind == SPRITE_KIND_SKELETON) Error_Report("%s: not supported for skeleton based sprites", name);
}

KV_BUILTIN(F_DrawSelf) { Graphics_DrawSelf(Instance_FromObject(self)); }

KV_BUILTIN(F_DrawSprite) {
  if (const CSprite* s = Sprite(args)) {
    const float frame = RealFrame(self, F(1));
    s->DrawSimple(frame, F(2), F(3));
    Record("draw_sprite", I(0), {frame, F(2), F(3), 1, 1, 0, kWhite, Draw_GetAlpha()});
  }
}

KV_BUILTIN(F_DrawSpriteExt) {
  if (const CSprite* s = Sprite(args)) {
    const float frame = RealFrame(self, F(1));
    s->Draw(frame, F(2), F(3), F(4), F(5), F(6), uint32_t(I(7)), F(8));
    Record("draw_sprite_ext", I(0), {frame, F(2), F(3), F(4), F(5), F(6), uint32_t(I(7)), F(8)});
  }
}

KV_BUILTIN(F_DrawSpritePos) {
  const CSprite* s = Sprite_Get(I(0));
  if (s == nullptr) {
    Error_Report("Trying to draw non-existing sprite.");
    return;
  }
  if (!BitmapOnly(s, "draw_sprite_pos")) return;
  s->DrawPos(I(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), 0xFFFFFFFFu, F(10));
  Record("draw_sprite_pos", I(0), {float(I(1)), F(2), F(3), 1, 1, 0, kWhite, F(10)});
}

KV_BUILTIN(F_DrawSpriteStretched) {
  const CSprite* s = Sprite(args);
  if (s == nullptr) return;
  NoteSkeleton(s, "draw_sprite_stretched");
  const int32_t frame = IntFrame(self, args);
  s->DrawStretched(frame, F(2), F(3), F(4), F(5), kWhite, Draw_GetAlpha());
  Record("draw_sprite_stretched", I(0), {float(frame), F(2), F(3), Ratio(F(4), s->width), Ratio(F(5), s->height),
                                         0, kWhite, Draw_GetAlpha()});
}

KV_BUILTIN(F_DrawSpriteStretchedExt) {
  const CSprite* s = Sprite(args);
  if (s == nullptr) return;
  NoteSkeleton(s, "draw_sprite_stretched_ext");
  const int32_t frame = IntFrame(self, args);
  s->DrawStretched(frame, F(2), F(3), F(4), F(5), uint32_t(I(6)), F(7));
  Record("draw_sprite_stretched_ext", I(0), {float(frame), F(2), F(3), Ratio(F(4), s->width), Ratio(F(5), s->height),
                                             0, uint32_t(I(6)), F(7)});
}

KV_BUILTIN(F_DrawSpritePart) {
  const CSprite* s = Sprite(args);
  if (s == nullptr || !BitmapOnly(s, "draw_sprite_part")) return;
  const int32_t frame = IntFrame(self, args);
  s->DrawPart(frame, F(2), F(3), F(4), F(5), F(6), F(7), 1, 1, kWhite, Draw_GetAlpha());
  Record("draw_sprite_part", I(0), {float(frame), F(6), F(7), 1, 1, 0, kWhite, Draw_GetAlpha()});
}

KV_BUILTIN(F_DrawSpritePartExt) {
  const CSprite* s = Sprite(args);
  if (s == nullptr || !BitmapOnly(s, "draw_sprite_part_ext")) return;
  const int32_t frame = IntFrame(self, args);
  s->DrawPart(frame, F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), uint32_t(I(10)), F(11));
  Record("draw_sprite_part_ext", I(0), {float(frame), F(6), F(7), F(8), F(9), 0, uint32_t(I(10)), F(11)});
}

KV_BUILTIN(F_DrawSpriteGeneral) {
  const CSprite* s = Sprite(args);
  if (s == nullptr || !BitmapOnly(s, "draw_sprite_general")) return;
  const int32_t frame = IntFrame(self, args);
  s->DrawGeneral(frame, F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10), uint32_t(I(11)), uint32_t(I(12)),
                 uint32_t(I(13)), uint32_t(I(14)), F(15));
  Record("draw_sprite_general", I(0), {float(frame), F(6), F(7), F(8), F(9), F(10), uint32_t(I(11)), F(15)});
}

void Tiled(KVObjectBase* self, RValue* args, const char* name, float xscale, float yscale, uint32_t colour,
           float alpha) {
  const CSprite* s = Sprite(args);
  if (s == nullptr) return;
  NoteSkeleton(s, name);
  if (Run_CurrentRoom == nullptr) return;
  const int32_t frame = IntFrame(self, args);
  s->DrawTiled(frame, F(2), F(3), xscale, yscale, true, true, 0, 0, float(Run_CurrentRoom->width),
               float(Run_CurrentRoom->height), colour, alpha);
  Record(name, I(0), {float(frame), F(2), F(3), xscale, yscale, 0, colour, alpha});
}

KV_BUILTIN(F_DrawSpriteTiled) { Tiled(self, args, "draw_sprite_tiled", 1, 1, kWhite, Draw_GetAlpha()); }
KV_BUILTIN(F_DrawSpriteTiledExt) {
  Tiled(self, args, "draw_sprite_tiled_ext", F(4), F(5), uint32_t(I(6)), F(7));
}

// The graphics table's sprite rows, in its order.
const BuiltinTableEntry kSpriteDrawBuiltins[] = {
    {"draw_self", F_DrawSelf, 0},
    {"draw_sprite", F_DrawSprite, 4},
    {"draw_sprite_ext", F_DrawSpriteExt, 9},
    {"draw_sprite_pos", F_DrawSpritePos, 11},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8},
    {"draw_sprite_part", F_DrawSpritePart, 8},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8},
};

// The fast paths' frame: a negative subimg is the instance's image index, truncated.
float FastFrame(CInstance* self, float subimg) {
  if (subimg >= 0) return subimg;
  return self != nullptr ? std::trunc(self->GetImageIndex()) : 0.0f;
}

// The fast paths' sprite, or null after the report.
const CSprite* RenderableSprite(int32_t sprite) {
  const CSprite* s = Sprite_Get(sprite);
  if (s == nullptr) Error_Report("Unable to render sprite %d\n", sprite);
  return s;
}

}  // namespace

void Graphics_DrawSelf(CInstance* instance) {
  if (instance == nullptr) return;
  const CSprite* s = Sprite_Get(instance->sprite_index);
  if (s == nullptr) {
    Error_Report("Trying to draw non-existing sprite.");
    return;
  }
  const SpriteDrawn d{instance->GetImageIndex(), instance->x,           instance->y,
                      instance->image_xscale,    instance->image_yscale, instance->image_angle,
                      instance->image_blend,     instance->image_alpha};
  s->Draw(d.frame, d.x, d.y, d.xScale, d.yScale, d.angle, d.colour, d.alpha);
  Record("draw_self", instance->sprite_index, d);
}

void Graphics_DrawSprite(CInstance* self, int32_t sprite, float subimg, float x, float y) {
  const CSprite* s = RenderableSprite(sprite);
  if (s == nullptr) return;
  const float frame = FastFrame(self, subimg);
  s->DrawSimple(frame, x, y);
  Record("draw_sprite", sprite, {frame, x, y, 1, 1, 0, kWhite, Draw_GetAlpha()});
}

void Graphics_DrawSpriteExt(CInstance* self, int32_t sprite, float subimg, float x, float y, float xscale,
                            float yscale, float angle, uint32_t colour, float alpha) {
  const CSprite* s = RenderableSprite(sprite);
  if (s == nullptr) return;
  const float frame = FastFrame(self, subimg);
  colour &= 0xFFFFFFu;
  s->Draw(frame, x, y, xscale, yscale, angle, colour, alpha);
  Record("draw_sprite_ext", sprite, {frame, x, y, xscale, yscale, angle, colour, alpha});
}

void Graphics_DrawSpritePart(CInstance* self, int32_t sprite, float subimg, float left, float top, float width,
                             float height, float x, float y) {
  const CSprite* s = RenderableSprite(sprite);
  if (s == nullptr) return;
  const int32_t frame = static_cast<int32_t>(FastFrame(self, subimg));
  s->DrawPart(frame, left, top, width, height, x, y, 1, 1, kWhite, Draw_GetAlpha());
  Record("draw_sprite_part", sprite, {float(frame), x, y, 1, 1, 0, kWhite, Draw_GetAlpha()});
}

void Graphics_DrawSpritePartExt(CInstance* self, int32_t sprite, float subimg, float left, float top, float width,
                                float height, float x, float y, float xscale, float yscale, uint32_t colour,
                                float alpha) {
  const CSprite* s = RenderableSprite(sprite);
  if (s == nullptr || !BitmapOnly(s, "draw_sprite_part_ext")) return;
  const int32_t frame = static_cast<int32_t>(FastFrame(self, subimg));
  s->DrawPart(frame, left, top, width, height, x, y, xscale, yscale, colour, alpha);
  Record("draw_sprite_part_ext", sprite, {float(frame), x, y, xscale, yscale, 0, colour, alpha});
}

BuiltinRows Graphics_SpriteDrawRows() { return RowsOf(kSpriteDrawBuiltins); }
