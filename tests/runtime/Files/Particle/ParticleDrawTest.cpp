// Drawing into the vertex batch (no device needed): six vertices per shape particle at the
// drawing depth with the alpha byte, the blend preset switched only where it changes, the
// drawing order, and the particles the drawing skips.
#include <vector>

#include "runtime/Files/Function/ParticleShapeTextures.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Particle/ParticleTestSupport.h"

namespace {

struct Vertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

std::vector<int32_t> g_Batches;
void Observe(int32_t, const TexturePage*, uint32_t, const void*, int32_t count) { g_Batches.push_back(count); }

class ParticleDrawTest : public particle_test::ParticleFixture {
 protected:
  void SetUp() override {
    std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
    for (int32_t& texture : g_ParticleShapeTextures) {
      texture = Texture_CreateFromImage(64, 64, pixels.data(), pixels.size() * 4);
      ASSERT_GE(texture, 0);
    }
    VertexBuilder_Flush();
    g_Batches.clear();
    g_VertexBatchObserver = Observe;
    g_TextureQuadDepth = 7;
    system = ParticleSystem_Create(-1, true);
    type = ParticleType_Create();
    ParticleType_Find(type)->shape = 1;
    // One larger draw first: the batch block grows to fit what was drawn, so the checks below
    // see batches split only by state changes.
    Particle_Create(system, 0, 0, type, 20);
    ParticleSystem_Draw(system);
    VertexBuilder_Flush();
    ParticleSystem_ClearParticles(system);
    g_Batches.clear();
  }
  void TearDown() override {
    g_VertexBatchObserver = nullptr;
    Particle_FreeShapeTextures();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    g_TextureQuadDepth = 0;
  }
  static std::vector<Vertex> Batch() {
    const auto* v = static_cast<const Vertex*>(VertexBuilder_BatchVertices());
    return std::vector<Vertex>(v, v + VertexBuilder_BatchCount());
  }

  int32_t system = -1;
  int32_t type = -1;
};

TEST_F(ParticleDrawTest, AShapeParticleIsSixVerticesAtTheDepthWithTheAlphaByte) {
  Particle_CreateColour(system, 100.7f, 50.2f, type, 0x0000FF, 1);
  ParticleSystem_Find(system)->particles[0].alpha = 0.5f;
  ParticleSystem_Draw(system);
  const std::vector<Vertex> b = Batch();
  ASSERT_EQ(b.size(), 6u);
  const float u[6] = {0, 1, 1, 1, 0, 0}, v[6] = {0, 0, 1, 1, 1, 0};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(b[i].z, 7.0f);
    EXPECT_EQ(b[i].colour, 0x7F0000FFu);
    EXPECT_EQ(b[i].u, u[i]);
    EXPECT_EQ(b[i].v, v[i]);
  }
  // Centred on the whole-pixel position, 64 pixels across at size 1.
  EXPECT_EQ(b[0].x, 68.0f);
  EXPECT_EQ(b[0].y, 18.0f);
  EXPECT_EQ(b[2].x, 132.0f);
  EXPECT_EQ(b[2].y, 82.0f);
}

TEST_F(ParticleDrawTest, TheBlendPresetChangesOnlyBetweenParticlesThatDiffer) {
  const int32_t additive = ParticleType_Create();
  ParticleType_Find(additive)->shape = 1;
  ParticleType_Find(additive)->additive = 1;
  for (int32_t t : {type, type, additive, additive, type}) Particle_Create(system, 10, 10, t, 1);
  ParticleSystem_Draw(system);
  VertexBuilder_Flush();
  EXPECT_EQ(g_Batches, (std::vector<int32_t>{12, 12, 6}));
}

TEST_F(ParticleDrawTest, DrawOrderAndSkippedParticles) {
  for (float x : {100.0f, 200.0f, 300.0f}) Particle_Create(system, x, 0, type, 1);
  ParticleSystem_Draw(system);
  std::vector<Vertex> b = Batch();
  ASSERT_EQ(b.size(), 18u);
  EXPECT_EQ(b[0].x, 68.0f);  // oldest first
  VertexBuilder_Flush();
  ParticleSystem_Find(system)->oldToNew = 0;
  ParticleSystem_Draw(system);
  b = Batch();
  ASSERT_EQ(b.size(), 18u);
  EXPECT_EQ(b[0].x, 268.0f);  // newest first: the oldest ends on top
  VertexBuilder_Flush();
  // A particle with no life left is skipped and the rest still draw; so is one of a destroyed type.
  ParticleSystem_Find(system)->particles[0].life = 0;
  const int32_t gone = ParticleType_Create();
  Particle_Create(system, 400, 0, gone, 1);
  ParticleType_Destroy(gone);
  ParticleSystem_Find(system)->oldToNew = 1;
  ParticleSystem_Draw(system);
  EXPECT_EQ(Batch().size(), 12u);
  VertexBuilder_Flush();
  // Automatic draw off: only part_system_drawit's form draws.
  ParticleSystem_Find(system)->automaticDraw = 0;
  ParticleSystem_Draw(system);
  EXPECT_EQ(Batch().size(), 0u);
  ParticleSystem_Draw(system, true);
  EXPECT_EQ(Batch().size(), 12u);
}

TEST_F(ParticleDrawTest, DepthQueriesInterleaveSystemsThatDrawAutomatically) {
  const int32_t second = ParticleSystem_Create(-1, true);
  const int32_t third = ParticleSystem_Create(-1, true);
  ParticleSystem_SetDepth(system, 10);
  ParticleSystem_SetDepth(second, -5);
  ParticleSystem_SetDepth(third, 30);
  ParticleSystem_Find(third)->automaticDraw = 0;
  EXPECT_EQ(ParticleSystem_GetTopDepth(), 10.0f);
  EXPECT_EQ(ParticleSystem_GetNextDepth(10), -5.0f);
  EXPECT_EQ(ParticleSystem_GetNextDepth(-5), -1e9f);
  Particle_Create(second, 0, 0, type, 2);
  Particle_Create(system, 0, 0, type, 1);
  ParticleSystem_DrawAtDepth(-5.005f);
  EXPECT_EQ(Batch().size(), 12u);
}

}  // namespace
