// The debug overlay's bookkeeping without drawing: timing bars opened and closed in nesting order,
// the frame's first bar, the cap on bars, closes with nothing open, the hidden click sequences
// that show the panel and open its menu, and the panel's CLOSE and FPS clicks.
#include <gtest/gtest.h>

#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"

namespace {

class DebugOverlayTimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFlags_ = DebugOverlay_Flags;
    savedDisplay_ = g_Display;
    DebugOverlay_Flags = 0;
    g_DebugOverlay.frameOpen = false;
    g_DebugOverlay.gestureStep = 0;
    g_Display.renderWidth = 400;
    g_Display.renderHeight = 200;
  }
  void TearDown() override {
    g_DebugOverlay.frameOpen = false;
    g_DebugOverlay.depth = 0;
    g_DebugOverlay.barCount = 0;
    g_DebugOverlay.gestureStep = 0;
    DebugOverlay_Flags = savedFlags_;
    g_Display = savedDisplay_;
  }
  // A click at the middle of grid cell (column, row) of the 10 x 10 grid over the render area.
  static void ClickCell(int column, int row) { DebugOverlay_HandleClick(column * 40 + 20.0f, row * 20 + 10.0f); }

 private:
  int32_t savedFlags_ = 0;
  decltype(g_Display) savedDisplay_{};
};

TEST_F(DebugOverlayTimingTest, BarsNestAndTheFirstIsTheFrame) {
  DebugOverlay_BeginTiming(0xFF00FF00u, "Step");  // opens the frame and its "Total" bar first
  ASSERT_TRUE(g_DebugOverlay.frameOpen);
  ASSERT_EQ(g_DebugOverlay.barCount, 2);
  EXPECT_STREQ(g_DebugOverlay.bars[0].label, "Total");
  DebugOverlay_BeginTiming(0xFFFF0000u, "Collisions");
  EXPECT_EQ(g_DebugOverlay.depth, 3);
  DebugOverlay_EndTiming();
  EXPECT_EQ(g_DebugOverlay.depth, 2);
  EXPECT_GE(g_DebugOverlay.bars[2].end, g_DebugOverlay.bars[2].start) << "the innermost closes first";
  EXPECT_EQ(g_DebugOverlay.bars[1].end, 0) << "the outer bar is still open";
  DebugOverlay_EndTiming();
  DebugOverlay_EndTiming();
  EXPECT_EQ(g_DebugOverlay.depth, 0);
  const int64_t totalEnd = g_DebugOverlay.bars[0].end;
  DebugOverlay_EndTiming();  // nothing open: nothing changes
  EXPECT_EQ(g_DebugOverlay.depth, 0);
  EXPECT_EQ(g_DebugOverlay.bars[0].end, totalEnd);
  EXPECT_EQ(g_DebugOverlay.barCount, 3);
}

TEST_F(DebugOverlayTimingTest, BarsPastTheCapAreNotKeptAndTheirClosesCloseTheInnermost) {
  DebugOverlay_BeginFrame();
  for (int i = 0; i < kOverlayMaxBars + 50; ++i) DebugOverlay_BeginTiming(0xFFFFFFFFu, "deep");
  EXPECT_EQ(g_DebugOverlay.barCount, kOverlayMaxBars);
  EXPECT_EQ(g_DebugOverlay.depth, kOverlayMaxBars);
  for (int i = 0; i < kOverlayMaxBars + 60; ++i) DebugOverlay_EndTiming();
  EXPECT_EQ(g_DebugOverlay.depth, 0) << "more closes than opens stop at none open";
  DebugOverlay_BeginFrame();
  EXPECT_EQ(g_DebugOverlay.barCount, 1) << "a new frame starts over";
  EXPECT_EQ(g_DebugOverlay.depth, 1);
}

TEST_F(DebugOverlayTimingTest, TheCornerSequenceShowsThePanelAndAMissStartsOver) {
  const int show[7][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {5, 5}, {0, 0}, {9, 0}};
  for (int i = 0; i < 6; ++i) ClickCell(show[i][0], show[i][1]);
  EXPECT_EQ(DebugOverlay_Flags, 0);
  ClickCell(5, 0);  // a miss before the last step
  ClickCell(9, 0);
  EXPECT_EQ(DebugOverlay_Flags, 0) << "the miss started the sequence over";
  EXPECT_EQ(g_DebugOverlay.gestureStep, 0);
  for (const auto& c : show) ClickCell(c[0], c[1]);
  EXPECT_EQ(DebugOverlay_Flags, kOverlayInfoPanel);
  // Steps have a tolerance of one cell.
  DebugOverlay_Flags = 0;
  const int near[7][2] = {{1, 1}, {8, 1}, {8, 8}, {1, 8}, {4, 6}, {1, 0}, {8, 0}};
  for (const auto& c : near) ClickCell(c[0], c[1]);
  EXPECT_EQ(DebugOverlay_Flags, kOverlayInfoPanel);
  // Clicks outside the grid are ignored, not misses.
  DebugOverlay_Flags = 0;
  for (int i = 0; i < 3; ++i) ClickCell(show[i][0], show[i][1]);
  DebugOverlay_HandleClick(-5, 10);
  DebugOverlay_HandleClick(500, 10);
  for (int i = 3; i < 7; ++i) ClickCell(show[i][0], show[i][1]);
  EXPECT_EQ(DebugOverlay_Flags, kOverlayInfoPanel);
}

TEST_F(DebugOverlayTimingTest, ThePanelsMenuTogglesTheFrameRateAndCloseHidesBoth) {
  DebugOverlay_Flags = kOverlayInfoPanel;
  const int menu[8][2] = {{0, 0}, {0, 3}, {0, 6}, {0, 9}, {3, 9}, {6, 9}, {9, 9}, {5, 5}};
  for (const auto& c : menu) ClickCell(c[0], c[1]);
  EXPECT_EQ(DebugOverlay_Flags, kOverlayInfoPanel | kOverlayPanelMenu);
  DebugOverlay_HandleClick(40, 18);  // FPS
  EXPECT_EQ(DebugOverlay_Flags, kOverlayInfoPanel | kOverlayPanelMenu | kOverlayFrameRate);
  DebugOverlay_HandleClick(40, 38);  // the audio view
  EXPECT_EQ(DebugOverlay_Flags & kOverlayAudio, kOverlayAudio);
  DebugOverlay_HandleClick(40, 18);
  EXPECT_EQ(DebugOverlay_Flags & kOverlayFrameRate, 0);
  DebugOverlay_HandleClick(400 - 40, 88);  // CLOSE
  EXPECT_EQ(DebugOverlay_Flags, kOverlayAudio) << "the panel and its menu go; the views stay";
}

TEST_F(DebugOverlayTimingTest, NoRenderAreaMeansNoSequence) {
  g_Display.renderWidth = g_Display.renderHeight = 0;
  g_Display.windowWidth = g_Display.windowHeight = 0;
  for (int i = 0; i < 7; ++i) DebugOverlay_HandleClick(0, 0);
  EXPECT_EQ(DebugOverlay_Flags, 0);
}

}  // namespace
