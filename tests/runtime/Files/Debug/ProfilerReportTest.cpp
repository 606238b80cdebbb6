// The profiler's block for the debugger's status reply, byte for byte, with and without frame
// records, and the fresh collection that follows it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Debug/Profiler.h"
#include "tests/runtime/Files/Debug/ProfilerTestClock.h"

namespace {

using profiler_test::g_Clock;

// The expected bytes, little-endian.
struct Bytes {
  std::vector<uint8_t> data;
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Bytes& I32(int32_t v) { return U32(uint32_t(v)); }
  Bytes& F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
  }
};

std::vector<uint8_t> Written(const IBuffer& buffer) {
  return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Position());
}

// One frame: a step from 1010 to 1040 holding a step-event pass from 1012 to 1017, frame from
// 1000 to 1050.
void ProfileOneFrame() {
  g_Clock.now = 1000;
  Profiler::StartFrame();
  g_Clock.now = 1010;
  Profiler::BeginStep();
  g_Clock.now = 1012;
  Profiler::BeginMarker(6, 4);
  g_Clock.now = 1017;
  Profiler::EndMarker();
  g_Clock.now = 1040;
  Profiler::EndStep();
  g_Clock.now = 1050;
  Profiler::EndFrame();
}

// The tree of ProfileOneFrame as the block lists it: (number, calls, total, first child, next
// sibling) per node.
void OneFrameNodes(Bytes* expected) {
  expected->U32(0).U32(0).U32(0).I32(1).I32(-1);
  expected->U32(600021).U32(1).U32(30).I32(2).I32(-1);
  expected->U32(600004).U32(1).U32(5).I32(-1).I32(-1);
}

TEST(ProfilerReportTest, TheBlockCarriesTotalsAndNodesAndRestartsTheCollection) {
  profiler_test::Begin(true);
  ProfileOneFrame();
  IBuffer buffer(16, buffer_grow, 1);
  Profiler::WriteToBuffer(&buffer);
  Bytes expected;
  expected.I32(1).F32(0.05f).F32(0.03f).F32(0.0f).I32(3);
  OneFrameNodes(&expected);
  expected.U32(0);  // no frame records in version-2 data
  EXPECT_EQ(Written(buffer), expected.data);

  // A fresh collection: nothing counted, so the next hand-over is a lone 0.
  const ProfilerState& s = Profiler::State();
  EXPECT_EQ(s.frameCount, 0);
  EXPECT_EQ(Profiler::Tree().nodeCount, 1);
  EXPECT_EQ(s.stepTimeTotal, 0u);
  buffer.Seek(0, 0);
  Profiler::WriteToBuffer(&buffer);
  EXPECT_EQ(Written(buffer), Bytes().I32(0).data);
  profiler_test::End();
}

TEST(ProfilerReportTest, FrameRecordsFollowTheBlockAndALoneRootHasNoTriples) {
  profiler_test::Begin(false);  // older data without a dump file records frames
  ASSERT_TRUE(Profiler::State().recordFrames);
  ProfileOneFrame();
  g_Clock.now = 2000;  // a frame that opens nothing
  Profiler::StartFrame();
  g_Clock.now = 2007;
  Profiler::EndFrame();
  IBuffer buffer(16, buffer_grow, 1);
  Profiler::WriteToBuffer(&buffer);
  Bytes expected;
  expected.I32(2).F32(0.057f).F32(0.03f).F32(1.0f).I32(3);
  OneFrameNodes(&expected);
  expected.U32(1);
  // Frame 1: time, step, 3 nodes, then (number, frame time, sibling << 16 | child) per node.
  expected.U32(50).U32(30).U32(3);
  expected.U32(0).U32(0).U32(0xFFFF0001u);
  expected.U32(600021).U32(30).U32(0xFFFF0002u);
  expected.U32(600004).U32(5).U32(0xFFFFFFFFu);
  // Frame 2 ran no step: the last step time stands; it still sees the collection's three nodes.
  expected.U32(7).U32(30).U32(3);
  expected.U32(0).U32(0).U32(0xFFFF0001u);
  expected.U32(600021).U32(0).U32(0xFFFF0002u);
  expected.U32(600004).U32(0).U32(0xFFFFFFFFu);
  EXPECT_EQ(Written(buffer), expected.data);
  EXPECT_EQ(Profiler::State().frameWordCount, 0);

  // After the hand-over the tree is a lone root: its record has a node count of 1 and no triples.
  g_Clock.now = 3000;
  Profiler::StartFrame();
  g_Clock.now = 3004;
  Profiler::EndFrame();
  buffer.Seek(0, 0);
  Profiler::WriteToBuffer(&buffer);
  Bytes lone;
  lone.I32(1).F32(0.004f).F32(0.0f).F32(1.0f).I32(1).U32(1).U32(4).U32(30).U32(1);
  EXPECT_EQ(Written(buffer), lone.data);
  profiler_test::End();
}

TEST(ProfilerReportTest, AHandOverInsideAFrameOrBeforeAnyFrameIsALoneZero) {
  profiler_test::Begin(true);
  IBuffer buffer(16, buffer_grow, 1);
  Profiler::WriteToBuffer(&buffer);  // no frame yet
  EXPECT_EQ(Written(buffer), Bytes().I32(0).data);
  ProfileOneFrame();
  Profiler::StartFrame();  // the next frame is open
  buffer.Seek(0, 0);
  Profiler::WriteToBuffer(&buffer);
  EXPECT_EQ(Written(buffer), Bytes().I32(0).data);
  EXPECT_EQ(Profiler::State().frameCount, 1);  // nothing reset
  EXPECT_EQ(Profiler::Tree().nodeCount, 3);
  profiler_test::End();
}

}  // namespace
