// Draws of opaque (or opaque white) vertices through the colour pair blend as a simpler state,
// and those of one colour draw through the pair's flat form: the texels are the full blend's and
// the interpolated colour's, and the next draw blends and colours as its own.
#include "host/gpu/GpuBlendFold.h"

#include "tests/host/GpuDeviceFixture.h"

namespace {

constexpr BlendDesc kNormal{true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::SrcAlpha, Blend::InvSrcAlpha, 0xF};
constexpr BlendDesc kSubtract{true, Blend::Zero, Blend::InvSrcColor, Blend::Zero, Blend::InvSrcAlpha, 0xF};
constexpr BlendDesc kAdd{true, Blend::SrcAlpha, Blend::One, Blend::SrcAlpha, Blend::One, 0xF};
constexpr BlendDesc kUnblended{false, Blend::One, Blend::Zero, Blend::One, Blend::Zero, 0xF};

TEST(GpuBlendFoldTest, FoldsTheFactorsASourceOfKnownColourFixes) {
  constexpr uint8_t kOpaque = kOpaqueVertices, kWhite = kOpaqueVertices | kWhiteVertices;
  const struct {
    const char* what;
    BlendDesc blend;
    uint8_t facts;
    BlendDesc want;
  } cases[] = {
      {"normal, opaque: unblended", kNormal, kOpaque, kUnblended},
      {"normal, not known opaque: as it is", kNormal, 0, kNormal},
      {"normal, opaque, masked: unblended, the mask kept", {true, Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::InvSrcAlpha, 0x7},
       kOpaque, {false, Blend::One, Blend::Zero, Blend::One, Blend::Zero, 0x7}},
      {"subtract, opaque: its alpha factor alone", kSubtract, kOpaque,
       {true, Blend::Zero, Blend::InvSrcColor, Blend::Zero, Blend::Zero, 0xF}},
      {"subtract, white: no source and no destination", kSubtract, kWhite,
       {true, Blend::Zero, Blend::Zero, Blend::Zero, Blend::Zero, 0xF}},
      {"add, opaque: one and one", kAdd, kOpaque, {true, Blend::One, Blend::One, Blend::One, Blend::One, 0xF}},
      {"by the destination: as it is", {true, Blend::DestAlpha, Blend::InvDestAlpha, Blend::One, Blend::Zero, 0xF}, kWhite,
       {true, Blend::DestAlpha, Blend::InvDestAlpha, Blend::One, Blend::Zero, 0xF}},
      {"unblended: as it is", kUnblended, kWhite, kUnblended},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldBlend(c.blend, c.facts), c.want) << c.what;
}

TEST(GpuBlendFoldTest, OnlyTheColourPairPassesTheVertexColour) {
  const char* colour = BuiltinVertexSource(BuiltinProgram::Colour);
  const char* textured = BuiltinVertexSource(BuiltinProgram::Textured);
  const struct {
    const char* vertex;
    const char* pixel;
    PassedColour want;
  } cases[] = {
      {colour, BuiltinPixelSource(BuiltinProgram::Colour, 0), PassedColour::All},
      {colour, BuiltinPixelSource(BuiltinProgram::Colour, kBuiltinAlphaTest), PassedColour::All},
      {colour, BuiltinPixelSource(BuiltinProgram::Colour, kBuiltinFog), PassedColour::Alpha},
      {colour, BuiltinPixelSource(BuiltinProgram::Colour), PassedColour::Alpha},
      {textured, BuiltinPixelSource(BuiltinProgram::Textured, 0), PassedColour::None},
      {colour, BuiltinPixelSource(BuiltinProgram::Textured, 0), PassedColour::None},
      {textured, BuiltinPixelSource(BuiltinProgram::Colour, 0), PassedColour::None},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(PassedVertexColour(cases[i].vertex, cases[i].pixel), cases[i].want) << "case " << i;
}

// Each step clears a 4 x 4 target to one colour, sets a blend, may draw an opaque quad, and draws
// a quad of four vertex colours over it; the texel at (0, 0) lies nearest the first vertex. A
// draw that folds changes what OpenGL blends with: the next must blend as its own state says.
TEST_F(GpuDeviceTest, OpaqueDrawsBlendAsTheirFoldedStateAndTheNextDrawAsItsOwn) {
  const uint32_t w = 4, h = 4;
  ColourPass pass;
  ASSERT_NO_FATAL_FAILURE(StartColourPass(w, h, 4096, &pass));
  OMSetRenderTargets(context, 1, &pass.rtv, nullptr);
  SetTargetArea(w, h);
  BindColourQuads(pass);
  const float kUnder[4] = {0.2f, 0.4f, 0.6f, 0.8f};  // 51, 102, 153, 204
  const uint8_t under[4] = {51, 102, 153, 204};
  const auto channel = [](uint32_t pixel, int k) { return int((pixel >> (8 * k)) & 0xFF); };
  const struct {
    const char* what;
    BlendDesc blend;
    uint32_t opaque;       // drawn first, when not 0 (ABGR)
    uint32_t first, rest;  // the first vertex's colour and the other three's
    int want[4];           // the texel at (0, 0), each channel within one
  } steps[] = {
      {"normal, opaque: the source", kNormal, 0, 0xFF3060C0, 0xFF3060C0, {0xC0, 0x60, 0x30, 0xFF}},
      {"normal, half alpha: blended", kNormal, 0, 0x80FFFFFF, 0x80FFFFFF,
       {51 + (255 - 51) * 128 / 255, 102 + (255 - 102) * 128 / 255, 153 + (255 - 153) * 128 / 255,
        128 * 128 / 255 + 204 * 127 / 255}},
      {"normal, half alpha over an opaque quad drawn just before", kNormal, 0xFF000000, 0x80FFFFFF, 0x80FFFFFF,
       {128, 128, 128, 128 * 128 / 255 + 255 * 127 / 255}},
      {"subtract, white: nothing left", kSubtract, 0, 0xFFFFFFFF, 0xFFFFFFFF, {0, 0, 0, 0}},
      {"normal, opaque again", kNormal, 0, 0xFF102030, 0xFF102030, {0x30, 0x20, 0x10, 0xFF}},
      {"subtract, opaque magenta: green alone left", kSubtract, 0, 0xFFFF00FF, 0xFFFF00FF, {0, 102, 0, 0}},
      {"add, opaque", kAdd, 0, 0xFF101010, 0xFF101010, {51 + 16, 102 + 16, 153 + 16, 255}},
      // Opaque but of two colours: unblended, the colour still runs from vertex to vertex.
      {"normal, opaque, the first vertex black", kNormal, 0, 0xFF000000, 0xFFFFFFFF, {64, 64, 64, 255}},
      // One vertex not opaque: the quad blends, and nearest that vertex the target shows through.
      {"normal, the first vertex clear", kNormal, 0, 0x00FFFFFF, 0xFFFFFFFF, {-1, -1, -1, -1}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    ClearRenderTargetView(context, pass.rtv, kUnder);
    SetBlendState(context, step.blend);
    if (step.opaque) DrawColourQuad(pass, step.opaque);
    MappedSubresource m{};
    ASSERT_EQ(Map(context, pass.vb, MapType::WriteDiscard, &m), S_OK);
    const ColourVertex quad[4] = {{-1, 1, 0, step.first}, {1, 1, 0, step.rest}, {-1, -1, 0, step.rest}, {1, -1, 0, step.rest}};
    std::memcpy(m.data, quad, sizeof quad);
    Unmap(context, pass.vb);
    Draw(context, 4, 0);
    const uint32_t texel = PixelAt(ReadBack(pass.target), w, 0, 0);
    if (step.want[0] < 0) {
      // Unblended it would be white there; blended, nearer the target's colour than white.
      for (int k = 0; k < 3; ++k) EXPECT_LT(channel(texel, k), (under[k] + 255) / 2 + 16) << "channel " << k;
      continue;
    }
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(channel(texel, k), step.want[k], 1) << "channel " << k;
  }
  SetBlendState(context, {});
  EndColourPass(&pass);
}

}  // namespace
