/*
 * Drives the buffer built-ins by name through Call and checks the table of buffers behind them:
 * the index a create hands out, the answers for an index that names nothing, the handling of bad
 * sizes, and the ids and argument counts of the registration. The fixture empties the table before
 * and after each test, so the first Create of a test yields 0 and literal indices can be used.
 * Error reports collect in one shared text, so a loop that compares them exactly clears them
 * before each call.
 */
#include <gtest/gtest.h>

#include "BufferBuiltinsTestSupport.h"

namespace {

using BufferBuiltinsTableTest = BufferBuiltinsTest;

}  // namespace

TEST_F(BufferBuiltinsTableTest, CreateDeleteAndReuseOfIds) {
  EXPECT_EQ(Create(8, buffer_fixed), 0);
  EXPECT_EQ(Create(16, buffer_grow, 4), 1);
  EXPECT_EQ(Create(4, buffer_wrap), 2);
  EXPECT_EQ(Call("buffer_get_type", {Real(1)}).Number(), buffer_grow);
  EXPECT_EQ(Call("buffer_get_alignment", {Real(1)}).Number(), 4);
  EXPECT_EQ(Call("buffer_get_size", {Real(1)}).Number(), 16);
  EXPECT_EQ(Call("buffer_tell", {Real(1)}).Number(), 0);

  // Frees the middle slot while 0 and 2 stay live, so the next create tells reuse of the gap (1)
  // from appending at the end (3).
  Call("buffer_delete", {Real(1)});
  EXPECT_FALSE(Call("buffer_exists", {Real(1)}).Number());
  EXPECT_EQ(Create(8, buffer_fast), 1);  // the lowest free slot is taken again
  EXPECT_EQ(Call("buffer_get_type", {Real(1)}).Number(), buffer_fast);

  Call("buffer_delete", {Real(40)});  // names nothing: ignored silently
  Call("buffer_delete", {Real(-1)});
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsTableTest, CreateRefusesBadSizesAlignmentsAndKinds) {
  struct Case {
    int32_t size, kind, alignment;
    const char* report;
    bool makesBuffer;
  };
  const Case cases[] = {
      {-1, buffer_grow, 1, "buffer_create: Illegal size -1\n", false},
      {8, buffer_grow, 0, "buffer_create: Illegal alignment size 0\n", false},
      {8, buffer_grow, 1025, "buffer_create: Illegal alignment size 1025\n", false},
      {8, 7, 1,
       "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
       "buffer_fast, buffer_vbuffer\n",
       false},
      {8, buffer_grow, 1024, "", true},  // accepted; the alignment rule makes it 1
      {0, buffer_fixed, 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    ErrorCapture::Reports().clear();
    const CallResult result =
        Call("buffer_create", {Real(c.size), Real(c.kind), Real(c.alignment)});
    EXPECT_EQ(Reports(), c.report);
    const int32_t index = static_cast<int32_t>(result.Number());
    EXPECT_EQ(Buffer_Get(index) != nullptr, c.makesBuffer);
    // Alignment 1024 was requested for the grow buffer, yet 1 is read back. Deleting the buffer
    // here keeps the table empty for the count after the loop.
    if (c.makesBuffer) {
      EXPECT_EQ(Call("buffer_get_alignment", {Real(index)}).Number(), 1);
      Buffer_Delete(index);
    }
    // Of the refused rows, those of kind buffer_grow must answer -1; the row with the unknown kind
    // 7 is held only to its report and to naming no live buffer.
    if (c.kind == buffer_grow && !c.makesBuffer) {
      EXPECT_EQ(result.Number(), -1);
    }
  }
  int32_t highest = 0;
  EXPECT_EQ(Buffer_CountLive(&highest, nullptr), 0);  // no refused create kept a slot
}

TEST_F(BufferBuiltinsTableTest, QuietQueriesAcceptOnlyIndexLikeValues) {
  // Four buffers make index 3 the last live one. That gives the rows below their meaning: 3.7 has
  // to be cut to 3, as rounding would give the free index 4, and true has to reach index 1.
  ASSERT_EQ(Create(8, buffer_fixed), 0);
  ASSERT_EQ(Create(8, buffer_wrap, 2), 1);
  ASSERT_EQ(Create(8, buffer_grow), 2);
  ASSERT_EQ(Create(8, buffer_fast), 3);
  struct Case {
    const char* what;
    // A function rather than a stored value, because Call releases its arguments and a row needs a
    // fresh one for each of its calls.
    RValue (*make)();
    bool names;
  };
  // 2^32 + 3 has 3 in its low 32 bits, so a plain narrowing to int32 would hit the live buffer 3;
  // the row demands that the value name nothing.
  const Case cases[] = {
      {"real", [] { return Real(3); }, true},
      {"real with a fraction", [] { return Real(3.7); }, true},
      {"numeric text", [] { return Text("3"); }, true},
      {"int32", [] { return Int32(3); }, true},
      {"int64", [] { return Int64(3); }, true},
      {"bool true names buffer 1", [] { return Bool(true); }, true},
      {"int64 whose low bits are 3", [] { return Int64((int64_t{1} << 32) + 3); }, false},
      {"text that is no number", [] { return Text("three"); }, false},
      {"undefined", [] { return Undefined(); }, false},
      {"array holding 3", [] { return ArrayOf(3); }, false},
      {"free index", [] { return Real(9); }, false},
      {"negative index", [] { return Real(-1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Call("buffer_exists", {c.make()}).Number(), c.names ? 1 : 0);
    EXPECT_EQ(Call("buffer_exists", {c.make()}).Kind(), KIND_BOOL);
    const double type = Call("buffer_get_type", {c.make()}).Number();
    const double alignment = Call("buffer_get_alignment", {c.make()}).Number();
    if (c.names) {
      // Only lower bounds fit all rows here, since true names the wrap buffer with alignment 2 and
      // the others name the fast buffer 3.
      EXPECT_GE(type, 0);
      EXPECT_GE(alignment, 1);
    } else {
      EXPECT_EQ(type, -1);
      EXPECT_EQ(alignment, -1);
    }
  }
  EXPECT_EQ(Call("buffer_get_alignment", {Real(1)}).Number(), 2);
  EXPECT_EQ(Reports(), "");  // none of these reports anything
  EXPECT_FALSE(Call("buffer_exists", {}).Number());
  EXPECT_EQ(Reports(), "");
}

// Every built-in that takes a buffer names a missing one and leaves its documented default.
TEST_F(BufferBuiltinsTableTest, MissingBufferIsReportedWithTheDefaultResult) {
  // What a built-in leaves in its result when the buffer is missing. kUndefined and kZero are told
  // apart by the kind of the result, not by its number.
  enum Default { kUndefined, kMinusOne, kZero };
  struct Case {
    const char* name;
    std::vector<RValue> (*args)();
    Default result;
  };
  const Case cases[] = {
      {"buffer_write", [] { return std::vector<RValue>{Real(5), Real(buffer_u8), Real(1)}; }, kMinusOne},
      {"buffer_read", [] { return std::vector<RValue>{Real(5), Real(buffer_u8)}; }, kZero},
      {"buffer_poke", [] { return std::vector<RValue>{Real(5), Real(0), Real(buffer_u8), Real(1)}; }, kUndefined},
      {"buffer_peek", [] { return std::vector<RValue>{Real(5), Real(0), Real(buffer_u8)}; }, kUndefined},
      {"buffer_seek", [] { return std::vector<RValue>{Real(5), Real(0), Real(0)}; }, kMinusOne},
      {"buffer_tell", [] { return std::vector<RValue>{Real(5)}; }, kMinusOne},
      {"buffer_get_size", [] { return std::vector<RValue>{Real(5)}; }, kMinusOne},
      {"buffer_get_address", [] { return std::vector<RValue>{Real(5)}; }, kUndefined},
      {"buffer_resize", [] { return std::vector<RValue>{Real(5), Real(8)}; }, kUndefined},
      {"buffer_set_used_size", [] { return std::vector<RValue>{Real(5), Real(8)}; }, kUndefined},
      {"buffer_fill", [] { return std::vector<RValue>{Real(5), Real(0), Real(buffer_u8), Real(1), Real(4)}; }, kUndefined},
      {"buffer_save", [] { return std::vector<RValue>{Real(5), Text("unused.bin")}; }, kZero},
      {"buffer_save_ext", [] { return std::vector<RValue>{Real(5), Text("unused.bin"), Real(0), Real(1)}; }, kUndefined},
      {"buffer_load_ext", [] { return std::vector<RValue>{Real(5), Text("unused.bin"), Real(0)}; }, kUndefined},
      {"buffer_load_partial", [] { return std::vector<RValue>{Real(5), Text("unused.bin"), Real(0), Real(1), Real(0)}; }, kUndefined},
      {"buffer_md5", [] { return std::vector<RValue>{Real(5), Real(0), Real(-1)}; }, kUndefined},
      {"buffer_sha1", [] { return std::vector<RValue>{Real(5), Real(0), Real(-1)}; }, kUndefined},
      {"buffer_crc32", [] { return std::vector<RValue>{Real(5), Real(0), Real(-1)}; }, kUndefined},
      {"buffer_base64_encode", [] { return std::vector<RValue>{Real(5), Real(0), Real(-1)}; }, kUndefined},
      {"buffer_base64_decode_ext", [] { return std::vector<RValue>{Real(5), Text("YWJj"), Real(0)}; }, kUndefined},
  };
  // One live buffer at 0 makes index 5 missing among existing buffers, and a write that fell back
  // to buffer 0 would show up in the last check.
  ASSERT_EQ(Create(8, buffer_grow), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorCapture::Reports().clear();
    const CallResult result = Call(c.name, c.args());
    // The exact match also means one report per call: the file built-ins must stop at the missing
    // buffer and add no report about unused.bin.
    EXPECT_EQ(Reports(), "Illegal Buffer Index 5\n");
    switch (c.result) {
      case kUndefined:
        EXPECT_TRUE(result.IsUndefined());
        break;
      case kMinusOne:
        EXPECT_EQ(result.Number(), -1);
        break;
      case kZero:
        EXPECT_EQ(result.Kind(), KIND_NUMBER);
        EXPECT_EQ(result.Number(), 0);
        break;
    }
  }
  EXPECT_EQ(UsedBytes(0), "");  // the live buffer was never touched
}

TEST_F(BufferBuiltinsTableTest, DeleteWaitsForPendingAsyncUse) {
  ASSERT_EQ(Create(8, buffer_grow), 0);
  // A pending async use is a counted reference. While one is held, buffer_delete reports the count
  // and leaves the buffer live; after the release the same call succeeds.
  Buffer_Get(0)->AddAsyncRef();
  Call("buffer_delete", {Real(0)});
  EXPECT_EQ(Reports(), "Cannot delete buffer, it's in use by 1 others\n");
  ASSERT_NE(Buffer_Get(0), nullptr);
  Buffer_Get(0)->ReleaseAsyncRef();
  Call("buffer_delete", {Real(0)});
  EXPECT_EQ(Buffer_Get(0), nullptr);
}

TEST_F(BufferBuiltinsTableTest, SetUsedSizeOnlyRaisesAndStaysWithinTheSize) {
  ASSERT_EQ(Create(64, buffer_fixed), 0);
  WriteBytes(0, std::string(10, 'x'));
  struct Case {
    int32_t request;
    int32_t used;
  };
  // The rows build on one another: 0 and 4 lie below the 10 bytes written and change nothing, 20
  // raises the used size, and 1000 is cut to the size 64.
  const Case cases[] = {{0, 10}, {4, 10}, {20, 20}, {1000, 64}};
  for (const Case& c : cases) {
    Call("buffer_set_used_size", {Real(0), Real(c.request)});
    EXPECT_EQ(Buffer_Get(0)->UsedSize(), c.used) << c.request;
  }
  // A negative request is reported, unlike a merely small one, and the used size keeps the 64 of
  // the last row.
  Call("buffer_set_used_size", {Real(0), Real(-1)});
  EXPECT_EQ(Reports(), "Illegal size passed to buffer_set_used_size -1\n");
  EXPECT_EQ(Buffer_Get(0)->UsedSize(), 64);
}

TEST_F(BufferBuiltinsTableTest, SizeOfEachDataType) {
  // Indexed by the type number. A 0 marks a number without a fixed size or without a type, such as
  // 14, which buffer_write refuses as unknown; -3 lies outside this array and answers 0 as well.
  const int expected[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0, 0};
  for (int type = 0; type <= 14; ++type) {
    EXPECT_EQ(Call("buffer_sizeof", {Real(type)}).Number(), expected[type]) << type;
  }
  EXPECT_EQ(Call("buffer_sizeof", {Real(-3)}).Number(), 0);
}

TEST_F(BufferBuiltinsTableTest, AddressAndResize) {
  ASSERT_EQ(Create(8, buffer_fixed, 8), 0);
  WriteBytes(0, "abc");
  CallResult address = Call("buffer_get_address", {Real(0)});
  ASSERT_EQ(address.Kind(), KIND_PTR);
  EXPECT_EQ(address.value.ptr, Buffer_Get(0)->Data());

  // The kind buffer_fixed does not rule out an explicit resize: 8 bytes become 32.
  Call("buffer_resize", {Real(0), Real(32)});
  EXPECT_EQ(Call("buffer_get_size", {Real(0)}).Number(), 32);
  EXPECT_EQ(UsedBytes(0), "abc");  // the bytes are kept
  Call("buffer_resize", {Real(0), Real(-4)});  // refused
  EXPECT_EQ(Call("buffer_get_size", {Real(0)}).Number(), 32);
}

// The readers guard the argument count: too few arguments are reported, never read past.
TEST_F(BufferBuiltinsTableTest, TooFewArgumentsAreReportedNotRead) {
  ASSERT_EQ(Create(8, buffer_grow), 0);
  // 0 is also the code of a successful write, so the report is what shows that the value was
  // missing.
  EXPECT_EQ(Call("buffer_write", {Real(0), Real(buffer_u8)}).Number(), 0);
  EXPECT_NE(Reports().find("buffer_write argument"), std::string::npos);
  ErrorCapture::Reports().clear();
  Call("buffer_create", {Real(8)});
  // The report counts arguments from 1: the size is 1 and the missing kind is 2. A search is used
  // because the missing alignment may add text of its own.
  EXPECT_NE(Reports().find("buffer_create argument 2 incorrect type (undefined)"),
            std::string::npos);
}

// The registration order fixes the function ids: the built-ins that exist take consecutive ids in
// that order, each with its argument count.
TEST_F(BufferBuiltinsTableTest, RegisteredInTheirOrder) {
  const std::pair<const char*, int32_t> expected[] = {
      {"buffer_create", 3},        {"buffer_delete", 1},       {"buffer_write", 3},
      {"buffer_read", 2},          {"buffer_poke", 4},         {"buffer_peek", 3},
      {"buffer_seek", 3},          {"buffer_save", 2},         {"buffer_save_ext", 4},
      {"buffer_load", 1},          {"buffer_load_ext", 3},     {"buffer_load_partial", 5},
      {"buffer_save_async", 4},    {"buffer_load_async", 4},   {"buffer_async_group_begin", 1},
      {"buffer_async_group_end", 0}, {"buffer_async_group_option", 2},
      {"buffer_copy", 5},          {"buffer_exists", 1},       {"buffer_get_type", 1},
      {"buffer_get_alignment", 1}, {"buffer_fill", 5},         {"buffer_get_size", 1},
      {"buffer_tell", 1},          {"buffer_resize", 2},       {"buffer_md5", 3},
      {"buffer_sha1", 3},          {"buffer_crc32", 3},        {"buffer_base64_encode", 3},
      {"buffer_base64_decode", 1}, {"buffer_base64_decode_ext", 3}, {"buffer_sizeof", 1},
      {"buffer_get_address", 1},   {"buffer_get_surface", 3},  {"buffer_set_surface", 3},
      {"buffer_set_used_size", 2},
      {"buffer_create_from_vertex_buffer", 3}, {"buffer_create_from_vertex_buffer_ext", 5},
      {"buffer_copy_from_vertex_buffer", 5},   {"buffer_compress", 3},
      {"buffer_decompress", 1},
  };
  // Ids are checked relative to buffer_create, because functions registered earlier would shift
  // the absolute numbers.
  int32_t first = -1;
  ASSERT_TRUE(Function_FindByName("buffer_create", &first));
  for (size_t i = 0; i < std::size(expected); ++i) {
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(expected[i].first, &id)) << expected[i].first;
    // For example, buffer_read stands at position 3 and must have the id first + 3. A built-in
    // added in the middle of the registration shifts each later id, so the list above has to
    // change with it.
    EXPECT_EQ(id, first + static_cast<int32_t>(i)) << expected[i].first;
    int32_t argc = 0;
    Function_GetEntry(id, nullptr, nullptr, &argc);
    EXPECT_EQ(argc, expected[i].second) << expected[i].first;
  }
}
