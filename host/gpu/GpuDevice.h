// The GPU device: creation and the objects it makes. With a window that carries an OpenGL
// surface the device draws for that window; without one it is an off-screen device (EGL with no
// surface, Mesa's software rasteriser when there is no GPU) that renders into textures only.
// Everything runs on one thread.
#pragma once
#include "host/gpu/GpuTypes.h"

namespace host {
struct Window;
}

namespace host::gpu {

// Creates a device with the highest of the requested feature levels that it supports.
// `window` is the window the swap chain will present to (null: off-screen). Fails with
// E_INVALIDARG when the list holds a level the device does not know (see GpuFaults.h).
HRESULT CreateDevice(DriverType driverType, const uint32_t* featureLevels, uint32_t levelCount,
                     Window* window, Device** device, uint32_t* featureLevel,
                     DeviceContext** context);

// A process that makes many off-screen devices one after another (the game tests, a run each)
// keeps the last one's context and linked programs once its last object is released, and the
// next off-screen device of the same driver type starts on them: making the context and compiling
// programs cost the software rasteriser a third of a short run. The device starts in the state a
// new one has; a kept program is set back to the values it was linked with. Off by default;
// turning it off destroys what is kept.
void KeepOffscreenDevice(bool keep);
// Devices started so far on a kept context.
int KeptDeviceStarts();

DriverType GetDriverType(const Device* device);
void GetAdapterDesc(const Device* device, AdapterDesc* desc);
// S_OK while the device works; after a loss the reason (DXGI_ERROR_DEVICE_RESET, ...).
HRESULT GetDeviceRemovedReason(const Device* device);
// True when the device draws into a window (false: off-screen).
bool IsWindowedDevice(const Device* device);

HRESULT CreateTexture2D(Device* device, const Texture2DDesc& desc, Texture2D** texture);
// CreateTexture2D for a texture whose every level the caller uploads whole before anything
// reads it: it may be given the storage of a released texture of the same description, so its
// texels are undefined until then.
HRESULT CreateTexture2DToFill(Device* device, const Texture2DDesc& desc, Texture2D** texture);
void GetDesc(const Texture2D* texture, Texture2DDesc* desc);
HRESULT CreateShaderResourceView(Device* device, Texture2D* texture, ShaderResourceView** view);
HRESULT CreateRenderTargetView(Device* device, Texture2D* texture, RenderTargetView** view);
HRESULT CreateDepthStencilView(Device* device, Texture2D* texture, DepthStencilView** view);
// `levels` becomes 1 when the format can be rendered with that many samples, else 0.
HRESULT CheckMultisampleQualityLevels(Device* device, DXGI_FORMAT format, uint32_t sampleCount,
                                      uint32_t* levels);

// `initialData` may be null; it holds desc.byteWidth bytes otherwise.
HRESULT CreateBuffer(Device* device, const BufferDesc& desc, const void* initialData,
                     Buffer** buffer);
HRESULT CreateInputLayout(Device* device, const InputElementDesc* elements, uint32_t count,
                          InputLayout** layout);
// Which step of making a program failed.
enum class ProgramStage { None, Vertex, Pixel, Link };

// Compiles and links a vertex and a pixel program from GLSL source; the sources may start
// with their own "#version" line, else "#version 330 core" is used. Both see the macro
// KV_CLIP(p), which a vertex program applies to its clip position. On failure the compiler's
// log goes to `log` (may be null) and the failing step to `failedStage` (may be null).
HRESULT CreateProgram(Device* device, const char* vertexSource, const char* pixelSource,
                      const ProgramBinding* bindings, uint32_t bindingCount, Program** program,
                      char* log, size_t logSize, ProgramStage* failedStage = nullptr);

// Lets the driver free what it keeps only for compiling (Mesa's GLSL built-in functions, some
// 6 MB); the next CreateProgram that compiles makes it again (some 2 ms on the software
// rasteriser). False, and nothing done, when no program was compiled since the last release (a
// kept context's programs, KeepOffscreenDevice, are not compiled again).
bool ReleaseShaderCompiler(Device* device);

void AddRef(Texture2D* object);
void AddRef(Program* object);
void Release(Device* object);
void Release(DeviceContext* object);
void Release(Texture2D* object);
void Release(ShaderResourceView* object);
void Release(RenderTargetView* object);
void Release(DepthStencilView* object);
void Release(Buffer* object);
void Release(InputLayout* object);
void Release(Program* object);
void Release(SwapChain* object);
void Release(Output* object);

}  // namespace host::gpu
