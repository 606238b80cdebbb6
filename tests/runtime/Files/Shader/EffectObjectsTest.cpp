// Filter objects made by the fx built-ins on an off-screen device with the filter's shader
// loaded: their name, defaults, parameter writes (declared names only, one value or a list), the
// parameter struct and the single-layer switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/EffectObjects.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/BuiltinTestCall.h"
#include "tests/support/TestChunks.h"
#include "tools/kvdpack/KvdData.h"

namespace {

using builtin_test::CallValueReleasing;
using builtin_test::Number;
using builtin_test::Text;

constexpr const char* kVertex =
    "layout(location = 0) in vec3 in_Position;\n"
    "uniform mat4 kw_Matrices[5];\n"
    "void main() { gl_Position = KV_CLIP(vec4(in_Position, 1.0) * kw_Matrices[4]); }\n";
// Both uniforms carry the names of the parameters declared for filter_tint in SetUp. Both also
// take part in the output, because a GLSL compiler may drop a uniform that has no effect.
constexpr const char* kPixel =
    "uniform vec4 g_Tint;\n"
    "uniform float g_Amount;\n"
    "out vec4 o_Colour;\n"
    "void main() { o_Colour = g_Tint * g_Amount; }\n";

// A filter needs two things under linked names: a definition in the EffectsManager table and a
// shader called by its program name, which is the filter's name plus "_shader". SetUp supplies
// both before a test creates an effect.
class EffectObjectsTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    registry_test::ResetRuntimeNames();
    // Set ahead of the registration below, and a global, so TearDown has to clear it for the tests
    // that follow.
    LayoutGeneration2 = true;  // the fx built-ins come with the newer data files
    ResourceBuiltins_Register();
    kvd::DataFile d;
    d.shaders = std::vector<std::optional<kvd::Shader>>{kvd::Shader{"filter_tint_shader", kVertex, kPixel, {"in_Position"}}};
    kvd::Layout layout;
    // The image is a member and not a local, so the bytes the chunk was taken from last as long as
    // the test.
    image = kvd::Build(d, &layout);
    ASSERT_TRUE(Shader_LoadChunk(test_chunk::Of(image, layout, "SHDR")));
    FilterEffectInfo* info = FilterEffectInfo_Create();
    FilterEffectInfo_ParseJSON(info, R"({"name": "filter_tint", "type": "filter", "parameters": [
        {"name": "g_Tint", "type": "float", "elements": 4, "defaults": [1, 0.5]},
        {"name": "g_Amount", "type": "float", "elements": 1, "default": 0.25}]})");
    EffectsManager::InsertInfo("filter_tint", info);
    FilterEffectInfo* bare = FilterEffectInfo_Create();
    FilterEffectInfo_ParseJSON(bare, R"({"name": "filter_bare", "type": "filter"})");
    EffectsManager::InsertInfo("filter_bare", bare);
    // "filter_bare_shader" is not loaded: it borrows the tint shader.
    KV_FREE(bare->programName);
    // The definition frees its own program name, so it gets a heap copy and not the literal. The
    // table holds this same object, so changing it after InsertInfo still reaches fx_create.
    bare->programName = Wad_CopyText("filter_tint_shader");
  }
  void TearDown() override {
    // The effects go first, since they were made from the definitions and shaders that the next
    // two steps free.
    for (RValue& v : made) RValue_FreeIfRef(&v);
    EffectsManager::FreeDefinitions();
    Shader_FreeAll();
    VertexBuilder_Shutdown();
    registry_test::ResetRuntimeNames();
    LayoutGeneration2 = false;
    GpuStateTest::TearDown();
  }
  // A new effect by name, kept until the fixture ends.
  RValue Create(const char* name) {
    // made holds the reference; what the test receives is a plain copy that it must not free. It
    // is returned by value because a later Create may move the vector's elements.
    made.push_back(CallValueReleasing("fx_create", {Text(name)}));
    return made.back();
  }
  static std::vector<double> Numbers(const RValue& v) {
    // A lone number and an array come out in the same form, so one comparison serves both. Any
    // other kind gives -999, a value no test expects, and so fails visibly.
    if (RValue_Kind(&v) == KIND_NUMBER) return {v.real};
    std::vector<double> out;
    if (RValue_Kind(&v) != KIND_ARRAY) return {-999};
    for (int32_t i = 0; i < v.arr->Length(); ++i) out.push_back(RValue_ToReal(v.arr->ElementAt(i)));
    return out;
  }
  std::vector<double> Parameter(const RValue& fx, const char* name) {
    RValue v = CallValueReleasing("fx_get_parameter", {fx, Text(name)});
    // The numbers are copied out before the value is released, as an array result would be gone
    // afterwards.
    std::vector<double> out = Numbers(v);
    RValue_FreeIfRef(&v);
    return out;
  }

  std::vector<uint8_t> image;
  std::vector<RValue> made;
  builtin_test::ErrorLog errors;
};

TEST_F(EffectObjectsTest, AFilterStartsWithItsDefaultsAndTakesWritesToDeclaredNames) {
  const RValue fx = Create("filter_tint");
  ASSERT_TRUE(Effect_IsEffectValue(&fx));
  RValue name = CallValueReleasing("fx_get_name", {fx});
  EXPECT_STREQ(RValue_AsString(&name), "filter_tint");
  RValue_FreeIfRef(&name);
  // Two of the four defaults are given, [1, 0.5], and the other two elements read 0.
  EXPECT_EQ(Parameter(fx, "g_Tint"), (std::vector<double>{1, 0.5, 0, 0}));
  EXPECT_EQ(Parameter(fx, "g_Amount"), std::vector<double>{0.25});

  // The values come back compared exactly as doubles. 0.1 has no exact float form, so a trip
  // through float storage would make this check fail.
  CallValueReleasing("fx_set_parameter", {fx, Text("g_Tint"), Number(0.1), Number(0.2), Number(0.3), Number(0.4)});
  EXPECT_EQ(Parameter(fx, "g_Tint"), (std::vector<double>{0.1, 0.2, 0.3, 0.4})) << "four values: a list";
  CallValueReleasing("fx_set_parameter", {fx, Text("g_Amount"), Number(0.75)});
  EXPECT_EQ(Parameter(fx, "g_Amount"), std::vector<double>{0.75}) << "one value: that number";
  CallValueReleasing("fx_set_parameter", {fx, Text("g_Unknown"), Number(3)});
  // Reading an undeclared name gives the number -1, and it raises no error: the log is still empty
  // at the end of the test.
  EXPECT_EQ(Parameter(fx, "g_Unknown"), std::vector<double>{-1}) << "an undeclared name changes nothing";

  RValue names = CallValueReleasing("fx_get_parameter_names", {fx});
  ASSERT_EQ(RValue_Kind(&names), uint32_t(KIND_ARRAY));
  // Still two names, so the write to g_Unknown did not add one. They come in the order of the
  // definition, g_Tint first.
  ASSERT_EQ(names.arr->Length(), 2);
  EXPECT_STREQ(RValue_AsString(names.arr->ElementAt(0)), "g_Tint");
  RValue_FreeIfRef(&names);

  RValue all = CallValueReleasing("fx_get_parameters", {fx});
  ASSERT_EQ(RValue_Kind(&all), uint32_t(KIND_STRUCT));
  EXPECT_STREQ(all.obj->className, "EffectParameterObject");
  const RValue* amount = all.obj->FindOwnMemberByName("g_Amount");
  ASSERT_NE(amount, nullptr);
  // The struct shows the written value; the default was 0.25.
  EXPECT_EQ(RValue_ToReal(amount), 0.75);
  RValue_FreeIfRef(&all);
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(EffectObjectsTest, TheSingleLayerSwitchAndAFilterWithoutParameters) {
  const RValue fx = Create("filter_tint");
  EXPECT_EQ(builtin_test::CallReleasing("fx_get_single_layer", {fx}), 0) << "a fresh filter covers everything below";
  CallValueReleasing("fx_set_single_layer", {fx, Number(1)});
  EXPECT_EQ(builtin_test::CallReleasing("fx_get_single_layer", {fx}), 1);
  // Switched back off as well, so that a setter which could only turn the flag on would be caught.
  CallValueReleasing("fx_set_single_layer", {fx, Number(0)});
  EXPECT_EQ(builtin_test::CallReleasing("fx_get_single_layer", {fx}), 0);

  const RValue bare = Create("filter_bare");
  ASSERT_TRUE(Effect_IsEffectValue(&bare));
  // The result is the plain number -1 and not an empty struct, so a caller has to check the kind
  // before reading members.
  EXPECT_EQ(builtin_test::CallReleasing("fx_get_parameters", {bare}), -1) << "no parameters, no struct";
  EXPECT_EQ(errors.Take(), "");
}

}  // namespace
