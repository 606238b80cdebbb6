// Vertex formats: the three built-in layouts, named by their vertex size (16 position and colour,
// 24 texture coordinate, colour and position, 36 position, normal, colour and texture
// coordinate), and the formats a game builds element by element. A game format's id is
// 0x1000000 | a counter that is never reused in a run; its elements are packed in the order they
// were added. Main thread only.
#pragma once
#include <cstdint>

struct ShaderVertexElement;

constexpr uint32_t kVertexFormatColour = 16;    // x, y, z, colour
constexpr uint32_t kVertexFormatTextured = 24;  // u, v, colour, x, y, z
constexpr uint32_t kVertexFormatNormal = 36;    // x, y, z, nx, ny, nz, colour, u, v
constexpr uint32_t kVertexFormatUserBit = 0x1000000;
constexpr int32_t kVertexFormatMaxElements = 32;

// Element types: 1..4 one to four floats, 5 colour (four normalised bytes), 6 four integer bytes.
enum VertexElementType : int32_t {
  kVertexTypeFloat1 = 1,
  kVertexTypeFloat2 = 2,
  kVertexTypeFloat3 = 3,
  kVertexTypeFloat4 = 4,
  kVertexTypeColour = 5,
  kVertexTypeUByte4 = 6,
};

struct VertexElement {
  int32_t offset;  // bytes from the start of the vertex
  int32_t type;
  int32_t usage;  // 1 position, 2 colour, 3 normal, 4 texture coordinate, ...
  uint32_t bit;   // 1 << element number
};

struct VertexFormat {
  uint32_t id;
  int32_t elementCount;
  VertexElement* elements;            // elementCount entries
  ShaderVertexElement* inputElements;  // built when the format is finished
  uint32_t elementMask;               // OR of the elements' bits
  int32_t stride;                     // bytes per vertex
  uint32_t usageMask;                 // OR of 1 << usage
};

// Bytes of an element type; 0 for a type outside 1..6.
int32_t VertexFormat_TypeSize(int32_t type);
// The finished game format with this id, or null.
VertexFormat* VertexFormat_Find(uint32_t id);
// Bytes per vertex of a built-in or game format; 0 when the id names no format.
int32_t VertexFormat_Stride(uint32_t id);
// Usage mask of a format: 6 for format 16, 22 for 24, 30 for 36; 0 when unknown.
uint32_t VertexFormat_UsageMask(uint32_t id);
// True when position (bit 1) and colour (bit 2) are both in the usage mask.
bool VertexFormat_HasPositionAndColour(uint32_t usageMask);

// Appends an element after the ones present; false (nothing added) for a type outside 1..6.
bool VertexFormat_AddElement(VertexFormat* format, int32_t type, int32_t usage, uint32_t bit);
// One description per element: the usage, its index among earlier elements of the same usage,
// the device format and the offset.
void VertexFormat_BuildInputElements(VertexFormat* format);

// Building a format: Begin makes an empty one (false while another is being built); Add takes the
// next element bit (false with none started or 32 elements present, see the result); End
// gives the format its id, keeps it and returns the id (0 with none started).
enum class VertexFormatAddResult { Added, NotStarted, TooMany, BadType };
bool VertexFormat_Begin();
bool VertexFormat_IsBuilding();
VertexFormatAddResult VertexFormat_Add(int32_t type, int32_t usage);
uint32_t VertexFormat_End();

// Flushes the batch and frees the format; false when there is none with this id.
bool VertexFormat_Delete(uint32_t id);
// Flushes, then frees every format and the one being built (shut-down).
void VertexFormat_FreeAll();

// Registers the vertex_format_* built-ins.
void VertexFormat_RegisterBuiltins();
