// The display off-screen: start-up, clears, presenting, a lost device and failure reports.
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Graphics_API/DisplayFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Win32/Window.h"

using namespace host::gpu;

namespace {

// Runs the display through its life without a window: start, clears, presents, device loss, error
// reports and multisampled targets. A typical test opens a frame, clears through the viewport,
// presents, and reads the pixels back from the frame target or back buffer. Failures are staged by
// setting Faults() just before the call that should meet them, and the outcome is read from
// g_Display, the debug text and the captured messages. These colours hold alpha in the top byte,
// then blue, green and red.
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;

// The fixture does not reset g_GameWindow, so a test that gives the window focus has to take it
// away again.
void SetWindowFocus(bool focus) { g_GameWindow.hasFocus = focus; }

TEST_F(DisplayTest, StartsOffscreenWithFrameTargetAndBlankPage) {
  ASSERT_NE(g_Display.device, nullptr);
  EXPECT_FALSE(IsWindowedDevice(g_Display.device));
  EXPECT_NE(DebugText().find("No display: drawing off-screen"), std::string::npos);
  EXPECT_NE(DebugText().find("Graphics: OpenGL on "), std::string::npos);
  EXPECT_EQ(DebugText().find("DirectX"), std::string::npos) << "no other platform's name";
  ASSERT_NE(g_Display.frameTarget, nullptr);
  EXPECT_EQ(g_Display.frameTarget->width, kWidth);
  EXPECT_EQ(g_Display.frameTarget->height, kHeight);
  EXPECT_EQ(g_Display.frameTarget->flags & (kPageKeep | kPageDepth), kPageKeep | kPageDepth);
  ASSERT_NE(g_Display.blankPage, nullptr);
  EXPECT_EQ(g_Display.blankPage->width, 16);
  EXPECT_EQ(g_LargestTextureSize, 16384);
  EXPECT_EQ(g_Display.viewportWidth, kWidth);
}

// Off-screen the start draws nothing: the back buffer, cleared black, and the frame target's depth
// buffer, which nothing tests, hold no storage; read, the back buffer is black.
TEST_F(DisplayTest, TheStartDrawsNothingAndMakesNoBackBufferOrDepthBuffer) {
  EXPECT_EQ(GR_DeviceDrawCount(), 0);
  ASSERT_NE(g_Display.backBuffer, nullptr);
  EXPECT_TRUE(g_Display.backBuffer->owed);
  ASSERT_NE(g_Display.frameTarget->device, nullptr);
  ASSERT_NE(g_Display.frameTarget->device->depth, nullptr);
  EXPECT_TRUE(g_Display.frameTarget->device->depth->owed);
  ASSERT_TRUE(GR_D3D_StartFrame());
  // Flags 3 ask for the depth clear along with the colour; the depth buffer must still be owed
  // afterwards.
  EXPECT_TRUE(GR_D3D_Clear(kRed, 1.0f, 0, 3));
  EXPECT_TRUE(GR_D3D_Present(true));
  EXPECT_EQ(GR_GetPixel(3, 3), kRed);
  EXPECT_TRUE(g_Display.frameTarget->device->depth->owed) << "cleared, never tested";
  // The frame was cleared red, so black here also shows that the present did not copy it across.
  const std::vector<uint8_t> back = ReadLevel(g_Display.backBuffer);
  EXPECT_EQ(At(back.data(), kWidth, 0, 0), 0xFF000000u);
  EXPECT_EQ(At(back.data(), kWidth, kWidth - 1, kHeight - 1), 0xFF000000u);
}

TEST_F(DisplayTest, FullAndPartialClearsOfTheFrameTarget) {
  ASSERT_TRUE(GR_D3D_StartFrame());
  GR_SetViewport(0, 0, kWidth, kHeight);
  EXPECT_TRUE(GR_D3D_Clear(kRed, 1.0f, 0, 1));
  // A clear is confined to the viewport: x from 8 to 23 and y from 4 to 11. The reads below take
  // its inner corners and the pixels just outside.
  GR_SetViewport(8, 4, 16, 8);
  EXPECT_TRUE(GR_D3D_Clear(kGreen, 1.0f, 0, 3));
  uint8_t* block = GR_ReadFrameTarget(0, 0, kWidth, kHeight);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(At(block, kWidth, 8, 4), kGreen);
  EXPECT_EQ(At(block, kWidth, 23, 11), kGreen);
  EXPECT_EQ(At(block, kWidth, 7, 4), kRed) << "left of the viewport";
  EXPECT_EQ(At(block, kWidth, 24, 11), kRed) << "right of the viewport";
  EXPECT_EQ(At(block, kWidth, 8, 12), kRed) << "below the viewport";
  EXPECT_EQ(At(block, kWidth, 63, 47), kRed);
  // The block returned by the read belongs to the caller and is released with KV_FREE.
  KV_FREE(block);
  EXPECT_EQ(GR_GetPixel(10, 5), kGreen);
  EXPECT_EQ(GR_GetPixel(kWidth, 0), 0u) << "outside the target";
  // With no flags there is nothing to clear: the call returns false and the last clear colour
  // stays green, not red.
  EXPECT_FALSE(GR_D3D_Clear(kRed, 1.0f, 0, 0));
  EXPECT_EQ(g_LastClearColour, kGreen);
}

// Off-screen nothing shows the back buffer: the present leaves the picture in the frame target
// and copies nothing; the copy a window's present makes puts the frame upright.
TEST_F(DisplayTest, OffscreenPresentKeepsThePictureInTheFrameTargetAndCopiesNothing) {
  ASSERT_TRUE(GR_D3D_StartFrame());
  GR_SetViewport(0, 0, kWidth, kHeight);
  GR_D3D_Clear(kBlue, 1.0f, 0, 1);
  // Red in the top ten rows over blue makes the picture uneven from top to bottom, so an
  // upside-down copy would show.
  GR_SetViewport(0, 0, kWidth, 10);
  GR_D3D_Clear(kRed, 1.0f, 0, 1);
  const std::vector<uint8_t> before = ReadLevel(g_Display.backBuffer);
  const int64_t draws = VertexBuilder_GetStats().drawCalls;
  EXPECT_TRUE(GR_D3D_Present(true));
  EXPECT_EQ(VertexBuilder_GetStats().drawCalls, draws) << "no full-frame copy";
  EXPECT_EQ(ReadLevel(g_Display.backBuffer), before);
  uint8_t* frame = GR_ReadFrameTarget(0, 0, kWidth, kHeight);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(At(frame, kWidth, 5, 2), kRed);
  EXPECT_EQ(At(frame, kWidth, 5, 40), kBlue);
  KV_FREE(frame);
  // The present made no copy, so the blit is called directly to test its orientation.
  GR_D3D_BlitFrameTarget();
  // The back buffer holds blue, green, red, alpha in that order.
  std::vector<uint8_t> back = ReadLevel(g_Display.backBuffer);
  // With red and blue swapped in memory, opaque red reads as 0xFFFF0000, the value of kBlue, and
  // blue reads as kRed.
  EXPECT_EQ(At(back.data(), kWidth, 5, 2), kBlue) << "red in the top rows: they stay on top";
  EXPECT_EQ(At(back.data(), kWidth, 5, 40), kRed) << "blue below";
  EXPECT_EQ(g_Display.sceneOpen, 0);
  EXPECT_TRUE(g_Display.windowShown);
  // The next frame draws into the frame target again.
  ASSERT_TRUE(GR_D3D_StartFrame());
  EXPECT_EQ(g_TargetLevels[0].colour[0], g_Display.frameTarget);
  EXPECT_EQ(g_Display.frameCount, 2);
}

TEST_F(DisplayTest, LostDeviceIsRecreatedAndPagesComeBackFromTheirPixels) {
  uint32_t pixels[4 * 4];
  // Sixteen different opaque greys, the last 0xFF0F0F0F, so a misplaced row or column changes the
  // comparison.
  for (uint32_t i = 0; i < 16; ++i) pixels[i] = 0xFF000000u | (i * 0x10101);
  TexturePage* page =
      TexturePage_CreateFromPixels(reinterpret_cast<uint8_t*>(pixels), 4, 4, nullptr);
  // The device texture has to exist before the loss, or the later check that it was dropped would
  // prove nothing.
  TexturePage_EnsureDevice(page, false, 0, nullptr, 0, 0);
  ASSERT_NE(page->device, nullptr);

  ASSERT_TRUE(GR_D3D_StartFrame());
  Faults().nextPresentResult = DXGI_ERROR_DEVICE_REMOVED;
  // Recovery happens inside this present, which still returns true; the device, frame target and
  // its device texture are ready when it returns.
  EXPECT_TRUE(GR_D3D_Present(true));
  EXPECT_TRUE(g_Display.deviceReady);
  ASSERT_NE(g_Display.device, nullptr);
  EXPECT_EQ(GetDeviceRemovedReason(g_Display.device), S_OK) << "a new device";
  EXPECT_EQ(page->device, nullptr) << "device objects are dropped, the pixels kept";
  ASSERT_NE(g_Display.frameTarget, nullptr);
  EXPECT_NE(g_Display.frameTarget->device, nullptr);
  EXPECT_TRUE(Messages().empty()) << "a loss is handled, not reported";

  // The page has no device texture at this point, yet all 64 bytes must come back as they were
  // given.
  uint8_t* block = GR_ReadPixelsEx(page, 0, 0, 4, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, pixels, sizeof pixels), 0);
  KV_FREE(block);
  ASSERT_TRUE(GR_D3D_StartFrame());
  GR_D3D_Clear(kGreen, 1.0f, 0, 1);
  EXPECT_TRUE(GR_D3D_Present(true));
  EXPECT_EQ(GR_GetPixel(0, 0), kGreen) << "the new device draws";
  TexturePage_Free(page);
}

TEST_F(DisplayTest, RefusedPresentsRebuildTheSwapChainOnlyWhileActive) {
  // Kept to show that an occluded present, and then an invalid call without focus, leave the same
  // swap chain in place.
  SwapChain* chain = g_Display.swapChain;
  Faults().nextPresentResult = DXGI_STATUS_OCCLUDED;
  ASSERT_TRUE(GR_D3D_StartFrame());
  EXPECT_TRUE(GR_D3D_Present(true));
  SetWindowFocus(false);
  Faults().nextPresentResult = DXGI_ERROR_INVALID_CALL;
  ASSERT_TRUE(GR_D3D_StartFrame());
  EXPECT_TRUE(GR_D3D_Present(true));
  EXPECT_EQ(g_Display.swapChain, chain) << "ignored while the window is inactive";
  EXPECT_TRUE(Messages().empty());
  SetWindowFocus(true);
  Faults().nextPresentResult = DXGI_ERROR_INVALID_CALL;
  // The rebuild replaces the frame target page, so a pointer held across a present can go stale
  // and must be fetched again from g_Display.
  TexturePage* frame = g_Display.frameTarget;
  ASSERT_TRUE(GR_D3D_StartFrame());
  EXPECT_TRUE(GR_D3D_Present(true));  // rebuilds and then waits one second
  EXPECT_NE(DebugText().find("Resizing swap chain..."), std::string::npos);
  EXPECT_NE(g_Display.frameTarget, frame);
  EXPECT_TRUE(Messages().empty());
  SetWindowFocus(false);
}

TEST_F(DisplayTest, FailedCallsAreReportedOnceTheDeviceIsLost) {
  GR_D3D_CheckResult(S_OK, "Fine", "a/b/c.cpp", 1);
  // The report cuts the path to its file name, src/Files/TexturesM.cpp to TexturesM.cpp, and the
  // S_OK call before it adds no message.
  GR_D3D_CheckResult(E_INVALIDARG, "GR_D3D_Device->CreateTexture2D", "src/Files/TexturesM.cpp", 42);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "Win32 function failed: HRESULT: 0x80070057\n\nCall: GR_D3D_Device->CreateTexture2D at "
            "line 42 in file TexturesM.cpp");
  // A device lost for good goes to the debug console only, and nothing after it is reported.
  Faults().nextPresentResult = DXGI_ERROR_DEVICE_REMOVED;
  Faults().removedReason = DXGI_ERROR_DEVICE_REMOVED;
  // Presents on the swap chain directly, so the device is lost without the recovery that
  // GR_D3D_Present would run.
  Present(g_Display.swapChain, 0, 0);
  GR_D3D_CheckResult(DXGI_ERROR_DEVICE_REMOVED, "Present", "x.cpp", 7);
  EXPECT_NE(DebugText().find("Device lost - reason: 0x887a0005"), std::string::npos);
  // The same error code produced a message above; after the loss it is swallowed, so the count
  // stays 1.
  GR_D3D_CheckResult(E_INVALIDARG, "Later", "x.cpp", 8);
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(DisplayTest, DeviceCreationFallsBackThroughLevelsAndDrivers) {
  // The fixture has already started a display, so it is released and the faults set before a
  // second start; TearDown releases that one.
  GR_D3D_Release();
  Faults().rejectFeatureLevel11_1 = true;
  Faults().failHardwareDevice = true;
  debug.length = 0;
  debug.text[0] = '\0';
  ASSERT_TRUE(GR_D3D_Init(nullptr, kWidth, kHeight, 0));
  EXPECT_EQ(g_Display.featureLevel, kFeatureLevel11_0);
  EXPECT_NE(DebugText().find("(software rasteriser)\n"), std::string::npos) << DebugText();
}

TEST_F(DisplayTest, RenderSizeIsClampedToTheMaximum) {
  // Width 1000 is cut to the maximum of 64 while height 20 fits and is kept; the viewport follows
  // the new size.
  GR_D3D_SetRenderSize(1000, 20);
  int w = 0, h = 0;
  GR_D3D_GetRenderSize(&w, &h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(g_Display.viewportHeight, 20);
  // An odd viewport serves as a marker: had the next call applied its size, the width would be 64
  // instead of 3.
  GR_SetViewport(1, 2, 3, 4);
  GR_D3D_SetRenderSize(kWidth, 20);  // unchanged: nothing is set
  EXPECT_EQ(g_Display.viewportWidth, 3);
}

TEST_F(DisplayTest, ClipRectangleOfAView) {
  // At almost no rotation the box keeps its edges, widened by 0.999: left 10 becomes 9.001 and
  // bottom 20 + 50 becomes 70.999.
  GR_SetViewClipRect(10, 20, 100, 50, 0.0005f);
  EXPECT_FLOAT_EQ(g_Display.clipLeft, 10 - 0.999f);
  EXPECT_FLOAT_EQ(g_Display.clipBottom, 70 + 0.999f);
  // A quarter turn about the centre (50, 25) swaps the half sizes 50 and 25, giving x from 25 to
  // 75 and y from -25 to 75.
  GR_SetViewClipRect(0, 0, 100, 50, 90);
  EXPECT_NEAR(g_Display.clipLeft, 25, 1e-3);
  EXPECT_NEAR(g_Display.clipRight, 75, 1e-3);
  EXPECT_NEAR(g_Display.clipTop, -25, 1e-3);
  EXPECT_NEAR(g_Display.clipBottom, 75, 1e-3);
}

TEST_F(DisplayTest, MultisampledSurfaceIsResolvedForReading) {
  GR_D3D_SetMSAALevel(4);
  if (g_Display.msaaLevel != 4) GTEST_SKIP() << "no 4x multisampling";
  GR_D3D_SetMSAALevel(3);
  EXPECT_EQ(g_Display.msaaLevel, 0) << "not a supported count";
  // The refused count of 3 left the level at 0, so 4 is set again before the surface is made.
  GR_D3D_SetMSAALevel(4);
  TexturePage* surface =
      TexturePage_Create(8, 8, 0, kCreateRenderTarget | kCreateDepth, kPageKindRGBA);
  // The surface is bound on a pushed level, so the pop takes it off again before its pixels are
  // read.
  GR_PushTargetLevel();
  GR_SetRenderTarget(0, surface);
  ASSERT_NE(surface->device, nullptr);
  EXPECT_TRUE(surface->device->flags & kDeviceMultisampled);
  ASSERT_NE(surface->device->depthView, nullptr);
  GR_SetViewport(0, 0, 8, 8);
  GR_D3D_Clear(kBlue, 1.0f, 0, 3);
  GR_PopTargetLevel();
  uint8_t* block = GR_ReadPixelsEx(surface, 0, 0, 8, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(At(block, 8, 7, 7), kBlue);
  // The read resolved the samples into readable pixels, which clears the unresolved mark.
  EXPECT_FALSE(surface->device->flags & kDeviceUnresolved);
  KV_FREE(block);
  TexturePage_Free(surface);
}

}  // namespace
