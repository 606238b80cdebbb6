// The operations of a frame record (GpuFrameRecord.h): each call is an operation byte and its
// arguments, read back in order by whatever runs or looks at the record.
#pragma once
#include <cstdint>
#include <cstring>

namespace host::gpu {

enum class FrameOp : uint8_t {
  Targets,
  ClearColour,
  ClearDepth,
  Viewport,
  Scissor,
  Blend,
  DepthState,
  Raster,
  Sampler,
  Resource,
  SetProgram,
  Constants,
  Layout,
  VertexBuffer,
  Topology,
  TopologyGl,
  Draw,
  DrawBytes,
  BufferUpdate,
  Globals,
  Copy,
};

template <class T>
T GetArg(const uint8_t*& p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  p += sizeof value;
  return value;
}

}  // namespace host::gpu
