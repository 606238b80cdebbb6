// One view of the room: the clear, Draw Begin, the layer pass (or the legacy merge of a room
// without layers), Draw End; and the drawing of each element kind.
#include "runtime/Files/Animation/SkeletonAnimation_Class.h"
#include "runtime/Files/Graphics/LayerDraw.h"

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Background/TilemapDraw.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/SequenceDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerElementWalk.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

constexpr float kBackgroundDepth = 12000.0f;
constexpr float kLegacyDepthLimit = 11000.0f;

bool Drawable(const CInstance* instance) { return (instance->instanceFlags & kDrawableMask) == kDrawableValue; }

void SetClip(const float rect[4]) {
  for (int i = 0; i < 4; ++i) g_RoomDraw.viewClip[i] = rect[i];
}

void SetLayerDepth(const CLayer* layer) {
  if (g_LayerState.forceDrawDepth) {
    g_CurrentDepth = g_LayerState.forcedDepth;  // forced: unclamped
  } else {
    Depth_SetCurrent(float(layer->depth));
  }
}

void DrawSpriteElement(const CLayer* layer, const CLayerSpriteElement* e) {
  if (const CSprite* sprite = Sprite_Get(e->sprite)) {
    sprite->Draw(e->imageIndex, e->x + layer->x, e->y + layer->y, e->xScale, e->yScale, e->angle,
                 e->blend & 0xFFFFFFu, e->alpha);
  }
}

void DrawTileElement(const float rect[4], const CLayer* layer, const CLayerTileElement* e) {
  if (!e->visible || !Sprite_Exists(e->sprite)) return;
  const float x1 = e->x + layer->x, y1 = e->y + layer->y;
  const float x2 = x1 + float(e->width) * e->xScale, y2 = y1 + float(e->height) * e->yScale;
  const float minX = x1 < x2 ? x1 : x2, maxX = x1 < x2 ? x2 : x1;
  const float minY = y1 < y2 ? y1 : y2, maxY = y1 < y2 ? y2 : y1;
  if (minX > rect[2] || minY > rect[3] || maxX < rect[0] || maxY < rect[1]) return;
  Sprite_Get(e->sprite)->DrawPart(0, float(e->left), float(e->top), float(e->width), float(e->height), x1, y1,
                                  e->xScale, e->yScale, e->blend & 0xFFFFFFu, e->alpha);
}

// An instance with neither a Draw event nor a sprite draws nothing (Draw_Instance): most of a
// floor's tiles, passed over here without the call.
bool DrawsSomething(const CInstance* instance) {
  return instance->sprite_index >= 0 || instance->object->HasDrawEvent();
}

// An instance's element, in line in the walk (most of a room's elements); false at the first
// deactivated instance: those sit at the end of the list.
inline bool DrawInstanceElement(const CLayerInstanceElement* element) {
  CInstance* instance = element->instance;
  if (instance == nullptr) return true;
  if ((instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) return false;
  const uint32_t bySequence = INSTANCE_MADE_BY_SEQUENCE | INSTANCE_DRAWN_BY_SEQUENCE;
  if (Drawable(instance) && instance->object != nullptr && (instance->instanceFlags & bySequence) != bySequence &&
      DrawsSomething(instance)) {
    Draw_Instance(instance);
  }
  return true;
}

// Every other kind of element.
void DrawElement(const float rect[4], const CLayer* layer, CLayerElement* element) {
  switch (element->kind) {
    case LAYER_ELEMENT_BACKGROUND:
      Layer_DrawBackground(rect, layer, static_cast<CLayerBackgroundElement*>(element));
      break;
    case LAYER_ELEMENT_SPRITE:
      DrawSpriteElement(layer, static_cast<CLayerSpriteElement*>(element));
      break;
    case LAYER_ELEMENT_TILEMAP: {
      const TileClipRect clip{rect[0], rect[1], rect[2], rect[3]};
      const auto* tilemap = static_cast<CLayerTilemapElement*>(element);
      DrawRecorder_RecordTiles("tilemap", tilemap->tileset, tilemap->x + layer->x, tilemap->y + layer->y);
      Layer_DrawTilemap(clip, layer, tilemap, 0, 0, g_CurrentDepth);
      break;
    }
    case LAYER_ELEMENT_TILE:
      DrawTileElement(rect, layer, static_cast<CLayerTileElement*>(element));
      break;
    case LAYER_ELEMENT_PARTICLES:
      ParticleSystem_Draw(static_cast<CLayerParticleElement*>(element)->system);
      break;
    case LAYER_ELEMENT_SEQUENCE:
      Layer_DrawSequence(rect, layer, static_cast<CLayerSequenceElement*>(element));
      break;
    default:
      break;
  }
}

// Fills the whole target with a colour: one clip-space strip under identity transforms, drawn
// through the batch so a layer's shader applies; with a shader set the strip is textured with the
// blank texture (coordinates 0..1), so a shader that samples its texture reads white.
void FillTarget(uint32_t blend, float alpha) {
  GR_FlushBatch();
  const Matrix4 saved[3] = {g_Transforms[kTransformWorld], g_Transforms[kTransformView],
                            g_Transforms[kTransformProjection]};
  const Matrix4 identity = Matrix_Identity();
  GR_SetMatrices(&identity, &identity, &identity);
  g_RenderStateManager.PushState();
  g_RenderStateManager.SetRenderState(kRenderStateCullMode, 0);
  g_RenderStateManager.SetRenderState(kRenderStateFogEnable, 0);
  int32_t a = int32_t(alpha * 255.0f);
  a = a < 0 ? 0 : (a > 255 ? 255 : a);
  const uint32_t colour = (uint32_t(a) << 24) | (blend & 0xFFFFFFu);
  static constexpr float kCorners[4][4] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {1, 1, 1, 0}};
  if (Shader_GetCurrent() != nullptr) {
    if (FixedTexturedVertex* v = Shape_Reserve24(kPrimTriangleStrip, 4)) {
      for (int i = 0; i < 4; ++i) v[i] = {kCorners[i][2], kCorners[i][3], colour, kCorners[i][0], kCorners[i][1], 1};
    }
  } else if (FixedColourVertex* v = Shape_Reserve16(kPrimTriangleStrip, 4)) {
    for (int i = 0; i < 4; ++i) v[i] = {kCorners[i][0], kCorners[i][1], 1, colour};
  }
  GR_FlushBatch();
  GR_SetMatrices(&saved[0], &saved[1], &saved[2]);
  g_RenderStateManager.PopState();
}

void DrawLegacyBackgrounds(const CRoom* room, const float rect[4], bool foreground) {
  for (const RoomBackground* b : room->backgrounds) {
    if (b == nullptr || !b->visible || b->foreground != foreground) continue;
    if (CBackground* background = Background_Get(b->index)) {
      background->DrawTiled(b->x, b->y, b->xScale, b->yScale, b->tileX, b->tileY, rect[0], rect[1],
                            rect[2] - rect[0], rect[3] - rect[1], b->blend, b->alpha);
    }
  }
}

void DrawLegacyTile(const RoomTile& t, const float rect[4]) {
  CBackground* background = Background_Get(t.background);
  if (background == nullptr) return;
  const float x2 = t.x + float(t.width) * t.xScale, y2 = t.y + float(t.height) * t.yScale;
  const float minX = t.x < x2 ? t.x : x2, maxX = t.x < x2 ? x2 : t.x;
  const float minY = t.y < y2 ? t.y : y2, maxY = t.y < y2 ? y2 : t.y;
  if (minX > rect[2] || minY > rect[3] || maxX < rect[0] || maxY < rect[1]) return;
  background->DrawPart(float(t.sourceX), float(t.sourceY), float(t.width), float(t.height), t.x, t.y, t.xScale,
                       t.yScale, t.blend, t.alpha);
}

float Limited(float depth) { return depth < kLegacyDepthLimit ? depth : kLegacyDepthLimit; }

constexpr float kNoParticles = -1e8f;  // at or below: no automatically drawn particle system left

CInstance* NextDrawable(CInstance* at) {
  while (at != nullptr && !Drawable(at)) at = at->roomPrevious;
  return at;
}

// Draws the instance and answers the next drawable one (the draw may take it off the list).
CInstance* DrawAndStep(CInstance* instance) {
  CInstance* previous = instance->roomPrevious;
  Draw_Instance(instance);
  return NextDrawable(previous);
}

// The merge of a room without layers: instances (highest depth first), tiles (sorted by the
// room, highest first) and the depths of the automatically drawn particle systems, by descending
// depth, each at its own current depth; ties go instance before tile, particles before tile, and
// instance before particles.
void Room_DrawByDepth(CRoom* room, const float rect[4]) {
  float particles = ParticleSystem_GetTopDepth();
  CInstance* instance = NextDrawable(room->activeLast);
  int32_t tile = 0;
  auto nextTile = [room](int32_t at) {
    while (at < room->tileCount && !room->tiles[at].visible) ++at;
    return at;
  };
  tile = nextTile(tile);
  while (instance != nullptr || tile < room->tileCount || particles > kNoParticles) {
    const bool tileLeft = tile < room->tileCount;
    if (particles > kNoParticles && (!tileLeft || particles >= float(room->tiles[tile].depth)) &&
        (instance == nullptr || particles > instance->depth)) {
      Depth_SetCurrent(Limited(particles));
      ParticleSystem_DrawAtDepth(particles);
      particles = ParticleSystem_GetNextDepth(particles);
    } else if (instance != nullptr && (!tileLeft || room->tiles[tile].depth <= instance->depth)) {
      Depth_SetCurrent(Limited(instance->depth));
      instance = DrawAndStep(instance);
    } else {
      Depth_SetCurrent(Limited(room->tiles[tile].depth));
      DrawLegacyTile(room->tiles[tile], rect);
      tile = nextTile(tile + 1);
    }
  }
  VertexBuilder_Flush();
}

// Instances and particle systems by descending depth, the current depth left as it is.
void Room_DrawInstancesByDepth(CRoom* room) {
  float particles = ParticleSystem_GetTopDepth();
  CInstance* instance = NextDrawable(room->activeLast);
  while (particles > kNoParticles) {
    if (instance == nullptr || particles > instance->depth) {
      ParticleSystem_DrawAtDepth(particles);
      particles = ParticleSystem_GetNextDepth(particles);
    } else {
      instance = DrawAndStep(instance);
    }
  }
  while (instance != nullptr) instance = DrawAndStep(instance);
}

// Between the backgrounds and the foregrounds: a room with tiles, or with no instances, merges
// by depth; one with automatically drawn particle systems merges its instances with them; any
// other draws its instances in list order at the backgrounds' depth.
void DrawLegacyRoom(CRoom* room, const float rect[4]) {
  Depth_SetCurrent(kBackgroundDepth);
  DrawLegacyBackgrounds(room, rect, false);
  if (room->tileCount > 0 || room->activeCount == 0) {
    Room_DrawByDepth(room, rect);
  } else if (ParticleSystem_GetTopDepth() > -1e9f) {
    Room_DrawInstancesByDepth(room);
  } else {
    for (CInstance* i = NextDrawable(room->activeLast); i != nullptr;) i = DrawAndStep(i);
  }
  Depth_SetCurrent(-kBackgroundDepth);
  DrawLegacyBackgrounds(room, rect, true);
  Depth_SetCurrent(-13000.0f);
}

}  // namespace

void Draw_Instance(CInstance* instance) {
  if (instance->object == nullptr) return;
  if (instance->object->HasDrawEvent()) {
    // Skeletons drawn now pose this instance's skeleton and send their events to it.
    CInstance* const outer = g_SkeletonDrawInstance;
    g_SkeletonDrawInstance = instance;
    Event_PerformOnInstance(instance, instance, EVENT_DRAW, EVENT_DRAW_NORMAL);
    g_SkeletonDrawInstance = outer;
  } else if (const CSprite* sprite = instance->sprite_index >= 0 ? Sprite_Get(instance->sprite_index) : nullptr) {
    if ((instance->instanceFlags & INSTANCE_PLAIN_TRANSFORM) != 0) {
      sprite->DrawInstanceSimple(instance);
    } else {
      sprite->DrawInstance(instance);
    }
  }
}

void Layer_DrawBackground(const float rect[4], const CLayer* layer, const CLayerBackgroundElement* element) {
  const CLayerBackgroundData* b = element->data;
  if (b == nullptr || !b->visible) return;
  CSprite* sprite = Sprite_Get(b->sprite);
  if (sprite == nullptr) {
    FillTarget(b->blend, b->alpha);
    return;
  }
  float xScale = b->xScale, yScale = b->yScale;
  if (b->stretch && Run_CurrentRoom != nullptr && sprite->width > 0 && sprite->height > 0) {
    xScale = float(Run_CurrentRoom->width) / float(sprite->width);
    yScale = float(Run_CurrentRoom->height) / float(sprite->height);
  }
  const int32_t originX = sprite->originX, originY = sprite->originY;
  sprite->originX = sprite->originY = 0;
  if (sprite->nineSlice != nullptr && sprite->nineSlice->enabled) {
    sprite->originX = originX;
    sprite->originY = originY;
    Error_Report("Background can't draw sprites that have nine-slice drawing enabled\n");
    sprite->originX = sprite->originY = 0;
  }
  sprite->DrawTiled(int32_t(b->imageIndex), layer->x, layer->y, xScale, yScale, b->tileX, b->tileY, rect[0], rect[1],
                    rect[2] - rect[0], rect[3] - rect[1], b->blend & 0xFFFFFFu, b->alpha);
  sprite->originX = originX;
  sprite->originY = originY;
}

void Layer_DrawAll(const float rect[4]) {
  CRoom* room = Run_CurrentRoom;
  for (CLayer* layer = room->layers.last; layer != nullptr; layer = layer->previous) {
    if (!layer->visible) continue;
    SetLayerDepth(layer);
    if (layer->effectActive) Layer_CallEffectMethod(layer, "layer_begin", EVENT_DRAW, EVENT_DRAW_NORMAL);
    if (layer->shader != -1) Shader_Set(layer->shader);
    Layer_RunScript(layer->id, layer->beginScript, EVENT_DRAW, EVENT_DRAW_NORMAL);
    Layer_WalkElements(layer->elements, [&](CLayerElement* e) {
      if (e->kind == LAYER_ELEMENT_INSTANCE) return DrawInstanceElement(static_cast<CLayerInstanceElement*>(e));
      DrawElement(rect, layer, e);
      return true;
    });
    Layer_RunScript(layer->id, layer->endScript, EVENT_DRAW, EVENT_DRAW_NORMAL);
    if (layer->shader != -1) Shader_Set(-1);
    if (layer->effectActive) Layer_CallEffectMethod(layer, "layer_end", EVENT_DRAW, EVENT_DRAW_NORMAL);
  }
  VertexBuilder_Flush();
}

void DrawTheRoom(const float rect[4]) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  SetClip(rect);
  if (room->clearDisplayBuffer || room->showBackgroundColour) {
    const uint32_t colour = 0xFF000000u | (room->backgroundColour & 0xFFFFFFu);
    GR_FlushBatch();
    GR_D3D_Clear(colour, 1.0f, 0, room->showBackgroundColour ? 3 : 2);
  }
  Draw_PerformEvent(rect, EVENT_DRAW, EVENT_DRAW_BEGIN);
  if (room->layers.count > 0) {
    Layer_DrawAll(rect);
  } else {
    DrawLegacyRoom(room, rect);
  }
  Draw_PerformEvent(rect, EVENT_DRAW, EVENT_DRAW_END);
}
