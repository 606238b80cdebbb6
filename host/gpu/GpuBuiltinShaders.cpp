/*
 * Holds the GLSL text of two small shader programs, one drawing vertex colours and one multiplying
 * them with a texture, with a pixel stage for each combination of alpha test and fog. Other
 * functions recognise these programs by comparing source text, and tell how the vertex colour
 * reaches the target and whether the vertex constant blocks sit in their usual slots. An edit to a
 * shader must therefore keep what PassedVertexColour says of it true.
 */
#include "host/gpu/GpuBuiltinShaders.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace host::gpu {

namespace {

// The matrices are stored row by row and the shaders multiply a row vector from the left, so a
// translation stands in the fourth row; changing one convention alone would transpose the
// transform. The second block packs four 4-byte scalars, so the unread lightingenable still has to
// be there to keep fogstart at byte 8.
#define KV_VERTEX_BLOCKS                                                      \
  "layout(std140, row_major) uniform ModelViewProjectionConstantBuffer {\n"   \
  "  mat4 worldmat; mat4 worldviewmat; mat4 worldviewprojmat;\n"              \
  "};\n"                                                                      \
  "layout(std140) uniform VertexMaterialConstantBuffer {\n"                   \
  "  int lightingenable; int fogenable; float fogstart; float rcpfogrange;\n" \
  "} vm;\n"

// The fog colour is three separate floats because std140 would align a vec3 to byte 16; as it
// stands fogcolR is at byte 4 and alphatestenable at 16. The pads fill the block to 32 bytes.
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
    "  KV_CLIP_BY_INSTANCE();\n"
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
    "  KV_CLIP_BY_INSTANCE();\n"
    "  v_Colour = in_Colour;\n"
    "  v_TexCoord = in_TexCoord;\n"
    "  v_Fog = vm.fogenable != 0 ? ((p * worldviewmat).z - vm.fogstart) * vm.rcpfogrange : 0.0;\n"
    "}\n";

// The alpha test and the fog each come in only where the variant has them: a pixel stage without
// a discard or a branch is one a software rasteriser fills several times faster.
#define KV_PIXEL_ALPHA_TEST "  if (pm.alphatestenable != 0 && pm.alpharef >= c.a) discard;\n"
// Mixes the colour and leaves alpha as it is, which PassedVertexColour relies on for the fogged
// variants.
#define KV_PIXEL_FOG                                                                            \
  "  if (pm.fogenable != 0)\n"                                                                  \
  "    c.rgb += clamp(v_Fog, 0.0, 1.0) * (vec3(pm.fogcolR, pm.fogcolG, pm.fogcolB) - c.rgb);\n"

#define KV_COLOUR_PIXEL(features)                   \
  "in vec4 v_Colour;\n"                             \
  "in float v_Fog;\n" KV_PIXEL_BLOCK                \
  "out vec4 o_Colour;\n"                            \
  "void main() {\n"                                 \
  "  vec4 c = v_Colour;\n" features "  o_Colour = c;\n}\n"

#define KV_TEXTURED_PIXEL(features)                                   \
  "in vec4 v_Colour;\n"                                               \
  "in vec2 v_TexCoord;\n"                                             \
  "in float v_Fog;\n" KV_PIXEL_BLOCK                                  \
  "uniform sampler2D simpleTexture;\n"                                \
  "out vec4 o_Colour;\n"                                              \
  "void main() {\n"                                                   \
  "  vec4 c = texture(simpleTexture, v_TexCoord) * v_Colour;\n" features \
  "  o_Colour = c;\n}\n"

// Indexed by the feature bits.
constexpr const char* kColourPixel[kBuiltinVariantCount] = {
    KV_COLOUR_PIXEL(""), KV_COLOUR_PIXEL(KV_PIXEL_ALPHA_TEST), KV_COLOUR_PIXEL(KV_PIXEL_FOG),
    KV_COLOUR_PIXEL(KV_PIXEL_ALPHA_TEST KV_PIXEL_FOG)};
// Same order as the colour table: nothing, alpha test, fog, both.
constexpr const char* kTexturedPixel[kBuiltinVariantCount] = {
    KV_TEXTURED_PIXEL(""), KV_TEXTURED_PIXEL(KV_PIXEL_ALPHA_TEST), KV_TEXTURED_PIXEL(KV_PIXEL_FOG),
    KV_TEXTURED_PIXEL(KV_PIXEL_ALPHA_TEST KV_PIXEL_FOG)};

// The two vertex blocks must stay first: KeepsBuiltinVertexBlocks reads entries 0 and 1.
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

const char* BuiltinPixelSource(BuiltinProgram program, uint32_t features) {
  // Unknown bits are dropped so that they cannot index past the table.
  features &= kBuiltinAllFeatures;
  return program == BuiltinProgram::Colour ? kColourPixel[features] : kTexturedPixel[features];
}

bool IsBuiltinTextured(const char* vertexSource, const char* pixelSource) {
  if (!vertexSource || !pixelSource || std::strcmp(vertexSource, kTexturedVertex) != 0) return false;
  return std::any_of(std::begin(kTexturedPixel), std::end(kTexturedPixel),
                     [&](const char* p) { return std::strcmp(p, pixelSource) == 0; });
}

// An alpha test keeps the colour of the pixels it lets through, so that variant still counts as
// All. The textured program multiplies colour and alpha by a texel, hence None.
PassedColour PassedVertexColour(const char* vertexSource, const char* pixelSource) {
  if (!vertexSource || !pixelSource || std::strcmp(vertexSource, kColourVertex) != 0) return PassedColour::None;
  for (uint32_t features = 0; features < kBuiltinVariantCount; ++features) {
    if (std::strcmp(kColourPixel[features], pixelSource) != 0) continue;
    return features & kBuiltinFog ? PassedColour::Alpha : PassedColour::All;
  }
  return PassedColour::None;
}

// Edits one stage's text per call. The pattern starts with a newline, so the declaration must not
// open the text: a bare colour pixel source begins with it and gives false until a line precedes
// it. A second call on the same stage finds no match and returns false.
bool MakeVertexColourFlat(std::string* text) {
  for (const char* declared : {"\nout vec4 v_Colour;", "\nin vec4 v_Colour;"}) {
    const size_t at = text->find(declared);
    if (at == std::string::npos) continue;
    text->insert(at + 1, "flat ");
    return true;
  }
  return false;
}

bool IsBuiltinVertex(const char* vertexSource, BuiltinProgram* which) {
  if (!vertexSource) return false;
  if (std::strcmp(vertexSource, kColourVertex) == 0) {
    *which = BuiltinProgram::Colour;
    return true;
  }
  if (std::strcmp(vertexSource, kTexturedVertex) != 0) return false;
  *which = BuiltinProgram::Textured;
  return true;
}

// Both blocks start as unnamed, so a null or empty list passes unless bindsBoth is set. A list
// that puts the first block in slot 0 and later in slot 2 ends as kElsewhere and fails.
bool KeepsBuiltinVertexBlocks(const ProgramBinding* bindings, uint32_t count, bool bindsBoth) {
  enum { kUnnamed, kThere, kElsewhere } state[2] = {kUnnamed, kUnnamed};
  for (uint32_t i = 0; bindings && i < count; ++i) {
    const ProgramBinding& b = bindings[i];
    for (uint32_t k = 0; k < 2; ++k) {
      // The last binding of a name is the one that holds.
      if (b.name && std::strcmp(b.name, kBindings[k].name) == 0)
        state[k] = b.kind == BindingKind::VertexConstants && b.slot == kBindings[k].slot ? kThere : kElsewhere;
    }
  }
  if (state[0] == kElsewhere || state[1] == kElsewhere) return false;
  return !bindsBoth || (state[0] == kThere && state[1] == kThere);
}

const ProgramBinding* BuiltinProgramBindings(uint32_t* count) {
  *count = sizeof kBindings / sizeof kBindings[0];
  return kBindings;
}

}  // namespace host::gpu
