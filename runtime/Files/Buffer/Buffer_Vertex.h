// Script vertex buffers: a table of records, each a growable block of vertices written element
// by element in a game vertex format, then drawn through the vertex batch or, once frozen, from
// a static device buffer. A frozen buffer keeps no vertex data: it can only be drawn and deleted,
// and after a device loss it draws nothing (its data cannot be rebuilt). Main thread only.
#pragma once
#include <cstdint>

struct DeviceVertexBuffer;
struct TexturePage;
struct VertexFormat;

struct VertexBufferRecord {
  uint8_t* data;       // zero-filled block; null once frozen
  uint32_t capacity;   // bytes of the block
  uint32_t reserved0;
  uint32_t writeOffset;        // bytes written; the validating writers' vertex start
  uint32_t elementCounter;     // elements of the current vertex written by the fast writers
  uint32_t elementsPerVertex;  // of the format given to vertex_begin
  uint32_t writtenMask;        // elements of the current vertex written by the validating writers
  int32_t vertexCount;         // complete vertices
  uint32_t reserved1;
  uint8_t frozen;
  int32_t buildingFormatId;   // -1 outside vertex_begin .. vertex_end
  int32_t committedFormatId;  // of the last vertex_end; -1 before
  int32_t stride;             // bytes per vertex of the building format
  DeviceVertexBuffer* device;  // set by freezing
};

constexpr int32_t kVertexBufferDefaultCapacity = 32768;
constexpr int32_t kVertexBufferLeastCapacity = 256;

// A new record in the first free slot (zero-filled block of `capacity` bytes); its index.
int32_t VertexBuffer_Create(uint32_t capacity);
// The record, or null when out of range or free.
VertexBufferRecord* VertexBuffer_Get(int32_t index);
// Frees the block, the device buffer and the record; false when there is none.
bool VertexBuffer_Delete(int32_t index);
// Every buffer (shut-down).
void VertexBuffer_DeleteAll();
int32_t VertexBuffer_Count();

// Starts building in a game format: false (nothing changed) for a missing or frozen buffer or an
// unknown format. Writing starts again at offset 0; the block and its capacity stay.
bool VertexBuffer_Begin(int32_t index, int32_t formatId);
// Commits the building format; VertexBuffer_Begin's false cases, and false while a vertex is half
// written by the validating writers.
bool VertexBuffer_End(int32_t index);
// Makes room for one more vertex of the building format at the write offset.
void VertexBuffer_Reserve(VertexBufferRecord* record, uint32_t bytes);
// Alpha x 255 truncated toward zero into 0..255, over the colour's low 24 bits.
uint32_t VertexBuffer_ColourWord(uint32_t colour, double alpha);
// The fast writers of compiled code: no checks of the format or the order.
void VertexBuffer_WriteColourFast(int32_t index, uint32_t colour, double alpha);
void VertexBuffer_WriteTexcoordFast(int32_t index, float u, float v);
// Appends one element's bytes in call order (the fast writers' shared step); nothing for an
// index that is not being built.
void VertexBuffer_AppendFast(int32_t index, const void* bytes, uint32_t size);

// Makes the buffer static: 0, or -1 (nothing changed) when the device buffer cannot be made.
int32_t VertexBuffer_Freeze(VertexBufferRecord* record);
// Releases every frozen buffer's device buffer (device loss, graphics shut-down).
void VertexBuffer_ReleaseDeviceBuffers();

enum class VertexSubmitResult { Drawn, FormatInvalid, FormatUnsupported, TooLarge, Nothing };
// Draws the buffer's committed vertices with the primitive on the page (null: none).
VertexSubmitResult VertexBuffer_Submit(VertexBufferRecord* record, int32_t primitive,
                                       TexturePage* page);

// Registers the 23 vertex built-ins with their validating handlers.
void VertexBuffer_RegisterBuiltins();
// Installs the validating (`checked`) or the fast handlers of the 14 writing built-ins.
void VertexBuffer_BindHandlers(bool checked);
