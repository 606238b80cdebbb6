// Particles drawn as sprite quads straight into the vertex batch, and particle data written into
// script buffers.
#include <cmath>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/BufferValue.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Physics/PhysicsParticles.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

// Counts whole quads, 2730 of six vertices each, so no quad is split between two reservations.
constexpr int32_t kParticlesPerReservation = 16380 / 6;

// Reserved batch memory is written through this struct, so the order and size of its fields are
// the vertex layout: two floats, a colour word and three floats make 24 bytes.
struct QuadVertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// The frame's entry and page, the texture rectangle and the frame size. The shared entry keeps a
// target size of 0; it is taken as 1 here.
struct ParticleFrame {
  TextureEntry* texture = nullptr;
  const TPageEntry* entry = nullptr;
  float uLeft, uRight, vTop, vBottom;
  float width, height;
};

// Fails before writing anything to `out` when the sprite, the frame or its texture page is
// unavailable; the draw calls then draw nothing.
bool FrameOf(const CSprite* sprite, int32_t image, ParticleFrame* out) {
  if (sprite == nullptr || sprite->frameCount <= 0 || sprite->frameEntries == nullptr) return false;
  int32_t frame = image % sprite->frameCount;
  // The remainder keeps the sign of `image`, so it is lifted into range: image -1 of 4 frames
  // becomes frame 3.
  if (frame < 0) frame += sprite->frameCount;
  // The wrap uses frameCount while the array is bounded by entryCount, so a wrapped frame can
  // still have no entry.
  if (frame >= sprite->entryCount) return false;
  const TPageEntry* entry = sprite->frameEntries[frame];
  if (entry == nullptr) return false;
  TextureEntry* texture = Texture_Get(entry->textureIndex, false, false, false, true);
  if (texture == nullptr || texture->page == nullptr) return false;
  out->texture = texture;
  out->entry = entry;
  // Turns page pixels into texture coordinates: a source at 64 that is 32 wide on a page of 256
  // runs from 0.25 to 0.375.
  out->uLeft = entry->sourceX * texture->reciprocalWidth;
  out->uRight = (entry->sourceX + entry->sourceWidth) * texture->reciprocalWidth;
  out->vTop = entry->sourceY * texture->reciprocalHeight;
  out->vBottom = (entry->sourceY + entry->sourceHeight) * texture->reciprocalHeight;
  out->width = entry->targetWidth == 0 ? 1.0f : entry->targetWidth;
  out->height = entry->targetHeight == 0 ? 1.0f : entry->targetHeight;
  return true;
}

// A particle without flags passes whatever the mask is; otherwise one shared bit is enough, so
// flags 6 pass mask 4 but not mask 1. Category 0 accepts every category.
bool Passes(const CPhysicsParticleSystem& system, int32_t i, uint32_t typeMask, int32_t category) {
  return (system.flags[i] == 0 || (system.flags[i] & typeMask) != 0) &&
         (category == 0 || system.userData[i] == category);
}

// The draw loops run until they have written this many quads and do not test their index against
// Count, so they must use the same filter with the same arguments, or they would read past the
// arrays.
int32_t CountPassing(const CPhysicsParticleSystem& system, uint32_t typeMask, int32_t category) {
  int32_t count = 0;
  for (int32_t i = 0; i < system.Count(); ++i) count += Passes(system, i, typeMask, category) ? 1 : 0;
  return count;
}

// Six vertices of a quad from its corners, top-left, top-right, bottom-right, bottom-left.
void Quad(QuadVertex* v, const float (&x)[4], const float (&y)[4], const ParticleFrame& f, uint32_t colour) {
  const float z = g_TextureQuadDepth;
  v[0] = {f.uLeft, f.vTop, colour, x[0], y[0], z};
  v[1] = {f.uRight, f.vTop, colour, x[1], y[1], z};
  v[2] = {f.uRight, f.vBottom, colour, x[2], y[2], z};
  // A triangle list shares no vertices, so both ends of the diagonal, bottom-right and top-left,
  // are written again for the second triangle.
  v[3] = v[2];
  v[4] = {f.uLeft, f.vBottom, colour, x[3], y[3], z};
  v[5] = v[0];
}

// Red is in the lowest byte and alpha in the highest: r 255, g 128, b 0, a 255 gives 0xFF0080FF.
uint32_t ColourWord(const PhysicsParticleColour& c) {
  return c.r | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16) |
         (static_cast<uint32_t>(c.a) << 24);
}

}  // namespace

// Draws the passing particles unscaled and unturned, each in its own colour, splitting large
// numbers over several reservations.
void PhysicsParticle_Draw(CPhysicsWorld* world, uint32_t typeMask, int32_t category, const CSprite* sprite,
                          int32_t image) {
  ParticleFrame f;
  if (!FrameOf(sprite, image, &f)) return;
  const CPhysicsParticleSystem& system = world->Particles().system;
  int32_t remaining = CountPassing(system, typeMask, category);
  // The world's scale is metres per pixel, so multiplying by its inverse gives pixels: at 0.1, a
  // position of 5 metres is drawn at 50.
  const float inverseScale = 1.0f / world->scale;
  // The frame's offset less the sprite's origin places the origin, not the quad's corner, on the
  // particle.
  const float ox = static_cast<float>(f.entry->targetX - sprite->originX);
  const float oy = static_cast<float>(f.entry->targetY - sprite->originY);
  int32_t i = 0;
  while (remaining > 0) {
    const int32_t piece = remaining < kParticlesPerReservation ? remaining : kParticlesPerReservation;
    auto* v = static_cast<QuadVertex*>(
        VertexBuilder_Reserve(kPrimTriangleList, f.texture->page, kVertexFormatTextured, 6 * piece));
    // Pieces already written stay in the batch; only the rest are left undrawn.
    if (v == nullptr) return;
    // `i` lives outside the outer loop, so each piece resumes after the last particle looked at,
    // while `drawn` restarts with each reservation. 5000 particles make pieces of 2730 and 2270.
    for (int32_t drawn = 0; drawn < piece; ++i) {
      if (!Passes(system, i, typeMask, category)) continue;
      const float x0 = system.positions[i].x * inverseScale + ox;
      const float y0 = system.positions[i].y * inverseScale + oy;
      const float x1 = x0 + f.width, y1 = y0 + f.height;
      Quad(v + 6 * drawn, {x0, x1, x1, x0}, {y0, y0, y1, y1}, f, ColourWord(system.colours[i]));
      ++drawn;
    }
    remaining -= piece;
  }
}

void PhysicsParticle_DrawExt(CPhysicsWorld* world, uint32_t typeMask, int32_t category, const CSprite* sprite,
                             int32_t image, float xScale, float yScale, float angle, int32_t colour, float alpha) {
  ParticleFrame f;
  if (!FrameOf(sprite, image, &f)) return;
  const CPhysicsParticleSystem& system = world->Particles().system;
  const int32_t count = CountPassing(system, typeMask, category);
  if (count == 0) return;
  // One colour word serves every quad here; the particles' own colours are not used.
  const uint32_t word = Texture_ColourWordTruncated(static_cast<uint32_t>(colour), alpha);
  // Corner offsets from the particle are the same for each one, so they are worked out once. With
  // targetX 0, originX 16, width 32 and xScale 2 they run from -32 to 32. A negative scale mirrors
  // the quad.
  const float left = (f.entry->targetX - sprite->originX) * xScale;
  const float right = left + f.width * xScale;
  const float top = (f.entry->targetY - sprite->originY) * yScale;
  const float bottom = top + f.height * yScale;
  const float cx[4] = {left, right, right, left};
  const float cy[4] = {top, top, bottom, bottom};
  // The angle is in radians; below this size the turn is skipped and the corners are only shifted.
  const bool turned = std::fabs(angle) >= 0.001f;
  const float c = std::cos(angle), s = std::sin(angle);
  auto* v = static_cast<QuadVertex*>(
      VertexBuilder_Reserve(kPrimTriangleList, f.texture->page, kVertexFormatTextured, 6 * count));
  if (v == nullptr) return;
  const float inverseScale = 1.0f / world->scale;
  for (int32_t i = 0, drawn = 0; drawn < count; ++i) {
    if (!Passes(system, i, typeMask, category)) continue;
    const float px = system.positions[i].x * inverseScale;
    const float py = system.positions[i].y * inverseScale;
    float x[4], y[4];
    for (int32_t k = 0; k < 4; ++k) {
      // A quarter turn takes the corner (1, 0) to (0, -1), which is counter-clockwise on a screen
      // whose y grows downwards.
      x[k] = turned ? px + c * cx[k] + s * cy[k] : px + cx[k];
      y[k] = turned ? py - s * cx[k] + c * cy[k] : py + cy[k];
    }
    Quad(v + 6 * drawn, x, y, f, word);
    ++drawn;
  }
}

void PhysicsParticle_WriteData(CPhysicsWorld* world, IBuffer* buffer, uint32_t dataFlags, int32_t first,
                               int32_t end) {
  const CPhysicsParticleSystem& system = world->Particles().system;
  const int32_t count = system.Count();
  // The range runs from `first` up to but not including `end`, and a range that does not fit is
  // refused whole, not clipped.
  if (first < 0 || first >= count || end < first || end > count) return;
  // The position returned here goes back to Seek after the last write, so the caller continues
  // from where it was.
  const int32_t start = buffer->Seek(1, 0);
  const float inverseScale = 1.0f / world->scale;
  const auto write = [buffer](int32_t type, double value) { buffer->Write(type, Buffer_EncodeReal(type, value)); };
  for (int32_t i = first; i < end; ++i) {
    // Each bit of dataFlags adds one field, written particle by particle in the order of the tests
    // below, so a reader must use the same flags. All five bits give 4 + 8 + 8 + 4 + 4 = 28 bytes
    // of values per particle.
    if (dataFlags & 1) write(buffer_u32, system.flags[i]);
    if (dataFlags & 2) {
      write(buffer_f32, system.positions[i].x * inverseScale);
      write(buffer_f32, system.positions[i].y * inverseScale);
    }
    if (dataFlags & 4) {
      write(buffer_f32, system.velocities[i].x * inverseScale);
      write(buffer_f32, system.velocities[i].y * inverseScale);
    }
    if (dataFlags & 8) {
      const PhysicsParticleColour& c = system.colours[i];
      // Blue is lowest here and red sits above green, unlike in ColourWord: r 255, g 128, b 0, a
      // 255 gives 0xFFFF8000.
      write(buffer_u32, (static_cast<uint32_t>(c.a) << 24) + (static_cast<uint32_t>(c.r) << 16) +
                            (static_cast<uint32_t>(c.g) << 8) + c.b);
    }
    if (dataFlags & 16) write(buffer_s32, static_cast<double>(static_cast<int32_t>(system.userData[i])));
  }
  buffer->Seek(0, start);
}
