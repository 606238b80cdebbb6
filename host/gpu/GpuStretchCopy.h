// A texture stretched whole over a target of another size, each pixel the texel under its centre:
// what one quad drawn over the target with the states reset and the nearest texel sampled leaves,
// scaled row by row by the processor instead of shaded a pixel at a time (a software rasteriser's
// full-window pass, the game's view scaled into the window).
#pragma once
#include <cstdint>

#include "host/gpu/GpuTypes.h"

namespace host::gpu {

struct DeviceContext;
struct Texture2D;

// The texel of `from` under the centre of pixel `at` of `to`.
inline uint32_t StretchedTexel(uint32_t at, uint32_t from, uint32_t to) {
  return uint32_t((uint64_t(2 * at + 1) * from) / (uint64_t(2) * to));
}
// True when no pixel centre of a stretch of `from` texels over `to` pixels lies within 1/64 of
// a texel of a texel's edge: the rasteriser's rounding of the quad's coordinates then reads the
// same texel as the exact centre does.
bool StretchIsExact(uint32_t from, uint32_t to);
// True when `source` can be stretched so over `dest`: both plain textures of four bytes a texel,
// single-sampled, the source of one level, the stretch exact both ways.
bool Stretches(const Texture2D* dest, const Texture2D* source);
// Writes the stretch into `dest` within `within` (texels, top row first), once what is pending on
// both has been drawn. The bound state stays as it was.
void StretchWithin(DeviceContext* context, Texture2D* dest, Texture2D* source, const Rect& within);

}  // namespace host::gpu
