// Bulk copies into a buffer or a plain block: offsets are reduced modulo the length on a wrapping
// side and clamped on the other, counts are clipped to what a non-wrapping side holds, and a copy
// that wraps runs in pieces across the end.
#include <algorithm>
#include <cstring>

#include "runtime/Files/Buffer/IBuffer.h"

namespace {

// Copies happen in two steps: PlanSource settles where reading starts and how many bytes the
// source can give, then CopyPlanned fits that plan to the destination and moves the bytes.
// CopyFromMemory wraps these steps with growth and used-size tracking for a buffer, while
// Buffer_CopyWrapped applies them to bare memory. Both reject empty sides first, because the
// planning divides by the lengths or subtracts 1 from them. CopyTo goes through CopyFromMemory
// with flags taken from the kinds of the two buffers.
struct CopyPlan {
  int64_t sourceOffset;
  int64_t count;
};

// The remainder takes the sign of the offset, so a negative one is lifted by a length: -3 in 10
// gives 7. The length must not be 0.
int64_t WrapOffset(int64_t offset, int64_t length) {
  offset %= length;
  return offset < 0 ? offset + length : offset;
}

// The source side: a count of -1 means the whole source.
CopyPlan PlanSource(int64_t sourceLength, int64_t sourceOffset, int64_t count, bool sourceWraps) {
  if (count < 0) count = sourceLength;
  // The count is not clipped here: a wrapping source may be read round more than once.
  if (sourceWraps) return {WrapOffset(sourceOffset, sourceLength), count};
  // An offset past the end falls back to the last byte: length 10, offset 12, count 5 copies the
  // single byte at 9.
  sourceOffset = std::clamp<int64_t>(sourceOffset, 0, sourceLength - 1);
  return {sourceOffset, std::min(count, sourceLength - sourceOffset)};
}

// Copies a planned range into a destination block of `destinationLength` (> 0) bytes. Answers
// the end offset in the destination or -1; `furthest` receives the end of the furthest byte
// written.
int64_t CopyPlanned(uint8_t* destination, int64_t destinationLength, const uint8_t* source,
                    int64_t sourceLength, CopyPlan plan, int64_t destinationOffset,
                    bool destinationWraps, bool sourceWraps, int64_t* furthest) {
  *furthest = 0;
  int64_t count = plan.count;
  if (destinationWraps) {
    destinationOffset = WrapOffset(destinationOffset, destinationLength);
  } else {
    destinationOffset = std::max<int64_t>(destinationOffset, 0);
    if (destinationOffset >= destinationLength) return -1;
    count = std::min(count, destinationLength - destinationOffset);
  }
  // Nothing to copy is not an error: the offset is answered and `furthest` stays 0.
  if (count <= 0) return destinationOffset;
  // With no wrapping side the count already fits both blocks, so one memmove does it, overlap
  // included.
  if (!destinationWraps && !sourceWraps) {
    std::memmove(destination + destinationOffset, source + plan.sourceOffset,
                 static_cast<size_t>(count));
    *furthest = destinationOffset + count;
    return destinationOffset + count;
  }
  int64_t sourceOffset = plan.sourceOffset;
  while (count > 0) {
    // Each piece stops at the nearer block end. Source length 5 from 3, destination length 8 from
    // 6, both wrapping, count 6: first 2 bytes, then 4 from the start of both. The answer is 4
    // while `furthest` is 8.
    const int64_t piece = std::min({count, destinationLength - destinationOffset,
                                    sourceLength - sourceOffset});
    if (piece <= 0) break;
    std::memmove(destination + destinationOffset, source + sourceOffset,
                 static_cast<size_t>(piece));
    *furthest = std::max(*furthest, destinationOffset + piece);
    count -= piece;
    destinationOffset += piece;
    sourceOffset += piece;
    // Without wrapping, the offset is left at the length, so the answer can be the end of the
    // block itself.
    if (destinationWraps && destinationOffset == destinationLength) destinationOffset = 0;
    if (sourceOffset == sourceLength) sourceOffset = 0;
  }
  return destinationOffset;
}

}  // namespace

int32_t IBuffer::CopyFromMemory(IBuffer* buffer, const void* source, int32_t sourceLength,
                                int32_t sourceOffset, int32_t count, int32_t destinationOffset,
                                bool mayGrow, bool destinationWraps, bool sourceWraps) {
  if (!buffer || !source || sourceLength <= 0) return -1;
  const CopyPlan plan = PlanSource(sourceLength, sourceOffset, count, sourceWraps);
  const uint8_t* bytes = static_cast<const uint8_t*>(source);
  int64_t offset = destinationOffset;
  // Growth needs both the flag and the grow kind; otherwise the copy is clipped or wrapped within
  // the present size.
  if (mayGrow && buffer->m_Kind == buffer_grow) {
    offset = std::max<int64_t>(offset, 0);
    const int64_t end = offset + plan.count;
    if (end > buffer->m_Size) {
      if (end > kBufferMaxSize) return -1;
      // The source may be this buffer's own bytes, which the resize moves.
      const uint8_t* oldData = buffer->m_pData;
      const bool fromSelf = oldData && bytes >= oldData && bytes < oldData + buffer->m_Size;
      // Taken before the resize, since the old block may be freed by it. The source length stays
      // the one passed in, so the added bytes are not read as source.
      const int64_t selfOffset = fromSelf ? bytes - oldData : 0;
      buffer->Resize(static_cast<int32_t>(end));
      if (fromSelf) bytes = buffer->m_pData + selfOffset;
    }
  }
  // Also reached when growing an empty buffer failed; a wrapping offset could not be reduced by a
  // size of 0.
  if (buffer->m_Size == 0) return -1;
  int64_t furthest = 0;
  const int64_t end = CopyPlanned(buffer->m_pData, buffer->m_Size, bytes, sourceLength, plan,
                                  offset, destinationWraps, sourceWraps, &furthest);
  if (end < 0) return -1;
  // Uses the furthest byte, not the end offset, which is small again after a wrap.
  buffer->RaiseUsedSize(furthest);
  return static_cast<int32_t>(end);
}

int32_t Buffer_CopyWrapped(void* destination, int32_t destinationLength, const void* source,
                           int32_t sourceLength, int32_t sourceOffset, int32_t count,
                           int32_t destinationOffset, bool destinationWraps, bool sourceWraps) {
  if (!destination || !source || destinationLength <= 0 || sourceLength <= 0) return -1;
  const CopyPlan plan = PlanSource(sourceLength, sourceOffset, count, sourceWraps);
  int64_t furthest = 0;
  return static_cast<int32_t>(CopyPlanned(static_cast<uint8_t*>(destination), destinationLength,
                                          static_cast<const uint8_t*>(source), sourceLength, plan,
                                          destinationOffset, destinationWraps, sourceWraps,
                                          &furthest));
}

void IBuffer::CopyTo(int32_t sourceOffset, int32_t count, IBuffer* destination,
                     int32_t destinationOffset) {
  if (!destination) return;
  // An offset at or past the used size leaves 0 available and stops the copy. Only an exact 0
  // stops it, so a count of -1 passes through and means the whole source. The used size decides
  // just whether to copy; the range itself is bounded by m_Size.
  const int64_t available = static_cast<int64_t>(m_UsedSize) - std::min(sourceOffset, m_UsedSize);
  if (std::min<int64_t>(count, available) == 0) return;
  CopyFromMemory(destination, m_pData, m_Size, sourceOffset, count, destinationOffset,
                 destination->m_Kind == buffer_grow || destination->m_Size == 0,
                 destination->m_Kind == buffer_wrap, Wraps());
}
