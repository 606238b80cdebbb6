// A fixture for drawing through the vertex batch on the off-screen device: the batch and the
// shader suspension hooks installed, blending off, and the batch, shaders and textures released
// after each test.
#pragma once
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Shader/Shader_Main.h"

class BatchDrawTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    g_GraphicsHooks.suspendShader = Shader_Suspend;
    g_GraphicsHooks.resumeShader = Shader_Resume;
    g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 0);
    Draw_ResetCirclePrecision();
  }
  void TearDown() override {
    ShaderM_SetCurrent(nullptr);
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
};
