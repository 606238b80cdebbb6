// The script properties of evaluation nodes (transform writes rebuild the matrix, matrix and
// colour writes set the parameter bits, typed fields answer defaults on other tracks) and of
// sequence instances (clamped head, sign-only direction, the sequence setter's console lines,
// the element id that a removed element no longer answers).
#include <gtest/gtest.h>

#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "tests/runtime/Files/TimeLine/ScriptPropertyTestSupport.h"

namespace {

using namespace prop_test;

// The base class forgets cached prototypes before each test and frees the sequence tables after
// it, so member slots and sequence indices do not carry over.
class NodeInstancePropertiesTest : public PropertyTest {};

TEST_F(NodeInstancePropertiesTest, TransformWritesRebuildTheMatrixAndMatrixWritesSetTheirBits) {
  auto* node = new TrackEvalNode();
  EXPECT_STREQ(node->className, "SequenceEvalNode");
  // A position write rebuilds the matrix at once but leaves parameterMask at 0, in contrast to the
  // matrix write below.
  Write(node, "posx", Num(5));
  std::vector<double> m = Numbers(Read(node, "matrix"));
  ASSERT_EQ(m.size(), 16u);
  EXPECT_EQ(m[12], 5) << "translation row";
  EXPECT_EQ(m[0], 1);
  EXPECT_EQ(node->parameterMask, 0u);

  // Writing one element is enough to set the rotation, position and scale bits together.
  Write(node, "matrix", Num(9), 12);
  EXPECT_EQ(Number(node, "posx"), 5) << "the inputs are not read back from the matrix";
  EXPECT_EQ(node->parameterMask, PARAM_ROTATION | PARAM_POSITION | PARAM_SCALE);
  // Index 16 is one past the end. The write, the read and the array of the wrong length each make
  // one report, in this order, and the write and read texts differ in their first letter.
  Write(node, "matrix", Num(1), 16);
  Read(node, "matrix", 16);
  Write(node, "matrix", ArrayOf({Num(1)}));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Trying to access index 16 from an array with 16 elements",
                                              "trying to access index 16 from an array with 16 elements",
                                              "Invalid array passed to matrix property"}));
  // Origin and image index are recorded in valueFlags, as bit 0 and bit 3, not in parameterMask.
  Write(node, "xorigin", Num(2));
  EXPECT_EQ(node->valueFlags & 1, 1);
  Write(node, "imageindex", Num(3));
  EXPECT_EQ(node->valueFlags & 8, 8);
}

TEST_F(NodeInstancePropertiesTest, ColoursAreAlphaRedGreenBlueAndWholeWritesSetTheBlendBit) {
  auto* node = new TrackEvalNode();
  // The number is split into bytes from the top: 0x00 gives 0, 0xFF gives 1, 0x80 gives 128/255
  // and 0x00 gives 0. The expected fraction is rounded to float first because the comparison is
  // exact.
  Write(node, "colormultiply", Num(0xFF8000));
  EXPECT_EQ(Numbers(Read(node, "colourmultiply")), (std::vector<double>{0, 1, float(128 / 255.0), 0}));
  EXPECT_EQ(node->parameterMask, PARAM_BLEND_MULTIPLY);
  // Written under one spelling and read under the other, so both names must reach the same colour.
  Write(node, "colourmultiply", ArrayOf({Num(1), Num(0.5), Num(0.5), Num(0.5)}));
  EXPECT_EQ(Numbers(Read(node, "colormultiply")), (std::vector<double>{1, 0.5, 0.5, 0.5}));

  // Script index 3 lands in colourAdd[2], so the stored order differs from the script's. A write
  // to one element leaves the blend bit clear; the whole-array write below sets it.
  Write(node, "coloradd", Num(0.25), 3);
  EXPECT_EQ(node->colourAdd[2], 0.25f) << "blue";
  EXPECT_EQ(node->parameterMask & PARAM_BLEND_ADD, 0u);
  Write(node, "colouradd", ArrayOf({Num(1), Num(0), Num(0), Num(0)}));
  EXPECT_NE(node->parameterMask & PARAM_BLEND_ADD, 0u);
  // Arrays that are too short, even empty, are refused with a report, which uses the color
  // spelling of the property.
  Write(node, "coloradd", ArrayOf({Num(1)}));
  Write(node, "colormultiply", ArrayOf({}));
  Write(node, "coloradd", Num(0), 4);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Invalid array passed to colorAdd property",
                                              "Invalid array passed to colorMultiply property",
                                              "Trying to access index 4 from an array with 4 elements"}));
}

TEST_F(NodeInstancePropertiesTest, TypedFieldsAnswerDefaultsOnOtherTracks) {
  auto* node = new TrackEvalNode();
  EXPECT_EQ(Number(node, "spriteIndex"), -1) << "no track";
  // The default differs by field: -4 for the instance, -1 for the sprite.
  EXPECT_EQ(Number(node, "instanceID"), -4);
  node->track = Track_Create(TRACK_AUDIO);
  // Both fields are filled directly, past the script setters. On an audio track the sound reads
  // back as 3, while the sprite answers -1 although the node holds 2.
  node->soundIndex = 3;
  node->spriteIndex = 2;
  EXPECT_EQ(Number(node, "soundIndex"), 3);
  EXPECT_EQ(Number(node, "spriteIndex"), -1);
  EXPECT_EQ(Object(Read(node, "track")), node->track);
  EXPECT_EQ(Number(node, "parent"), -1);
  EXPECT_TRUE(Objects(Read(node, "activeTracks")).empty());
  // This write is dropped silently: the next Take expects a single report, and that one belongs to
  // the spriteIndex write.
  Write(node, "characterSpacing", Num(4));
  EXPECT_EQ(node->characterSpacing, 0) << "ignored off a text track";
  EXPECT_EQ(Number(node, "characterSpacing"), -1);
  node->track = Track_Create(TRACK_TEXT);
  Write(node, "frameSizeY", Num(4));
  EXPECT_EQ(Number(node, "frameSizeY"), 4);
  // Bit 20 matches the parameter id that the name frameSize maps to.
  EXPECT_NE(node->parameterMask & (1u << 20), 0u);
  Write(node, "spriteIndex", Num(1));
  EXPECT_EQ(Take(), std::vector<std::string>{"Unable to set property"});

  auto* child = new TrackEvalNode();
  // activeTracks is a plain node pointer, so one linked child reads as an array of one element and
  // index 1 is already out of range.
  node->activeTracks = child;
  EXPECT_EQ(Object(Read(node, "activeTracks", 0)), child);
  Read(node, "activeTracks", 1);
  EXPECT_EQ(Take(), std::vector<std::string>{"trying to access index 1 from an array with 1 elements"});
}

TEST_F(NodeInstancePropertiesTest, InstanceHeadDirectionVolumeAndSequence) {
  CSequence* sequence = CSequenceManager::CreateSequence();
  sequence->length = 60;
  CSequenceInstance* instance = CSequenceManager::CreateInstance();
  EXPECT_STREQ(instance->className, "SequenceInstance");
  instance->sequenceIndex = sequence->index;
  // The head is clamped to the range from 0 to the length of 60, and the write moves previousHead
  // along with it.
  Write(instance, "headPosition", Num(-5));
  EXPECT_EQ(Number(instance, "headPosition"), 0);
  Write(instance, "headPosition", Num(1e9));
  EXPECT_EQ(instance->headPosition, 60);
  EXPECT_EQ(instance->previousHead, 60);
  // A small negative number is stored as -1. Writing 0 has no sign to take, so the direction stays
  // at -1.
  Write(instance, "headDirection", Num(-0.1));
  Write(instance, "headDirection", Num(0));
  EXPECT_EQ(Number(instance, "headDirection"), -1);
  // Volume has a lower limit of 0, but 3 is kept, so it is not capped at 1.
  Write(instance, "volume", Num(-1));
  EXPECT_EQ(Number(instance, "volume"), 0);
  Write(instance, "volume", Num(3));
  EXPECT_EQ(Number(instance, "volume"), 3);
  Write(instance, "paused", Num(1));
  EXPECT_EQ(Take(), std::vector<std::string>{"Unable to set property"});
  EXPECT_EQ(Number(instance, "async_load"), -1);
  EXPECT_EQ(Number(instance, "event_data"), -1);

  // Each write leaves one console line, in this order: an index without a sequence, an object of
  // the wrong kind, and an accepted sequence. Success is logged as well.
  Write(instance, "sequence", Num(9999));
  Write(instance, "sequence", Obj(instance));
  Write(instance, "sequence", Obj(sequence));
  EXPECT_EQ(TakeConsole(), "sequence property - specified sequence does not exist\n"
                           "sequence property - specified object is not a sequence\n"
                           "setting sequence ID " + std::to_string(sequence->index) + "!!!\n");
  EXPECT_EQ(Object(Read(instance, "sequence")), sequence);
  EXPECT_TRUE(Take().empty()) << "the sequence setter raises no script error";
  // No sequence exists at index 40, so there is no length to clamp to and the next head write is
  // stored as given.
  instance->sequenceIndex = 40;
  EXPECT_EQ(Number(instance, "sequence"), 40) << "an empty slot reads as the index";
  Write(instance, "headPosition", Num(1e9));
  EXPECT_EQ(instance->headPosition, 1e9f);
}

TEST_F(NodeInstancePropertiesTest, ElementIdIsCachedAndARemovedElementAnswersMinusOne) {
  CSequenceInstance* instance = CSequenceManager::CreateInstance();
  EXPECT_EQ(Number(instance, "elementID"), -1) << "no room";
  auto* room = new CRoom();
  Run_CurrentRoom = room;
  CLayer* layer = Layer_Create(room, 0, "Sequence");
  CLayerSequenceElement* element = Layer_AllocSequenceElement();
  // The element refers to its instance by index, and this link is what leads from the instance to
  // the element's id.
  element->sequenceInstance = instance->index;
  const int32_t id = Layer_AddElement(room, layer, element, false);
  EXPECT_EQ(Number(instance, "elementID"), id);
  // The first read stored the id in the instance; the read after it must give the same answer.
  EXPECT_EQ(instance->elementID, id);
  EXPECT_EQ(Number(instance, "elementID"), id);
  // With the link cleared and the element destroyed, the stored id must not be answered any more:
  // the read gives -1 and resets the cached field too.
  element->sequenceInstance = -1;
  Layer_DestroyElement(room, id, false, false);
  EXPECT_EQ(Number(instance, "elementID"), -1);
  EXPECT_EQ(instance->elementID, -1);
  Layer_Destroy(room, layer->id);
  // The global is cleared before the room is deleted, so it does not point at freed memory in
  // later tests.
  Run_CurrentRoom = nullptr;
  delete room;
  Layer_FreePools();
}

}  // namespace
