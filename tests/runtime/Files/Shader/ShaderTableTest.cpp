// The shader table from a builder-made SHDR chunk, the selection built-ins, the built-in uniform
// uploads and the uniform setters, on an off-screen device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/BufferBuiltins.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "tests/support/BuiltinTestCall.h"
#include "tests/support/TestChunks.h"
#include "tools/kvdpack/KvdData.h"

namespace {

using builtin_test::Call;
using builtin_test::Number;

// Element 2 of u_Bones is read on purpose: a GLSL compiler may cut a uniform array after the last
// index used, and the tests need all three matrices.
constexpr const char* kVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "layout(location = 1) in vec4 in_Colour;\n"
    "uniform mat4 kw_Matrices[5];\n"
    "uniform mat4 u_Bones[3];\n"
    "out vec4 v_Colour;\n"
    "void main() {\n"
    "  gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4] * u_Bones[2]);\n"
    "  v_Colour = in_Colour;\n"
    "}\n";
constexpr const char* kPixel =
    "in vec4 v_Colour;\n"
    "uniform vec4 u_Tint;\n"
    "uniform vec4 kw_AmbientColour;\n"
    "out vec4 o_Colour;\n"
    "void main() { o_Colour = v_Colour * u_Tint * kw_AmbientColour; }\n";

// The chunk holds three records, a working shader, a null one and one that cannot compile, which
// give the handles 0 and 1.
class ShaderTableTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    // Emptied before registering and again in TearDown, so a built-in called by name is one
    // registered here and nothing is left for other tests.
    Function_FreeAll();
    Buffer_RegisterBuiltins();
    Shader_RegisterBuiltins();
    kvd::DataFile d;
    kvd::Shader good{"sh_good", kVertex, kPixel, {"in_Position", "in_Colour"}};
    kvd::Shader broken{"sh_broken", kVertex, "this is not a shader", {}};
    // The broken shader must not make the load fail; it keeps its entry, so that its handle and
    // name can still be asked for.
    d.shaders = std::vector<std::optional<kvd::Shader>>{good, std::nullopt, broken};
    kvd::Layout layout;
    image = kvd::Build(d, &layout);
    ASSERT_TRUE(Shader_LoadChunk(test_chunk::Of(image, layout, "SHDR")));
  }
  void TearDown() override {
    Shader_FreeAll();
    Buffer_DeleteAll();
    VertexBuilder_Shutdown();
    Function_FreeAll();
    GpuStateTest::TearDown();
  }
  // The bytes of uniform `name` of the current program.
  const float* Uniform(const char* name) {
    // The pointer leads to the program's live uniform storage and not to a copy, so a test can
    // fetch it once and see later setters through it.
    ShaderRecord* r = Shader_GetCurrent();
    const int32_t u = ShaderM_FindConstant(r, name);
    EXPECT_GE(u, 0) << name;
    // EXPECT does not leave the function, so a missing name falls back to index 0: the test fails
    // without an index of -1 being used.
    return reinterpret_cast<const float*>(ShaderM_GetProgram(r)->uniforms[u < 0 ? 0 : u].data);
  }

  // Queues a triangle of format 16 (its vertices zero).
  static void Queue() {
    void* v = VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatColour, 3);
    ASSERT_NE(v, nullptr);
    // Three vertices of 16 bytes, 48 in all. Only the number of draws matters to the callers, so
    // the contents can be zero.
    std::memset(v, 0, 3 * 16);
  }

  std::vector<uint8_t> image;
  builtin_test::ErrorLog errors;
};

// The null record between the two makes no entry: the shader after it takes its handle.
TEST_F(ShaderTableTest, ANullChunkRecordMakesNoEntrySoLaterHandlesAreOneLess) {
  EXPECT_EQ(Shader_Count(), 2);
  EXPECT_STREQ(Shader_GetName(0), "sh_good");
  EXPECT_STREQ(Shader_GetName(1), "sh_broken");
  EXPECT_EQ(Shader_Get(1)->index, 1);
  // Two entries exist, so 2 is the first handle past the end, although the chunk had three
  // records.
  EXPECT_STREQ(Shader_GetName(2), "<undefined>");
  EXPECT_STREQ(Shader_GetName(-1), "<undefined>");
  EXPECT_EQ(Shader_FindByName("sh_broken"), 1);
  EXPECT_EQ(Shader_Get(0)->attributeCount, 2);
  EXPECT_STREQ(Shader_Get(0)->attributeNames[1], "in_Colour");
  EXPECT_EQ(Call("shader_is_compiled", {Number(0)}), 1);
  // A failed compile shows as 0 without raising an error; the reason waits until the shader is
  // made current.
  EXPECT_EQ(Call("shader_is_compiled", {Number(1)}), 0);
  EXPECT_NE(DebugText().find("Invalid shader (is it marked as incompatible type for this target?) \"sh_broken\""),
            std::string::npos);
  Call("shader_is_compiled", {Number(2)});
  EXPECT_EQ(errors.Take(), "Illegal shader handle|");
  // Making the broken one current raises its reason.
  Call("shader_set", {Number(1)});
  EXPECT_NE(errors.Take(), "");
  // The broken shader becomes the current one in spite of the error.
  EXPECT_EQ(Call("shader_current"), 1);
}

TEST_F(ShaderTableTest, SetResetAndCurrent) {
  // -1 is accepted as "no shader". The single message taken at the end of the test belongs to
  // handle 7, so this call raised nothing.
  Call("shader_set", {Number(-1)});
  EXPECT_EQ(Call("shader_current"), -1);
  Call("shader_set", {Number(0)});
  EXPECT_EQ(Call("shader_current"), 0);
  EXPECT_EQ(ShaderM_GetCurrent(), Shader_Get(0)) << "applied at once";
  VertexBuilder_ResetStats();
  const int64_t reservations = VertexBuilder_GetStats().reservations;
  // Setting the shader that is already current must leave no change pending and reserve no
  // vertices.
  Call("shader_set", {Number(0)});
  EXPECT_FALSE(Shader_PendingDiffers());
  EXPECT_EQ(VertexBuilder_GetStats().reservations, reservations);
  Call("shader_reset", {Number(0)});
  EXPECT_EQ(Call("shader_current"), -1);
  EXPECT_EQ(ShaderM_GetCurrent(), nullptr);
  Call("shader_set", {Number(7)});
  EXPECT_EQ(errors.Take(), "Illegal shader handle|");
}

// Two quads queued with a step between them: a step that changes what the first was queued
// under draws it first; one that changes nothing keeps both in one batch.
TEST_F(ShaderTableTest, ShaderAndUniformSetsSplitTheBatchOnlyWhenTheyChangeSomething) {
  RValue tintName = builtin_test::Text("u_Tint");
  const double tint = Call("shader_get_uniform", {Number(0), tintName});
  RValue_FreeIfRef(&tintName);
  ASSERT_GE(tint, 0);
  RValue halves = builtin_test::RealArray({0.5, 0.5, 0.5, 1});
  RValue ones = builtin_test::RealArray({1, 1, 1, 1});
  // draws is the total for both triangles after the last flush: 1 when the step kept the batch
  // whole, 2 when it split it.
  const struct {
    const char* what;
    bool shader;  // the quads are queued under shader 0 with u_Tint (1, 1, 1, 1)
    std::vector<RValue> step;
    int64_t draws;
  } cases[] = {
      {"the value the uniform holds", true, {Number(tint), Number(1), Number(1), Number(1), Number(1)}, 1},
      {"the uniform changed", true, {Number(tint), Number(0.5), Number(1), Number(1), Number(1)}, 2},
      {"its array changed", true, {Number(tint), halves}, 2},
      {"the array it holds", true, {Number(tint), ones}, 1},
      {"the shader reset", true, {}, 2},
      {"a reset without a shader", false, {}, 1},
      {"the shader set between", false, {Number(0)}, 2},
  };
  // A first batch sizes the CPU block, so that two triangles fit in one.
  ASSERT_NE(VertexBuilder_Reserve(kPrimTriangleList, nullptr, kVertexFormatColour, 64), nullptr);
  // All 64 vertices are handed back: nothing stays queued from this, only the larger block.
  VertexBuilder_Unreserve(64);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a shader and, where it wants one, with u_Tint at all ones, because
    // earlier cases leave other values such as 0.5 in the uniform.
    Call("shader_reset", {Number(0)});
    if (c.shader) {
      Call("shader_set", {Number(0)});
      Call("shader_set_uniform_f", {Number(tint), Number(1), Number(1), Number(1), Number(1)});
    }
    // Draws whatever the preparation left queued, so that the counts after the reset belong to
    // this case only.
    VertexBuilder_Flush();
    VertexBuilder_ResetStats();
    Queue();
    // The shape of the step picks the call: no values reset the shader, one sets it, a second
    // value that is an array uses the array setter, and numbers use the plain one.
    if (c.step.empty()) {
      Call("shader_reset", {Number(0)});
    } else if (c.step.size() == 1) {
      Call("shader_set", {c.step[0]});
    } else if ((c.step[1].kind & RVALUE_KIND_MASK) == KIND_ARRAY) {
      Call("shader_set_uniform_f_array", {c.step[0], c.step[1]});
    } else {
      Call("shader_set_uniform_f", c.step);
    }
    // With draws 2 the step itself has drawn the first triangle, so the count is 1; with draws 1
    // the triangle is still waiting and the count is 0.
    EXPECT_EQ(VertexBuilder_GetStats().drawCalls, c.draws - 1) << "the first quad drawn by the step";
    Queue();
    VertexBuilder_Flush();
    EXPECT_EQ(VertexBuilder_GetStats().drawCalls, c.draws);
  }
  // The case table holds plain copies of these two arrays, so each is released once, and only
  // after the loop.
  RValue_FreeIfRef(&halves);
  RValue_FreeIfRef(&ones);
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(ShaderTableTest, ApplyUploadsBuiltinsAndSettersWriteTheCurrentShader) {
  // Defined before the shader is set, since the built-in uniforms are uploaded when it is made
  // current.
  Light_DefineAmbient(0xFF336699);
  Call("shader_set", {Number(0)});
  EXPECT_EQ(std::memcmp(Uniform("kw_Matrices"), g_Transforms, sizeof(Matrix4) * 5), 0);
  const float* ambient = Uniform("kw_AmbientColour");
  // Red is the low byte of the colour and blue the third: 0xFF336699 gives 0x99 / 255 = 0.6 for
  // red and 0x33 / 255 = 0.2 for blue.
  EXPECT_FLOAT_EQ(ambient[0], 0x99 / 255.0f);
  EXPECT_FLOAT_EQ(ambient[2], 0x33 / 255.0f);

  RValue tintName = builtin_test::Text("u_Tint");
  const double tint = Call("shader_get_uniform", {Number(0), tintName});
  RValue_FreeIfRef(&tintName);
  ASSERT_GE(tint, 0);
  Call("shader_set_uniform_f", {Number(tint), Number(1), Number(1), Number(1), Number(1)});
  // Two numbers for a vec4 change x and y; z keeps the 1 from the call above.
  Call("shader_set_uniform_f", {Number(tint), Number(0.25), Number(0.5)});
  const float* t = Uniform("u_Tint");
  EXPECT_FLOAT_EQ(t[0], 0.25f);
  EXPECT_FLOAT_EQ(t[1], 0.5f);
  EXPECT_FLOAT_EQ(t[2], 1.0f) << "two components written";
  // A uniform handle of -1 is ignored in silence, so a script may pass on the result of a failed
  // lookup.
  Call("shader_set_uniform_f", {Number(-1), Number(9)});
  EXPECT_EQ(errors.Take(), "");

  // 40 numbers are two whole matrices; the third stays as it was.
  RValue bonesName = builtin_test::Text("u_Bones");
  const double bones = Call("shader_get_uniform", {Number(0), bonesName});
  RValue_FreeIfRef(&bonesName);
  RValue array = builtin_test::RealArray(std::vector<double>(40, 2.0));
  Call("shader_set_uniform_matrix_array", {Number(bones), array});
  const float* b = Uniform("u_Bones");
  // 40 / 16 is 2 with 8 left over, and those 8 are dropped. Index 31 is the last number of the
  // second matrix and 32 the first of the third.
  EXPECT_FLOAT_EQ(b[31], 2.0f);
  EXPECT_FLOAT_EQ(b[32], 0.0f);
  RValue_FreeIfRef(&array);
  // A float array, short (its scratch on the stack) and longer than the uniform (allocated).
  RValue pair = builtin_test::RealArray({0.75, 0.125});
  Call("shader_set_uniform_f_array", {Number(tint), pair});
  EXPECT_FLOAT_EQ(t[0], 0.75f);
  EXPECT_FLOAT_EQ(t[1], 0.125f);
  RValue_FreeIfRef(&pair);
  // The uniform holds 3 * 16 = 48 floats, so of these 70 the last 22 have no place. Index 47 is
  // the last one that may be written.
  RValue many = builtin_test::RealArray(std::vector<double>(70, 3.0));
  Call("shader_set_uniform_f_array", {Number(bones), many});
  EXPECT_FLOAT_EQ(b[0], 3.0f);
  EXPECT_FLOAT_EQ(b[47], 3.0f);
  RValue_FreeIfRef(&many);
  EXPECT_EQ(errors.Take(), "");
  RValue empty = builtin_test::RealArray({});
  Call("shader_set_uniform_f_array", {Number(tint), empty});
  // Unlike a handle of -1, an empty array is reported.
  EXPECT_EQ(errors.Take(), "Illegal array count|");
  RValue_FreeIfRef(&empty);

  const int32_t buffer = Buffer_Create(16, buffer_fixed, 1);
  // Starting at byte 8 of 16, three floats would need 12 bytes and only 8 are left. The count is
  // refused as a whole and not cut to the two that fit.
  Call("shader_set_uniform_f_buffer", {Number(tint), Number(buffer), Number(8), Number(3)});
  EXPECT_EQ(errors.Take(), "Illegal Buffer Count 3. Trying to read outside of the buffer.|");
  EXPECT_EQ(Call("texture_get_texel_width", {Number(-1)}), 1);
}

}  // namespace
