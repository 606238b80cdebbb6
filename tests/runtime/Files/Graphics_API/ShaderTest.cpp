// The shader layer: programs from GLSL, the reflected constant layout, uniform writes with the
// 16-byte register rule, built-in names, the input-layout cache, errors and device loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Shader/ShaderRecord.h"

namespace {

// The vector stands to the left of the matrix, so it is multiplied as a row vector. The leading
// underscore in the array's name is deliberate: the tests look it up as "kw_Matrices".
constexpr const char* kVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "uniform mat4 _kw_Matrices[5];\n"
    "out vec4 v_Colour;\n"
    "void main() {\n"
    "  gl_Position = KV_CLIP(vec4(in_Position, 1.0) * _kw_Matrices[4]);\n"
    "  v_Colour = in_Colour;\n"
    "}\n";

// Reads its pairs and its block so that every uniform stays in the program.
constexpr const char* kPixel =
    "in vec4 v_Colour;\n"
    "uniform vec2 u_Pairs[4];\n"
    "uniform float u_Scale;\n"
    "layout(std140, row_major) uniform Params {\n"
    "  vec4 p_Colour;\n"
    "  vec2 p_Offsets[3];\n"
    "  mat4 p_Matrix;\n"
    "};\n"
    "uniform sampler2D palette;\n"
    "uniform sampler2D kw_BaseTexture;\n"
    "out vec4 o_Colour;\n"
    "void main() {\n"
    "  vec4 t = texture(kw_BaseTexture, vec2(0.5)) * texture(palette, vec2(0.5));\n"
    "  o_Colour = vec4(u_Pairs[0].x, u_Pairs[1].y, u_Pairs[3].x, 1.0) * u_Scale * t;\n"
    "  if (p_Colour.x > 1000.0)\n"
    "    o_Colour += v_Colour + vec4(p_Offsets[2], 0.0, 0.0) + p_Matrix[0];\n"
    "}\n";

// The error handler is a lambda without captures and has no fixture to write to, so the messages
// go into a function static. It lives across tests, which is why SetUp empties it.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

class ShaderTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    Errors().clear();
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
  }
  // The handler goes first, so nothing is recorded during shutdown. The error text belongs to the
  // memory manager while the record came from new, so each is released its own way.
  void TearDown() override {
    Error_SetHandler(nullptr);
    for (ShaderRecord* r : records) {
      MemoryManager_Free(r->errorText);
      delete r;
    }
    GpuStateTest::TearDown();
  }

  // The record is listed before loading, so TearDown also frees one whose load fails. A caller
  // that leaves out `ok` relies on the load succeeding.
  ShaderRecord* Load(const char* vertex, const char* pixel, bool* ok = nullptr) {
    ShaderRecord* r = new ShaderRecord;
    records.push_back(r);
    r->name = "sh_test";
    r->sources[kShaderSourceVertex] = vertex;
    r->sources[kShaderSourcePixel] = pixel;
    bool loaded = ShaderM_Load(r);
    if (ok) *ok = loaded;
    return r;
  }

  // A missing name is reported and then index 0 is used, so the test carries on without a negative
  // index. The record must have a program, and the reference points into it.
  const ShaderUniform& Uniform(ShaderRecord* r, const char* name) {
    int32_t index = ShaderM_FindConstant(r, name);
    EXPECT_GE(index, 0) << name;
    return ShaderM_GetProgram(r)->uniforms[index < 0 ? 0 : index];
  }

  // Owned by the fixture and deleted in TearDown. The order of loading is kept, so a test can pick
  // a record by its position.
  std::vector<ShaderRecord*> records;
};

TEST_F(ShaderTest, ReflectsBuffersUniformsSamplersAndInputs) {
  bool ok = false;
  ShaderRecord* r = Load(kVertex, kPixel, &ok);
  ASSERT_TRUE(ok) << DebugText();
  EXPECT_EQ(r->errorText, nullptr);
  ShaderProgram* p = ShaderM_GetProgram(r);
  ASSERT_NE(p, nullptr);

  // The globals (vertex side) and the block (pixel side).
  ASSERT_EQ(p->constantBufferCount, 2);
  // The buffer made from loose uniforms comes first and is flagged as globals; the declared block
  // follows with its own stage and slot.
  EXPECT_TRUE(p->constantBuffers[0].globals);
  EXPECT_EQ(p->constantBuffers[0].stage, 0);
  EXPECT_FALSE(p->constantBuffers[1].globals);
  EXPECT_EQ(p->constantBuffers[1].stage, 1);
  EXPECT_EQ(p->constantBuffers[1].slot, 0);
  EXPECT_EQ(p->constantBuffers[1].size, 128);  // vec4, 3 registers of vec2, 4 matrix rows

  // An array of four two-component vectors: one register each, the last one not padded.
  const ShaderUniform& pairs = Uniform(r, "u_Pairs");
  EXPECT_EQ(pairs.columns, 2);
  EXPECT_EQ(pairs.rows, 1);
  EXPECT_EQ(pairs.elements, 4);
  // Three full registers of 16 bytes plus the 8 bytes the last element really uses: 3 * 16 + 8 =
  // 56.
  EXPECT_EQ(pairs.size, 56);
  EXPECT_EQ(pairs.offset % 16, 0);
  EXPECT_EQ(pairs.valueClass, kUniformClassVector);
  const ShaderUniform& scale = Uniform(r, "u_Scale");
  // Zero elements marks a uniform that is no array, which keeps it apart from an array of one.
  EXPECT_EQ(scale.elements, 0);
  EXPECT_EQ(scale.size, 4);
  EXPECT_EQ(scale.valueClass, kUniformClassScalar);
  const ShaderUniform& matrices = Uniform(r, "kw_Matrices");  // declared as "_kw_Matrices"
  EXPECT_EQ(matrices.elements, 5);
  EXPECT_EQ(matrices.size, 5 * 64);
  EXPECT_EQ(matrices.valueClass, kUniformClassMatrix);
  // Loading stores the handle of the matrix array in the record, and it must equal what a lookup
  // by name gives.
  EXPECT_EQ(r->matricesHandle, ShaderM_FindConstant(r, "kw_Matrices"));

  const ShaderUniform& offsets = Uniform(r, "p_Offsets");
  EXPECT_EQ(offsets.buffer, 1);
  // p_Colour fills bytes 0 to 15, so the offsets start at 16. Their size is 2 * 16 + 8 = 40, yet
  // the matrix starts at 64, because the last element's padding still counts for what follows.
  EXPECT_EQ(offsets.offset, 16);
  EXPECT_EQ(offsets.size, 40);
  EXPECT_EQ(Uniform(r, "p_Matrix").offset, 64);
  // A missing name and a null record both give -1, the same value the record keeps below for an
  // ambient colour the shader does not declare.
  EXPECT_EQ(ShaderM_FindConstant(r, "missing"), -1);
  EXPECT_EQ(ShaderM_FindConstant(nullptr, "u_Scale"), -1);

  // The base texture takes stage 0, the other sampler the next one.
  EXPECT_EQ(r->baseTextureStage, 0);
  // The shader declares palette before the base texture, so declaration order does not decide the
  // stages.
  EXPECT_EQ(ShaderM_FindSampler(r, "palette"), 1);
  EXPECT_EQ(r->ambientColourHandle, -1);

  // The loop accepts the two inputs in any order, because only their presence with semantic index
  // 0 matters here.
  ASSERT_EQ(p->inputCount, 2);
  bool position = false, colour = false;
  for (int i = 0; i < p->inputCount; ++i) {
    position |= p->inputs[i].usage == kUsagePosition && p->inputs[i].semanticIndex == 0;
    colour |= p->inputs[i].usage == kUsageColour && p->inputs[i].semanticIndex == 0;
  }
  EXPECT_TRUE(position && colour);
}

TEST_F(ShaderTest, SamplerFoundUnderItsPrefixedName) {
  // The shader declares the sampler with a "sampler__" prefix. Both the lookup by plain name and
  // the base texture stage must still find it.
  const char* pixel =
      "uniform sampler2D sampler__kw_BaseTexture;\n"
      "out vec4 o_Colour;\n"
      "void main() { o_Colour = texture(sampler__kw_BaseTexture, vec2(0.5)); }\n";
  bool ok = false;
  ShaderRecord* r = Load(kVertex, pixel, &ok);
  ASSERT_TRUE(ok) << DebugText();
  EXPECT_EQ(ShaderM_FindSampler(r, "kw_BaseTexture"), 0);
  EXPECT_EQ(r->baseTextureStage, 0);
}

TEST_F(ShaderTest, ArraysOfNarrowVectorsTakeOneRegisterPerElement) {
  ShaderRecord* r = Load(kVertex, kPixel);
  ShaderM_SetCurrent(r);
  int32_t handle = ShaderM_FindConstant(r, "u_Pairs");
  const ShaderUniform& u = ShaderM_GetProgram(r)->uniforms[handle];
  const float pairs[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

  // The count is in floats, while the limit is checked against elements of 8 bytes: 8 floats are
  // 32 bytes, exactly the four elements declared.
  EXPECT_TRUE(ShaderM_SetConstantFArray(handle, 8, pairs)) << "32 bytes: four registers";
  const float* data = reinterpret_cast<const float*>(u.data);
  for (int i = 0; i < 4; ++i) {
    // The source is packed two floats per element and the destination steps by four. Element 3 is
    // read from pairs[6] and pairs[7] and lands in data[12] and data[13].
    EXPECT_FLOAT_EQ(data[4 * i], pairs[2 * i]) << i;
    EXPECT_FLOAT_EQ(data[4 * i + 1], pairs[2 * i + 1]) << i;
  }
  // A successful write says nothing, which also lets the next check compare the whole text.
  EXPECT_EQ(DebugText(), "");

  EXPECT_FALSE(ShaderM_SetConstantFArray(handle, 10, pairs)) << "40 bytes are five elements";
  EXPECT_EQ(DebugText(), "Trying to set too much data for shader uniform u_Pairs...\n");
  // One float is 4 bytes, less than a single element, so it is refused. The console keeps the
  // earlier message as well, hence the search instead of an exact match.
  EXPECT_FALSE(ShaderM_SetConstantFArray(handle, 1, pairs));
  EXPECT_NE(DebugText().find("Trying to set too little data for shader uniform u_Pairs...\n"),
            std::string::npos);

  // A leftover half element goes to the start of the next register while it is the uniform's.
  const float three[3] = {-1, -2, -3};
  EXPECT_TRUE(ShaderM_SetConstantFArray(handle, 3, three));
  EXPECT_FLOAT_EQ(data[0], -1);
  EXPECT_FLOAT_EQ(data[1], -2);
  EXPECT_FLOAT_EQ(data[4], -3);
  // The 4 comes from the first write, where pairs[3] went to the second half of register 1. The
  // write of three floats touches only data[4] in that register.
  EXPECT_FLOAT_EQ(data[5], 4) << "the rest of that register is kept";
}

TEST_F(ShaderTest, SettersNeedACurrentShaderAndAValidHandle) {
  ShaderRecord* r = Load(kVertex, kPixel);
  const double values[4] = {1, 2, 3, 4};
  // Lookup takes the record itself and so works before any shader is current; only the setters
  // need one.
  int32_t scale = ShaderM_FindConstant(r, "u_Scale");
  EXPECT_FALSE(ShaderM_SetConstantF(scale, 1, values)) << "no current shader";
  ShaderM_SetCurrent(r);
  EXPECT_FALSE(ShaderM_SetConstantF(-1, 1, values));
  // The uniform count is one past the last valid handle, the smallest index that must be refused.
  EXPECT_FALSE(ShaderM_SetConstantF(ShaderM_GetProgram(r)->uniformCount, 1, values));
  ShaderProgram* p = ShaderM_GetProgram(r);
  // The flags are cleared first, so the dirty buffer seen below can only come from the write that
  // follows.
  for (int i = 0; i < p->constantBufferCount; ++i) p->constantBuffers[i].dirty = false;
  // Four values are offered to a one-float uniform. The call succeeds and the first value is
  // stored, unlike the array setter, which refuses too much data.
  EXPECT_TRUE(ShaderM_SetConstantF(scale, 4, values));
  EXPECT_FLOAT_EQ(*reinterpret_cast<const float*>(p->uniforms[scale].data), 1.0f);
  EXPECT_TRUE(p->constantBuffers[p->uniforms[scale].buffer].dirty);
  // Integers are truncated, and values beyond int32 saturate.
  int32_t colour = ShaderM_FindConstant(r, "p_Colour");
  // Truncation goes towards zero, so 2.9 becomes 2 and -2.9 becomes -2. The values of 1e12 lie
  // outside int32 and must be clamped, since a plain cast would be undefined.
  const double ints[4] = {2.9, -2.9, 1e12, -1e12};
  EXPECT_TRUE(ShaderM_SetConstantI(colour, 4, ints));
  // The integer setter stores int32 bit patterns even though p_Colour is declared as a float
  // vector, so the storage is read back as integers.
  const int32_t* words = reinterpret_cast<const int32_t*>(p->uniforms[colour].data);
  EXPECT_EQ(words[0], 2);
  EXPECT_EQ(words[1], -2);
  EXPECT_EQ(words[2], INT32_MAX);
  EXPECT_EQ(words[3], INT32_MIN);
}

TEST_F(ShaderTest, MatricesOfTransposedShadersAreWrittenTheOtherWayRound) {
  ShaderRecord* r = Load(kVertex, kPixel);
  ShaderM_SetCurrent(r);
  Matrix4 m;
  // Each entry holds its own index, so a value found in the uniform tells which entry was copied
  // there.
  for (int i = 0; i < 16; ++i) m.m[i] = float(i);
  int32_t handle = ShaderM_FindConstant(r, "p_Matrix");
  const float* data = reinterpret_cast<const float*>(ShaderM_GetProgram(r)->uniforms[handle].data);
  ASSERT_TRUE(ShaderM_SetConstantMatrix(handle, 1, &m));
  EXPECT_FLOAT_EQ(data[1], 1.0f);
  // The type is changed after loading, so the setter must look at it on each call. Now data[1]
  // holds entry 4 and data[4] holds entry 1: rows and columns have traded places.
  r->type = 1;
  ASSERT_TRUE(ShaderM_SetConstantMatrix(handle, 1, &m));
  EXPECT_FLOAT_EQ(data[1], 4.0f);
  EXPECT_FLOAT_EQ(data[4], 1.0f);
}

TEST_F(ShaderTest, GlobalsReachTheProgramInTheirRegisters) {
  ShaderRecord* r = Load(kVertex, kPixel);
  ShaderM_SetCurrent(r);
  GR_SetView(0, 0, kWidth, kHeight, 0);  // uploads the transforms into kw_Matrices
  // The pixel shader reads 0.25 from element 0, 0.5 from element 1 and 1.0 from element 3. Had the
  // array been packed without padding, other floats would be read and the colour would differ.
  const float pairs[8] = {0.25f, 0, 0, 0.5f, 0, 0, 1.0f, 0};
  ShaderM_SetConstantFArray(ShaderM_FindConstant(r, "u_Pairs"), 8, pairs);
  const double one[4] = {1, 0, 0, 0};
  ShaderM_SetConstantF(ShaderM_FindConstant(r, "u_Scale"), 1, one);
  // Without blending the pixel is the shader's output alone, independent of the clear colour.
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  Clear(0xFF000000);
  DrawWithShader(ShaderM_GetProgram(r), Rect(0, 0, kWidth, kHeight, 0xFFFFFFFF));
  // Red 0.25 is 0x40, green 0.5 is 0x80 and blue 1.0 is 0xFF. The test binds no textures, so the
  // result also relies on both samplers reading as white.
  ExpectColourNear(PixelAt(20, 20), 0xFFFF8040, 1, "u_Pairs[0].x, [1].y and [3].x");
  ExpectColourNear(PixelAt(63, 47), 0xFFFF8040, 1, "the whole target is covered");
}

TEST_F(ShaderTest, UniformValuesAreSentAgainAfterADeviceLoss) {
  ShaderRecord* r = Load(kVertex, kPixel);
  ShaderM_SetCurrent(r);
  // These values are set once, before the loss. They put red at 1.0 and blue at 0.25, the reverse
  // of the previous test.
  const float pairs[8] = {1.0f, 0, 0, 0.5f, 0, 0, 0.25f, 0};
  ShaderM_SetConstantFArray(ShaderM_FindConstant(r, "u_Pairs"), 8, pairs);
  const double one[4] = {1, 0, 0, 0};
  ShaderM_SetConstantF(ShaderM_FindConstant(r, "u_Scale"), 1, one);

  // Lose the device: the fixture's own objects go with it and are made again.
  Release(colourProgram);
  // Everything the fixture made from the old device must be let go before recovery replaces that
  // device. The pointers are cleared because MakeBuiltinPrograms fills them again.
  Release(texturedProgram);
  Release(colourLayout);
  Release(texturedLayout);
  Release(vertices);
  colourProgram = texturedProgram = nullptr;
  colourLayout = texturedLayout = nullptr;
  vertices = nullptr;
  GR_D3D_RecoverLostDevice();
  // The program is asked for again through the record, here and for the draw, and no pointer from
  // before the loss is used.
  ASSERT_NE(ShaderM_GetProgram(r), nullptr) << "the program was made again";
  ASSERT_TRUE(GR_D3D_StartFrame());
  MakeBuiltinPrograms();
  // The view is set and the cached states are applied again for the new device. The pair and scale
  // uniforms are deliberately left alone, since their survival is what the test checks.
  GR_SetView(0, 0, kWidth, kHeight, 0);
  g_RenderStateManager.ApplyAll();
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  Clear(0xFF000000);
  DrawWithShader(ShaderM_GetProgram(r), Rect(0, 0, kWidth, kHeight, 0xFFFFFFFF));
  ExpectColourNear(PixelAt(20, 20), 0xFF4080FF, 1, "values kept from before the loss");
}

TEST_F(ShaderTest, InputLayoutsAreMadeOncePerFormat) {
  ShaderRecord* r = Load(kVertex, kPixel);
  ShaderProgram* p = ShaderM_GetProgram(r);
  host::gpu::InputLayout* first = ShaderProgram_GetInputLayout(p, 16);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ShaderProgram_GetInputLayout(p, 16), first);
  EXPECT_EQ(p->layoutCount, 1);
  // Format 24 also carries texture coordinates, which this vertex shader does not read. Extra
  // vertex data does not prevent a layout.
  host::gpu::InputLayout* textured = ShaderProgram_GetInputLayout(p, 24);
  EXPECT_NE(textured, nullptr);
  EXPECT_NE(textured, first);
  // Adding a second format must not displace the first, so the same pointer comes back.
  EXPECT_EQ(ShaderProgram_GetInputLayout(p, 16), first);
  EXPECT_EQ(p->layoutCount, 2);
  EXPECT_EQ(ShaderProgram_GetInputLayout(p, 999), nullptr) << "no such format";
  // The second request fails like the first, but the count grows from 2 to 3 only once, because
  // the failed format is kept as one entry.
  EXPECT_EQ(ShaderProgram_GetInputLayout(p, 999), nullptr);
  EXPECT_EQ(p->layoutCount, 3) << "a format without a layout is remembered too";
}

TEST_F(ShaderTest, CustomFormatsMatchTheProgramsInputs) {
  ShaderRecord* r = Load(kVertex, kPixel);
  ShaderProgram* p = ShaderM_GetProgram(r);
  // The array is static because the hook hands out a pointer to it and a lambda without captures
  // can reach only static data. The order differs from the program's inputs, and the normal is not
  // an input at all.
  static const ShaderVertexElement elements[] = {
      {kUsageColour, 0, host::gpu::DXGI_FORMAT_R8G8B8A8_UNORM, 0},
      {kUsageNormal, 0, host::gpu::DXGI_FORMAT_R32G32B32_FLOAT, 4},
      {kUsagePosition, 0, host::gpu::DXGI_FORMAT_R32G32B32_FLOAT, 16}};
  // The hook answers false for an id it does not know, and the layout request must then give null.
  g_ShaderFindVertexFormat = [](int32_t id, const ShaderVertexElement** out, int32_t* count) {
    if (id != 0x1000001) return false;
    *out = elements;
    *count = 3;
    return true;
  };
  EXPECT_NE(ShaderProgram_GetInputLayout(p, 0x1000001), nullptr);
  EXPECT_EQ(ShaderProgram_GetInputLayout(p, 0x1000002), nullptr);
  // The hook is a global that outlives the test, so it is taken out again.
  g_ShaderFindVertexFormat = nullptr;
  // Semantic names match whatever their case, and an unknown name falls back to texture
  // coordinates. In the other direction, a usage without a name gives "INVALID".
  EXPECT_EQ(ShaderM_UsageFromSemantic("texcoord"), kUsageTexCoord);
  EXPECT_EQ(ShaderM_UsageFromSemantic("BlendIndices"), kUsageBlendIndices);
  EXPECT_EQ(ShaderM_UsageFromSemantic("SOMETHING"), kUsageTexCoord);
  EXPECT_STREQ(ShaderM_SemanticOfUsage(kUsageDepth), "DEPTH");
  EXPECT_STREQ(ShaderM_SemanticOfUsage(0), "INVALID");
}

TEST_F(ShaderTest, ShadersThatCannotBeMadeKeepTheirReason) {
  const struct {
    const char* vertex;
    const char* pixel;
    // When a blob holds error text, that text itself becomes the record's error, and the stage it
    // belongs to (0 vertex, 1 pixel) is the failing one.
    const char* vertexBlob;
    const char* pixelBlob;
    const char* error;
    int stage;
  } cases[] = {
      {"void main() { this is not glsl }\n", kPixel, nullptr, nullptr,
       "Vertex shader not compatible with this device", 0},
      {kVertex, "void main() { neither is this }\n", nullptr, nullptr,
       "Pixel shader not compatible with this device", 1},
      {nullptr, kPixel, nullptr, nullptr, "Vertex shader not compatible with this device", 0},
      {nullptr, nullptr, "error X3000: syntax error", nullptr, "error X3000: syntax error", 0},
      {nullptr, nullptr, nullptr, "error X3004: undeclared", "error X3004: undeclared", 1},
  };
  for (const auto& c : cases) {
    ShaderRecord* r = new ShaderRecord;
    records.push_back(r);
    r->name = "sh_broken";
    r->sources[kShaderSourceVertex] = c.vertex;
    r->sources[kShaderSourcePixel] = c.pixel;
    r->vertexBlob = c.vertexBlob;
    r->pixelBlob = c.pixelBlob;
    EXPECT_FALSE(ShaderM_Load(r)) << c.error;
    // This must stop the test, because the string comparison below needs a real pointer.
    ASSERT_NE(r->errorText, nullptr);
    EXPECT_STREQ(r->errorText, c.error);
    EXPECT_EQ(r->failingStage, c.stage) << c.error;
    // A failed record looks like one without any shader: index -1, no program, and no constant
    // found by name.
    EXPECT_EQ(r->deviceShaderIndex, -1);
    EXPECT_EQ(ShaderM_GetProgram(r), nullptr);
    EXPECT_EQ(ShaderM_FindConstant(r, "u_Scale"), -1);
  }
  // In the second case the vertex source is good and only the pixel source fails, so this also
  // checks that a half-finished program is dropped.
  EXPECT_EQ(g_ShaderProgramCount, 0) << "nothing half-made is kept";
  // Messages collected so far are removed, so the single one counted below comes from the report
  // call.
  Errors().clear();
  // Record 1 is the second case, whose pixel source fails, hence stage 1 in the globals checked
  // below.
  ShaderM_ReportError(records[1]);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0], "Pixel shader not compatible with this device");
  EXPECT_STREQ(g_ShaderErrorName, "sh_broken");
  EXPECT_EQ(g_ShaderErrorStage, 1);
}

}  // namespace
