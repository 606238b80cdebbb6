// The instance save record: its layout, the clamped path positions, the on-layer bit that stays
// the instance's own, script variables, and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "InstanceTestWorld.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueTestSupport.h"

namespace {

// Byte offsets in the record.
constexpr int32_t kHasPathAt = 172;
// The member count is the last word here, at 180. With a path the same offset holds the path
// position, so kPathPositionAt is valid only when the path flag is set.
constexpr int32_t kRecordWithoutPath = 184;
constexpr int32_t kPathPositionAt = 180;

// Copied bytewise, so the offset need not suit the alignment of a word. The caller keeps the whole
// word inside the written bytes.
int32_t WordAt(IBuffer& buffer, int32_t at) {
  int32_t word;
  std::memcpy(&word, buffer.Data() + at, 4);
  return word;
}

void SetWordAt(IBuffer& buffer, int32_t at, int32_t word) { std::memcpy(buffer.Data() + at, &word, 4); }

class InstanceSaveRecordTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    Define(0, "obj_hero");
  }

  // Starts with id 0, which a successful load replaces. The caller deletes it.
  CInstance* Fresh() { return new CInstance(0, 0, 0, 0); }
};

TEST_F(InstanceSaveRecordTest, AnInstanceWithoutPathOrVariablesWritesZerosAfterItsAlarms) {
  CInstance source(12, 34, 100007, 0);
  source.SetAlarm(11, 9);
  // Smaller than the 184 bytes of the record, so saving also has to make the buffer grow.
  IBuffer buffer(64, buffer_grow, 1);
  source.SaveState(&buffer);
  EXPECT_EQ(buffer.UsedSize(), kRecordWithoutPath);
  EXPECT_EQ(WordAt(buffer, 0), 100007);
  EXPECT_EQ(WordAt(buffer, kHasPathAt - 4), 9) << "alarm 11 comes right before the path flag";
  EXPECT_EQ(WordAt(buffer, kHasPathAt), 0);
  EXPECT_EQ(WordAt(buffer, kRecordWithoutPath - 4), 0) << "member count";

  // Saving leaves the position behind the record, and loading reads from the current position.
  buffer.Seek(0, 0);
  CInstance* loaded = Fresh();
  ASSERT_TRUE(loaded->LoadState(&buffer, false));
  EXPECT_EQ(loaded->id, 100007);
  EXPECT_FLOAT_EQ(loaded->x, 12);
  EXPECT_FLOAT_EQ(loaded->ystart, 34);
  EXPECT_EQ(loaded->GetAlarm(11), 9);
  EXPECT_EQ(loaded->pathState, nullptr);
  // Loading must stop exactly where saving did, or a record stored behind this one would be read
  // from the wrong place.
  EXPECT_EQ(buffer.Position(), kRecordWithoutPath);
  delete loaded;
}

TEST_F(InstanceSaveRecordTest, PathPositionsAreClampedAndTheOnLayerBitStaysTheInstancesOwn) {
  CInstance source(0, 0, 100001, 0);
  // Gives the source a path state, so the path flag is set and the position is written.
  source.SetPathPosition(0.5f);
  source.instanceFlags |= INSTANCE_ON_LAYER;
  IBuffer buffer(64, buffer_grow, 1);
  source.SaveState(&buffer);
  // Patched into the saved bytes, so the value out of range is certain to reach LoadState, which
  // brings it down to 1.
  float beyond = 1.5f;
  std::memcpy(buffer.Data() + kPathPositionAt, &beyond, 4);

  buffer.Seek(0, 0);
  CInstance* loaded = Fresh();
  // The record carries the bit set and the receiver has it cleared, so the check below shows which
  // of the two wins.
  loaded->instanceFlags &= ~INSTANCE_ON_LAYER;
  ASSERT_TRUE(loaded->LoadState(&buffer, false));
  ASSERT_NE(loaded->pathState, nullptr);
  EXPECT_FLOAT_EQ(loaded->pathState->path_position, 1.0f);
  EXPECT_EQ(loaded->instanceFlags & INSTANCE_ON_LAYER, 0u);
  delete loaded;
}

TEST_F(InstanceSaveRecordTest, ScriptVariablesComeBackAndAreMadeWhenMissing) {
  CInstance source(0, 0, 100001, 0);
  value_test::Value hp = value_test::Number(7);
  value_test::Value name = value_test::String("Ada");
  source.SetMemberValue("hp", &hp, 0);
  source.SetMemberValue("name", &name, 0);
  IBuffer buffer(64, buffer_grow, 1);
  source.SaveState(&buffer);
  EXPECT_EQ(WordAt(buffer, kRecordWithoutPath - 4), 2);

  buffer.Seek(0, 0);
  // The new instance has neither variable, so loading has to create both before it can fill them.
  CInstance* loaded = Fresh();
  ASSERT_TRUE(loaded->LoadState(&buffer, false));
  EXPECT_EQ(loaded->FindOwnMemberByName("hp")->real, 7.0);
  EXPECT_EQ(value_test::TextOf(loaded->FindOwnMemberByName("name")), "Ada");
  delete loaded;
}

TEST_F(InstanceSaveRecordTest, ADamagedRecordIsRefused) {
  CInstance source(0, 0, 100001, 0);
  value_test::Value hp = value_test::Number(7);
  source.SetMemberValue("hp", &hp, 0);
  IBuffer good(64, buffer_grow, 1);
  source.SaveState(&good);
  // The good bytes are kept apart, so each case starts from an undamaged record and carries only
  // its own fault.
  const std::vector<uint8_t> bytes(good.Data(), good.Data() + good.UsedSize());

  struct Case {
    const char* what;
    int32_t length;      // bytes kept
    int32_t patchAt;     // -1: none
    int32_t patchWord;
  };
  // The two cuts end the data early, one inside the first 184 bytes and one 3 bytes before the
  // end. The patches keep the full length but announce something false: 1000 members where there
  // is one, a slot id below 0 in the first word behind the count, or a path state that was not
  // written.
  const Case cases[] = {
      {"cut in the fields", 40, -1, 0},
      {"cut in the member value", int32_t(bytes.size()) - 3, -1, 0},
      {"a member count past the end", int32_t(bytes.size()), kRecordWithoutPath - 4, 1000},
      {"a negative slot id", int32_t(bytes.size()), kRecordWithoutPath, -5},
      {"a path flag with no path state", int32_t(bytes.size()), kHasPathAt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IBuffer buffer(64, buffer_grow, 1);
    // Only the bytes kept are written, so the buffer's used size ends where the damaged record
    // does.
    buffer.WriteBytes(bytes.data(), c.length, 1);
    if (c.patchAt >= 0) SetWordAt(buffer, c.patchAt, c.patchWord);
    buffer.Seek(0, 0);
    CInstance* loaded = Fresh();
    EXPECT_FALSE(loaded->LoadState(&buffer, false));
    // A refused load may have filled part of the instance, and it must still be possible to delete
    // it.
    delete loaded;
  }
}

}  // namespace
