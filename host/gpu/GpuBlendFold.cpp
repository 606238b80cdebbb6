#include "host/gpu/GpuBlendFold.h"

#include <cstring>

#include "host/gpu/GpuBuiltinVertex.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

// The factor with the source's alpha known to be one (and, with `white`, its colour too).
Blend Fold(Blend factor, bool white) {
  switch (factor) {
    case Blend::SrcAlpha:
      return Blend::One;
    case Blend::InvSrcAlpha:
      return Blend::Zero;
    case Blend::SrcColor:
      return white ? Blend::One : factor;
    case Blend::InvSrcColor:
      return white ? Blend::Zero : factor;
    default:
      return factor;
  }
}

}  // namespace

uint8_t VertexColourFacts(const InputLayout* layout, PassedColour passed, const uint8_t* bytes, size_t size,
                          uint32_t stride) {
  if (!layout || !bytes || stride == 0 || size < stride) return 0;
  const VertexAttribute* colour = AttributeFeeding(layout, kBuiltinColourLocation);
  if (!colour || colour->type != GL_UNSIGNED_BYTE || colour->size != 4 || !colour->normalized || colour->integer ||
      colour->offset + 4 > stride)
    return 0;
  const uint8_t* first = bytes + colour->offset;
  bool same = true;
  bool opaque = passed != PassedColour::None && first[3] == 0xFF;
  bool white = passed == PassedColour::All && first[0] == 0xFF && first[1] == 0xFF && first[2] == 0xFF;
  // One pass: each later vertex against the first, and against opaque.
  for (size_t at = colour->offset + stride; at + 4 <= size && (same || opaque); at += stride) {
    const uint8_t* c = bytes + at;
    same = same && std::memcmp(c, first, 4) == 0;
    opaque = opaque && c[3] == 0xFF;
    white = white && c[0] == 0xFF && c[1] == 0xFF && c[2] == 0xFF;
  }
  uint8_t facts = same ? kOneColour : 0;
  if (opaque) facts |= white ? kOpaqueVertices | kWhiteVertices : kOpaqueVertices;
  return facts;
}

BlendDesc FoldBlend(const BlendDesc& blend, uint8_t facts) {
  if (!blend.enable || !(facts & kOpaqueVertices)) return blend;
  const bool white = (facts & kWhiteVertices) != 0;
  BlendDesc folded = blend;
  folded.srcColor = Fold(blend.srcColor, white);
  folded.destColor = Fold(blend.destColor, white);
  // The alpha factors read the source's alpha alone, whatever its colour.
  folded.srcAlpha = Fold(blend.srcAlpha, true);
  folded.destAlpha = Fold(blend.destAlpha, true);
  if (folded.srcColor == Blend::One && folded.destColor == Blend::Zero && folded.srcAlpha == Blend::One &&
      folded.destAlpha == Blend::Zero) {
    // Unblended, a draw writes its source as it is: all a blend of one and zero gives.
    folded.enable = false;
    folded.srcColor = folded.srcAlpha = Blend::One;
    folded.destColor = folded.destAlpha = Blend::Zero;
  }
  return folded;
}

}  // namespace host::gpu
