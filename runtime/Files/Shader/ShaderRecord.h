// One shader asset of the data file's shader chunk. Its texts point into the loaded data file;
// the error text is the record's own (memory-manager block). The device side of a usable shader
// is the program at `deviceShaderIndex` of the shader layer (ShaderM.h).
//
// Our data files carry GLSL 330 source: the vertex program in source slot 0 and the pixel program
// in slot 1 (kShaderSourceVertex, kShaderSourcePixel). The two blob slots carry nothing for a good
// shader; a builder that could not compile one stage leaves only the other blob, holding the
// compiler's message as text.
#pragma once
#include <cstdint>

constexpr int32_t kShaderSourceCount = 6;
constexpr int32_t kShaderSourceVertex = 0;
constexpr int32_t kShaderSourcePixel = 1;

struct ShaderRecord {
  int32_t index = -1;  // position in the shader table
  int32_t type = 0;    // type word of the record, bit 31 cleared; 1 marks transposed matrices
  const char* sources[kShaderSourceCount] = {};
  const char* vertexBlob = nullptr;
  const char* pixelBlob = nullptr;
  struct Block {
    const uint8_t* data;
    uint32_t size;
  } extendedBlocks[4] = {};
  const uint8_t* extendedPointers[2] = {};
  const char* name = nullptr;
  char* errorText = nullptr;  // null, or why the shader cannot be used (owned)
  int32_t failingStage = 0;   // 0 vertex, 1 pixel
  int32_t attributeCount = 0;
  const char** attributeNames = nullptr;  // owned array of pointers into the data file
  int32_t deviceShaderIndex = -1;
  // Built-in names found when the shader was loaded (-1: absent).
  int32_t baseTextureStage = -1;  // "kw_BaseTexture"
  int32_t matricesHandle = -1;    // "kw_Matrices"
  int32_t lightsDirectionHandle = -1;
  int32_t lightsPosRangeHandle = -1;
  int32_t lightsColourHandle = -1;
  int32_t ambientColourHandle = -1;
  int32_t lightingEnabledHandle = -1;
};
