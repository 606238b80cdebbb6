// A real window on a display (an X server such as Xvfb): the device draws into the swap chain's
// back buffer, presents, and the window shows the picture upright. Skipped without a display
// (KV_TEST_DISPLAY or DISPLAY).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFaults.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuRenderThread.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "tests/support/TestDisplay.h"

using namespace host::gpu;

namespace {

int64_t PassToDefault(host::Window* window, uint32_t message, uint64_t wparam, int64_t lparam) {
  return host::DefaultWindowProcedure(window, message, wparam, lparam);
}

struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

TEST(WindowDisplay, PresentsClearedFrameUprightOnADisplay) {
  TestDisplay display;
  if (const char* skip = StartTestVideo(display)) GTEST_SKIP() << skip;
  ASSERT_TRUE(host::RegisterWindowClass({"DisplayTest", PassToDefault}));
  const uint32_t w = 64, h = 48;
  host::Window* window = host::CreateWindow({"DisplayTest", "display test", 10, 10, int(w), int(h),
                                             host::kStyleCaption | host::kStyleVisible, true});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(host::WindowHasOpenGL(window));
  host::WindowMessage m;
  while (host::PeekWindowMessage(&m)) host::DispatchWindowMessage(m);

  const uint32_t levels[] = {kFeatureLevel11_0};
  Device* device = nullptr;
  DeviceContext* context = nullptr;
  ASSERT_EQ(CreateDevice(DriverType::Hardware, levels, 1, window, &device, nullptr, &context),
            S_OK);
  EXPECT_TRUE(IsWindowedDevice(device));
  SwapChain* chain = nullptr;
  ASSERT_EQ(CreateSwapChain(device, {w, h, DXGI_FORMAT_B8G8R8A8_UNORM, 1, window, true}, &chain),
            S_OK);
  Output* output = nullptr;
  ASSERT_EQ(GetContainingOutput(chain, &output), S_OK);
  Release(output);
  // The frame pacing's wait for the blank leaves a frame owed to the render thread owed: it runs
  // with the present's hand-over, beside the game, not here on the game's thread.
  bool ranOwed = false;
  OweToRenderThread([](void* ran) { *static_cast<bool*>(ran) = true; }, &ranOwed);
  EXPECT_EQ(WaitForVBlankOfWindow(chain), S_OK);
  EXPECT_FALSE(ranOwed);
  SettleRenderThread();
  EXPECT_TRUE(ranOwed);

  Texture2D* back = nullptr;
  RenderTargetView* rtv = nullptr;
  ASSERT_EQ(GetBuffer(chain, 0, &back), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, back, &rtv), S_OK);
  const float blue[4] = {0, 0, 1, 1};
  ClearRenderTargetView(context, rtv, blue);

  // A red band over the top quarter shows which way up the window holds the picture.
  uint32_t count = 0;
  const ProgramBinding* bindings = BuiltinProgramBindings(&count);
  Program* program = nullptr;
  ASSERT_EQ(CreateProgram(device, BuiltinVertexSource(BuiltinProgram::Colour),
                          BuiltinPixelSource(BuiltinProgram::Colour), bindings, count, &program,
                          nullptr, 0),
            S_OK);
  float matrices[48] = {};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i) matrices[k * 16 + i * 5] = 1.0f;
  uint8_t zeros[32] = {};
  Buffer* cb[3] = {};
  ASSERT_EQ(CreateBuffer(device, {192, Usage::Default, kBindConstantBuffer, 0}, matrices, &cb[0]),
            S_OK);
  ASSERT_EQ(CreateBuffer(device, {16, Usage::Default, kBindConstantBuffer, 0}, zeros, &cb[1]),
            S_OK);
  ASSERT_EQ(CreateBuffer(device, {32, Usage::Default, kBindConstantBuffer, 0}, zeros, &cb[2]),
            S_OK);
  const ColourVertex band[4] = {{-1, 1, 0, 0xFF0000FF},
                                {1, 1, 0, 0xFF0000FF},
                                {-1, 0.5f, 0, 0xFF0000FF},
                                {1, 0.5f, 0, 0xFF0000FF}};
  Buffer* vb = nullptr;
  ASSERT_EQ(CreateBuffer(device, {sizeof band, Usage::Default, kBindVertexBuffer, 0}, band, &vb),
            S_OK);
  const InputElementDesc elements[] = {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
                                       {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12}};
  InputLayout* layout = nullptr;
  ASSERT_EQ(CreateInputLayout(device, elements, 2, &layout), S_OK);
  OMSetRenderTargets(context, 1, &rtv, nullptr);
  RSSetViewport(context, {0, 0, float(w), float(h), 0, 1});
  RSSetScissorRect(context, {0, 0, int32_t(w), int32_t(h)});
  SetProgram(context, program);
  VSSetConstantBuffer(context, 0, cb[0]);
  VSSetConstantBuffer(context, 1, cb[1]);
  PSSetConstantBuffer(context, 0, cb[2]);
  IASetInputLayout(context, layout);
  IASetVertexBuffer(context, vb, sizeof(ColourVertex), 0);
  IASetPrimitiveTopology(context, PrimitiveTopology::TriangleStrip);
  Draw(context, 4, 0);
  OMSetRenderTargets(context, 0, nullptr, nullptr);

  ASSERT_EQ(Present(chain, 0, 0), S_OK);
  std::vector<uint32_t> shown(w * h);
  ASSERT_EQ(ReadWindowPixels(chain, 0, 0, w, h, shown.data()), S_OK);
  EXPECT_EQ(shown[2 * w + 5], 0xFF0000FFu) << "top rows red";
  EXPECT_EQ(shown[(h - 2) * w + 5], 0xFFFF0000u) << "bottom rows blue";

  // A picture of the back buffer's size shown in its place, upright, with no copy onto it: the
  // back buffer keeps the band, and presenting it shows the band again.
  Texture2DDesc pictureDesc;
  pictureDesc.width = w, pictureDesc.height = h, pictureDesc.format = DXGI_FORMAT_B8G8R8A8_UNORM;
  pictureDesc.bindFlags = kBindRenderTarget | kBindShaderResource;
  Texture2D* picture = nullptr;
  RenderTargetView* pictureView = nullptr;
  ASSERT_EQ(CreateTexture2D(device, pictureDesc, &picture), S_OK);
  ASSERT_EQ(CreateRenderTargetView(device, picture, &pictureView), S_OK);
  const float green[4] = {0, 1, 0, 1};
  ClearRenderTargetView(context, pictureView, green);
  OMSetRenderTargets(context, 1, &pictureView, nullptr);
  RSSetViewport(context, {0, 0, float(w), float(h) / 2, 0, 1});  // the band over the picture's top eighth
  Draw(context, 4, 0);
  OMSetRenderTargets(context, 0, nullptr, nullptr);
  ASSERT_EQ(PresentTexture(chain, picture, 0), S_OK);
  ASSERT_EQ(ReadWindowPixels(chain, 0, 0, w, h, shown.data()), S_OK);
  EXPECT_EQ(shown[2 * w + 5], 0xFF0000FFu) << "the picture's top rows red";
  EXPECT_EQ(shown[(h / 2) * w + 5], 0xFF00FF00u) << "the picture's middle green";
  ASSERT_EQ(Present(chain, 0, 0), S_OK);
  ASSERT_EQ(ReadWindowPixels(chain, 0, 0, w, h, shown.data()), S_OK);
  EXPECT_EQ(shown[(h / 2) * w + 5], 0xFFFF0000u) << "the back buffer's blue again";
  Texture2D* small = nullptr;
  pictureDesc.width = w / 2;
  ASSERT_EQ(CreateTexture2D(device, pictureDesc, &small), S_OK);
  EXPECT_EQ(PresentTexture(chain, small, 0), E_INVALIDARG) << "a picture of another size";
  Release(small);

  // Frames recorded as the game records them, a square moving over the picture: each changed
  // frame is drawn again only where it differs, and presented only there where the window system
  // can take a rectangle of it (a software rasteriser's); the window shows each whole frame's
  // picture, pixel for pixel. Pictures of either byte order (the game's frame target is RGBA, the
  // swap chain's BGRA): a red square on blue tells if red and blue were swapped on the way. Last,
  // a window that takes no puts (a remote server's): the rectangles are copied.
  AdapterDesc adapter{};
  GetAdapterDesc(device, &adapter);
  const bool software = std::strstr(adapter.description, "llvmpipe") || std::strstr(adapter.description, "softpipe");
  DrawChangedFramesInPart(true);
  pictureDesc.width = w;
  struct PutsRestored {
    ~PutsRestored() { Faults().refuseWindowPuts = false; }
  } restored;
  struct Way {
    DXGI_FORMAT format;
    bool puts;
    const char* name;
  };
  for (const Way& way : {Way{DXGI_FORMAT_B8G8R8A8_UNORM, true, "a BGRA picture"},
                         Way{DXGI_FORMAT_R8G8B8A8_UNORM, true, "an RGBA picture"},
                         Way{DXGI_FORMAT_R8G8B8A8_UNORM, false, "copied, not put"}}) {
    SCOPED_TRACE(way.name);
    Faults().refuseWindowPuts = !way.puts;
    Texture2D* frame = nullptr;
    RenderTargetView* frameView = nullptr;
    pictureDesc.format = way.format;
    ASSERT_EQ(CreateTexture2D(device, pictureDesc, &frame), S_OK);
    ASSERT_EQ(CreateRenderTargetView(device, frame, &frameView), S_OK);
    const int64_t shownInPart = PresentedInPartCount(chain);
    const int side = 8;
    for (int f = 0; f < 6; ++f) {
      const int x = 4 + 9 * f, y = 6 + 3 * f;
      const auto ndcX = [&](int px) { return -1 + 2 * float(px) / float(w); };
      const auto ndcY = [&](int py) { return 1 - 2 * float(py) / float(h); };
      const ColourVertex square[4] = {{ndcX(x), ndcY(y), 0, 0xFF0000FF},
                                      {ndcX(x + side), ndcY(y), 0, 0xFF0000FF},
                                      {ndcX(x), ndcY(y + side), 0, 0xFF0000FF},
                                      {ndcX(x + side), ndcY(y + side), 0, 0xFF0000FF}};
      Buffer* squareVertices = nullptr;
      ASSERT_EQ(CreateBuffer(device, {sizeof square, Usage::Default, kBindVertexBuffer, 0}, square, &squareVertices),
                S_OK);
      BeginFrameRecord(context);
      ClearRenderTargetView(context, frameView, blue);
      OMSetRenderTargets(context, 1, &frameView, nullptr);
      RSSetViewport(context, {0, 0, float(w), float(h), 0, 1});
      IASetVertexBuffer(context, squareVertices, sizeof(ColourVertex), 0);
      Draw(context, 4, 0);
      OMSetRenderTargets(context, 0, nullptr, nullptr);
      EndFrameRecord(context);
      Release(squareVertices);
      // A new picture's first frame shares nothing with the last picture's: after such a look the
      // device draws whole frames for a while. The frames after it start the look afresh.
      if (f == 0) DrawChangedFramesInPart(true);
      // The last frame's change besides as many rectangles far apart (the rims of lights): it
      // reaches the window in a few rectangles.
      for (int i = 0; f == 5 && i < 24; ++i) frame->changed.Add({8 * (i % 8), 12 * (i / 8), 8 * (i % 8) + 2, 12 * (i / 8) + 2});
      const int64_t copied = PresentedRectangleCount(chain);
      ASSERT_EQ(PresentTexture(chain, frame, 0), S_OK);
      if (software && f == 5) EXPECT_LE(PresentedRectangleCount(chain) - copied, 8) << "rectangles to the window";
      ASSERT_EQ(ReadWindowPixels(chain, 0, 0, w, h, shown.data()), S_OK);
      int wrong = 0;
      for (uint32_t py = 0; py < h; ++py) {
        for (uint32_t px = 0; px < w; ++px) {
          const bool inside = int(px) >= x && int(px) < x + side && int(py) >= y && int(py) < y + side;
          wrong += shown[py * w + px] != (inside ? 0xFF0000FFu : 0xFFFF0000u);
        }
      }
      EXPECT_EQ(wrong, 0) << "pixels other than the frame's in the window, frame " << f;
    }
    if (software) {
      EXPECT_EQ(PresentedInPartCount(chain) - shownInPart, 5) << "the frames after the first shown in part";
    }
    Release(frameView);
    Release(frame);
  }
  Release(pictureView);
  Release(picture);

  SetProgram(context, nullptr);
  for (Buffer* b : cb) Release(b);
  Release(vb);
  Release(layout);
  Release(program);
  Release(rtv);
  Release(back);
  Release(chain);
  Release(context);
  Release(device);
  host::DestroyWindow(window);
  host::VideoQuit();
}

// The game's last frames at its end, in a window: the frame it ended is still owed to the render
// thread when the frames are dropped. Dropping the kept frame must not run that one halfway
// through, which kept and dropped the record being dropped (each texture released twice).
TEST(WindowDisplay, FramesDroppedAtTheEndWithOneStillOwedReleaseEachTextureOnceOnADisplay) {
  TestDisplay display;
  if (const char* skip = StartTestVideo(display)) GTEST_SKIP() << skip;
  ASSERT_TRUE(host::RegisterWindowClass({"DropTest", PassToDefault}));
  host::Window* window = host::CreateWindow(
      {"DropTest", "drop test", 10, 10, 32, 32, host::kStyleCaption | host::kStyleVisible, true});
  ASSERT_NE(window, nullptr);
  const uint32_t levels[] = {kFeatureLevel11_0};
  Device* device = nullptr;
  DeviceContext* context = nullptr;
  ASSERT_EQ(CreateDevice(DriverType::Hardware, levels, 1, window, &device, nullptr, &context), S_OK);

  // Each frame clears textures of its own, which only the records hold once the frame has ended.
  const auto frame = [&](float shade) {
    Texture2DDesc desc;
    desc.width = desc.height = 16, desc.format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.bindFlags = kBindRenderTarget | kBindShaderResource;
    BeginFrameRecord(context);
    for (int i = 0; i < 4; ++i) {
      Texture2D* texture = nullptr;
      RenderTargetView* view = nullptr;
      ASSERT_EQ(CreateTexture2D(device, desc, &texture), S_OK);
      ASSERT_EQ(CreateRenderTargetView(device, texture, &view), S_OK);
      const float colour[4] = {shade, 0, float(i) / 4, 1};
      ClearRenderTargetView(context, view, colour);
      Release(view);
      Release(texture);
    }
    EndFrameRecord(context);
  };
  frame(0.25f);  // kept once the next frame begins
  frame(0.75f);  // still owed
  DropWaitingFrames(context);
  frame(0.5f);
  DropWaitingFrames(context);

  Release(context);
  Release(device);
  host::DestroyWindow(window);
  host::VideoQuit();
}

}  // namespace
