// The GPU state built-ins through the registry: the values they store in the render-state cache,
// their messages, the ds_map round trip, and what the states do to pixels on the off-screen
// device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/DebugMessages.h"
#include "support/BuiltinTestCall.h"

namespace {

using builtin_test::Call;
using builtin_test::CallValue;
using builtin_test::Number;
using builtin_test::RealArray;

// Runs a built-in and copies the array it returns into plain doubles, so a whole result can be
// compared in one expectation. A result that is not an array gives an empty vector, which fails
// the comparison instead of reading the wrong member of the value.
std::vector<double> Reals(const char* name, std::vector<RValue> args = {}) {
  RValue r = CallValue(name, std::move(args));
  std::vector<double> out;
  if (RValue_Kind(&r) == KIND_ARRAY) {
    for (int32_t i = 0; i < r.arr->Length(); ++i) out.push_back(r.arr->ElementAt(i)->real);
  }
  // Released only after the elements are copied out, as the loop reads them through the array
  // pointer.
  RValue_FreeIfRef(&r);
  return out;
}

// Puts the GPU state group alone into the function registry for each test, on top of the device
// that the base fixture sets up. Tests call built-ins by name and check the result either through
// a getter or directly in the render-state cache.
class GpuStateBuiltinsTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    // The registry must be empty before the group is added: ids are handed out in order of
    // registration, and the id test expects the first name at 0.
    Function_FreeAll();
    GpuState_RegisterBuiltins();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, the registry first and the base fixture last.
    Function_FreeAll();
    GpuStateTest::TearDown();
  }
  // Refers to the global cache itself, not a copy, so it shows what a built-in has just stored.
  RenderStateManager& states = g_RenderStateManager;
  // Collects reported errors. Tests that expect none end by comparing Take() with an empty string.
  builtin_test::ErrorLog errors;
};

// The marks sit mostly at the borders between runs of names, such as the last getter at 16 and the
// first setter at 17. A name added or dropped inside a run shifts every later id, so the next mark
// fails even if the total is still 100.
TEST_F(GpuStateBuiltinsTest, RegistersTheHundredNamesOfTheGroupInOrder) {
  ASSERT_EQ(g_BuiltinFunctions.count, 100);
  const struct {
    int32_t id;
    const char* name;
  } marks[] = {{0, "gpu_get_blendenable"},       {16, "gpu_get_fog"},
               {17, "gpu_set_blendenable"},      {29, "gpu_set_fog"},
               {30, "gpu_get_texfilter"},        {50, "gpu_set_texfilter"},
               {70, "gpu_push_state"},           {74, "draw_flush"},
               {75, "draw_texture_flush"},       {76, "matrix_build"},
               {92, "draw_set_lighting"},        {99, "draw_light_get"}};
  for (const auto& m : marks) EXPECT_STREQ(Function_Entry(m.id).name, m.name) << m.id;
}

// Checks that a preset is recognised from the stored factors: the getter gives a preset number
// only when colour and alpha factors agree, and -1 otherwise.
TEST_F(GpuStateBuiltinsTest, BlendModesPresetsAndSeparateAlpha) {
  EXPECT_EQ(Call("gpu_set_blendmode", {Number(1)}), -1);
  EXPECT_EQ(Call("gpu_get_blendmode"), 1);
  EXPECT_EQ(states.GetRenderState(kRenderStateSeparateAlpha), 0);
  // The colour pair is 5, 6 and the alpha pair 2, 1, so the separate-alpha state switches on and
  // no single preset describes the mix.
  Call("gpu_set_blendmode_ext_sepalpha", {Number(5), Number(6), Number(2), Number(1)});
  EXPECT_EQ(Call("gpu_get_blendmode"), -1) << "alpha factors differ";
  EXPECT_EQ(states.GetRenderState(kRenderStateSeparateAlpha), 1);
  EXPECT_EQ(Reals("gpu_get_blendmode_ext_sepalpha"), (std::vector<double>{5, 6, 2, 1}));
  // 7 is no known preset. It falls back to mode 0, whose factors read back as 5, 6.
  Call("gpu_set_blendmode", {Number(7)});
  EXPECT_EQ(Call("gpu_get_blendmode"), 0) << "an unknown preset is normal blending";
  EXPECT_EQ(Reals("gpu_get_blendmode_ext"), (std::vector<double>{5, 6}));
  // The two factors may also come as one array argument. The pair 1, 4 is what preset 3 stands
  // for, so the mode getter then answers 3.
  RValue pair = RealArray({1, 4});
  Call("gpu_set_blendmode_ext", {pair});
  // The array belongs to the test, which releases it once the call is over.
  RValue_FreeIfRef(&pair);
  EXPECT_EQ(Call("gpu_get_blendmode"), 3);
  // The two-factor form writes the alpha pair as well: it reads 1, 4 here and no longer the 2, 1
  // set earlier.
  EXPECT_EQ(Call("gpu_get_blendmode_srcalpha"), 1);
  EXPECT_EQ(Call("gpu_get_blendmode_destalpha"), 4);
}

TEST_F(GpuStateBuiltinsTest, FogColourWritesAndFlags) {
  // The colour is given without alpha and comes back as 0xFFFFFFFF, which is 4294967295: the top
  // byte is filled in and the value is read as unsigned, not as -1.
  Call("gpu_set_fog", {Number(1), Number(0xFFFFFF), Number(10), Number(20)});
  EXPECT_EQ(Reals("gpu_get_fog"), (std::vector<double>{1, 4294967295.0, 10, 20}));
  Call("gpu_set_fog", {Number(0), Number(0x123456), Number(1), Number(2)});
  EXPECT_EQ(Reals("gpu_get_fog"), (std::vector<double>{0, 4294967295.0, 10, 20}))
      << "switching fog off keeps colour and range";

  // The four flags are packed into one mask with red as the lowest bit: 1 + 0 + 4 + 0 = 5. The
  // getter, here under its other spelling, unpacks them again.
  Call("gpu_set_colourwriteenable", {Number(1), Number(0), Number(1), Number(0)});
  EXPECT_EQ(states.GetRenderState(kRenderStateColourWrite), 5);
  EXPECT_EQ(Reals("gpu_get_colorwriteenable"), (std::vector<double>{1, 0, 1, 0}));

  Call("gpu_set_zwriteenable", {Number(7)});
  EXPECT_EQ(states.GetRenderState(kRenderStateDepthWrite), 1) << "stored as a bool";
  Call("gpu_set_alphatestref", {Number(128)});
  EXPECT_EQ(Call("gpu_get_alphatestref"), 128);
  Call("gpu_set_cullmode", {Number(2)});
  EXPECT_EQ(Call("gpu_get_cullmode"), 2);
  EXPECT_EQ(errors.Take(), "");
}

// Each bad call must report its exact text and leave the cache alone. The text is not always built
// from the name called: some entries answer with another spelling, so the table spells out every
// message in full.
TEST_F(GpuStateBuiltinsTest, WrongCountsReportAndChangeNothing) {
  // The source blend factor stands for the whole cache here, as several of the refused setters
  // would have changed it.
  const int32_t before = states.GetRenderState(kRenderStateSourceBlend);
  RValue three = RealArray({1, 2, 3});
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* message;
  } cases[] = {
      {"gpu_get_blendenable", {Number(1)}, "gpu_get_blendenable() - shouldn't take any arguments|"},
      {"gpu_get_colourwriteenable", {Number(1)},
       "gpu_get_colorwriteenable_r() - shouldn't take any arguments|"},
      {"gpu_set_blendenable", {}, "gpu_set_blendenable() - wrong number of parameters (takes a single true\\false parameter)|"},
      {"gpu_set_blendmode", {}, "gpu_set_blendmode() - should be passed a single parameter|"},
      {"gpu_set_blendmode_ext", {Number(1), Number(2), Number(3)},
       "gpu_set_blendmode_ext() - should be passed two parameters|"},
      {"gpu_set_blendmode_ext", {Number(1)}, "gpu_set_blendmode_ext() - invalid array (must be 2 values)|"},
      {"gpu_set_blendmode_ext_sepalpha", {three},
       "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)|"},
      {"gpu_set_colourwriteenable", {Number(1)},
       "gpu_set_colourwriteenable() - invalid array (must be 4 values)|"},
      {"gpu_set_fog", {Number(1), Number(2)},
       "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))|"},
      {"gpu_get_tex_max_mip", {Number(0)}, "gpu_get_texmaxmip() - shouldn't take any parameters|"},
      {"gpu_set_texrepeat_ext", {Number(0)},
       "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)|"},
      {"gpu_set_state", {}, "gpu_set_state() - wrong number of arguments - should take ds_map|"},
      {"gpu_set_state", {Number(9999)}, "gpu_set_state() - ds_map index is invalid|"},
  };
  // A single argument to a setter that accepts an array is taken as that array. So one number
  // given to gpu_set_blendmode_ext is an invalid array, while three numbers are a wrong parameter
  // count.
  for (const auto& c : cases) {
    CallValue(c.name, c.args);
    EXPECT_EQ(errors.Take(), c.message) << c.name;
  }
  // Freed after the loop because the table's argument list still refers to the array while the
  // cases run.
  RValue_FreeIfRef(&three);
  EXPECT_EQ(states.GetRenderState(kRenderStateSourceBlend), before);
}

TEST_F(GpuStateBuiltinsTest, SamplerStagesAnisotropyAndDefaults) {
  // The form without a stage writes all eight stages. The cache holds an address mode and not the
  // flag, so repeat on is stored as 0 in both directions, and the getter turns it back into 1.
  Call("gpu_set_texrepeat", {Number(1)});
  for (int32_t stage = 0; stage < 8; ++stage) {
    EXPECT_EQ(states.GetSamplerState(stage, kSamplerAddressU), 0) << stage;
    EXPECT_EQ(states.GetSamplerState(stage, kSamplerAddressV), 0) << stage;
  }
  EXPECT_EQ(Call("gpu_get_texrepeat"), 1);
  // Stages run from 0 to 7. Asking for stage 9 reports no error and gives a fixed default: 0 for
  // the filter, -1 for the highest mip level.
  EXPECT_EQ(Call("gpu_get_tex_filter_ext", {Number(9)}), 0);
  EXPECT_EQ(Call("gpu_get_tex_max_mip_ext", {Number(9)}), -1);
  Call("gpu_set_tex_filter_ext", {Number(2), Number(1)});
  EXPECT_EQ(Call("gpu_get_texfilter_ext", {Number(2)}), 1);
  EXPECT_EQ(states.GetSamplerState(2, kSamplerMinFilter), 1);
  EXPECT_EQ(Call("gpu_get_texfilter_ext", {Number(1)}), 0) << "one stage only";

  Call("gpu_set_tex_max_aniso", {Number(4)});
  // 0 and 17 are the nearest values outside the accepted range of 1 to 16.
  for (double bad : {0.0, 17.0}) {
    // Moving the mark to the end of the log makes DebugText() return only what the next call
    // prints.
    debugMark = debug.length;
    Call("gpu_set_tex_max_aniso", {Number(bad)});
    EXPECT_EQ(DebugText(), "gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
    debugMark = debug.length;
    // Both the value and the stage are bad here. The value's message appears, and it carries the
    // name without the _ext ending.
    Call("gpu_set_tex_max_aniso_ext", {Number(99), Number(bad)});
    EXPECT_EQ(DebugText(), "gpu_set_tex_max_aniso() - value must be between 1 and 16\n")
        << "the value is tested before the stage";
  }
  // The 4 set before the loop is still there, so none of the four refused calls wrote anything.
  EXPECT_EQ(Call("gpu_get_tex_max_aniso"), 4);
  Call("gpu_set_tex_mip_bias_ext", {Number(3), Number(-0.5)});
  EXPECT_EQ(Call("gpu_get_tex_mip_bias_ext", {Number(3)}), -0.5);
  EXPECT_EQ(errors.Take(), "");
}

// Saves the states to a ds_map, overwrites them, loads the map and compares every render state and
// every sampler state of all eight stages. A second, small map then shows that loading touches
// only the keys it finds.
TEST_F(GpuStateBuiltinsTest, StateMapRestoresEveryStateAndSetsSingleKeys) {
  // Values unlike those written before the restore, some on one stage only, so a key that is lost
  // or stored under the wrong stage shows up in the comparison.
  Call("gpu_set_blendmode_ext_sepalpha", {Number(5), Number(6), Number(2), Number(1)});
  Call("gpu_set_fog", {Number(1), Number(0x00FF00), Number(3.5), Number(9)});
  Call("gpu_set_tex_mip_bias_ext", {Number(6), Number(1.25)});
  Call("gpu_set_tex_max_aniso_ext", {Number(7), Number(8)});
  const int32_t map = int32_t(Call("gpu_get_state"));
  ASSERT_GE(map, 0);
  {
    // The map table is shared, so the lock is held while the map is looked up and counted, and let
    // go at the end of this block before further built-ins run.
    DsMutexLock lock;
    ASSERT_EQ(DS_FindMap(map)->GetCount(), 98);
  }
  // A copy by value, taken while the first settings are in force. A reference would follow the
  // changes below and compare the cache with itself.
  RenderStateManager saved = states;
  Call("gpu_set_blendmode", {Number(0)});
  Call("gpu_set_fog", {Number(0), Number(0), Number(0), Number(0)});
  Call("gpu_set_tex_mip_bias", {Number(0)});
  Call("gpu_set_tex_max_aniso", {Number(1)});
  Call("gpu_set_state", {Number(map)});
  for (int32_t id = 0; id < kRenderStateCount; ++id) {
    EXPECT_EQ(states.GetRenderState(id), saved.GetRenderState(id)) << "render state " << id;
  }
  for (int32_t stage = 0; stage < 8; ++stage) {
    for (int32_t id = 0; id < kSamplerStateCount; ++id) {
      EXPECT_EQ(states.GetSamplerState(stage, id), saved.GetSamplerState(stage, id))
          << "stage " << stage << " sampler state " << id;
    }
  }

  const int32_t single = DS_MapCreateIndex(0);
  // A per-stage key ends in its stage number, so this one sets the mip bias of stage 3 alone.
  DS_MapAddReal(single, "mipbias3", 2.5);
  // A key that names no state is passed over without an error.
  DS_MapAddReal(single, "nonsense", 1);
  Call("gpu_set_state", {Number(single)});
  EXPECT_EQ(Call("gpu_get_tex_mip_bias_ext", {Number(3)}), 2.5);
  EXPECT_EQ(Call("gpu_get_tex_mip_bias_ext", {Number(2)}), 0);
  // Stage 6 keeps the 1.25 restored from the first map, as a missing key does not reset its state.
  EXPECT_EQ(Call("gpu_get_tex_mip_bias_ext", {Number(6)}), 1.25);
  EXPECT_EQ(errors.Take(), "");
}

// The push saves mode 1, mode 3 then replaces it in the cache, and the pop brings mode 1 back.
TEST_F(GpuStateBuiltinsTest, StackSavesAndRestores) {
  Call("gpu_set_blendmode", {Number(1)});
  Call("gpu_push_state");
  Call("gpu_set_blendmode", {Number(3)});
  Call("gpu_pop_state");
  EXPECT_EQ(Call("gpu_get_blendmode"), 1);
}

// Runs the flush once with the debugger switched off in the data file header and once with it
// allowed. LayoutGeneration2 is true in both passes, so the header flag alone decides whether a
// message is queued.
TEST_F(GpuStateBuiltinsTest, TextureFlushTellsTheDebuggerWhenTheDataFileAllowsIt) {
  const bool savedLayout = LayoutGeneration2;
  for (bool debuggerOff : {true, false}) {
    // Emptied at the start of each pass, so the count below covers this flush only.
    Debug_DrainMessages();
    LayoutGeneration2 = true;
    g_WadHeader.debuggerOff = debuggerOff;
    EXPECT_EQ(Call("draw_texture_flush"), 0);
    ASSERT_EQ(g_DebugMessageQueue.count, debuggerOff ? 0 : 1);
    if (!debuggerOff) {
      EXPECT_EQ(g_DebugMessageQueue.entries[0].type, DEBUG_MESSAGE_GRAPHICS);
      EXPECT_STREQ(g_DebugMessageQueue.entries[0].text, "Flushed all textures");
    }
  }
  // The queue and both globals outlive the test, so they are put back for the tests that follow.
  Debug_DrainMessages();
  g_WadHeader.debuggerOff = false;
  LayoutGeneration2 = savedLayout;
  EXPECT_EQ(Call("draw_flush"), 0);
}

// --- What the states do on the device ---------------------------------------------------------

TEST_F(GpuStateBuiltinsTest, AdditiveBlendingAddsTwoHalfRectangles) {
  Clear(0xFF000000);
  Call("gpu_set_blendenable", {Number(1)});
  Call("gpu_set_blendmode", {Number(1)});
  // Red at 50% and green at 50%, overlapping in the middle.
  std::vector<TestColourVertex> v = Rect(0, 0, 40, 48, 0x800000FF);
  // Colours hold red in the lowest byte and alpha in the highest. This rectangle overlaps the
  // first from x 24 to 40.
  std::vector<TestColourVertex> second = Rect(24, 0, 64, 48, 0x8000FF00);
  v.insert(v.end(), second.begin(), second.end());
  DrawColour(v);
  // One sample in red alone, one in the overlap and one in green alone. Each source is scaled by
  // its alpha, 255 x 128 / 255 = 128, and added to black. The overlap therefore has 128 in both
  // channels, where normal blending would have dimmed the red.
  const uint32_t left = PixelAt(8, 8), middle = PixelAt(32, 8), right = PixelAt(56, 8);
  EXPECT_EQ(Channel(left, 0), 128);
  EXPECT_EQ(Channel(left, 1), 0);
  EXPECT_EQ(Channel(middle, 0), 128);
  EXPECT_EQ(Channel(middle, 1), 128);
  EXPECT_EQ(Channel(right, 0), 0);
  EXPECT_EQ(Channel(right, 1), 128);
}

TEST_F(GpuStateBuiltinsTest, ColourWriteMaskKeepsGreenOnly) {
  Clear(0xFF102030);
  Call("gpu_set_blendenable", {Number(0)});
  Call("gpu_set_colourwriteenable", {Number(0), Number(1), Number(0), Number(0)});
  DrawColour(Rect(0, 0, 64, 48, 0x80C0D0E0));
  // Only the green byte changes, from 20 to D0. Alpha stays FF although the shape has 80, because
  // its write flag is off as well.
  EXPECT_EQ(PixelAt(10, 10), 0xFF10D030u);
}

TEST_F(GpuStateBuiltinsTest, PointAndLinearFilteringOfATextureScaledFourTimes) {
  // 2 x 2 texels: black, white on the top row.
  const uint32_t texels[4] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
  TexturePage* page =
      TexturePage_CreateFromPixels(reinterpret_cast<const uint8_t*>(texels), 2, 2, nullptr);
  ASSERT_NE(page, nullptr);
  GR_SetTexture(0, page);
  Call("gpu_set_blendenable", {Number(0)});
  Call("gpu_set_texrepeat", {Number(0)});  // clamp
  const uint32_t white = 0xFFFFFFFF;
  // Two triangles stretch the 2 x 2 texture over 8 x 8 pixels, so each texel covers four pixels in
  // each direction.
  const std::vector<TestTexturedVertex> quad = {{0, 0, white, 0, 0, 0}, {1, 0, white, 8, 0, 0},
                                                {0, 1, white, 0, 8, 0}, {1, 0, white, 8, 0, 0},
                                                {1, 1, white, 8, 8, 0}, {0, 1, white, 0, 8, 0}};
  // The clear colour is red, so a pixel the quad missed could not pass for a black or white texel.
  Clear(0xFF0000FF);
  Call("gpu_set_texfilter", {Number(0)});
  DrawTextured(quad);
  // Point filtering changes texel at u 0.5. Pixel 3 has its centre at 3.5 / 8 = 0.4375 and is
  // black, pixel 4 at 0.5625 is white.
  EXPECT_EQ(PixelAt(1, 1), 0xFF000000u);
  EXPECT_EQ(PixelAt(3, 1), 0xFF000000u);
  EXPECT_EQ(PixelAt(4, 1), 0xFFFFFFFFu);
  Clear(0xFF0000FF);
  Call("gpu_set_texfilter", {Number(1)});
  DrawTextured(quad);
  // Pixel 0 lies left of the black texel's centre. With repeat on, the white texel from the other
  // side would be mixed in.
  EXPECT_EQ(PixelAt(0, 1), 0xFF000000u) << "clamped at the edge";
  EXPECT_EQ(PixelAt(7, 1), 0xFFFFFFFFu);
  // Pixel 3's centre is at u 0.4375: 3/8 of the way from the black texel's centre to the white.
  EXPECT_NEAR(Channel(PixelAt(3, 1), 0), 96, 2);
  // Pixel 4 is at u 0.5625, which is 5/8 of the way from black to white: 255 x 0.625 is about 159.
  EXPECT_NEAR(Channel(PixelAt(4, 1), 0), 159, 2);
}

TEST_F(GpuStateBuiltinsTest, AlphaTestWithReference128) {
  Clear(0xFF000000);
  Call("gpu_set_blendenable", {Number(0)});
  Call("gpu_set_alphatestenable", {Number(1)});
  Call("gpu_set_alphatestref", {Number(128)});
  std::vector<TestColourVertex> v = Rect(0, 0, 32, 48, 0x80FFFFFF);  // alpha 128: not above
  // Alpha 129 is the smallest value that passes, as the test keeps only what is greater than the
  // reference.
  std::vector<TestColourVertex> kept = Rect(32, 0, 64, 48, 0x81FFFFFF);
  v.insert(v.end(), kept.begin(), kept.end());
  DrawColour(v);
  EXPECT_EQ(PixelAt(10, 20), 0xFF000000u);
  // With blending off the shape's own alpha is written to the target, hence 81 and not FF in the
  // top byte.
  EXPECT_EQ(PixelAt(50, 20), 0x81FFFFFFu);
}

TEST_F(GpuStateBuiltinsTest, FogColoursAShapeByItsDepth) {
  Clear(0xFF000000);
  Call("gpu_set_blendenable", {Number(0)});
  // The view looks from z -16000: fog starts at depth 0 and is complete at depth 100.
  Call("gpu_set_fog", {Number(1), Number(0x0000FF), Number(16000), Number(16100)});
  std::vector<TestColourVertex> near = Rect(0, 0, 32, 48, 0xFF00FF00);
  std::vector<TestColourVertex> far = Rect(32, 0, 64, 48, 0xFF00FF00);
  // Depth 50 is 16050 from the eye, half way between the fog's start at 16000 and its end at
  // 16100.
  for (TestColourVertex& p : far) p.z = 50;
  near.insert(near.end(), far.begin(), far.end());
  DrawColour(near);
  EXPECT_EQ(PixelAt(10, 20), 0xFF00FF00u) << "no fog at the fog start";
  // Half green shape and half red fog give about 128 in each of the two channels.
  const uint32_t half = PixelAt(50, 20);
  EXPECT_NEAR(Channel(half, 0), 128, 2);
  EXPECT_NEAR(Channel(half, 1), 128, 2);
}

}  // namespace
