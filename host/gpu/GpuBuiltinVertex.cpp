// The built-in vertex stage on the processor (GpuBuiltinVertex.h).
#include "host/gpu/GpuBuiltinVertex.h"

#include <cstring>

namespace host::gpu {

namespace {

// Zero marks a type that Read cannot decode. CanRunBuiltinVertex turns such a layout away, which
// is why Read may take whatever is not GL_FLOAT for unsigned bytes.
uint32_t ComponentBytes(GLenum type) {
  switch (type) {
    case GL_FLOAT: return 4;
    case GL_UNSIGNED_BYTE: return 1;
    default: return 0;
  }
}

// An input as the GPU reads it: the attribute's components, the rest from (0, 0, 0, 1).
void Read(const VertexAttribute* a, const uint8_t* vertex, float out[4]) {
  out[0] = out[1] = out[2] = 0;
  out[3] = 1;
  if (!a) return;
  const uint8_t* at = vertex + a->offset;
  for (GLint k = 0; k < a->size && k < 4; ++k) {
    if (a->type == GL_FLOAT) {
      // Copied bytewise because neither the offset nor the stride has to keep floats aligned.
      std::memcpy(&out[k], at + 4 * k, 4);
    } else {
      // Byte 51 reads as 0.2 when normalized, else as 51.0.
      out[k] = a->normalized ? float(at[k]) / 255.0f : float(at[k]);
    }
  }
}

// Row vector `p` times the row-major 4 x 4 matrix `m`: column j of the result.
float Times(const float p[4], const float* m, int j) {
  return p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + p[3] * m[12 + j];
}

struct Stage {
  const BuiltinVertexDraw& draw;
  const VertexAttribute* inputs[3];
  float worldView[16], worldViewProjection[16];
  int32_t fogEnable;
  // The fog output is linear in view depth: with start 10 and reciprocal range 0.05, depth 10
  // gives 0 and depth 30 gives 1. It is not clamped here.
  float fogStart, rcpFogRange;

  explicit Stage(const BuiltinVertexDraw& d) : draw(d) {
    for (int i = 0; i < 3; ++i) inputs[i] = AttributeFeeding(d.layout, kBuiltinInputLocations[i]);
    // Each matrix takes 64 bytes; the first, worldmat, is skipped because no output depends on it.
    std::memcpy(worldView, d.transforms + 64, sizeof worldView);
    std::memcpy(worldViewProjection, d.transforms + 128, sizeof worldViewProjection);
    std::memcpy(&fogEnable, d.material + 4, 4);
    std::memcpy(&fogStart, d.material + 8, 4);
    std::memcpy(&rcpFogRange, d.material + 12, 4);
  }

  // The outputs of vertex `i`, as the GLSL computes them.
  float* Run(uint32_t i, float* out) const {
    // Widened before multiplying, so a large index times the stride does not wrap at 32 bits.
    const uint8_t* vertex = draw.vertices + size_t(i) * draw.stride;
    float p[4], colour[4], uv[4];
    Read(inputs[0], vertex, p);
    p[3] = 1;  // vec4(in_Position, 1.0)
    Read(inputs[1], vertex, colour);
    const float x = Times(p, worldViewProjection, 0), y = Times(p, worldViewProjection, 1);
    // Without clip control, depth 0..w has to become -w..w: z = 0 gives -w, and z = w gives w.
    const float z = Times(p, worldViewProjection, 2), w = Times(p, worldViewProjection, 3);
    *out++ = x;
    *out++ = draw.clipControl ? y : -y;
    *out++ = draw.clipControl ? z : 2.0f * z - w;
    *out++ = w;
    if (draw.textured) {
      Read(inputs[2], vertex, uv);
      *out++ = uv[0];
      *out++ = uv[1];
    }
    for (const float c : colour) *out++ = c;
    *out++ = fogEnable != 0 ? (Times(p, worldView, 2) - fogStart) * rcpFogRange : 0.0f;
    return out;
  }
};

}  // namespace

const VertexAttribute* AttributeFeeding(const InputLayout* layout, GLuint location) {
  const VertexAttribute* found = nullptr;
  for (uint32_t i = 0; i < layout->count; ++i) {
    if (layout->attributes[i].location == location) found = &layout->attributes[i];
  }
  return found;
}

bool CanRunBuiltinVertex(const InputLayout* layout, uint32_t stride) {
  if (!layout || stride == 0) return false;
  for (const GLuint location : kBuiltinInputLocations) {
    const VertexAttribute* a = AttributeFeeding(layout, location);
    // An input without an attribute is no obstacle: Read fills in its defaults.
    if (!a) continue;
    const uint32_t bytes = ComponentBytes(a->type);
    // Three floats at offset 12 end at byte 24, so a stride of 24 passes and 20 fails.
    if (a->integer || bytes == 0 || a->size < 1 || a->offset + bytes * uint32_t(a->size) > stride) return false;
  }
  return true;
}

// The layout must have passed CanRunBuiltinVertex, as nothing is checked again here. `out` needs
// room for 9 floats a vertex, or 11 when textured.
void RunBuiltinVertex(const BuiltinVertexDraw& draw, uint32_t captured, float* out) {
  const Stage stage(draw);
  switch (draw.topology) {
    case GL_TRIANGLE_STRIP:
      // Each triangle as the strip turns it, its last vertex the newest.
      for (uint32_t t = 0; 3 * t < captured; ++t) {
        // Odd triangles swap their first two vertices to keep the winding: t = 0 gives 0, 1, 2 and
        // t = 1 gives 2, 1, 3.
        const uint32_t odd = t & 1;
        out = stage.Run(t + odd, out);
        out = stage.Run(t + 1 - odd, out);
        out = stage.Run(t + 2, out);
      }
      break;
    case GL_LINE_STRIP:
      // Inner vertices are run twice: a strip of 4 has `captured` 6 and gives 0-1, 1-2, 2-3.
      for (uint32_t l = 0; 2 * l < captured; ++l) {
        out = stage.Run(l, out);
        out = stage.Run(l + 1, out);
      }
      break;
    default:  // triangles and lines: each vertex once, in order
      for (uint32_t i = 0; i < captured; ++i) out = stage.Run(i, out);
      break;
  }
}

}  // namespace host::gpu
