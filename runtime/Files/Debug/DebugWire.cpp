/*
 * Encodes the debugger's replies and decodes its requests. The W functions put single fields at
 * the reply's position, and the string, value and member writers are built from them, so the order
 * of their calls is the wire format. Reader moves through a request and, once a field does not
 * fit, stays at the end.
 */
#include "runtime/Files/Debug/DebugWire.h"

#include <cstring>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Debug/DebugHandles.h"
#include "runtime/Files/Support/DSTables.h"

namespace dbg {

void W16(IBuffer* b, uint32_t v) { b->Write(buffer_u16, Buffer_EncodeInteger(buffer_u16, v)); }
void W32(IBuffer* b, uint32_t v) { b->Write(buffer_u32, Buffer_EncodeInteger(buffer_u32, v)); }
void WI32(IBuffer* b, int32_t v) { b->Write(buffer_s32, Buffer_EncodeInteger(buffer_s32, v)); }
// The encoder takes a signed value; the cast keeps all 64 bits.
void W64(IBuffer* b, uint64_t v) { b->Write(buffer_u64, Buffer_EncodeInteger(buffer_u64, int64_t(v))); }
void WF32(IBuffer* b, float v) { b->Write(buffer_f32, Buffer_EncodeReal(buffer_f32, v)); }
void WF64(IBuffer* b, double v) { b->Write(buffer_f64, Buffer_EncodeReal(buffer_f64, v)); }

// `at` is taken before the placeholder is written, so it points at the placeholder itself. Without
// a Finish the count stays 0.
CountPatch::CountPatch(IBuffer* buffer) : buffer(buffer), at(buffer->Position()) { W32(buffer, 0); }

void CountPatch::Finish(uint32_t count) {
  const int32_t end = buffer->Position();
  buffer->Seek(0, at);
  W32(buffer, count);
  // Back to the end, so that later writes append instead of overwriting the list's first entry.
  buffer->Seek(0, end);
}

namespace {
constexpr uint32_t kPastEnd = 0xFFFFFFFDu;  // -3
}

uint32_t Reader::U32() {
  if (!Has(4)) {
    // The leftover bytes are given up: with size 10 and position 8 this read fails, and a
    // following U8 fails too instead of returning byte 8.
    position = size;
    return kPastEnd;
  }
  uint32_t v;
  // Fields are unpadded and may be unaligned, hence the copy.
  std::memcpy(&v, bytes + position, 4);
  position += 4;
  return v;
}

uint64_t Reader::U64() {
  if (!Has(8)) {
    position = size;
    return uint64_t(int64_t(-3));
  }
  uint64_t v;
  std::memcpy(&v, bytes + position, 8);
  position += 8;
  return v;
}

double Reader::F64() {
  if (!Has(8)) {
    position = size;
    return -3.0;
  }
  double v;
  std::memcpy(&v, bytes + position, 8);
  position += 8;
  return v;
}

uint8_t Reader::U8() {
  if (!Has(1)) {
    position = size;
    // The low byte of -3.
    return 0xFD;
  }
  return bytes[position++];
}

}  // namespace dbg

using namespace dbg;

void WriteDebugString(IBuffer* b, const char* text) {
  if (text == nullptr) text = "<null>";
  // The terminator is counted: "abc" is announced as 4.
  W32(b, uint32_t(std::strlen(text) + 1));
  b->WriteString(text);
}

void WriteRValue(IBuffer* b, const RValue* value) {
  // The kind goes out unmasked, while the switch ignores its top four bits when it picks the
  // payload.
  W32(b, value->kind);
  switch (value->kind & 0x0FFFFFFFu) {
    case KIND_NUMBER:
    case KIND_BOOL:
      WF64(b, value->real);
      return;
    case KIND_STRING:
      WriteDebugString(b, value->str != nullptr ? value->str->text : nullptr);
      return;
    case KIND_ARRAY:
      W64(b, DebugHandle_For(reinterpret_cast<KVObjectBase*>(value->arr)));
      return;
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      W64(b, uint64_t(value->i64));
      return;
    case KIND_STRUCT:
      W64(b, DebugHandle_For(value->obj));
      // A null struct still sends this field, so the payload's length does not vary.
      WI32(b, value->obj != nullptr ? value->obj->objectKind : 0);
      return;
    case KIND_INT32:
      WI32(b, value->i32);
      return;
    default:
      return;  // the kind word alone
  }
}

void WriteStructMembers(IBuffer* b, KVObjectBase* object, bool membersWanted) {
  CountPatch count(b);
  // The placeholder's 0 is already the right count here.
  if (object == nullptr || !membersWanted) return;
  uint32_t n = 0;
  for (KVObjectBase* o = object; o != nullptr; o = o->prototype) {
    if (!o->members.IsCreated()) continue;
    if (o->className != nullptr &&
        (std::strcmp(o->className, "[[Instance]]") == 0 || std::strcmp(o->className, "[[Method]]") == 0)) {
      // Only this object's own members are skipped; the walk goes on to its prototype.
      continue;
    }
    const auto* cells = o->members.Cells();
    for (int32_t i = 0; i < o->members.Capacity(); ++i) {
      // Slots without a positive hash or without a value hold no member.
      if (int32_t(cells[i].hash) <= 0 || cells[i].value == nullptr) continue;
      RValue* member = cells[i].value;
      if (member->kind == KIND_UNSET) continue;
      const char* name = Variable_GetName(object, cells[i].key);
      WriteDebugString(b, name != nullptr ? name : "<unknown variable>");
      if (member->kind == KIND_UNDEFINED) {
        WriteRValue(b, member);
      } else {
        RValue read;
        RValue_InitUndefined(&read);
        // The value is read on behalf of the object the walk began with, even for a prototype's
        // member, into a temporary that is released once written.
        RValue_ReadIndexed(&read, member, object, int32_t(0x80000000u), false, false);
        WriteRValue(b, &read);
        RValue_FreeIfRef(&read);
      }
      ++n;
    }
  }
  count.Finish(n);
}

void WriteDSCounts(IBuffer* b) {
  int32_t stacks = 0, queues = 0, priorities = 0, grids = 0;
  DS_GetStackTable(&stacks);
  DS_GetQueueTable(&queues);
  DS_GetPriorityTable(&priorities);
  DS_GetGridTable(&grids);
  // The counts carry no tags, so the debugger tells them apart by this order alone.
  W32(b, uint32_t(g_DsLists.count));
  W32(b, uint32_t(stacks));
  W32(b, uint32_t(g_DsMaps.count));
  W32(b, uint32_t(queues));
  W32(b, uint32_t(priorities));
  W32(b, uint32_t(grids));
}
