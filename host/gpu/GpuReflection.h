// What a linked program declares, for the code that fills its constants: its uniform blocks and
// the values in them, the values of its default block, its samplers and its vertex inputs.
//
// Uniform blocks are constant buffers: their members sit where the program's std140 layout puts
// them (declare blocks `layout(std140, row_major)` so that matrices are rows of 16 bytes, applied
// to row vectors as `v * M`). Default-block values live in the program's globals image, packed by
// 16-byte registers: a scalar or vector takes the next free bytes unless it would cross a
// register boundary, in which case it starts the next register; an array or a matrix starts a
// register, every array element starts a register, and every matrix row takes one register.
// The image reaches the program through UpdateProgramGlobals; matrices in it are rows, as in the
// blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/gpu/GpuTypes.h"

namespace host::gpu {

enum class ValueBase : uint8_t { Float, Int, Uint, Bool };

struct ReflectedBlock {
  std::string name;
  uint32_t size;  // bytes
  bool vertex;    // read by the vertex stage
  bool pixel;     // read by the pixel stage
};

struct ReflectedValue {
  std::string name;  // without a trailing "[0]" and without its block's name
  int32_t block;     // index into `blocks`, -1 for the default block (the globals image)
  uint32_t offset;   // bytes from the start of the block or the globals image
  uint32_t size;     // bytes from the first to the last byte that belongs to the value
  ValueBase base;
  uint32_t columns, rows;  // a vector has 1 row; matCxR has C columns and R rows
  uint32_t elements;       // 0 unless an array
  uint32_t elementStride;  // bytes between array elements
  uint32_t matrixStride;   // bytes between matrix rows (row-major) or columns
  bool rowMajor;
};

struct ReflectedAttribute {
  std::string name;
  int32_t location;  // the vertex input's location (SemanticLocation)
};

struct ProgramReflection {
  std::vector<ReflectedBlock> blocks;
  std::vector<ReflectedValue> values;
  uint32_t globalsSize = 0;  // bytes of the globals image
  std::vector<std::string> samplers;
  std::vector<ReflectedAttribute> attributes;
};

void ReflectProgram(Program* program, ProgramReflection* out);
// Binds blocks and samplers of the program to the context's slots by name; names the program
// does not have are skipped, and a slot of 8 or more leaves the bindings as they were.
void SetProgramBindings(Program* program, const ProgramBinding* bindings, uint32_t count);
// Writes every default-block value from a globals image of the program's globals size.
void UpdateProgramGlobals(DeviceContext* context, Program* program, const void* image);

}  // namespace host::gpu
