// The render-state cache: pending and applied values, dirty bits, the flush into the device
// layer, the state stack and the shortcuts.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/Console.h"

namespace {

// Works on the global cache through the reference rs, because the flush, the presets and the
// shortcuts act on global state. Each test starts with the defaults both pending and applied, no
// dirty bits and an empty debug console.
class RenderStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rs = RenderStateManager{};
    g_StateShadow = StateShadow{};
    g_StateManager = StateManager{};
    saved = g_DebugConsole;
    // The cache's messages go to a console owned by the fixture. TearDown must put the old pointer
    // back, or the global would point to a destroyed object after the test.
    g_DebugConsole = &debug;
    rs.SetDefaults();
    // SetDefaults leaves its values pending; without this flush the dirty masks would not start at
    // 0.
    rs.Flush();
  }
  void TearDown() override {
    g_DebugConsole = saved;
    rs = RenderStateManager{};
  }
  // Text() may be null when nothing has been printed, and a std::string can't be built from null.
  std::string DebugText() const { return debug.Text() ? debug.Text() : ""; }

  RenderStateManager& rs = g_RenderStateManager;
  TErrStreamConsole debug;
  tagIConsole* saved = nullptr;
};

TEST_F(RenderStateTest, SettingBackToTheAppliedValueClearsTheBit) {
  EXPECT_EQ(rs.AnyDirty(), 0u);
  rs.SetRenderState(kRenderStateBlendEnable, 0);
  // A render state's bit number is its id, 12 for blend enable. The default is 1, so 0 differs
  // from the applied value and raises the bit, and setting 1 again lowers it.
  EXPECT_EQ(rs.DirtyRenderMask(), uint64_t{1} << 12);
  EXPECT_EQ(rs.AnyDirty(), uint64_t{1} << 12);
  EXPECT_EQ(rs.GetRenderState(kRenderStateBlendEnable), 0);
  EXPECT_EQ(rs.AppliedRenderState(kRenderStateBlendEnable), 1);
  rs.SetRenderState(kRenderStateBlendEnable, 1);
  EXPECT_EQ(rs.DirtyRenderMask(), 0u);
  EXPECT_EQ(rs.AnyDirty(), 0u) << "no flush is forced by a pair of opposite changes";
}

TEST_F(RenderStateTest, SamplerBitsAreClearedOneByOne) {
  // A sampler's bit is stage x 10 + state, so stage 3 with state 3 gives 33. The 80 bits are
  // spread over two 64-bit words.
  rs.SetSamplerState(3, kSamplerAddressV, 0);   // bit 33
  rs.SetSamplerState(0, kSamplerMinFilter, 0);  // bit 1
  EXPECT_EQ(rs.DirtySamplerWord(0), (uint64_t{1} << 33) | (uint64_t{1} << 1));
  EXPECT_EQ(rs.AnyDirty(), 1u) << "sampler changes show as bit 0 of the summary";
  rs.SetSamplerState(3, kSamplerAddressV, 1);
  EXPECT_EQ(rs.DirtySamplerWord(0), uint64_t{1} << 1);
  // The summary bit stays up as long as one sampler change is left, here bit 1.
  EXPECT_EQ(rs.AnyDirty(), 1u);
  // Stage 7's "mipenable" is bit 79, in the second word.
  rs.SetSamplerState(7, kSamplerMipEnable, 0);
  // 7 x 10 + 9 = 79, and 79 - 64 = 15 in the second word.
  EXPECT_EQ(rs.DirtySamplerWord(1), uint64_t{1} << 15);
}

TEST_F(RenderStateTest, FlushHandsPendingValuesToTheDeviceLayer) {
  rs.SetRenderState(kRenderStateSourceBlend, kBlendOne);
  // Float states travel through the same integer values as the others; the flush turns them back,
  // so the shadow holds 250.0.
  rs.SetRenderState(kRenderStateFogEnd, RenderState_FromFloat(250.0f));
  rs.SetSamplerState(5, kSamplerMaxAniso, 4);
  EXPECT_NE(g_StateShadow.colourSource, kBlendOne) << "nothing reaches the device layer yet";
  rs.Flush();
  EXPECT_EQ(g_StateShadow.colourSource, kBlendOne);
  EXPECT_FLOAT_EQ(g_StateShadow.fogEnd, 250.0f);
  EXPECT_EQ(g_StateShadow.maxAnisotropy[5], 4);
  EXPECT_EQ(rs.AppliedRenderState(kRenderStateSourceBlend), kBlendOne);
  EXPECT_EQ(rs.GetAppliedSamplerState(5, kSamplerMaxAniso), 4);
  EXPECT_EQ(rs.AnyDirty(), 0u);
  EXPECT_EQ(rs.DirtySamplerWord(0) | rs.DirtySamplerWord(1), 0u);
}

TEST_F(RenderStateTest, DefaultsSendEverySamplerStateOfEveryStage) {
  // The shadow is emptied while the cache still counts the defaults as applied. SetDefaults must
  // therefore mark everything dirty, even values that did not change, or the flush would send
  // nothing.
  g_StateShadow = StateShadow{};
  rs.SetDefaults();
  // Both words are filled completely, although only 80 of the 128 bits belong to a sampler state.
  EXPECT_EQ(rs.DirtySamplerWord(0), ~uint64_t{0});
  EXPECT_EQ(rs.DirtySamplerWord(1), ~uint64_t{0});
  rs.Flush();
  for (int stage = 0; stage < 8; ++stage) {
    EXPECT_EQ(g_StateShadow.magFilter[stage], 1) << stage;
    EXPECT_EQ(g_StateShadow.addressU[stage], 1) << stage;
    EXPECT_FLOAT_EQ(g_StateShadow.maxLod[stage], 16.0f) << stage;
    EXPECT_EQ(g_StateShadow.maxAnisotropy[stage], 16) << stage;
  }
  EXPECT_EQ(g_StateShadow.colourSource, kBlendSourceAlpha);
  EXPECT_EQ(g_StateShadow.colourDest, kBlendInverseSourceAlpha);
  EXPECT_FLOAT_EQ(g_StateShadow.fogEnd, 1.0f);
  EXPECT_EQ(g_StateShadow.stencilFunc, 8);
  EXPECT_EQ(rs.GetSamplerState(2, kSamplerMipEnable), 2);
}

TEST_F(RenderStateTest, ApplyAllSendsStatesThatDidNotChange) {
  // The cache still holds the right value as applied and has no dirty bit, so a plain Flush would
  // leave this 9 in place.
  g_StateShadow.colourDest = 9;  // the device layer was reset behind the cache's back
  rs.ApplyAll();
  EXPECT_EQ(g_StateShadow.colourDest, kBlendInverseSourceAlpha);
  EXPECT_EQ(rs.AnyDirty(), 0u);
}

TEST_F(RenderStateTest, OutOfRangeIdsAreIgnored) {
  EXPECT_EQ(rs.GetRenderState(36), 0);
  EXPECT_EQ(rs.GetRenderState(-1), 0);
  rs.SetRenderState(36, 5);
  rs.SetRenderState(-3, 5);
  rs.SetSamplerState(8, kSamplerMagFilter, 0);
  // State 10 of stage 0 would work out to bit 10, which is stage 1's state 0, so the state has to
  // be checked by itself and not just the sum.
  rs.SetSamplerState(0, 10, 0);
  EXPECT_EQ(rs.AnyDirty(), 0u);
  EXPECT_EQ(rs.GetSamplerState(8, 0), 0);
  EXPECT_EQ(rs.GetAppliedSamplerState(0, 10), 0);
}

TEST_F(RenderStateTest, ThirtyOnePushesFitAndTheThirtySecondOverwritesTheTop) {
  // Each push saves a different reference value, 0 to 30, so the value restored later tells which
  // entry it came from.
  for (int i = 0; i < 31; ++i) {
    rs.SetRenderState(kRenderStateAlphaRef, i);
    rs.PushState();
  }
  EXPECT_EQ(rs.StackDepth(), 31);
  EXPECT_EQ(DebugText(), "");
  rs.SetRenderState(kRenderStateAlphaRef, 31);
  rs.PushState();
  EXPECT_EQ(DebugText(), "GPU state stack has run out of space\n");
  EXPECT_EQ(rs.StackDepth(), 31);
  rs.SetRenderState(kRenderStateAlphaRef, 99);
  // The value 31 from the push that did not fit is lost. The pop restores entry 30 and lowers the
  // depth to 30, so the entry below, which peek reads, holds 29.
  rs.PopState();
  EXPECT_EQ(rs.GetRenderState(kRenderStateAlphaRef), 30) << "back to the 31st saved state";
  EXPECT_EQ(rs.PeekPrevState(kRenderStateAlphaRef), 29);
}

TEST_F(RenderStateTest, PopOnAnEmptyStackRestoresEntryZeroAgain) {
  rs.SetRenderState(kRenderStateAlphaRef, 7);
  rs.SetSamplerState(4, kSamplerMipBias, RenderState_FromFloat(-1.5f));
  rs.PushState();
  rs.PopState();
  EXPECT_EQ(DebugText(), "");
  rs.SetRenderState(kRenderStateAlphaRef, 50);
  rs.SetSamplerState(4, kSamplerMipBias, 0);
  // The depth is already 0: the pop reports it but still copies entry 0, which keeps the values of
  // the earlier push, so 7 and -1.5 replace 50 and 0.
  rs.PopState();
  EXPECT_EQ(DebugText(), "Attempting to drop below bottom of GPU state stack\n");
  EXPECT_EQ(rs.StackDepth(), 0);
  EXPECT_EQ(rs.GetRenderState(kRenderStateAlphaRef), 7);
  EXPECT_FLOAT_EQ(RenderState_ToFloat(rs.GetSamplerState(4, kSamplerMipBias)), -1.5f);
  // The restored values are pending changes like any other.
  EXPECT_EQ(rs.DirtyRenderMask(), uint64_t{1} << kRenderStateAlphaRef);
}

TEST_F(RenderStateTest, PeekOnAnEmptyStackReports) {
  EXPECT_EQ(rs.PeekPrevState(kRenderStateAlphaRef), 0);
  EXPECT_EQ(DebugText(),
            "RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
  rs.SetRenderState(kRenderStateCullMode, 2);
  rs.PushState();
  EXPECT_EQ(rs.PeekPrevState(kRenderStateCullMode), 2);
  // The stack has an entry now, so this 0 comes from the id being out of range.
  EXPECT_EQ(rs.PeekPrevState(36), 0);
}

TEST_F(RenderStateTest, BlendPresetsSetBothPairs) {
  struct Case {
    int mode, source, dest;
  } cases[] = {
      {0, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {1, kBlendSourceAlpha, kBlendOne},
      {2, kBlendSourceAlpha, kBlendInverseSourceColour},
      {3, kBlendZero, kBlendInverseSourceColour},
      {7, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {-1, kBlendSourceAlpha, kBlendInverseSourceAlpha},
  };
  // Modes outside the known ones, here 7 and -1, fall back to the factors of mode 0. The alpha
  // pair gets the same factors as the colour pair.
  for (const Case& c : cases) {
    RenderStateManager_SetBlendPreset(c.mode);
    EXPECT_EQ(rs.GetRenderState(kRenderStateSourceBlend), c.source) << c.mode;
    EXPECT_EQ(rs.GetRenderState(kRenderStateSourceBlendAlpha), c.source) << c.mode;
    EXPECT_EQ(rs.GetRenderState(kRenderStateDestBlend), c.dest) << c.mode;
    EXPECT_EQ(rs.GetRenderState(kRenderStateDestBlendAlpha), c.dest) << c.mode;
  }
}

TEST_F(RenderStateTest, ShortcutsForFilteringAndLighting) {
  GR_SetInterpolationAll(false);
  EXPECT_FALSE(GR_GetInterpolation());
  for (int stage = 0; stage < 8; ++stage) {
    EXPECT_EQ(rs.GetSamplerState(stage, kSamplerMagFilter), 0);
    EXPECT_EQ(rs.GetSamplerState(stage, kSamplerMinFilter), 0);
  }
  GR_SetInterpolationAll(true);
  EXPECT_TRUE(GR_GetInterpolation());
  // Turning filtering off and on again without a flush ends at the applied values, so each of the
  // sixteen bits is cleared again.
  EXPECT_EQ(rs.AnyDirty(), 0u) << "back to the applied (linear) defaults";
  GR_SetLightingEnable(1);
  EXPECT_EQ(rs.GetRenderState(kRenderStateLighting), 1);
}

TEST_F(RenderStateTest, WritesThirtyFiveStatesForTheDebugger) {
  rs.SetRenderState(1, 1);
  // Not flushed, so the buffer must be filled from the pending values.
  rs.SetRenderState(35, kBlendOne);
  IBuffer buffer;
  rs.WriteStates(&buffer);
  int32_t words[35] = {};
  // Writing leaves the position at the end, so it is moved back to the start before reading.
  buffer.Seek(0, 0);
  ASSERT_EQ(buffer.ReadBytes(words, 35, 4), 35 * 4);
  // State 0 is not written: state n is at word n - 1, which puts state 35 at word 34.
  EXPECT_EQ(words[0], 1) << "state 1 comes first";
  EXPECT_EQ(words[1], 3);
  EXPECT_EQ(words[34], kBlendOne);
}

}  // namespace
