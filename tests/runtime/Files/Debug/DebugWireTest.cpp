// The debugger's encodings, byte for byte: the kind word and payload of each value kind, texts,
// struct handles that name only live objects, the data-structure counts and pages, the 316-byte
// instance record, and the status dumps' empty forms.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Debug/DebugCommands.h"
#include "runtime/Files/Debug/DebugHandles.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs one writer on a fresh growing buffer and returns just the bytes up to its position, not the
// whole capacity. The argument is an untyped pointer so that one signature serves writers of
// different types.
Bytes Written(void (*write)(IBuffer*, const void*), const void* arg) {
  IBuffer b(16, buffer_grow, 1);
  write(&b, arg);
  return Bytes(b.Data(), b.Data() + b.Position());
}

// The lambda captures nothing, which lets it convert to the plain function pointer Written takes;
// the value reaches it through the untyped argument instead.
Bytes Value(const RValue& v) {
  return Written([](IBuffer* b, const void* a) { WriteRValue(b, static_cast<const RValue*>(a)); }, &v);
}

// Low byte first, whatever the host's order: 0x1234 gives 34 12 00 00.
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Copies the double's bits and sends the low half first, so 1.0 ends in the bytes F0 3F.
Bytes F64(double d) {
  uint64_t v;
  std::memcpy(&v, &d, 8);
  return Cat({Le32(uint32_t(v)), Le32(uint32_t(v >> 32))});
}

// The payload size depends on the kind: int32 carries 4 bytes, a bool travels as an 8-byte double,
// and undefined and vec3 are a kind word alone. A text's length counts its closing zero, so "" has
// length 1.
TEST(DebugWire, ValuesTravelAsTheirKindWordAndPayload) {
  RValue undefined{}, minusOne{}, yes{}, empty{}, noText{}, nullStruct{}, nested{}, vec3{};
  RValue_InitUndefined(&undefined);
  minusOne = {};
  minusOne.i32 = -1;
  minusOne.kind = KIND_INT32;
  RValue_FromBool(&yes, 1);
  RValue_InitString(&empty, "");
  // A string kind with a null record must not be dereferenced; it is written as the text "<null>",
  // length 7 with its zero.
  noText = {};
  noText.kind = KIND_STRING;
  RValue_FromObject(&nullStruct, nullptr);
  RValue_FromReal(&nested, 4);
  // The top bit is set beside the number kind. It must survive into the kind word, and the payload
  // must still be the plain double 4.
  nested.kind |= 0x80000000u;
  vec3 = {};
  vec3.kind = KIND_VEC3;
  struct Case {
    const char* what;
    const RValue* value;
    Bytes bytes;
  } cases[] = {
      {"undefined", &undefined, {0x05, 0, 0, 0}},
      {"int32 -1", &minusOne, {0x07, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"bool true", &yes, Cat({Le32(13), F64(1.0)})},
      {"empty text", &empty, Cat({Le32(1), Le32(1), {0}})},
      {"text without a record", &noText, Cat({Le32(1), Le32(7), {'<', 'n', 'u', 'l', 'l', '>', 0}})},
      {"null struct", &nullStruct, Cat({Le32(6), Le32(0), Le32(0), Le32(0)})},
      {"map mark", &nested, Cat({Le32(0x80000000u), F64(4)})},
      {"vec3", &vec3, {0x04, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(*c.value), c.bytes) << c.what;
  // Only this value holds a text record to release; the others are plain payloads or null
  // pointers.
  RValue_FreeIfRef(&empty);
}

// A struct value is 16 bytes: the kind word, an 8-byte handle and one more word. The handle is
// read from offset 4 and must lead back to the same object.
TEST(DebugWire, StructsGoAsHandlesThatNameOnlyTheLiveObject) {
  KVObjectBase* object = Struct_Create();
  RValue v{};
  RValue_FromObject(&v, object);
  const Bytes bytes = Value(v);
  ASSERT_EQ(bytes.size(), 16u);
  uint64_t handle;
  std::memcpy(&handle, bytes.data() + 4, 8);
  EXPECT_NE(handle, reinterpret_cast<uintptr_t>(object)) << "no raw address leaves the game";
  EXPECT_EQ(DebugHandle_Resolve(handle), object);
  // A forged handle (the raw address, a neighbour's serial) names nothing.
  // A slot word past INT32_MAX (INT_MIN among them) is no slot + 1.
  const uint64_t serial = handle & ~uint64_t(0xFFFFFFFFu);
  for (uint64_t forged : {uint64_t(reinterpret_cast<uintptr_t>(object)), handle + (uint64_t(1) << 32), handle + 1,
                          uint64_t(0), ~uint64_t(0), serial | 0x80000000u, serial | 0x80000001u}) {
    EXPECT_EQ(DebugHandle_Resolve(forged), nullptr) << std::hex << forged;
  }
  DebugHandle_Reset();
  EXPECT_EQ(DebugHandle_Resolve(handle), nullptr) << "a reset forgets every handle";
}

// A null object and a struct without members both come out as a single zero count, so the two
// calls together leave 8 bytes.
TEST(DebugWire, AnEmptyMemberListIsOneZeroCount) {
  IBuffer b(16, buffer_grow, 1);
  WriteStructMembers(&b, nullptr, true);
  KVObjectBase* object = Struct_Create();
  WriteStructMembers(&b, object, false);
  EXPECT_EQ(Bytes(b.Data(), b.Data() + b.Position()), Cat({Le32(0), Le32(0)}));
}

// Each page starts with the list's total and the number of entries in the page. A start of 100 in
// a list of 120 gives 20 entries; -1 and 120 lie outside and give none, yet still report the
// total.
TEST(DebugWire, ListPagesHoldAtMostFiftyEntriesAndADestroyedListCountsStill) {
  const int32_t a = DS_ListCreateIndex(), id = DS_ListCreateIndex(), c = DS_ListCreateIndex();
  CDS_List* list = DS_FindList(id);
  for (int i = 0; i < 120; ++i) {
    RValue v{};
    RValue_FromReal(&v, i);
    list->Add(&v);
  }
  struct Case {
    int32_t start;
    uint32_t count;
    double first;
  } cases[] = {{-1, 0, 0}, {0, 50, 0}, {100, 20, 100}, {120, 0, 0}};
  for (const Case& k : cases) {
    IBuffer b(16, buffer_grow, 1);
    Debug_WriteDSPage(&b, 0, id, k.start);
    dbg::Reader r(b.Data(), b.Position());
    EXPECT_EQ(r.U32(), 120u) << k.start;
    ASSERT_EQ(r.U32(), k.count) << k.start;
    if (k.count > 0) {
      EXPECT_EQ(r.U32(), uint32_t(KIND_NUMBER));
      EXPECT_EQ(r.F64(), k.first);
    }
    // Two header words, then 12 bytes per number: a 4-byte kind and an 8-byte double. A full page
    // is 8 + 50 * 12 = 608 bytes.
    EXPECT_EQ(b.Position(), 8 + int32_t(k.count) * 12) << k.start;
  }
  DS_ListDestroyIndex(c);
  IBuffer b(16, buffer_grow, 1);
  // A destroyed list and a negative id each answer with the lone word 0xFFFFFFFF, which tells them
  // from an empty list, whose total would be 0.
  Debug_WriteDSPage(&b, 0, c, 0);
  Debug_WriteDSPage(&b, 0, -1, 0);
  Debug_WriteDSPage(&b, 9, id, 0);  // an unknown kind: no page
  EXPECT_EQ(Bytes(b.Data(), b.Data() + b.Position()), Cat({Le32(0xFFFFFFFFu), Le32(0xFFFFFFFFu)}));
  IBuffer counts(16, buffer_grow, 1);
  WriteDSCounts(&counts);
  dbg::Reader r(counts.Data(), counts.Position());
  EXPECT_GE(r.U32(), uint32_t(c + 1)) << "a destroyed list's slot still counts";
  // Edits: inside the list, replaced; past it, refused.
  RValue seven{};
  RValue_FromReal(&seven, 7);
  EXPECT_TRUE(Debug_SetDSValue(0, id, 119, 0, &seven));
  EXPECT_EQ(list->items[119].real, 7);
  EXPECT_FALSE(Debug_SetDSValue(0, id, 120, 0, &seven));
  EXPECT_FALSE(Debug_SetDSValue(0, id, -1, 0, &seven));
  // The id and index would be valid for kind 0; the kind alone gets this edit refused.
  EXPECT_FALSE(Debug_SetDSValue(6, id, 0, 0, &seven));
  DS_ListDestroyIndex(a);
  DS_ListDestroyIndex(id);
}

TEST(DebugWire, TheInstanceRecordIs316BytesThenLayerInVersion2) {
  CInstance instance(3, 4, 100007, 2);
  for (bool version2 : {false, true}) {
    // The writer reads this global, so it is set before each write and left false after the loop
    // for the tests that follow.
    LayoutGeneration2 = version2;
    IBuffer b(16, buffer_grow, 1);
    WriteInstance(&b, &instance);
    dbg::Reader r(b.Data(), b.Position());
    EXPECT_EQ(r.U32(), 100007u);
    EXPECT_EQ(r.U32(), 2u);
    // Jumps straight to word 34 (byte 136), and later to word 74 (byte 296), so the fields between
    // are not checked here.
    r.position = 4 * 34;
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu) << "no path state";
    r.position = 4 * 74;
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu) << "no timeline";
    // The extra layer word moves what follows from byte 316 to 320. Two more words, the undefined
    // sequence_instance and the variable count, end the record at 324 or 328.
    const int32_t fixed = 316 + (version2 ? 4 : 0);
    r.position = fixed;
    EXPECT_EQ(r.U32(), uint32_t(KIND_UNDEFINED)) << "sequence_instance";
    EXPECT_EQ(r.U32(), 0u) << "no variables";
    EXPECT_EQ(b.Position(), fixed + 8);
  }
  LayoutGeneration2 = false;
}

// The all-ones position stands for no running code, and the globals count follows it directly. The
// reads must go in the writer's order, as no section carries a tag.
TEST(DebugWire, TheStatusDumpWithNoBytecodeRunningSkipsTheRunningCode) {
  IBuffer b(16, buffer_grow, 1);
  WriteStatusDump(&b, 0);
  dbg::Reader r(b.Data(), b.Position());
  EXPECT_EQ(r.U64(), ~uint64_t(0));
  EXPECT_EQ(r.U32(), 0u) << "globals";
  EXPECT_EQ(r.U32(), 1u) << "the empty console text";
  EXPECT_EQ(r.U8(), 0);
  r.position += 24;                        // the data-structure counts
  EXPECT_EQ(r.U32(), 0u) << "instances";
  EXPECT_EQ(r.U32(), 0u) << "render state";
  EXPECT_EQ(r.U32(), 0u) << "textures";
  EXPECT_EQ(r.U32(), 0u) << "surfaces";
  EXPECT_EQ(r.U32(), 1u) << "the empty error text";
  EXPECT_EQ(r.U8(), 0);
  // Nothing may follow the error text; an extra section would leave the reader short of the
  // buffer's end.
  EXPECT_EQ(r.position, b.Position());
  IBuffer shortDump(16, buffer_grow, 1);
  WriteStatusDumpShort(&shortDump, 0x7F);
  // The short form has just the globals count, the 24 bytes of data-structure counts and the
  // instance count: 32 bytes, without a code position or any texts.
  EXPECT_EQ(shortDump.Position(), 4 + 24 + 4);
}

}  // namespace
