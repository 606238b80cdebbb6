// The light table, its copy in the device layer and the light built-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/Builtins3D.h"
#include "runtime/Files/Graphics_API/Lights.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"

namespace {

// The error handler set in SetUp captures nothing, so the list it fills has to be reachable by
// name. It outlives each test, which is why SetUp clears it.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

RValue Number(double v) {
  RValue r{};
  RValue_FromReal(&r, v);
  r.flags = 0;
  return r;
}

// Runs a built-in through the function table by name. An unregistered name fails the test but
// still returns undefined, because a gtest ASSERT can't be used in a function that returns a
// value. The arguments are taken by value, so the handler gets a pointer into a private copy.
RValue Call(const char* name, std::vector<RValue> args) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name;
  RValue result{};
  RValue_InitUndefined(&result);
  result.flags = 0;
  if (id < 0) return result;
  BuiltinCallScope scope(name, int32_t(args.size()));
  Function_Entry(id).handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
  return result;
}

// Anything but an array gives an empty list, so a comparison with expected values fails on size
// instead of reading a pointer that isn't there.
std::vector<double> Elements(const RValue& array) {
  std::vector<double> out;
  if (RValue_Kind(&array) != KIND_ARRAY) return out;
  for (int32_t i = 0; i < array.arr->Length(); ++i) out.push_back(array.arr->ElementAt(i)->real);
  return out;
}

class LightTest : public ::testing::Test {
 protected:
  // The light table, device lights and state managers are globals, so each is put back to its
  // start here. The function table is emptied before registering, so only the light built-ins can
  // be found.
  void SetUp() override {
    Light_ResetAll();
    g_DeviceLights = DeviceLightState{};
    g_StateManager = StateManager{};
    g_RenderStateManager = RenderStateManager{};
    g_RenderStateManager.SetDefaults();
    Function_FreeAll();
    Light_RegisterBuiltins();
    Errors().clear();
    Error_SetHandler([](const char* text) { Errors().push_back(text); });
  }
  void TearDown() override {
    Error_SetHandler(nullptr);
    Function_FreeAll();
    Light_ResetAll();
    g_RenderStateManager = RenderStateManager{};
  }
};

TEST_F(LightTest, DirectionalLightIsStoredNegatedAndSentAsGiven) {
  // Cleared so that the equality at the end shows that defining a light raises kDirtyLights and no
  // other bit.
  g_StateManager.dirty = 0;
  Call("draw_light_define_direction",
       {Number(0), Number(0), Number(0), Number(2), Number(0x0000FF)});
  EXPECT_TRUE(Errors().empty());
  // The order is enabled, type, x, y, z, range, colour. Direction (0, 0, 2) is normalised to (0,
  // 0, 1) and stored as (0, 0, -1); colour 0x0000FF comes back with full alpha as 0xFF0000FF,
  // which is 4278190335.
  std::vector<double> expected = {0, 0, 0, 0, -1, 1, 4278190335.0};  // disabled until enabled
  EXPECT_EQ(Elements(Call("draw_light_get", {Number(0)})), expected);
  const DeviceLight& device = g_DeviceLights.lights[0];
  EXPECT_EQ(device.type, 0);
  EXPECT_FLOAT_EQ(device.position[2], 1.0f) << "the device takes the direction itself";
  // Red is the lowest byte of the colour number, so 0x0000FF fills component 0.
  EXPECT_FLOAT_EQ(device.colour[0], 1.0f);
  EXPECT_FLOAT_EQ(device.colour[3], 1.0f);
  EXPECT_EQ(g_StateManager.dirty, kDirtyLights);
}

TEST_F(LightTest, PointLightKeepsPositionAndRange) {
  Call("draw_light_define_point",
       {Number(7), Number(1), Number(2), Number(3), Number(100), Number(0x00FF00)});
  Call("draw_light_enable", {Number(7), Number(1)});
  std::vector<double> expected = {1, 1, 1, 2, 3, 100, 4278255360.0};
  EXPECT_EQ(Elements(Call("draw_light_get", {Number(7)})), expected);
  EXPECT_EQ(g_DeviceLights.lights[7].type, 1);
  EXPECT_FLOAT_EQ(g_DeviceLights.lights[7].range, 100.0f);
  EXPECT_EQ(g_DeviceLights.lights[7].enabled, 1);

  // What a game shader's light uniforms receive: colours only of enabled lights.
  float colours[32], positions[32];
  // Each of the eight lights takes four floats, so light 7 starts at 28: its green is at 29 and
  // its range at 31.
  Light_GatherColours(colours);
  Light_GatherPositionRanges(positions);
  EXPECT_FLOAT_EQ(colours[7 * 4 + 1], 1.0f);
  EXPECT_FLOAT_EQ(positions[7 * 4 + 3], 100.0f);
  Call("draw_light_enable", {Number(7), Number(0)});
  Light_GatherColours(colours);
  EXPECT_FLOAT_EQ(colours[7 * 4 + 1], 0.0f);
  EXPECT_EQ(g_DeviceLights.lights[7].enabled, 0);
}

TEST_F(LightTest, IndicesOutsideTheTableAreRefused) {
  Call("draw_light_define_point",
       {Number(8), Number(1), Number(2), Number(3), Number(100), Number(0xFFFFFF)});
  Call("draw_light_define_direction", {Number(-1), Number(1), Number(0), Number(0), Number(1)});
  Call("draw_light_enable", {Number(9), Number(1)});
  ASSERT_EQ(Errors().size(), 3u);
  for (const std::string& e : Errors())
    EXPECT_EQ(e, "Light index out of range - must be between 0 and 7 (inclusive)");
  // A light that was defined has alpha 1, so alpha 0 in every entry shows that no refused call
  // wrote to the table.
  for (int i = 0; i < kLightCount; ++i) EXPECT_EQ(g_Lights.lights[i].colour[3], 0.0f) << i;
  Errors().clear();
  Call("draw_light_get", {});
  Call("draw_light_get", {Number(8)});
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], "draw_light_get() - wrong number of arguments - should take light index");
  EXPECT_EQ(Errors()[1], "draw_light_get() - light index out of range");
}

TEST_F(LightTest, AmbientColourAndLightingSwitch) {
  // The initial ambient is 0xFFFFFFFF. A defined one is returned as it was passed, without alpha
  // added, though the device copy gets alpha 1.
  EXPECT_EQ(Call("draw_light_get_ambient", {}).real, 4294967295.0);
  Call("draw_light_define_ambient", {Number(0x102030)});
  EXPECT_EQ(Call("draw_light_get_ambient", {}).real, double(0x102030));
  EXPECT_FLOAT_EQ(g_DeviceLights.ambient[0], 0x30 / 255.0f);
  EXPECT_FLOAT_EQ(g_DeviceLights.ambient[2], 0x10 / 255.0f);
  EXPECT_FLOAT_EQ(g_DeviceLights.ambient[3], 1.0f);

  // Kept in a variable because RValue_Kind needs an address.
  RValue off = Call("draw_get_lighting", {});
  EXPECT_EQ(RValue_Kind(&off), KIND_BOOL);
  EXPECT_EQ(off.real, 0.0);
  Call("draw_set_lighting", {Number(1)});
  EXPECT_EQ(Call("draw_get_lighting", {}).real, 1.0);
  EXPECT_EQ(g_RenderStateManager.GetRenderState(kRenderStateLighting), 1);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
