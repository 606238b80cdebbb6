// The input layer: the definition and its bit widths, packing and decoding of one player's
// bytes, pressed and released against the previous frame, and the definitions it refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "RollbackTestSupport.h"
#include "RollbackTestWorld.h"

using namespace rollback_test;

namespace {

// Checks how an input definition becomes bit positions, how one player's bytes are packed, and how
// they read back as a struct. A test defines the input, allocates blocks for its players, then
// alternates Frame, which fills the current block and rotates it, with Read, which decodes the
// newest frame. Allocation has to follow the definition, since the definition sets the block size.
// Pressed and released compare with the previous frame, so the sequence of Frame calls matters as
// much as their bytes.
class RollbackInputTest : public SessionWorld {
 protected:
  // Player 0's bytes for this frame, then the frame's rotation.
  static void Frame(std::vector<uint8_t> bytes) {
    std::vector<uint8_t>& block = RollbackInput_CurrentBlock();
    // A wrong size returns here before the copy could overrun the block; it ends this helper only,
    // not the test that called it.
    ASSERT_EQ(block.size(), bytes.size());
    std::memcpy(block.data(), bytes.data(), bytes.size());
    RollbackInput_Rotate();
  }

  static RValue Read(int32_t player = 0) {
    // The struct pointer is wrapped by hand so that MemberReal and RValue_FreeIfRef accept it; the
    // caller frees the value.
    RValue value{};
    value.obj = RollbackInput_GetStruct(player, false);
    value.flags = 0;
    value.kind = KIND_STRUCT;
    return value;
  }

  void Define(std::initializer_list<Member> members) {
    RValue definition = MakeStruct(members);
    RollbackInput_Define(RValue_AsObject(&definition));
    RValue_FreeIfRef(&definition);
  }
};

TEST_F(RollbackInputTest, TheDefaultTwelveNamesPackIntoTwoBytesByCode) {
  RollbackInput_SetDefaults();
  EXPECT_EQ(RollbackInput_BytesPerPlayer(), 2);
  std::string order;
  for (const RollbackInputDef& entry : RollbackInput_Definition()) order += entry.name + " ";
  // This order is also the bit order: space is bit 0, left bit 1 and z bit 11. Twelve single bits
  // round up to two bytes.
  EXPECT_EQ(order, "space left up right down a c d s w x z ");
  RollbackInput_Allocate(1);
  Frame({0x02, 0x00});  // bit 1: left held
  RValue first = Read();
  EXPECT_EQ(MemberReal(first, "left"), 1);
  EXPECT_EQ(MemberReal(first, "left_pressed"), 1);
  EXPECT_EQ(MemberReal(first, "left_released"), 0);
  EXPECT_EQ(MemberReal(first, "z"), 0);
  // The same byte again makes left held, not newly pressed, because the previous frame had the bit
  // set too.
  Frame({0x02, 0x00});
  RValue held = Read();
  EXPECT_EQ(MemberReal(held, "left_pressed"), 0);
  // 0x08 in the second byte is bit 8 + 3 = 11.
  Frame({0x00, 0x08});  // left let go; bit 11 (z) held
  RValue after = Read();
  EXPECT_EQ(MemberReal(after, "left"), 0);
  EXPECT_EQ(MemberReal(after, "left_released"), 1);
  EXPECT_EQ(MemberReal(after, "z"), 1);
  for (RValue* v : {&first, &held, &after}) RValue_FreeIfRef(v);
  // A definition made before stays.
  Define({{"jump", {32}}});
  RollbackInput_SetDefaults();
  EXPECT_EQ(RollbackInput_Definition().size(), 1u);
}

TEST_F(RollbackInputTest, AnalogueValuesPackToTheirWidthsAndReadBack) {
  struct Case {
    const char* what;
    uint32_t packed, expected;
  };
  // A trigger maps 0 to 1 onto 0 to 250, which fits 8 bits. An axis maps -1 to 1 onto 0 to 500
  // with its centre at 250, which needs the ninth bit.
  const Case packing[] = {{"trigger held fully", RollbackInput_PackTrigger(1.0f), 250},
                          {"trigger released", RollbackInput_PackTrigger(0.0f), 0},
                          {"axis at -1", RollbackInput_PackAxis(-1.0f), 0},
                          {"axis at 0", RollbackInput_PackAxis(0.0f), 250},
                          {"axis at 1", RollbackInput_PackAxis(1.0f), 500}};
  for (const Case& c : packing) EXPECT_EQ(c.packed, c.expected) << c.what;
  EXPECT_EQ(RollbackInput_Width(32775), 8);
  EXPECT_EQ(RollbackInput_Width(32785), 9);
  EXPECT_EQ(RollbackInput_Width(40960), 32);
  EXPECT_EQ(RollbackInput_Width(40962), 14);
  EXPECT_EQ(RollbackInput_Width(65), 1);

  // By code: trig 8 bits, axis 9, room y 32, window x 14: 63 bits, 8 bytes.
  Define({{"trig", {32775}}, {"axis", {32785}}, {"mx", {40962}}, {"my", {40961}}});
  ASSERT_EQ(RollbackInput_BytesPerPlayer(), 8);
  RollbackInput_Allocate(1);
  std::vector<uint8_t> bytes(8, 0);
  // Each offset is the sum of the widths before it: 0, 8, 8 + 9 = 17 and 17 + 32 = 49. The same
  // 250 reads as 1.0 from the trigger and as 0.0 from the axis.
  RollbackInput_PutBits(bytes.data(), 0, 8, 250);
  RollbackInput_PutBits(bytes.data(), 8, 9, 250);
  RollbackInput_PutBits(bytes.data(), 17, 32, uint32_t(-20));
  // 16385 is 16384 + 1, and 14 bits hold values below 16384, so 1 is left.
  RollbackInput_PutBits(bytes.data(), 49, 14, 16385);  // window x 16385 keeps its low 14 bits
  Frame(bytes);
  RValue read = Read();
  EXPECT_EQ(MemberReal(read, "trig"), 1.0);
  EXPECT_EQ(MemberReal(read, "axis"), 0.0);
  EXPECT_EQ(MemberReal(read, "mx"), 1.0);
  EXPECT_EQ(MemberReal(read, "my"), -20.0) << "a room coordinate keeps its sign";
  RValue_FreeIfRef(&read);
}

TEST_F(RollbackInputTest, OneNameOverSeveralKeysCombinesThem) {
  // Both keys keep a bit of their own, 32 as bit 0 and 87 as bit 1; they are merged only when the
  // struct is read.
  Define({{"jump", {32, 87}, true}});
  ASSERT_EQ(RollbackInput_BytesPerPlayer(), 1);
  RollbackInput_Allocate(1);
  Frame({0x02});  // 87 (second by code) held
  RValue first = Read();
  EXPECT_EQ(MemberReal(first, "jump"), 1);
  EXPECT_EQ(MemberReal(first, "jump_pressed"), 1);
  Frame({0x03});  // 32 pressed too
  RValue both = Read();
  EXPECT_EQ(MemberReal(both, "jump"), 1);
  EXPECT_EQ(MemberReal(both, "jump_pressed"), 1) << "either bit going from 0 to 1 presses";
  Frame({0x00});
  RValue none = Read();
  EXPECT_EQ(MemberReal(none, "jump"), 0);
  EXPECT_EQ(MemberReal(none, "jump_released"), 1);
  for (RValue* v : {&first, &both, &none}) RValue_FreeIfRef(v);
}

TEST_F(RollbackInputTest, RefusedDefinitionsAndReads) {
  RValue empty = MakeStruct({});
  RollbackInput_Define(RValue_AsObject(&empty));
  RollbackInput_DefineMock(2, RValue_AsObject(&empty));
  RValue_FreeIfRef(&empty);
  // The clash is between two names, so a code has to be unique across the whole definition and not
  // just within one entry.
  Define({{"jump", {32}}, {"again", {32}}});
  RValue text = MakeStruct({});
  RValue word{};
  RValue_InitString(&word, "up");
  RValue_AsObject(&text)->SetMemberValue("bad", &word, kFlags);
  RValue_FreeIfRef(&word);
  RollbackInput_Define(RValue_AsObject(&text));
  RValue_FreeIfRef(&text);
  // An empty array of codes adds no report: the expected list goes from the label bad straight to
  // the player_id.
  Define({{"mixed", {}, true}});
  RollbackInput_Allocate(2);
  RValue outside = Read(2);
  EXPECT_EQ(RValue_Kind(&outside), KIND_STRUCT) << "an empty struct all the same";
  RValue_FreeIfRef(&outside);
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "Empty input definition.",
                           "Empty mock input definition for player_id 2.",
                           "Input definition contains constant 32 twice which is not allowed.",
                           "Input definition with label bad is not a real value or array of reals.",
                           "Input player_id 2 is out of range.",
                       }));
}

TEST_F(RollbackInputTest, DefinitionsWiderThanTheBackendsRecordAreRefused) {
  Define({{"a", {40960}}, {"b", {40961}}, {"c", {40962}}, {"d", {40963}}});
  // The widths 32 + 32 + 14 + 14 make 92 bits, which round up to 12 bytes.
  EXPECT_EQ(RollbackInput_BytesPerPlayer(), 12);
  // Coordinates, triggers and axes take 144 bits; 100 keys make 244, more than the 240 of one
  // player's record.
  std::vector<double> analogue = {40960, 40961, 40962, 40963, 32775, 32776, 32785, 32786, 32787, 32788};
  std::vector<double> keys;
  // Each key takes one bit, so 144 + 100 = 244 bits. The limit of 240 bits is 30 bytes.
  for (int key = 0; key < 100; ++key) keys.push_back(key);
  RValue wide = MakeStruct({{"analogue", analogue, true}, {"keys", keys, true}});
  RollbackInput_Define(RValue_AsObject(&wide));
  RValue_FreeIfRef(&wide);
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{"Input definition of 244 bits is more than the 240 bits a player's input can hold."}));
  // The width check comes before anything is replaced, so a refused definition leaves both the
  // byte count and the four entries as they were.
  EXPECT_EQ(RollbackInput_BytesPerPlayer(), 12) << "the earlier definition stays";
  EXPECT_EQ(RollbackInput_Definition().size(), 4u);
}

}  // namespace
