// A display started off-screen for each test, with the debug and output consoles captured.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFaults.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VsyncPacing.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// Gives each test a freshly started 64 by 48 display and puts the shared globals back afterwards.
// SetUp clears the faults, display state, hooks and target levels before it starts the display, so
// nothing left by an earlier test reaches the start. Message boxes land in a static list and debug
// text in the fixture's own console, where tests can search them. ReadLevel and At then turn a
// device texture into pixels to compare.
class DisplayTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    host::gpu::Faults() = host::gpu::FaultInjection{};
    g_Display = DisplayState{};
    g_GraphicsHooks = GraphicsHooks{};
    // The lambda captures nothing, so it reaches the list through a static function. That list
    // outlives the test object, which is why it is emptied here.
    g_GraphicsHooks.messageBox = [](const char* text) { Messages().push_back(text); };
    Messages().clear();
    std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
    g_CurrentTargetLevel = 0;
    std::memset(g_TextureStages, 0, sizeof g_TextureStages);
    savedDebug = g_DebugConsole;
    g_DebugConsole = &debug;
    g_DisplayResetCountdown = 0;
    g_SleepTimingForced = 1;  // no vertical-blank pacing unless a test asks for it
    ASSERT_TRUE(GR_D3D_Init(nullptr, kWidth, kHeight, Flags()));
  }

  void TearDown() override {
    GR_D3D_Release();
    std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
    g_CurrentTargetLevel = 0;
    while (g_TexturePages) TexturePage_Free(g_TexturePages);
    // Put back after the release, so text written while the display goes down still reaches this
    // fixture's console, and before the fixture and its console are destroyed.
    g_DebugConsole = savedDebug;
    g_GraphicsHooks = GraphicsHooks{};
    host::gpu::Faults() = host::gpu::FaultInjection{};
    g_SleepTimingForced = 0;
  }

  virtual uint32_t Flags() const { return 0; }

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

  std::string DebugText() const { return debug.Text() ? debug.Text() : ""; }

  // Reads a level of a page's device texture through a staging texture of its own format.
  std::vector<uint8_t> ReadLevel(host::gpu::Texture2D* texture, uint32_t level = 0) {
    using namespace host::gpu;
    Texture2DDesc d;
    GetDesc(texture, &d);
    // A level's size is the base size shifted down, but at least 1: level 6 of 64 by 48 is 1 by 1,
    // since 48 >> 6 is 0.
    d.width = d.width >> level ? d.width >> level : 1;
    d.height = d.height >> level ? d.height >> level : 1;
    // The staging texture has a single level, so the copy goes to its subresource 0 whichever
    // level is read.
    d.mipLevels = 1;
    d.sampleCount = 1;
    d.usage = Usage::Staging;
    d.bindFlags = 0;
    d.cpuAccessFlags = kCpuAccessRead;
    Texture2D* staging = nullptr;
    EXPECT_EQ(CreateTexture2D(g_Display.device, d, &staging), S_OK);
    CopySubresourceRegion(g_Display.context, staging, 0, 0, 0, texture, level, nullptr);
    MappedSubresource m{};
    EXPECT_EQ(Map(g_Display.context, staging, MapType::Read, &m), S_OK);
    const uint8_t* bytes = static_cast<const uint8_t*>(m.data);
    // Rows are copied at the mapped pitch, including any padding, while At steps by width * 4
    // bytes; the two agree when the pitch equals that.
    std::vector<uint8_t> out(bytes, bytes + m.rowPitch * d.height);
    Release(staging);
    return out;
  }

  static uint32_t At(const uint8_t* rgba, int width, int x, int y) {
    uint32_t p;
    std::memcpy(&p, rgba + (size_t(y) * width + x) * 4, 4);
    return p;
  }

  TErrStreamConsole debug;
  tagIConsole* savedDebug = nullptr;
};
