// The profiler's block in the remote debugger's status reply: the totals, the call tree and, when
// frames are recorded, every frame record since the last hand-over. Handing over starts a new
// collection.
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/BufferValue.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Debug/ProfilerInternal.h"

namespace {

void WriteInt(IBuffer* buffer, int32_t type, int64_t value) {
  buffer->Write(type, Buffer_EncodeInteger(type, value));
}
void WriteMillis(IBuffer* buffer, uint64_t micros) {
  // Divided as a double before narrowing, so 1500 µs goes out as 1.5.
  buffer->Write(buffer_f32, Buffer_EncodeReal(buffer_f32, double(micros) / 1000.0));
}

}  // namespace

void Profiler::WriteToBuffer(IBuffer* buffer) {
  ProfilerState& s = g_ProfilerState;
  // An open frame is refused because resetting the tree would remove nodes that its markers are
  // still using.
  if (s.frameCount == 0 || s.frameOpen) {
    WriteInt(buffer, buffer_s32, 0);
    return;
  }
  WriteInt(buffer, buffer_s32, s.frameCount);
  WriteMillis(buffer, s.frameTimeTotal);
  WriteMillis(buffer, s.stepTimeTotal);
  WriteMillis(buffer, s.framePeriodTotal);
  const ProfilerTree& t = g_ProfilerTree;
  WriteInt(buffer, buffer_s32, t.nodeCount);
  // The count is sent in either case; node entries follow only from two nodes on, as in the frame
  // records.
  if (t.nodeCount >= 2) {
    for (int32_t i = 0; i < t.nodeCount; ++i) {
      const ProfilerNode& node = t.nodes[i];
      WriteInt(buffer, buffer_u32, Profiler_KeyNumber(node.key));
      WriteInt(buffer, buffer_u32, uint32_t(node.calls));
      // Only the low 32 bits of the time are sent.
      WriteInt(buffer, buffer_u32, uint32_t(node.totalTime));
      // Here the links are two full fields, not the packed halves of a frame record.
      WriteInt(buffer, buffer_s32, node.firstChild);
      WriteInt(buffer, buffer_s32, node.nextSibling);
    }
  }
  WriteInt(buffer, buffer_u32, s.recordFrames ? 1 : 0);
  if (s.recordFrames) {
    const int32_t bytes = s.frameWordCount * int32_t(sizeof(uint32_t));
    if (bytes > 0) {
      const int32_t end = IBuffer::CopyFromMemory(buffer, s.frameWords, bytes, 0, bytes, buffer->Position(),
                                                  true, false, false);
      // The copy reports where it ended, and the position is moved there so that later fields
      // follow the records. A negative result leaves it in place.
      if (end >= 0) buffer->Seek(0, end);
    }
    // The storage is kept for the next collection.
    s.frameWordCount = 0;
  }
  // Totals and tree are cleared together so that they cover the same frames. frameStart is kept,
  // so the next frame's period is still measured.
  s.frameCount = 0;
  s.frameTimeTotal = 0;
  s.stepTimeTotal = 0;
  s.framePeriodTotal = 0;
  Profiler_ResetTree();
}
