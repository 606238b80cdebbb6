// Script vertex buffers through their built-ins, on an off-screen device: building and its
// messages, the chunking of large submissions, freezing, the fast writers, the release-mode
// rebinding and the copies from and to buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Buffer/BufferBuiltins.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Startup.h"
#include "runtime/StartupSteps.h"
#include "tests/support/BuiltinTestCall.h"

namespace {

using builtin_test::Call;
using builtin_test::Number;

// The batch observer captures nothing, so it reaches its results through this shared list. The
// list outlives a test and has to be cleared before each count.
std::vector<int32_t>& BatchSizes() {
  static std::vector<int32_t> sizes;
  return sizes;
}

// Gives each test a device, a fresh table of buffer and vertex built-ins, and two vertex formats.
// Tests call the built-ins by name as a script would, then look at the record, the logged errors
// or the batches drawn.
class VertexBufferTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    // Starts from an empty table, so the built-ins registered next are the only ones found by
    // name.
    Function_FreeAll();
    Buffer_RegisterBuiltins();
    VertexBuffer_RegisterBuiltins();
    BatchSizes().clear();
    g_VertexBatchObserver = [](int32_t, const TexturePage*, uint32_t, const void*, int32_t n) {
      BatchSizes().push_back(n);
    };
    // Position (2 floats) then colour: 12 bytes.
    VertexFormat_Begin();
    // The order of the elements sets the layout: position takes bytes 0 to 7 and colour bytes 8 to
    // 11. The tests read the colour at data + 8 for that reason.
    VertexFormat_Add(kVertexTypeFloat2, kUsagePosition);
    VertexFormat_Add(kVertexTypeColour, kUsageColour);
    small = VertexFormat_End();
    // Position (3 floats), colour, texture coordinate: 24 bytes.
    VertexFormat_Begin();
    VertexFormat_Add(kVertexTypeFloat3, kUsagePosition);
    VertexFormat_Add(kVertexTypeColour, kUsageColour);
    VertexFormat_Add(kVertexTypeFloat2, kUsageTexCoord);
    wide = VertexFormat_End();
  }
  void TearDown() override {
    // Removed first, so that nothing drawn during the rest of the teardown is recorded. The
    // buffers then go before the builder and the formats they were used with.
    g_VertexBatchObserver = nullptr;
    VertexBuffer_DeleteAll();
    Buffer_DeleteAll();
    VertexBuilder_Shutdown();
    VertexFormat_FreeAll();
    Function_FreeAll();
    GpuStateTest::TearDown();
  }

  // A buffer of `count` vertices of the wide format, filled through the built-ins.
  double Filled(int count) {
    const double vb = Call("vertex_create_buffer");
    Call("vertex_begin", {Number(vb), Number(wide)});
    for (int i = 0; i < count; ++i) {
      // The elements follow the order of the wide format, so no out-of-order warning is produced.
      // The remainders keep positions small however many vertices are asked for.
      Call("vertex_position_3d", {Number(vb), Number(i % 64), Number(i % 48), Number(0)});
      Call("vertex_colour", {Number(vb), Number(0xFF00FF), Number(1)});
      Call("vertex_texcoord", {Number(vb), Number(0), Number(0)});
    }
    Call("vertex_end", {Number(vb)});
    return vb;
  }

  uint32_t small = 0, wide = 0;
  builtin_test::ErrorLog errors;
};

// Follows one buffer through a vertex written out of order, an element written twice and an end in
// the middle of a vertex. Each refusal must leave the buffer in a state from which building can go
// on.
TEST_F(VertexBufferTest, BuildingMessagesAndTheirEffects) {
  const double vb = Call("vertex_create_buffer_ext", {Number(10)});
  EXPECT_EQ(Call("vertex_get_buffer_size", {Number(vb)}), 256) << "at least 256 bytes";
  Call("vertex_begin", {Number(vb), Number(small)});

  // Colour first: both land, one warning for the one element skipped.
  Call("vertex_colour", {Number(vb), Number(0x0000FF), Number(1.5)});
  // This supplies the element that was skipped and completes the vertex. The warning goes to the
  // debug text and not to the error log, which stays empty.
  Call("vertex_position", {Number(vb), Number(3), Number(4)});
  EXPECT_EQ(errors.Take(), "");
  const std::string debugText = DebugText();
  size_t warnings = 0;
  for (size_t at = debugText.find("out of order"); at != std::string::npos;
       at = debugText.find("out of order", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << debugText;
  const VertexBufferRecord* r = VertexBuffer_Get(int32_t(vb));
  float xy[2];
  uint32_t colour;
  // The position was written second but belongs first, so each element must land at its own
  // offset, whatever the order of the calls.
  std::memcpy(xy, r->data, 8);
  std::memcpy(&colour, r->data + 8, 4);
  EXPECT_EQ(xy[0], 3.0f);
  EXPECT_EQ(xy[1], 4.0f);
  EXPECT_EQ(colour, 0xFF0000FFu) << "alpha 1.5 gives 255";
  EXPECT_EQ(Call("vertex_get_number", {Number(vb)}), 1);

  Call("vertex_position", {Number(vb), Number(1), Number(1)});
  // The call before began a second vertex. Its colour is still missing, so a repeated position is
  // an error and does not start a third vertex.
  Call("vertex_position", {Number(vb), Number(1), Number(1)});
  EXPECT_EQ(errors.Take(),
            "VERTEX BUILDER: element already written, must write the whole vertex first\n\n|");
  // The second vertex has no colour yet, so the end is refused and the record keeps its format.
  // After the colour below, the same call succeeds.
  Call("vertex_end", {Number(vb)});
  EXPECT_EQ(errors.Take(), "Must finish writing vertex before end.|");
  EXPECT_NE(r->buildingFormatId, -1) << "still building";
  Call("vertex_colour", {Number(vb), Number(0), Number(-0.1)});
  // Skips the 12 bytes of the first vertex, then the 8 bytes of position in the second.
  std::memcpy(&colour, r->data + 12 + 8, 4);
  EXPECT_EQ(colour, 0x00000000u) << "alpha -0.1 gives 0";
  Call("vertex_end", {Number(vb)});
  EXPECT_EQ(errors.Take(), "");

  const double other = Call("vertex_create_buffer");
  // This buffer has never been begun or ended, so it is not ready to be drawn.
  Call("vertex_submit", {Number(other), Number(4), Number(-1)});
  EXPECT_EQ(errors.Take(), "vertex_submit: Must finish with vertex_end() before submitting.|");
  Call("vertex_create_buffer", {Number(1)});
  EXPECT_EQ(errors.Take(), "vertex_create_buffer: Illegal argument count|");
}

// A triangle list can be cut between triangles. In a strip each triangle shares two vertices with
// the one before, so a plain cut would lose triangles; a strip over the limit is not drawn at all.
TEST_F(VertexBufferTest, LargeListsAreDrawnInChunksAndLargeStripsRefused) {
  const double vb = Filled(30000);
  // Flushes and clears first, so the list below holds only the batches of this submission.
  VertexBuilder_Flush();
  BatchSizes().clear();
  Call("vertex_submit", {Number(vb), Number(kPrimTriangleList), Number(-1)});
  VertexBuilder_Flush();
  EXPECT_EQ(errors.Take(), "");
  // 16383 is 3 * 5461, so the cut falls between two triangles. The remaining 13617 vertices are
  // 4539 whole triangles.
  ASSERT_EQ(BatchSizes(), (std::vector<int32_t>{16383, 30000 - 16383}));

  VertexBuffer_Delete(int32_t(vb));
  const double strip = Filled(20000);
  // Filling does not draw, but the sizes of the first submission are still in the list and would
  // hide an empty result.
  BatchSizes().clear();
  Call("vertex_submit", {Number(strip), Number(kPrimTriangleStrip), Number(-1)});
  VertexBuilder_Flush();
  EXPECT_TRUE(BatchSizes().empty());
  EXPECT_NE(DebugText().find("vertex_submit()::size exceeds maximum allowable size\n"),
            std::string::npos);
}

// Freezing moves the vertices to the device and gives up the copy in memory. From then on the
// buffer can be drawn but not begun or frozen again.
TEST_F(VertexBufferTest, FrozenBuffersDrawFromTheDeviceAndRefuseChanges) {
  const double vb = Filled(6);
  EXPECT_EQ(Call("vertex_freeze", {Number(vb)}), 0);
  const VertexBufferRecord* r = VertexBuffer_Get(int32_t(vb));
  EXPECT_TRUE(r->frozen);
  // No bytes are left in memory, so later code must not read through this pointer for a frozen
  // buffer.
  EXPECT_EQ(r->data, nullptr);
  // A fan is refused by its primitive type, before anything is drawn.
  Call("vertex_submit", {Number(vb), Number(kPrimTriangleFan), Number(-1)});
  EXPECT_EQ(errors.Take(), "vertex_submit: Primitive type error.|");
  Call("vertex_begin", {Number(vb), Number(wide)});
  EXPECT_EQ(errors.Take(), "Illegal vertex buffer specified|");
  Call("vertex_freeze", {Number(vb)});
  EXPECT_EQ(errors.Take(), "vertex_freeze: Illegal vertex buffer specified.|");

  // Sets the draw count to zero, so the first submission makes it 1. After the device loss it must
  // still be 1.
  VertexBuilder_ResetStats();
  Call("vertex_submit", {Number(vb), Number(kPrimTriangleList), Number(-1)});
  EXPECT_EQ(VertexBuilder_GetStats().drawCalls, 1);
  // After a device loss the buffer draws nothing: its data is gone and is never read again.
  VertexBuffer_ReleaseDeviceBuffers();
  Call("vertex_submit", {Number(vb), Number(kPrimTriangleList), Number(-1)});
  EXPECT_EQ(VertexBuilder_GetStats().drawCalls, 1);
  EXPECT_EQ(errors.Take(), "");
  // The texture is checked even for a buffer that no longer has anything to draw, so a bad one is
  // still reported.
  Call("vertex_submit", {Number(vb), Number(kPrimTriangleList), Number(123456)});
  EXPECT_EQ(errors.Take(), "vertex_submit: Illegal texture supplied.|");
}

// Builds the same five vertices with each set of writers and compares the results. The checked
// buffer has to be filled before the switch, because a call by name uses whichever handler is
// bound at that moment.
TEST_F(VertexBufferTest, FastAndValidatingWritersWriteTheSameBytes) {
  const double checked = Filled(5);
  Runner_SetReleaseMode(false);  // off: the fast writers
  RunnerSteps defaults = RunnerSteps_Defaults();
  // The default startup step must be this very function; otherwise the test would exercise a
  // binding that startup does not use.
  ASSERT_EQ(defaults.bindVertexWriters, VertexBuffer_BindHandlers);
  defaults.bindVertexWriters(false);
  const double fast = Filled(5);
  const VertexBufferRecord* a = VertexBuffer_Get(int32_t(checked));
  const VertexBufferRecord* b = VertexBuffer_Get(int32_t(fast));
  ASSERT_EQ(a->writeOffset, b->writeOffset);
  EXPECT_EQ(a->vertexCount, b->vertexCount);
  // Compares only up to the write offset, 5 * 24 = 120 bytes. Whatever lies beyond it is not
  // vertex data.
  EXPECT_EQ(std::memcmp(a->data, b->data, a->writeOffset), 0);
  // The fast forms take no checks: a write to no buffer does nothing and reports nothing.
  Call("vertex_position", {Number(99), Number(1), Number(2)});
  EXPECT_EQ(errors.Take(), "");
  // Changing the mode is enough to bring the checks back, with no separate call to bind the
  // writers.
  Runner_SetReleaseMode(true);
  Call("vertex_position", {Number(99), Number(1), Number(2)});
  EXPECT_EQ(errors.Take(), "VERTEX BUILDER: Illegal vertex buffer specified.|");
}

TEST_F(VertexBufferTest, ReleaseModeRebindsTheFourteenWriters) {
  const char* names[] = {"vertex_position", "vertex_position_3d", "vertex_colour",
                         "vertex_color",    "vertex_argb",        "vertex_texcoord",
                         "vertex_normal",   "vertex_float1",      "vertex_float2",
                         "vertex_float3",   "vertex_float4",      "vertex_ubyte4",
                         "vertex_submit",   "vertex_freeze"};
  // Looks the handlers up again on every call, so the results before and after a rebinding can be
  // compared entry by entry.
  auto handlers = [&] {
    std::vector<BuiltinFunctionHandler> h;
    for (const char* n : names) {
      int32_t id = -1;
      Function_FindByName(n, &id);
      h.push_back(Function_Entry(id).handler);
    }
    return h;
  };
  const std::vector<BuiltinFunctionHandler> checked = handlers();
  VertexBuffer_BindHandlers(false);
  const std::vector<BuiltinFunctionHandler> fast = handlers();
  // Each name is checked on its own, so a writer left out of the rebinding is named in the
  // failure.
  for (size_t i = 0; i < fast.size(); ++i) EXPECT_NE(fast[i], checked[i]) << names[i];
  VertexBuffer_BindHandlers(true);
  EXPECT_EQ(handlers(), checked);
  int32_t first = -1, last = -1;
  Function_FindByName("vertex_create_buffer", &first);
  Function_FindByName("vertex_get_buffer_size", &last);
  // Ids are given in order of registration, so the distance between the first and last name counts
  // the built-ins between them, both ends included.
  EXPECT_EQ(last - first + 1, 23) << "23 built-ins";
}

TEST_F(VertexBufferTest, CopiesFromBuffersNeverReadPastTheSource) {
  const int32_t source = Buffer_Create(64, buffer_fixed, 1);
  ASSERT_TRUE(Buffer_Get(source));
  // Each byte holds its own offset, so the first byte of a copy tells where the copy started.
  for (int i = 0; i < 64; ++i) Buffer_Get(source)->Data()[i] = uint8_t(i);
  struct Case {
    double offset, count;
    bool made;
  };
  // Five vertices of 12 bytes from offset 60 want 60 bytes where 4 remain: the copy is made and
  // the rest is zero. A start before or beyond the source is refused, as is a negative count.
  // 300000000 vertices would take 3.6 billion bytes, more than a signed 32-bit size can hold.
  const Case cases[] = {{0, 5, true},     {60, 5, true},          {-4, 1, false},
                        {65, 1, false},   {0, -1, false},         {0, 300000000, false}};
  for (const Case& c : cases) {
    const double vb = Call("vertex_create_buffer_from_buffer_ext",
                           {Number(source), Number(small), Number(c.offset), Number(c.count)});
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " count " << c.count);
    if (!c.made) {
      // A refusal gives -1 along with the report, so there is no record to look at and the loop
      // moves on.
      EXPECT_EQ(vb, -1);
      EXPECT_EQ(errors.Take(), "vertex_create_buffer_from_buffer_ext: could not create vertex buffer|");
      continue;
    }
    ASSERT_GE(vb, 0);
    const VertexBufferRecord* r = VertexBuffer_Get(int32_t(vb));
    EXPECT_EQ(r->vertexCount, int32_t(c.count));
    EXPECT_EQ(r->data[0], uint8_t(c.offset));
    if (c.offset == 60) {
      EXPECT_EQ(r->data[4], 0) << "past the source: zero";
    }
  }
  // A wrap buffer goes on from its start.
  const int32_t ring = Buffer_Create(16, buffer_wrap, 1);
  // Values from 100 up mark the position in the ring. Offset 20 is 4 past one turn of 16, which
  // gives 104. The second vertex starts at 20 + 12 = 32, exactly two turns, which gives 100.
  for (int i = 0; i < 16; ++i) Buffer_Get(ring)->Data()[i] = uint8_t(100 + i);
  const double vb = Call("vertex_create_buffer_from_buffer_ext",
                         {Number(ring), Number(small), Number(20), Number(2)});
  ASSERT_GE(vb, 0);
  const VertexBufferRecord* r = VertexBuffer_Get(int32_t(vb));
  EXPECT_EQ(r->data[0], 104);
  EXPECT_EQ(r->data[12], 100) << "wrapped";

  // And back: a buffer from a vertex buffer holds its vertex bytes.
  const double filled = Filled(3);
  const double copy = Call("buffer_create_from_vertex_buffer", {Number(filled), Number(buffer_fixed), Number(1)});
  ASSERT_GE(copy, 0) << errors.Take();
  // Three wide vertices of 24 bytes make 72: the size follows the vertices written and not the
  // space reserved for them.
  EXPECT_EQ(Buffer_Get(int32_t(copy))->Size(), 72);
  EXPECT_EQ(std::memcmp(Buffer_Get(int32_t(copy))->Data(), VertexBuffer_Get(int32_t(filled))->data, 72), 0);
}

}  // namespace
