// An off-screen display with the render-state cache, the device layer and the shader layer
// installed, the frame open on the frame target, and helpers that draw a few vertices the way the
// vertex batch does: flush the cached states, flush the device layer, bind and draw.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFaults.h"
#include "runtime/Files/Graphics_API/Lights.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/StateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

// The three position floats fill bytes 0 to 11, so the colour starts at byte 12 and the stride is
// 16. MakeBuiltinPrograms repeats these offsets in its input layout, so a changed field must be
// changed there too.
struct TestColourVertex {  // vertex format 16
  float x, y, z;
  uint32_t colour;
};

// The colour sits at byte 8, between the texture coordinates and the position at byte 12, with a
// stride of 24. The textured layout in MakeBuiltinPrograms relies on exactly this order.
struct TestTexturedVertex {  // vertex format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

class GpuStateTest : public ::testing::Test {
 protected:
  // Tests write pixel positions and rectangles such as 32, 48 and 64 as plain numbers, so another
  // target size would break their expectations.
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override { Start(false); }

  // Stop runs while the test console is still installed. The earlier console goes back before the
  // fixture dies, because the global would otherwise point into a destroyed member.
  void TearDown() override {
    Stop();
    host::gpu::Faults() = host::gpu::FaultInjection{};
    g_DebugConsole = savedDebug;
    g_SleepTimingForced = 0;
  }

  // (Re)starts the display; `emulatedClip` makes the device flip y in its programs.
  void Start(bool emulatedClip) {
    using namespace host::gpu;
    // The fault switches are chosen before GR_D3D_Init, so the device is created with them already
    // in force.
    Faults() = FaultInjection{};
    Faults().ignoreClipControl = emulatedClip;
    // These globals outlive a test, so each start resets them. The hook table is emptied first
    // because the three install calls below add their entries to it.
    g_Display = DisplayState{};
    g_GraphicsHooks = GraphicsHooks{};
    g_GraphicsHooks.messageBox = [](const char*) {};
    RenderStateManager_InstallHooks();
    StateManager_InstallHooks();
    ShaderM_InstallHooks();
    g_RenderStateManager = RenderStateManager{};
    g_StateShadow = StateShadow{};
    g_StateManager = StateManager{};
    g_DeviceLights = DeviceLightState{};
    Light_ResetAll();
    std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
    g_CurrentTargetLevel = 0;
    std::memset(g_TextureStages, 0, sizeof g_TextureStages);
    // A test may call Stop and Start again. By then the global points at `debug`, and the check
    // keeps an already saved console from being replaced by it.
    if (!savedDebug) savedDebug = g_DebugConsole;
    g_DebugConsole = &debug;
    g_DisplayResetCountdown = 0;
    g_SleepTimingForced = 1;
    ASSERT_TRUE(GR_D3D_Init(nullptr, kWidth, kHeight, 0));
    ASSERT_TRUE(GR_D3D_StartFrame());
    MakeBuiltinPrograms();
    debugMark = debug.length;  // what start-up wrote is not the test's
  }

  // Takes down what Start built, in reverse: unbind, release the fixture's own objects, free the
  // shaders, then release the display that owns the device.
  void Stop() {
    using namespace host::gpu;
    if (g_Display.context) {
      SetProgram(g_Display.context, nullptr);
      IASetInputLayout(g_Display.context, nullptr);
      IASetVertexBuffer(g_Display.context, nullptr, 0, 0);
    }
    Release(colourProgram);
    Release(texturedProgram);
    Release(colourLayout);
    Release(texturedLayout);
    Release(vertices);
    // Cleared pointers keep a later Stop from releasing the same objects twice if a Start in
    // between fails before making new ones.
    colourProgram = texturedProgram = nullptr;
    colourLayout = texturedLayout = nullptr;
    vertices = nullptr;
    ShaderM_FreeAll();
    GR_D3D_Release();
    std::memset(g_TargetLevels, 0, sizeof g_TargetLevels);
    g_CurrentTargetLevel = 0;
    while (g_TexturePages) TexturePage_Free(g_TexturePages);
    g_GraphicsHooks = GraphicsHooks{};
  }

  // Needs an existing device. It stands apart from Start so that a test which loses the device can
  // make these objects again.
  void MakeBuiltinPrograms() {
    using namespace host::gpu;
    uint32_t count = 0;
    const ProgramBinding* bindings = BuiltinProgramBindings(&count);
    char log[512] = {};
    ASSERT_EQ(CreateProgram(g_Display.device, BuiltinVertexSource(BuiltinProgram::Colour),
                            BuiltinPixelSource(BuiltinProgram::Colour), bindings, count,
                            &colourProgram, log, sizeof log),
              S_OK)
        << log;
    ASSERT_EQ(CreateProgram(g_Display.device, BuiltinVertexSource(BuiltinProgram::Textured),
                            BuiltinPixelSource(BuiltinProgram::Textured), bindings, count,
                            &texturedProgram, log, sizeof log),
              S_OK)
        << log;
    const InputElementDesc colour[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                       {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
    const InputElementDesc textured[] = {{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0},
                                         {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 8},
                                         {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12}};
    ASSERT_EQ(CreateInputLayout(g_Display.device, colour, 2, &colourLayout), S_OK);
    ASSERT_EQ(CreateInputLayout(g_Display.device, textured, 3, &texturedLayout), S_OK);
    // The buffer holds 65536 bytes, which is 4096 colour vertices or 2730 textured ones. Draw
    // copies its whole list in at offset 0, so a list must fit in that.
    ASSERT_EQ(CreateBuffer(g_Display.device,
                           {1 << 16, Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite}, nullptr,
                           &vertices),
              S_OK);
  }

  // Draws a triangle list the way the vertex batch does.
  void Draw(host::gpu::Program* program, host::gpu::InputLayout* layout, const void* data,
            uint32_t stride, uint32_t count, bool builtinConstants) {
    using namespace host::gpu;
    // The order matters: the first flush hands cached states to the device layer, and the second
    // turns them into device objects. Swapped, the draw would still use the previous states.
    g_RenderStateManager.Flush();
    StateManager_Flush(builtinConstants);
    DeviceContext* c = g_Display.context;
    MappedSubresource m{};
    // Discarding gives fresh storage, so reusing offset 0 cannot disturb vertices that an earlier
    // draw still reads.
    ASSERT_EQ(Map(c, vertices, MapType::WriteDiscard, &m), S_OK);
    std::memcpy(m.data, data, size_t(stride) * count);
    Unmap(c, vertices);
    SetProgram(c, program);
    IASetInputLayout(c, layout);
    IASetVertexBuffer(c, vertices, stride, 0);
    IASetPrimitiveTopology(c, PrimitiveTopology::TriangleList);
    // The qualified name is required, because a plain Draw would find this member function and
    // hide the one in the namespace.
    host::gpu::Draw(c, count, 0);
  }

  void DrawColour(const std::vector<TestColourVertex>& v) {
    Draw(colourProgram, colourLayout, v.data(), sizeof(TestColourVertex), uint32_t(v.size()), true);
  }

  void DrawTextured(const std::vector<TestTexturedVertex>& v) {
    Draw(texturedProgram, texturedLayout, v.data(), sizeof(TestTexturedVertex), uint32_t(v.size()),
         true);
  }

  // Draws with a game shader: its constants, its input layout for format 16, no built-in ones.
  void DrawWithShader(ShaderProgram* p, const std::vector<TestColourVertex>& v) {
    // The shader's constants are applied before Draw, which is told to leave the built-in ones
    // out.
    ShaderProgram_ApplyConstants(p);
    Draw(p->program, ShaderProgram_GetInputLayout(p, 16), v.data(), sizeof(TestColourVertex),
         uint32_t(v.size()), false);
    // The game shader's buffers took the slots of the built-in ones.
    g_StateManager.dirty |= kDirtyConstants;
  }

  // Two triangles covering the rectangle, in target pixels.
  static std::vector<TestColourVertex> Rect(float x0, float y0, float x1, float y1,
                                            uint32_t colour) {
    // Both triangles run clockwise on the target, so they share one facing and a cull mode keeps
    // or drops the whole rectangle.
    return {{x0, y0, 0, colour}, {x1, y0, 0, colour}, {x0, y1, 0, colour},
            {x1, y0, 0, colour}, {x1, y1, 0, colour}, {x0, y1, 0, colour}};
  }

  // Also puts the viewport back on the whole target, so later draws use plain target pixels.
  void Clear(uint32_t colour) {
    GR_SetViewport(0, 0, kWidth, kHeight);
    GR_D3D_Clear(colour, 1.0f, 0, 3);
  }

  uint32_t PixelAt(int x, int y) {
    uint8_t* block = GR_ReadFrameTarget(x, y, 1, 1);
    // A failed read gives a recognisable value that matches no colour expected here, so the
    // comparison fails visibly instead of reading through null.
    if (!block) return 0xDEADBEEF;
    uint32_t p;
    std::memcpy(&p, block, 4);
    // The block belongs to the caller and comes from the memory manager, so it goes back there
    // after the copy.
    MemoryManager_Free(block);
    return p;
  }

  // Channel 0 is red in the lowest byte and 3 is alpha in the highest: for 0x80FF40C0, channel 0
  // is 0xC0, or 192.
  static int Channel(uint32_t colour, int c) { return int((colour >> (8 * c)) & 0xFF); }

  // Returns what was written since Start finished. The length check covers a console that now
  // holds less text than the mark, which gives an empty string.
  std::string DebugText() const {
    return debug.Text() && debug.length >= debugMark ? debug.Text() + debugMark : "";
  }

  host::gpu::Program* colourProgram = nullptr;
  host::gpu::Program* texturedProgram = nullptr;
  host::gpu::InputLayout* colourLayout = nullptr;
  host::gpu::InputLayout* texturedLayout = nullptr;
  host::gpu::Buffer* vertices = nullptr;
  TErrStreamConsole debug;
  uint32_t debugMark = 0;
  tagIConsole* savedDebug = nullptr;
};

// Expects two colours to agree within `tolerance` in every channel.
inline void ExpectColourNear(uint32_t actual, uint32_t expected, int tolerance, const char* what) {
  // Channels are compared one by one, since a difference of 1 in blue is 65536 in the packed
  // number. EXPECT lets every failing channel be reported.
  for (int c = 0; c < 4; ++c) {
    int a = int((actual >> (8 * c)) & 0xFF), e = int((expected >> (8 * c)) & 0xFF);
    EXPECT_LE(std::abs(a - e), tolerance)
        << what << ": channel " << c << " is " << a << ", expected " << e << std::hex << " (0x"
        << actual << " vs 0x" << expected << ")";
  }
}
