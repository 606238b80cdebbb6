// Types of the GPU device that host/ offers in place of Direct3D 11 and DXGI: result codes,
// formats, descriptions of resources and pipeline state. The device follows the Direct3D 11
// model (resources with views, an immediate context, a swap chain, the same row order and
// upper-left origin) and is implemented over OpenGL 3.3 core.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host::gpu {

// --- Results ----------------------------------------------------------------------------------

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = static_cast<HRESULT>(0x887A0005u);
constexpr HRESULT DXGI_ERROR_DEVICE_RESET = static_cast<HRESULT>(0x887A0007u);
constexpr HRESULT DXGI_ERROR_NOT_CURRENTLY_AVAILABLE = static_cast<HRESULT>(0x887A0022u);
constexpr HRESULT DXGI_STATUS_OCCLUDED = static_cast<HRESULT>(0x087A0001u);  // success code

inline bool Failed(HRESULT result) { return result < 0; }

// --- Formats ----------------------------------------------------------------------------------

enum DXGI_FORMAT : uint32_t {
  DXGI_FORMAT_UNKNOWN = 0,
  DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
  DXGI_FORMAT_R32G32B32_FLOAT = 6,
  DXGI_FORMAT_R32G32_FLOAT = 16,
  DXGI_FORMAT_R8G8B8A8_UNORM = 28,
  DXGI_FORMAT_R8G8B8A8_UINT = 30,
  DXGI_FORMAT_R32_FLOAT = 41,
  DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
  DXGI_FORMAT_R16_FLOAT = 54,
  DXGI_FORMAT_BC1_UNORM = 71,
  DXGI_FORMAT_BC2_UNORM = 74,
  DXGI_FORMAT_BC3_UNORM = 77,
  DXGI_FORMAT_B5G6R5_UNORM = 85,
  DXGI_FORMAT_B8G8R8A8_UNORM = 87,
};

// --- Device -----------------------------------------------------------------------------------

enum class DriverType { Hardware, Warp, Reference };

// Feature levels as numbers (the larger, the more capable).
constexpr uint32_t kFeatureLevel9_1 = 0x9100;
constexpr uint32_t kFeatureLevel9_2 = 0x9200;
constexpr uint32_t kFeatureLevel9_3 = 0x9300;
constexpr uint32_t kFeatureLevel10_0 = 0xa000;
constexpr uint32_t kFeatureLevel10_1 = 0xa100;
constexpr uint32_t kFeatureLevel11_0 = 0xb000;
constexpr uint32_t kFeatureLevel11_1 = 0xb100;

struct AdapterDesc {
  char description[128];  // UTF-8
  uint32_t vendorId, deviceId, subSysId, revision;
  uint64_t dedicatedVideoMemory, dedicatedSystemMemory, sharedSystemMemory;
};

// --- Resources --------------------------------------------------------------------------------

enum class Usage { Default, Immutable, Dynamic, Staging };

constexpr uint32_t kBindVertexBuffer = 0x1;
constexpr uint32_t kBindConstantBuffer = 0x4;
constexpr uint32_t kBindShaderResource = 0x8;
constexpr uint32_t kBindRenderTarget = 0x20;
constexpr uint32_t kBindDepthStencil = 0x40;

constexpr uint32_t kCpuAccessWrite = 0x10000;
constexpr uint32_t kCpuAccessRead = 0x20000;

struct Texture2DDesc {
  uint32_t width = 0, height = 0;
  uint32_t mipLevels = 1, arraySize = 1;
  DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
  uint32_t sampleCount = 1, sampleQuality = 0;
  Usage usage = Usage::Default;
  uint32_t bindFlags = 0, cpuAccessFlags = 0, miscFlags = 0;
};

struct BufferDesc {
  uint32_t byteWidth = 0;
  Usage usage = Usage::Default;
  uint32_t bindFlags = 0, cpuAccessFlags = 0;
};

struct Box {
  uint32_t left, top, front, right, bottom, back;
};

enum class MapType { Read = 1, Write = 2, ReadWrite = 3, WriteDiscard = 4, WriteNoOverwrite = 5 };

struct MappedSubresource {
  void* data;
  uint32_t rowPitch;
  uint32_t depthPitch;
};

// --- Pipeline ---------------------------------------------------------------------------------

enum class PrimitiveTopology {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
};

// Vertex attributes are named by semantic; a shader reads semantic S, index i at the fixed
// location SemanticLocation(S, i): POSITION 0, COLOR 1-2, NORMAL 3, TEXCOORD 4-11.
struct InputElementDesc {
  const char* semanticName;
  uint32_t semanticIndex;
  DXGI_FORMAT format;
  uint32_t inputSlot;
  uint32_t alignedByteOffset;
};
// -1 for a semantic the device does not carry.
int SemanticLocation(const char* semanticName, uint32_t semanticIndex);

// Where a program's constant blocks and textures are bound: vertex constants at slots 0..7,
// pixel constants at 0..7, textures at stages 0..7.
enum class BindingKind { VertexConstants, PixelConstants, Texture };
struct ProgramBinding {
  const char* name;  // uniform block or sampler name in the program's source
  BindingKind kind;
  uint32_t slot;
};

struct Viewport {
  float x, y, width, height, minDepth, maxDepth;
};

struct Rect {
  int32_t left, top, right, bottom;
};

// Blend factors and comparisons use the Direct3D 11 numbering.
enum class Blend : uint8_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
  SrcAlphaSat = 11,
  BlendFactor = 14,
  InvBlendFactor = 15,
};
enum class Comparison : uint8_t {
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};
enum class CullMode : uint8_t { None = 1, Front = 2, Back = 3 };

struct BlendDesc {
  bool enable = false;
  Blend srcColor = Blend::One, destColor = Blend::Zero;
  Blend srcAlpha = Blend::One, destAlpha = Blend::Zero;
  uint8_t writeMask = 0xF;  // 1 red, 2 green, 4 blue, 8 alpha
  bool operator==(const BlendDesc&) const = default;
};

enum class StencilOp : uint8_t {
  Keep = 1,
  Zero = 2,
  Replace = 3,
  IncrementSaturate = 4,
  DecrementSaturate = 5,
  Invert = 6,
  Increment = 7,
  Decrement = 8,
};

struct StencilFaceDesc {
  StencilOp fail = StencilOp::Keep;
  StencilOp depthFail = StencilOp::Keep;
  StencilOp pass = StencilOp::Keep;
  Comparison func = Comparison::Always;
};

struct DepthStencilDesc {
  bool depthEnable = false;
  bool depthWrite = true;
  Comparison depthFunc = Comparison::Less;
  bool stencilEnable = false;
  uint8_t stencilReadMask = 0xFF, stencilWriteMask = 0xFF;
  StencilFaceDesc front, back;
};

// Front faces are the triangles that run clockwise on the target (row 0 at the top), unless
// `frontCounterClockwise`.
struct RasterizerDesc {
  CullMode cull = CullMode::None;
  bool wireframe = false;
  bool scissorEnable = true;
  bool frontCounterClockwise = false;
};

// Filters use the Direct3D 11 encoding: minification, magnification and mip filter each linear
// when their bit is set (point otherwise); anisotropic is a filter of its own.
constexpr uint32_t kFilterMipLinear = 0x1;
constexpr uint32_t kFilterMagLinear = 0x4;
constexpr uint32_t kFilterMinLinear = 0x10;
constexpr uint32_t kFilterAnisotropic = 0x55;
enum class TextureAddress : uint8_t { Wrap = 1, Clamp = 3 };

struct SamplerDesc {
  uint32_t filter = 0;
  TextureAddress addressU = TextureAddress::Clamp, addressV = TextureAddress::Clamp;
  float mipLodBias = 0.0f;
  uint32_t maxAnisotropy = 1;  // used by the anisotropic filter only
  float minLod = 0.0f, maxLod = 3.402823466e38f;
};

constexpr uint32_t kClearDepth = 0x1;
constexpr uint32_t kClearStencil = 0x2;

// --- Objects ----------------------------------------------------------------------------------

// Reference-counted objects: a creator holds one reference; the context holds one on everything
// bound to it, and a view on its texture.
struct Device;
struct DeviceContext;
struct Texture2D;
struct ShaderResourceView;
struct RenderTargetView;
struct DepthStencilView;
struct Buffer;
struct InputLayout;
struct Program;
struct SwapChain;
struct Output;

// What a texture holds, as a token: equal tokens of one texture mean nothing wrote it between
// them; tokens of different textures differ.
struct ContentVersion {
  uint64_t serial = 0, writes = 0;
  bool operator==(const ContentVersion&) const = default;
};

}  // namespace host::gpu
