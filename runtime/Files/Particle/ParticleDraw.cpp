// Drawing a system's particles: the built-in shapes go straight into the vertex batch as six
// vertices each; sprites and the data file's shape images go through their own draws. Also the
// depth queries that interleave systems with instances in rooms without layers.
#include <cmath>

#include "runtime/Files/Function/ParticleShapeTextures.h"
#include "runtime/Files/Graphics_API/WinMetro/EmbeddedImages.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// Walks a system's live particles and computes position, scale, angle and blend state for each one
// drawn, then picks a sprite, a replacement image or a built-in shape. ParticleSystem_Draw chooses
// the walking order and leaves the work to ParticleSystem_DrawParticles. For depth sorting, a
// caller starts at ParticleSystem_GetTopDepth, draws that depth and steps down with
// ParticleSystem_GetNextDepth until this sentinel comes back. Real depths must therefore lie above
// it.
constexpr float kNoDepth = -1e9f;

// The index is the shape number stored in a type, so the order is fixed: shape 10 looks for
// "pt_shape_explosion" and shape 13 for "pt_shape_snow".
const char* const kShapeImageNames[kParticleShapeCount] = {
    "pt_shape_pixel",  "pt_shape_disk",  "pt_shape_square", "pt_shape_line",     "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring",  "pt_shape_sphere", "pt_shape_flare",    "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"};

// The data file's replacement of each shape, looked up for the embedded-image table it came from.
TPageEntry* g_ShapeImages[kParticleShapeCount] = {};
// Compared with g_EmbeddedImages before drawing; a different pointer means the cached entries
// belong to another table and must be looked up again.
const EmbeddedImage* g_ShapeImagesFrom = nullptr;

// The page of a built-in shape texture, null while it cannot be drawn.
TexturePage* ShapePage(int32_t shape) {
  const int32_t texture = g_ParticleShapeTextures[shape];
  if (texture < 0 || !Texture_RequestLoad(texture, false, false, false, true)) return nullptr;
  const TextureEntry* entry = Texture_Get(texture, false, false, false, true);
  return entry != nullptr ? entry->page : nullptr;
}

void DrawShapeQuad(TexturePage* page, float x, float y, float xs, float ys, float angle,
                   uint32_t colourWord) {
  // The centre is truncated to whole pixels, 10.7 to 10 and -10.7 to -10, while the corner offsets
  // keep their fractions.
  const float cx = float(int32_t(x)), cy = float(int32_t(y));
  // Half of a 64-pixel quad, in the order top left, top right, bottom right, bottom left.
  float dx[4] = {-32 * xs, 32 * xs, 32 * xs, -32 * xs};
  float dy[4] = {-32 * ys, -32 * ys, 32 * ys, 32 * ys};
  if (std::fabs(angle) >= 0.0001f) {
    const float a = angle * 3.1415927f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    for (int32_t i = 0; i < 4; ++i) {
      // Both old offsets are copied first because dx[i] is overwritten before dy[i] is computed.
      // At 90 degrees the offset (32, 0) becomes (0, -32), which is upwards and so
      // counter-clockwise on screen.
      const float ox = dx[i], oy = dy[i];
      dx[i] = c * ox + s * oy;
      dy[i] = -s * ox + c * oy;
    }
  }
  Texture_DrawQuad(page, cx + dx[0], cy + dy[0], cx + dx[1], cy + dy[1], cx + dx[2], cy + dy[2],
                   cx + dx[3], cy + dy[3], 0, 0, 1, 1, colourWord, colourWord, colourWord,
                   colourWord);
}

}  // namespace

void Particle_FindShapeImages() {
  // Recorded even if no image is found, so the names are not searched again until the table
  // changes.
  g_ShapeImagesFrom = g_EmbeddedImages;
  for (int32_t i = 0; i < kParticleShapeCount; ++i) {
    const EmbeddedImage* image = EmbeddedImage_Find(kShapeImageNames[i], true);
    g_ShapeImages[i] = image != nullptr ? image->entry : nullptr;
  }
}

void ParticleSystem_DrawParticles(int32_t system, int32_t first, int32_t end, int32_t step) {
  const CParticleSystem* s = ParticleSystem_Find(system);
  // A zero step would never advance the loop.
  if (s == nullptr || step == 0) return;
  if (g_ShapeImagesFrom != g_EmbeddedImages) Particle_FindShapeImages();
  TexturePage* pages[kParticleShapeCount] = {};
  bool additive = false;
  for (int32_t i = first; i != end; i += step) {
    // The loop ends on equality with end, so this check also stops a step that jumps past it.
    if (i < 0 || i >= s->count) break;
    const CParticle& p = s->particles[i];
    // A particle not yet stepped with no life left is skipped; the rest still draw.
    if (p.life <= 0) continue;
    const CParticleType* t = ParticleType_Find(p.type);
    if (t == nullptr) continue;
    CSprite* sprite = t->sprite >= 0 ? Sprite_Get(t->sprite) : nullptr;
    // Having neither a sprite nor a valid shape ends the whole pass, whereas a destroyed type
    // above skips just its own particle.
    if (sprite == nullptr && (t->shape < 0 || t->shape >= kParticleShapeCount)) break;
    if (sprite != nullptr && sprite->frameCount <= 0) break;
    float angle = p.angle;
    if (t->angleRelative) angle += p.direction;
    // The wiggle is added for drawing and never stored. Its period is 16 steps: phase 0 gives -1,
    // phase 4 gives 0 and phase 8 gives 1. Counting the seed twice here keeps the angle out of
    // step with the size.
    angle += t->angleWiggle * Particle_Wiggle(p.age + 2 * p.wiggleSeed, 16);
    const float size = p.size + t->sizeWiggle * Particle_Wiggle(p.age + p.wiggleSeed, 16);
    if (t->additive != additive) {
      additive = t->additive != 0;
      RenderStateManager_SetBlendPreset(additive ? 1 : 0);
    }
    const float x = s->x + p.x, y = s->y + p.y;
    const float xs = size * t->xScale, ys = size * t->yScale;
    if (sprite != nullptr) {
      int32_t frame = p.startFrame;
      // Stretching spreads the frames over the lifetime; multiplying before the integer division
      // matters, as 8 frames at age 15 of 30 give frame 4. Life is above zero here because of the
      // earlier skip.
      if (t->animate) frame += t->stretch ? sprite->frameCount * p.age / p.life : p.age;
      sprite->Draw(float(frame), x, y, xs, ys, angle, p.colour, p.alpha);
    } else if (TPageEntry* image = g_ShapeImages[t->shape]) {
      // The origin (32, 32) matches the centre of the 64-pixel built-in quads, and this call takes
      // radians.
      TPageEntry_DrawExt(image, 32, 32, x, y, xs, ys, angle * 3.1415927f / 180.0f, p.colour, p.alpha);
    } else {
      TexturePage*& page = pages[t->shape];
      if (page == nullptr) page = ShapePage(t->shape);
      if (page != nullptr) DrawShapeQuad(page, x, y, xs, ys, angle, Texture_ColourWordTruncated(p.colour, p.alpha));
    }
  }
  // Later drawing expects the normal blend preset back.
  if (additive) RenderStateManager_SetBlendPreset(0);
}

void ParticleSystem_Draw(int32_t system, bool always) {
  const CParticleSystem* s = ParticleSystem_Find(system);
  if (s == nullptr || (!always && !s->automaticDraw)) return;
  // For an empty system both calls start at their end index, 0 or -1, and draw nothing.
  if (s->oldToNew) ParticleSystem_DrawParticles(system, 0, s->count, 1);
  else ParticleSystem_DrawParticles(system, s->count - 1, -1, -1);
}

float ParticleSystem_GetTopDepth() {
  float top = kNoDepth;
  for (int32_t i = 0; i < g_ParticleSystemCount; ++i) {
    const CParticleSystem* s = g_ParticleSystems[i];
    if (s != nullptr && s->automaticDraw && s->depth > top) top = s->depth;
  }
  return top;
}

float ParticleSystem_GetNextDepth(float depth) {
  float next = kNoDepth;
  for (int32_t i = 0; i < g_ParticleSystemCount; ++i) {
    const CParticleSystem* s = g_ParticleSystems[i];
    // Strictly below the given depth, so the descent makes progress: with systems at 100 and 50,
    // asking from 100 gives 50, and from 50 gives the sentinel.
    if (s != nullptr && s->automaticDraw && s->depth < depth && s->depth > next) next = s->depth;
  }
  return next;
}

void ParticleSystem_DrawAtDepth(float depth) {
  for (int32_t i = 0; i < g_ParticleSystemCount; ++i) {
    const CParticleSystem* s = g_ParticleSystems[i];
    if (s != nullptr && s->automaticDraw && std::fabs(s->depth - depth) < 0.01f) ParticleSystem_Draw(i);
  }
}
