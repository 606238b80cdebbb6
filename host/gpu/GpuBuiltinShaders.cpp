#include "host/gpu/GpuBuiltinShaders.h"

namespace host::gpu {

namespace {

#define KV_VERTEX_BLOCKS                                                      \
  "layout(std140, row_major) uniform ModelViewProjectionConstantBuffer {\n"   \
  "  mat4 worldmat; mat4 worldviewmat; mat4 worldviewprojmat;\n"              \
  "};\n"                                                                      \
  "layout(std140) uniform VertexMaterialConstantBuffer {\n"                   \
  "  int lightingenable; int fogenable; float fogstart; float rcpfogrange;\n" \
  "} vm;\n"

#define KV_PIXEL_BLOCK                                               \
  "layout(std140) uniform PixelMaterialConstantBuffer {\n"           \
  "  int fogenable; float fogcolR; float fogcolG; float fogcolB;\n"  \
  "  int alphatestenable; float alpharef; float pad0; float pad1;\n" \
  "} pm;\n"

constexpr const char* kColourVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n" KV_VERTEX_BLOCKS
    "out vec4 v_Colour;\n"
    "out float v_Fog;\n"
    "void main() {\n"
    "  vec4 p = vec4(in_Position, 1.0);\n"
    "  gl_Position = KV_CLIP(p * worldviewprojmat);\n"
    "  v_Colour = in_Colour;\n"
    "  v_Fog = vm.fogenable != 0 ? ((p * worldviewmat).z - vm.fogstart) * vm.rcpfogrange : 0.0;\n"
    "}\n";

constexpr const char* kTexturedVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "layout(location = 4) in vec2 in_TexCoord;\n" KV_VERTEX_BLOCKS
    "out vec4 v_Colour;\n"
    "out vec2 v_TexCoord;\n"
    "out float v_Fog;\n"
    "void main() {\n"
    "  vec4 p = vec4(in_Position, 1.0);\n"
    "  gl_Position = KV_CLIP(p * worldviewprojmat);\n"
    "  v_Colour = in_Colour;\n"
    "  v_TexCoord = in_TexCoord;\n"
    "  v_Fog = vm.fogenable != 0 ? ((p * worldviewmat).z - vm.fogstart) * vm.rcpfogrange : 0.0;\n"
    "}\n";

#define KV_PIXEL_FINISH                                                                         \
  "  if (pm.alphatestenable != 0 && pm.alpharef >= c.a) discard;\n"                             \
  "  if (pm.fogenable != 0)\n"                                                                  \
  "    c.rgb += clamp(v_Fog, 0.0, 1.0) * (vec3(pm.fogcolR, pm.fogcolG, pm.fogcolB) - c.rgb);\n" \
  "  o_Colour = c;\n"

constexpr const char* kColourPixel =
    "in vec4 v_Colour;\n"
    "in float v_Fog;\n" KV_PIXEL_BLOCK
    "out vec4 o_Colour;\n"
    "void main() {\n"
    "  vec4 c = v_Colour;\n" KV_PIXEL_FINISH "}\n";

constexpr const char* kTexturedPixel =
    "in vec4 v_Colour;\n"
    "in vec2 v_TexCoord;\n"
    "in float v_Fog;\n" KV_PIXEL_BLOCK
    "uniform sampler2D simpleTexture;\n"
    "out vec4 o_Colour;\n"
    "void main() {\n"
    "  vec4 c = texture(simpleTexture, v_TexCoord) * v_Colour;\n" KV_PIXEL_FINISH "}\n";

constexpr ProgramBinding kBindings[] = {
    {"ModelViewProjectionConstantBuffer", BindingKind::VertexConstants, 0},
    {"VertexMaterialConstantBuffer", BindingKind::VertexConstants, 1},
    {"PixelMaterialConstantBuffer", BindingKind::PixelConstants, 0},
    {"simpleTexture", BindingKind::Texture, 0},
};

}  // namespace

const char* BuiltinVertexSource(BuiltinProgram program) {
  return program == BuiltinProgram::Colour ? kColourVertex : kTexturedVertex;
}

const char* BuiltinPixelSource(BuiltinProgram program) {
  return program == BuiltinProgram::Colour ? kColourPixel : kTexturedPixel;
}

const ProgramBinding* BuiltinProgramBindings(uint32_t* count) {
  *count = sizeof kBindings / sizeof kBindings[0];
  return kBindings;
}

}  // namespace host::gpu
