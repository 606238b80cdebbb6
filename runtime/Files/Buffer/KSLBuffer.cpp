// Script buffers in place for compiled game code (KSLRuntime.h).
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/KSLRuntime.h"

// The index is looked up once and the pointer kept. The methods below use it without a null test,
// so the index must name an existing buffer, which has to outlive the use of this object.
ksl::Buffer::Buffer(int32_t index) : buffer_(Buffer_Get(index)) {}

uint8_t* ksl::Buffer::Data() const { return buffer_->Data(); }
int32_t ksl::Buffer::Size() const { return buffer_->Size(); }
int32_t ksl::Buffer::Position() const { return buffer_->Position(); }
int32_t ksl::Buffer::Seek(int32_t base, int32_t offset) const { return buffer_->Seek(base, offset); }
int ksl::Buffer::WriteString(const char* text) const { return buffer_->WriteString(text); }

int ksl::BufferWriteBytes(int32_t index, const void* bytes, int32_t count) {
  return Buffer_WriteRaw(index, bytes, count);
}
