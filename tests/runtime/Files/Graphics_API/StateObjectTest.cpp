// The device layer: mapping of the engine's numbers, the shadow and its dirty bits, the built-in
// constants, and the records applied on the device (alpha test, culling, stencil, samplers).
#include <gtest/gtest.h>

#include <cfloat>

#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"

using host::gpu::Blend;
using host::gpu::Comparison;
using host::gpu::CullMode;
using host::gpu::StencilOp;
using host::gpu::TextureAddress;

namespace {

// Factors 2 to 11, 14 and 15 carry the same number as the device's enumerator and are cast. The
// loop starts at -1 and ends at 16 to cover both sides of the range as well as the gap at 12 and
// 13.
TEST(StateObjectTables, ColourBlendFactorsPassThroughOrBecomeZero) {
  for (int v = -1; v <= 16; ++v) {
    bool passes = (v >= 2 && v <= 11) || v == 14 || v == 15;
    Blend expected = passes ? static_cast<Blend>(v) : Blend::Zero;
    EXPECT_EQ(StateManager_ColourBlendFactor(v), expected) << v;
  }
}

// Colour factors cannot be used for the alpha part, so each becomes its alpha counterpart: 3 gives
// the same result as 5, and 9 the same as 7. Values outside the table, such as 0 and 99, become
// Zero.
TEST(StateObjectTables, AlphaBlendFactorsReadTheAlphaChannel) {
  const struct {
    int value;
    Blend expected;
  } cases[] = {{1, Blend::Zero},          {2, Blend::One},          {3, Blend::SrcAlpha},
               {4, Blend::InvSrcAlpha},   {5, Blend::SrcAlpha},     {6, Blend::InvSrcAlpha},
               {7, Blend::DestAlpha},     {8, Blend::InvDestAlpha}, {9, Blend::DestAlpha},
               {10, Blend::InvDestAlpha}, {11, Blend::SrcAlphaSat}, {12, Blend::Zero},
               {13, Blend::Zero},         {14, Blend::BlendFactor}, {15, Blend::InvBlendFactor},
               {0, Blend::Zero},          {99, Blend::Zero}};
  for (const auto& c : cases)
    EXPECT_EQ(StateManager_AlphaBlendFactor(c.value), c.expected) << c.value;
}

// Values outside the range fall back to the harmless choice: a comparison that passes everything
// and a stencil operation that changes nothing. The loop also passes 8 as a comparison and 1 as an
// operation, where the fallback is the expected result too.
TEST(StateObjectTables, ComparisonsAndStencilOperations) {
  for (int v = -1; v <= 10; ++v) {
    Comparison c = v >= 1 && v <= 7 ? static_cast<Comparison>(v) : Comparison::Always;
    EXPECT_EQ(StateManager_Comparison(v), c) << v;
    StencilOp op = v >= 2 && v <= 8 ? static_cast<StencilOp>(v) : StencilOp::Keep;
    EXPECT_EQ(StateManager_StencilOp(v), op) << v;
  }
}

// Linear mip adds 0x1, linear magnification 0x4 and linear minification 0x10, so all three give
// 0x15. A mip value of 2 selects 0x55 whatever the other two are, and unknown values count as
// point filtering.
TEST(StateObjectTables, SamplerFilterEncoding) {
  const struct {
    int mag, min, mip;
    uint32_t filter;
  } cases[] = {{0, 0, 0, 0x0},  {1, 0, 0, 0x4},  {0, 1, 0, 0x10}, {0, 0, 1, 0x1}, {1, 1, 1, 0x15},
               {1, 1, 0, 0x14}, {1, 1, 2, 0x55}, {0, 0, 2, 0x55}, {2, 3, 4, 0x0}};
  for (const auto& c : cases)
    EXPECT_EQ(StateManager_SamplerFilter(c.mag, c.min, c.mip), c.filter)
        << c.mag << " " << c.min << " " << c.mip;
}

TEST(StateObjectRecords, RecordsFollowTheShadow) {
  // One shadow is edited step by step through the test. Each describe function is handed it and
  // returns a new record, so the expectations below depend only on the fields set before them.
  StateShadow s{};
  s.blendEnable = 1;
  s.colourSource = 12;  // no such colour factor
  s.colourDest = kBlendInverseSourceColour;
  // Source colour is a valid engine factor but not for alpha, so the record must hold source alpha
  // here; the same goes for the destination below.
  s.alphaSource = kBlendSourceColour;
  s.alphaDest = kBlendDestColour;
  // Only the low four bits, one per channel, may reach the record: 0x35 & 0xF is 0x5.
  s.colourWriteMask = 0x35;
  host::gpu::BlendDesc blend = StateManager_DescribeBlend(s);
  EXPECT_TRUE(blend.enable);
  EXPECT_EQ(blend.srcColor, Blend::Zero);
  EXPECT_EQ(blend.destColor, Blend::InvSrcColor);
  EXPECT_EQ(blend.srcAlpha, Blend::SrcAlpha);
  EXPECT_EQ(blend.destAlpha, Blend::DestAlpha);
  EXPECT_EQ(blend.writeMask, 0x5);

  // Fill modes 1 and 2 both become wireframe, while 3 and the out-of-range 0 are solid. Cull mode
  // 3 is out of range as well and culls nothing.
  const struct {
    int fill, cull;
    bool wireframe;
    CullMode mode;
  } raster[] = {{1, 0, true, CullMode::None},
                {2, 1, true, CullMode::Front},
                {3, 2, false, CullMode::Back},
                {0, 3, false, CullMode::None}};
  for (const auto& r : raster) {
    s.fillMode = r.fill;
    s.cullMode = r.cull;
    host::gpu::RasterizerDesc d = StateManager_DescribeRasterizer(s);
    EXPECT_EQ(d.wireframe, r.wireframe) << r.fill;
    EXPECT_EQ(d.cull, r.mode) << r.cull;
    // The scissor test stays on and clockwise stays the front face in each of these combinations,
    // so neither depends on the fill or cull mode.
    EXPECT_TRUE(d.scissorEnable);
    EXPECT_FALSE(d.frontCounterClockwise);
  }

  s.depthEnable = 1;
  s.depthWrite = 0;
  // Zero is no valid comparison and becomes Always, so a bad value lets pixels through instead of
  // hiding them.
  s.depthFunc = 0;
  s.stencilEnable = 1;
  // The masks are cut to eight bits: 0x1F0 becomes 0xF0 and -1 becomes 0xFF.
  s.stencilReadMask = 0x1F0;
  s.stencilWriteMask = -1;
  s.stencilFail = 3;
  // Operation 9 is outside 2 to 8 and becomes Keep, while 3 and 7 on either side map to Replace
  // and Increment.
  s.stencilDepthFail = 9;
  s.stencilPass = 7;
  s.stencilFunc = 3;
  host::gpu::DepthStencilDesc ds = StateManager_DescribeDepthStencil(s);
  EXPECT_TRUE(ds.depthEnable);
  EXPECT_FALSE(ds.depthWrite);
  EXPECT_EQ(ds.depthFunc, Comparison::Always);
  EXPECT_EQ(ds.stencilReadMask, 0xF0);
  EXPECT_EQ(ds.stencilWriteMask, 0xFF);
  // The engine has one set of stencil operations, so both faces must receive the same values.
  for (const host::gpu::StencilFaceDesc& face : {ds.front, ds.back}) {
    EXPECT_EQ(face.fail, StencilOp::Replace);
    EXPECT_EQ(face.depthFail, StencilOp::Keep);
    EXPECT_EQ(face.pass, StencilOp::Increment);
    EXPECT_EQ(face.func, Comparison::Equal);
  }

  s.addressU[3] = 0;
  s.addressV[3] = 2;
  // The mip value alone asks for anisotropic filtering here; the magnify and minify filters of
  // this stage are still zero.
  s.mipFilter[3] = 2;
  s.maxAnisotropy[3] = 8;
  s.maxLod[3] = 4.0f;
  // The last argument tells whether the device is limited to the lower feature levels. With true,
  // the maximum level of 4 is ignored below.
  host::gpu::SamplerDesc sampler = StateManager_DescribeSampler(s, 3, false);
  EXPECT_EQ(sampler.addressU, TextureAddress::Wrap);
  EXPECT_EQ(sampler.addressV, TextureAddress::Clamp);
  EXPECT_EQ(sampler.filter, host::gpu::kFilterAnisotropic);
  EXPECT_EQ(sampler.maxAnisotropy, 8u);
  EXPECT_FLOAT_EQ(sampler.maxLod, 4.0f);
  EXPECT_EQ(StateManager_DescribeSampler(s, 3, true).maxLod, FLT_MAX)
      << "feature level 9_3 and below take every level";
}

// These tests need no device: they look only at the shadow, the dirty bits and the global copies,
// so resetting those globals is enough.
class DeviceLayerShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_StateShadow = StateShadow{};
    g_StateManager = StateManager{};
    // The dirty bits are cleared whatever a new manager starts with, so a test sees only the bits
    // its own calls raise.
    g_StateManager.dirty = 0;
    std::memset(g_TextureStages, 0, sizeof g_TextureStages);
    g_GraphicsHooks = GraphicsHooks{};
  }
  void TearDown() override {
    // A test may have put the address of a local page in this table, so it is emptied before
    // another test can follow the pointer.
    std::memset(g_TextureStages, 0, sizeof g_TextureStages);
    g_GraphicsHooks = GraphicsHooks{};
    g_StateManager = StateManager{};
  }
};

TEST_F(DeviceLayerShadowTest, EachRenderStateMarksItsRecord) {
  // Rows with 0 are numbers that mark no record, and they guard against a state being tied to the
  // wrong one. State 13 differs from the rest in raising two bits at once.
  const struct {
    int id;
    uint32_t bit;
  } rows[] = {{1, kDirtyDepthStencil},
              {2, kDirtyRasterizer},
              {4, kDirtyDepthStencil},
              {5, kDirtyPixelMaterial},
              {6, kDirtyBlend},
              {7, kDirtyBlend},
              {8, kDirtyRasterizer},
              {9, kDirtyDepthStencil},
              {10, kDirtyPixelMaterial},
              {12, kDirtyBlend},
              {13, 0x3000},
              {15, kDirtyPixelMaterial},
              {17, kDirtyVertexMaterial},
              {18, kDirtyVertexMaterial},
              {21, kDirtyVertexMaterial},
              {24, kDirtyBlend},
              {25, kDirtyDepthStencil},
              {26, kDirtyDepthStencil},
              {27, kDirtyDepthStencil},
              {28, kDirtyDepthStencil},
              {29, kDirtyDepthStencil},
              {30, kDirtyDepthStencil},
              {31, kDirtyDepthStencil},
              {32, kDirtyDepthStencil},
              {34, kDirtyBlend},
              {35, kDirtyBlend},
              {0, 0},
              {3, 0},
              {11, 0},
              {14, 0},
              {16, 0},
              {19, 0},
              {20, 0},
              {22, 0},
              {23, 0},
              {33, 0},
              {36, 0}};
  for (const auto& r : rows) {
    // Bits accumulate until a flush, so they are cleared for each row; otherwise the exact
    // comparison would also see the rows before it.
    g_StateManager.dirty = 0;
    StateManager_SetRenderState(r.id, 1);
    EXPECT_EQ(g_StateManager.dirty, r.bit) << "render state " << r.id;
  }
}

TEST_F(DeviceLayerShadowTest, FieldsAndSelectionCopies) {
  // Render states travel as integers, so a float is passed as its bit pattern and must come back
  // as 2.5 in the shadow.
  StateManager_SetRenderState(kRenderStateFogStart, RenderState_FromFloat(2.5f));
  StateManager_SetRenderState(kRenderStateFogColour, 0x00302010);
  // Any nonzero value counts as on: 5 is stored as 1, both in the shadow and in the global copy.
  StateManager_SetRenderState(kRenderStateLighting, 5);
  StateManager_SetRenderState(kRenderStateCullMode, 2);
  StateManager_SetRenderState(kRenderStateDepthTest, 1);
  EXPECT_FLOAT_EQ(g_StateShadow.fogStart, 2.5f);
  EXPECT_EQ(g_StateShadow.fogColour, 0x00302010u);
  EXPECT_EQ(g_StateShadow.lightingEnable, 1);
  EXPECT_EQ(g_DeviceLightingEnable, 1);
  EXPECT_EQ(g_DeviceCullMode, 2);
  EXPECT_EQ(g_DeviceDepthEnable, 1);
  EXPECT_EQ(g_StateShadow.depthWrite, 0) << "newer data files keep depth writes apart";
  // The hook reports the older data layout. Setting the depth test again to the value it already
  // has still switches depth writes on, so the setter does not skip unchanged values.
  g_GraphicsHooks.layoutGeneration2 = [] { return false; };
  StateManager_SetRenderState(kRenderStateDepthTest, 1);
  EXPECT_EQ(g_StateShadow.depthWrite, 1) << "first-generation data files write with the test";
}

TEST_F(DeviceLayerShadowTest, SamplerChangesWaitForABoundTexture) {
  // The value is recorded in the shadow at once, but no dirty bit is raised, because stage 2 has
  // no texture yet.
  StateManager_SetSamplerState(2, kSamplerAddressU, 0);
  StateManager_SetSamplerState(9, kSamplerAddressU, 0);
  StateManager_SetSamplerState(2, kSamplerMipEnable, 0);
  EXPECT_EQ(g_StateManager.dirty, 0u);
  EXPECT_EQ(g_StateShadow.addressU[2], 0);
  TexturePage page{};
  // With a texture in stage 2 the same kind of call now raises that stage's bit, the stage 0 bit
  // shifted left by 2.
  g_TextureStages[2] = &page;
  StateManager_SetSamplerState(2, kSamplerMinMip, RenderState_FromFloat(1.0f));
  EXPECT_EQ(g_StateManager.dirty, kDirtySamplerStage0 << 2);
  EXPECT_FLOAT_EQ(g_StateShadow.minLod[2], 1.0f);
  // Marking directly does not ask for a texture: stage 5 has none and its bit is still set, beside
  // the one for stage 2.
  StateManager_MarkSamplerDirty(5);
  EXPECT_EQ(g_StateManager.dirty, (kDirtySamplerStage0 << 2) | (kDirtySamplerStage0 << 5));
}

TEST_F(DeviceLayerShadowTest, ResetSaveAndRestore) {
  StateManager_Reset();
  EXPECT_EQ(g_StateShadow.colourSource, kBlendOne);
  EXPECT_EQ(g_StateShadow.alphaDest, kBlendZero);
  EXPECT_EQ(g_StateShadow.fillMode, 3);
  EXPECT_EQ(g_StateShadow.lightingEnable, 1);
  // A reset changes every object's source values, so all objects are marked for rebuilding.
  EXPECT_EQ(g_StateManager.dirty, kDirtyAllObjects);
  StateManager_SaveShadow();
  StateManager_SetRenderState(kRenderStateLighting, 0);
  StateManager_SetRenderState(kRenderStateCullMode, 1);
  EXPECT_EQ(g_DeviceCullMode, 1);
  // Cleared after the changes, so the bits checked at the end come from the restore alone.
  g_StateManager.dirty = 0;
  StateManager_RestoreShadow();
  EXPECT_EQ(g_StateShadow.lightingEnable, 1);
  // The restore must also bring the global copies back, or they would still hold the lighting and
  // cull values set after the save.
  EXPECT_EQ(g_DeviceLightingEnable, 1);
  EXPECT_EQ(g_DeviceCullMode, 0);
  // The value has bits 1 to 13 set, so the restore marks the records behind those bits and leaves
  // bit 0 alone.
  EXPECT_EQ(g_StateManager.dirty, 0x3FFEu);
}

TEST(StateObjectConstants, FogScaleAndPixelMaterial) {
  StateShadow s{};
  VertexMaterialConstants v;
  // With equal ends the scale would divide by zero, so it is set to 1 instead.
  s.fogStart = s.fogEnd = 10.0f;
  StateManager_FillVertexMaterial(s, &v);
  EXPECT_FLOAT_EQ(v.fogScale, 1.0f) << "fog end equal to fog start";
  s.fogEnd = 30.0f;
  s.fogEnable = 1;
  s.lightingEnable = 1;
  StateManager_FillVertexMaterial(s, &v);
  // The scale is one over the fog range: 1 / (30 - 10) = 0.05.
  EXPECT_FLOAT_EQ(v.fogScale, 0.05f);
  EXPECT_EQ(v.fogEnable, 1);
  EXPECT_EQ(v.lightingEnable, 1);

  PixelMaterialConstants p;
  s.fogColour = 0x00FF8000;  // red 0, green 128, blue 255
  s.alphaTestEnable = 1;
  s.alphaRef = 51;
  StateManager_FillPixelMaterial(s, &p);
  EXPECT_FLOAT_EQ(p.fogColour[0], 0.0f);
  EXPECT_FLOAT_EQ(p.fogColour[1], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(p.fogColour[2], 1.0f);
  EXPECT_EQ(p.alphaTestEnable, 1);
  // The reference is given in 0 to 255 and the shader gets it as a fraction: 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(p.alphaRef, 0.2f);
}

TEST(StateObjectConstants, LightsGoToTheArrayOfTheirKind) {
  DeviceLightState lights{};
  lights.ambient[0] = 0.5f;
  DeviceLight& directional = lights.lights[1];
  // The first field is the kind: 0 goes to the directional array and 1 to the point array. A light
  // keeps its index, so light 1 lands in directional[1] and light 6 in point[6].
  directional = {0, {1, 0, 0, 1}, {0, 0, 1}, 0, 1};
  DeviceLight& point = lights.lights[6];
  point = {1, {0, 1, 0, 1}, {10, 20, 30}, 100, 1};
  lights.lights[3] = {1, {1, 1, 1, 1}, {5, 5, 5}, 50, 0};  // defined but disabled
  LightConstants c;
  StateManager_FillLights(lights, &c);
  EXPECT_FLOAT_EQ(c.ambient[0], 0.5f);
  // An empty slot is not all zeros: y and w are 1, and the colour is black so that it adds no
  // light.
  auto blank = [](const LightRecord& r) {
    return r.x == 0 && r.y == 1 && r.z == 0 && r.w == 1 && r.r == 0 && r.g == 0 && r.b == 0 &&
           r.a == 0;
  };
  // Each array is allowed just its own light, so the loop also proves that light 1 left point[1]
  // blank, light 6 left directional[6] blank, and the disabled light 3 appears in neither.
  for (int i = 0; i < 8; ++i) {
    if (i != 1) {
      EXPECT_TRUE(blank(c.directional[i])) << i;
    }
    if (i != 6) {
      EXPECT_TRUE(blank(c.point[i])) << i;
    }
  }
  EXPECT_FLOAT_EQ(c.directional[1].z, 1.0f);
  EXPECT_FLOAT_EQ(c.directional[1].r, 1.0f);
  EXPECT_FLOAT_EQ(c.point[6].x, 10.0f);
  EXPECT_FLOAT_EQ(c.point[6].w, 100.0f) << "a point light's range rides in w";
  EXPECT_FLOAT_EQ(c.point[6].g, 1.0f);
}

// --- On the device ----------------------------------------------------------------------------

TEST_F(GpuStateTest, FlushKeepsTheBuiltInConstantsForTheNextBuiltInDraw) {
  // Flushing for a game shader handles every other bit but leaves the constants marked. If it
  // cleared that bit too, the next built-in draw would run without its constants.
  g_StateManager.dirty = kDirtyEverything;
  StateManager_Flush(false);
  EXPECT_EQ(g_StateManager.dirty, kDirtyConstants);
  EXPECT_EQ(g_StateManager.transforms, nullptr) << "no constants for a game shader's draw";
  // Only the constants are still pending, and this flush creates all four buffers and clears the
  // last bit.
  StateManager_Flush(true);
  EXPECT_EQ(g_StateManager.dirty, 0u);
  EXPECT_NE(g_StateManager.transforms, nullptr);
  EXPECT_NE(g_StateManager.lights, nullptr);
  EXPECT_NE(g_StateManager.pixelMaterial, nullptr);
  EXPECT_NE(g_StateManager.vertexMaterial, nullptr);
}

TEST_F(GpuStateTest, AlphaTestDiscardsPixelsAtOrBelowTheReference) {
  Clear(0xFF000000);
  g_RenderStateManager.SetRenderState(kRenderStateAlphaTest, 1);
  // The two rectangles have alpha 64 and 192, on either side of the reference.
  g_RenderStateManager.SetRenderState(kRenderStateAlphaRef, 128);
  // Blending is off so that the pixel keeps the source colour and alpha unchanged and can be
  // compared exactly.
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  std::vector<TestColourVertex> v = Rect(0, 0, 32, 48, 0x40FFFFFF);  // alpha below the reference
  std::vector<TestColourVertex> kept = Rect(32, 0, 64, 48, 0xC0FFFFFF);
  // Both halves go into one draw and so share the same states; alpha alone decides which half
  // survives.
  v.insert(v.end(), kept.begin(), kept.end());
  DrawColour(v);
  EXPECT_EQ(PixelAt(10, 20), 0xFF000000u);
  EXPECT_EQ(PixelAt(50, 20), 0xC0FFFFFFu);
  g_RenderStateManager.SetRenderState(kRenderStateAlphaTest, 0);
  DrawColour(Rect(0, 0, 32, 48, 0x40FFFFFF));
  EXPECT_EQ(PixelAt(10, 20), 0x40FFFFFFu) << "without the test everything is drawn";
}

TEST_F(GpuStateTest, CullModesNameTheFacesClockwiseOnTheTarget) {
  for (bool emulated : {false, true}) {
    SCOPED_TRACE(emulated ? "clip flip in programs" : "clip control");
    // SetUp has already started a display, so it is stopped before starting one with the wanted
    // clip handling. Both ways of flipping y must cull the same faces.
    Stop();
    Start(emulated);
    // Clockwise on the target (y grows downwards): top-left, top-right, bottom-left.
    const std::vector<TestColourVertex> clockwise = {
        {0, 0, 0, 0xFFFFFFFF}, {64, 0, 0, 0xFFFFFFFF}, {0, 48, 0, 0xFFFFFFFF}};
    // Mode 1 removes the clockwise triangle, mode 2 keeps it and mode 0 draws both facings. Pixel
    // (8, 8) lies well inside, since 8/64 + 8/48 is about 0.29, below 1.
    const struct {
      int cull;
      bool drawn;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const auto& c : cases) {
      Clear(0xFF000000);
      g_RenderStateManager.SetRenderState(kRenderStateCullMode, c.cull);
      DrawColour(clockwise);
      EXPECT_EQ(PixelAt(8, 8), c.drawn ? 0xFFFFFFFFu : 0xFF000000u) << "cull mode " << c.cull;
    }
  }
}

TEST_F(GpuStateTest, StencilMarksAndMasks) {
  Clear(0xFF000000);
  RenderStateManager& rs = g_RenderStateManager;
  // Mark the left half in the stencil buffer without touching colour.
  rs.SetRenderState(kRenderStateStencilEnable, 1);
  rs.SetRenderState(kRenderStateStencilFunc, 8);  // always
  rs.SetRenderState(kRenderStateStencilPass, 3);  // replace
  rs.SetRenderState(kRenderStateStencilRef, 1);
  // With colour writes off the draw changes only the stencil, which the pixel check after it
  // confirms.
  rs.SetRenderState(kRenderStateColourWrite, 0);
  DrawColour(Rect(0, 0, 32, 48, 0xFFFFFFFF));
  EXPECT_EQ(PixelAt(10, 10), 0xFF000000u);
  // Draw everywhere where the stencil equals 1.
  rs.SetRenderState(kRenderStateColourWrite, 15);
  rs.SetRenderState(kRenderStateStencilFunc, 3);  // equal
  // Keep leaves the marks as they are. The reference value is still 1 from the first pass, so only
  // the left half passes the comparison.
  rs.SetRenderState(kRenderStateStencilPass, 1);  // keep
  DrawColour(Rect(0, 0, 64, 48, 0xFF00FF00));
  EXPECT_EQ(PixelAt(10, 10), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(50, 10), 0xFF000000u);
}

TEST_F(GpuStateTest, SamplerAddressingAndFilteringReachTheDevice) {
  // A 2 x 1 texture: a red texel and a blue one.
  const uint32_t texels[2] = {0xFF0000FF, 0xFFFF0000};
  // Red is the lowest byte, so 0xFF0000FF is the red texel. The test never frees the page; Stop
  // empties the list of pages.
  TexturePage* page =
      TexturePage_CreateFromPixels(reinterpret_cast<const uint8_t*>(texels), 2, 1, nullptr);
  ASSERT_NE(page, nullptr);
  GR_SetTexture(0, page);
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
  // u runs 0..2 over the width: the right half samples beyond the texture.
  auto quad = [](uint32_t colour) {
    // Here u is x / 32 for a pixel, so the first texel covers x 0 to 15 and the second 16 to 31.
    // The numbers follow the field order of the vertex: u, v, colour, then position.
    return std::vector<TestTexturedVertex>{{0, 0, colour, 0, 0, 0},   {2, 0, colour, 64, 0, 0},
                                           {0, 1, colour, 0, 48, 0},  {2, 0, colour, 64, 0, 0},
                                           {2, 1, colour, 64, 48, 0}, {0, 1, colour, 0, 48, 0}};
  };
  const struct {
    int addressU, filter, x;
    uint32_t expected;
    const char* what;
  } cases[] = {
      {0, 0, 40, 0xFF0000FF, "wrap, point: u 1.25 is the red texel again"},
      {1, 0, 40, 0xFFFF0000, "clamp, point: u 1.25 stays on the blue texel"},
      {1, 0, 8, 0xFF0000FF, "clamp, point: u 0.25 is red"},
  };
  for (const auto& c : cases) {
    Clear(0xFF000000);
    // The settings go to eight stages although only stage 0 has a texture, so the result does not
    // depend on state left in the others.
    for (int stage = 0; stage < 8; ++stage) {
      g_RenderStateManager.SetSamplerState(stage, kSamplerAddressU, c.addressU);
      g_RenderStateManager.SetSamplerState(stage, kSamplerMagFilter, c.filter);
      g_RenderStateManager.SetSamplerState(stage, kSamplerMinFilter, c.filter);
    }
    DrawTextured(quad(0xFFFFFFFF));
    EXPECT_EQ(PixelAt(c.x, 20), c.expected) << c.what;
  }
  // Linear filtering blends the two texels halfway between their centres (u 0.5 at x 16).
  Clear(0xFF000000);
  GR_SetInterpolationAll(true);
  DrawTextured(quad(0xFFFFFFFF));
  uint32_t mixed = PixelAt(16, 20);
  // The centre of pixel 16 is at u 16.5 / 32, about 0.516, slightly past the midpoint. Red comes
  // out near 120 and blue near 135, which the tolerance of 12 allows for.
  EXPECT_NEAR(Channel(mixed, 0), 128, 12);
  EXPECT_NEAR(Channel(mixed, 2), 128, 12);
}

TEST_F(GpuStateTest, ASamplerIsBuiltOnlyOnceATextureIsBound) {
  StateManager_Flush(true);  // the records every new device starts with
  // The mask has one bit per stage. It is cleared after the first flush, so a bit seen later means
  // the sampler was built during this test.
  g_StateManager.samplersBuilt = 0;
  g_RenderStateManager.SetSamplerState(3, kSamplerAddressU, 0);
  // Both layers are flushed, so the change has truly reached the device layer and been held back
  // there, not merely left in the cache.
  g_RenderStateManager.Flush();
  StateManager_Flush(true);
  EXPECT_EQ(g_StateManager.samplersBuilt & (1u << 3), 0u);
  const uint32_t white = 0xFFFFFFFF;
  TexturePage* page =
      TexturePage_CreateFromPixels(reinterpret_cast<const uint8_t*>(&white), 1, 1, nullptr);
  GR_SetTexture(3, page);
  // Binding the texture marks the stage by itself; no sampler state is set again after that.
  EXPECT_NE(g_StateManager.dirty & (kDirtySamplerStage0 << 3), 0u);
  StateManager_Flush(true);
  EXPECT_NE(g_StateManager.samplersBuilt & (1u << 3), 0u);
  // The addressing chosen before the texture was bound must be in the sampler that is finally
  // built.
  EXPECT_EQ(g_StateManager.samplers[3].addressU, TextureAddress::Wrap);
}

}  // namespace
