// The device side of the game's shaders. A shader record's two GLSL texts become a
// `ShaderProgram`: the linked program, one CPU copy and one device buffer per constant buffer, a
// table of uniforms addressable by index, a sampler table, the vertex inputs and a cache of input
// layouts per vertex format. Uniform writes touch only the CPU copies and a dirty flag; each
// buffer is uploaded at most once per draw, and everything is made again from the kept sources
// after a device loss, with the uniform values intact.
//
// Layout of the constants (what the reflection reports): uniform blocks of the GLSL are constant
// buffers in their std140 layout, read by the vertex stage (vertex buffers, first) or by the
// pixel stage only; the default block's values form one more vertex-side buffer, the globals,
// packed by 16-byte registers (GpuReflection.h). Arrays of scalars and narrow vectors therefore
// take one 16-byte register per element, and matrices are rows of 16 bytes applied to row
// vectors (`v * M`; declare blocks `layout(std140, row_major)`). Vertex inputs are found by their
// location (0 position, 1-2 colour, 3 normal, 4-11 texture coordinates). Main thread only.
#pragma once
#include <cstdint>

#include "host/gpu/GpuTypes.h"

struct Matrix4;
struct ShaderRecord;

// Classes of uniforms.
constexpr int32_t kUniformClassScalar = 0;
constexpr int32_t kUniformClassVector = 1;
constexpr int32_t kUniformClassMatrix = 5;

// Usage codes of vertex inputs (1 "POSITION" .. 12 "FOG"; 0 "INVALID" and 13 "DEPTH" name a
// usage only).
enum VertexUsage : int32_t {
  kUsagePosition = 1,
  kUsageColour = 2,
  kUsageNormal = 3,
  kUsageTexCoord = 4,
  kUsageBlendWeight = 5,
  kUsageBlendIndices = 6,
  kUsagePointSize = 7,
  kUsageTangent = 8,
  kUsageBinormal = 9,
  kUsageTessFactor = 10,
  kUsagePositionTransformed = 11,
  kUsageFog = 12,
  kUsageDepth = 13,
};

// --- What one stage declares ---------------------------------------------------------------

struct ShaderBlobConstantBuffer {
  char* name;
  int32_t slot;  // register slot, -1 for the globals
  int32_t size;
  bool globals;  // the default block's values
};
struct ShaderBlobUniform {
  char* name;
  int32_t buffer;  // index among this stage's constant buffers
  int32_t offset, size, valueClass, columns, rows, elements;
};
struct ShaderBlobSampler {
  char* name;
  int32_t slot;
};
struct ShaderBlobInput {
  char* semanticName;
  int32_t semanticIndex;
};

struct ShaderBlobInfo {
  int32_t constantBufferCount, uniformCount, samplerCount, inputCount;
  ShaderBlobConstantBuffer* constantBuffers;
  ShaderBlobUniform* uniforms;
  ShaderBlobSampler* samplers;
  ShaderBlobInput* inputs;
  char* source;  // the stage's GLSL, kept to make the program again
};

// --- A program ----------------------------------------------------------------------------

struct ShaderConstantBuffer {
  int32_t slot;  // -1: not bound to a slot
  int32_t size;
  int32_t stage;              // 0 vertex, 1 pixel
  uint8_t* data;              // CPU copy, `size` bytes (owned)
  host::gpu::Buffer* buffer;  // null for the globals, which go to the program itself
  bool dirty;
  bool globals;
};
struct ShaderSampler {
  char* name;
  int32_t slot;
  int32_t stage;
};
struct ShaderUniform {
  char* name;
  uint8_t* data;   // its place in its buffer's CPU copy
  int32_t buffer;  // program-wide index (pixel buffers follow the vertex ones)
  int32_t offset, size, valueClass, columns, rows, elements;
};
struct ShaderInputElement {
  int32_t usage;
  int32_t semanticIndex;
};
struct ShaderInputLayoutEntry {
  int32_t formatId;
  host::gpu::InputLayout* layout;  // may stay null (made and failed)
};

struct ShaderProgram {
  host::gpu::Program* program;
  ShaderBlobInfo* vertexInfo;
  ShaderBlobInfo* pixelInfo;
  int32_t kind;
  int32_t vertexBufferCount;
  int32_t constantBufferCount;
  ShaderConstantBuffer* constantBuffers;
  int32_t samplerCount;
  ShaderSampler* samplers;
  int32_t uniformCount;
  ShaderUniform* uniforms;
  int32_t inputCount;
  ShaderInputElement* inputs;
  int32_t layoutCount;
  ShaderInputLayoutEntry* layouts;
  int32_t lastLayout;  // -1 none
};

// Every program; a record keeps its program's index.
extern ShaderProgram** g_ShaderPrograms;
extern int32_t g_ShaderProgramCount;

// One element of a custom vertex format, as the vertex-format table describes it.
struct ShaderVertexElement {
  int32_t usage;
  int32_t semanticIndex;
  host::gpu::DXGI_FORMAT format;
  uint32_t offset;
};
// Set by the vertex-format table: the elements of a custom format (id with bit 0x1000000);
// false when there is no such format.
extern bool (*g_ShaderFindVertexFormat)(int32_t formatId, const ShaderVertexElement** elements,
                                        int32_t* count);

// --- Loading and the device objects ---------------------------------------------------------

// Builds the record's program; false, with the record's error text set, when it cannot be used.
bool ShaderM_Load(ShaderRecord* record);
// Compiles and links the two GLSL texts; the new program's index, -1 when the vertex stage
// failed (or there is no device), -2 when the pixel stage or the link failed.
int32_t ShaderM_CreateShader(const char* vertexSource, const char* pixelSource, int32_t kind);
// Releases every program's device objects and tables; sources and uniform values remain.
void ShaderM_ReleaseAll();
void ShaderM_RecreateAll();
// Frees every program (shut-down).
void ShaderM_FreeAll();
void ShaderM_FreeBlobInfo(ShaderBlobInfo* info);
// Raises the record's error text, if any, as a script error, with the shader's name and failing
// stage (0 vertex, 1 pixel) recorded for the error message.
void ShaderM_ReportError(ShaderRecord* record);
extern const char* g_ShaderErrorName;
extern int32_t g_ShaderErrorStage;
ShaderProgram* ShaderM_GetProgram(const ShaderRecord* record);

// --- Uniforms -------------------------------------------------------------------------------

// The shader whose program the setters write (null: none).
void ShaderM_SetCurrent(ShaderRecord* record);
ShaderRecord* ShaderM_GetCurrent();
// Index of the first uniform named `name` or "_" + name; -1 when none.
int32_t ShaderM_FindConstant(const ShaderRecord* record, const char* name);
// Register slot of the sampler named `name` or "sampler__" + name; -1 when none.
int32_t ShaderM_FindSampler(const ShaderRecord* record, const char* name);
// Setters of the current shader's uniform `uniform`; false, writing nothing, when there is no
// such uniform in the current shader (or the data does not fit an array uniform). A write that
// changes a byte flushes the batch first and marks its buffer for upload; writing the values the
// uniform holds does neither.
bool ShaderM_SetConstantI(int32_t uniform, int32_t count, const double values[4]);
bool ShaderM_SetConstantF(int32_t uniform, int32_t count, const double values[4]);
bool ShaderM_SetConstantFArray(int32_t uniform, int32_t count, const float* data);
bool ShaderM_SetConstantMatrix(int32_t uniform, int32_t count, const Matrix4* matrices);
// The five transforms into the current shader's "kw_Matrices", when it has one.
void ShaderM_UploadMatrices(const Matrix4* matrices, int32_t count);

// --- Before a draw with a game shader --------------------------------------------------------

// Uploads the dirty constant buffers and binds every buffer to its stage's slot; true when some
// buffer took a slot (the built-in programs' buffers are then bound again before their next draw).
bool ShaderProgram_ApplyConstants(ShaderProgram* program);
// The input layout of a vertex format for this program, made once and cached.
host::gpu::InputLayout* ShaderProgram_GetInputLayout(ShaderProgram* program, int32_t formatId);
int32_t ShaderM_UsageFromSemantic(const char* semanticName);
const char* ShaderM_SemanticOfUsage(int32_t usage);

// Sets the shader entries of the graphics hooks (GraphicsHooks.h).
void ShaderM_InstallHooks();
