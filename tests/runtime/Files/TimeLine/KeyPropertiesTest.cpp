// The script properties of keyframes, channel keys and keyframe stores: channels sorted by
// channel on a whole read and in slot order by index, replacement with one key per channel of
// the keyframe's own kind, colours in script order, curve and sequence links, text alignment and
// event names.
#include <gtest/gtest.h>

#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "tests/runtime/Files/TimeLine/ScriptPropertyTestSupport.h"
#include "tests/runtime/Files/TimeLine/SequenceTestBuild.h"

namespace {

using namespace prop_test;

// Uses the shared property fixture unchanged. The tests write and read through script names, then
// compare Take() with the messages expected since the previous Take(), so a message left
// uncollected shows up in the next comparison.
class KeyPropertiesTest : public PropertyTest {};

// Sets the channel field directly, before the key joins a keyframe, because the keyframe files a
// key under the channel it has at the time of the write.
CRealTrackKey* RealKey(int32_t channel) {
  auto* key = new CRealTrackKey();
  key->channel = channel;
  return key;
}

TEST_F(KeyPropertiesTest, ChannelsReadSortedWholeAndInSlotOrderByIndex) {
  auto* keyframe = new Keyframe<CRealTrackKey>();
  EXPECT_STREQ(keyframe->className, "SequenceKeyframe");
  CRealTrackKey* k3 = RealKey(3);
  CRealTrackKey* k0 = RealKey(0);
  CRealTrackKey* k1 = RealKey(1);
  // Written as 3, 0, 1 and read back whole as 0, 1, 3.
  Write(keyframe, "channels", ArrayOfObjects({k3, k0, k1}));
  EXPECT_EQ(Objects(Read(keyframe, "channels")), (std::vector<KVObjectBase*>{k0, k1, k3}));
  // An index follows the channel map's own slot order, so element 0 is whatever GetFirstChannel
  // finds and need not be k0.
  EXPECT_EQ(Object(Read(keyframe, "channels", 0)), keyframe->GetFirstChannel()->value);
  Read(keyframe, "channels", 3);
  EXPECT_EQ(Take(), std::vector<std::string>{"trying to access index 3 from an array with 3 elements"});

  // One key per channel, the later one winning; setting a key's channel does not move it.
  CRealTrackKey* a = RealKey(2);
  CRealTrackKey* b = RealKey(2);
  // Replaces all three earlier keys as well: only b is left under channel 2.
  Write(keyframe, "channels", ArrayOfObjects({a, b}));
  EXPECT_EQ(Objects(Read(keyframe, "channels")), std::vector<KVObjectBase*>{b});
  Write(b, "channel", Num(7));
  // The map keeps the key under 2 although its field now says 7.
  EXPECT_EQ(keyframe->channels->Find(2)->value, b);

  // Keys of another kind would be read as real keys: refused like any other value.
  Write(keyframe, "channels", ArrayOf({Obj(a), Obj(new CGraphicTrackKey())}));
  Write(keyframe, "channels", ArrayOf({Num(1)}));
  Write(keyframe, "channels", ArrayOfObjects({a}), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Entry 1 in array passed to channels property is not an keyframe channel",
                                              "Entry 0 in array passed to channels property is not an keyframe channel",
                                              "Can't currently set an individual element of the channels property"}));
  EXPECT_EQ(keyframe->ChannelCount(), 1);

  Write(keyframe, "frame", Num(4.5));
  Write(keyframe, "stretch", Num(1));
  EXPECT_EQ(keyframe->frame, 4.5f);
  EXPECT_TRUE(keyframe->stretch);
  Write(keyframe, "frame", Num(1), 0);
  EXPECT_EQ(Take(), std::vector<std::string>{"trying to index a property which is not an array"});
}

TEST_F(KeyPropertiesTest, ColourKeysReadAlphaRedGreenBlueAndWritesClearTheCurveLink) {
  auto* key = new CColorTrackKey();
  EXPECT_STREQ(key->className, "SequenceColourKeyframeData");
  // Packed from the top byte down as alpha, blue, green, red, while scripts see alpha, red, green,
  // blue.
  key->colour = 0x80FF0000u;  // alpha 128, blue 255
  // The components pass through float, so the expected alpha is rounded to float too; 128 / 255.0
  // as a double would not compare equal.
  EXPECT_EQ(Numbers(Read(key, "colour")),
            (std::vector<double>{float(128 / 255.0), 0, 0, 1}));
  // Both spellings name the same property, and index 0 is alpha.
  EXPECT_EQ(AsNumber(Read(key, "color", 0)), float(128 / 255.0));
  Read(key, "colour", 4);
  EXPECT_EQ(Take(), std::vector<std::string>{"trying to access index 4 from an array with 4 elements"});

  CAnimCurve* curve = CSequenceManager::CreateAnimCurve();
  Write(key, "curve", Num(curve->index));
  EXPECT_EQ(Object(Read(key, "curve")), curve);
  // Alpha 1 and red 1 fill the top and bottom bytes, giving 0xFF0000FF. Setting a fixed colour
  // also drops the curve link, which then reads as -1.
  Write(key, "colour", ArrayOf({Num(1), Num(1), Num(0), Num(0)}));
  EXPECT_EQ(key->colour, 0xFF0000FFu) << "opaque red";
  EXPECT_EQ(Number(key, "curve"), -1);
  // A plain number is stored as the packed value itself, so 255 means full red with alpha 0.
  Write(key, "colour", Num(255));
  EXPECT_EQ(key->colour, 0x000000FFu);
  // An array must bring all four components; three are refused.
  Write(key, "colour", ArrayOf({Num(1), Num(1), Num(0)}));
  EXPECT_EQ(Take(), std::vector<std::string>{"Invalid array passed to color property"});

  // A curve outside the table is embedded; an empty slot is refused.
  auto* loose = new CAnimCurve();
  // Made with new and not by the manager, this curve has no table index to store, so the key holds
  // the curve itself and sets the flag. Assigning a table curve afterwards clears the flag and
  // stores the index.
  Write(key, "curve", Obj(loose));
  EXPECT_EQ(key->hasEmbeddedCurve, 1);
  EXPECT_EQ(Object(Read(key, "curve")), loose);
  Write(key, "curve", Obj(curve));
  EXPECT_EQ(key->hasEmbeddedCurve, 0);
  EXPECT_EQ(key->curveIndex, curve->index);
  // No curve has index 99, so the write is reported and the earlier link stays.
  Write(key, "curve", Num(99));
  EXPECT_EQ(Take(), std::vector<std::string>{"Invalid curve passed to curve property of keyframe channel"});
  EXPECT_EQ(key->curveIndex, curve->index);

  auto* real = RealKey(0);
  // Real keys follow the same rule as colour keys: writing the value drops the link to the curve.
  Write(real, "curve", Obj(curve));
  Write(real, "value", Num(2.5));
  EXPECT_EQ(real->value, 2.5f);
  EXPECT_EQ(Number(real, "curve"), -1);
}

TEST_F(KeyPropertiesTest, TextSequenceAndEventKeysKeepTheirFields) {
  auto* text = new CTextTrackKey();
  // The low byte is the horizontal alignment and the bits above it the vertical, so this is 2 and
  // 3. Writing 1 to the vertical part keeps the 2 and gives 0x102.
  text->alignment = 0x302;
  Write(text, "alignmentV", Num(1));
  EXPECT_EQ(text->alignment, 0x102);
  // Only the low byte, 0xFF, is taken. The 0x100 in the result is the vertical 1 written before,
  // not the extra bit of this value.
  Write(text, "alignmentH", Num(0x1FF));
  EXPECT_EQ(text->alignment, 0x1FF);
  EXPECT_EQ(Number(text, "alignmentV"), 1);
  EXPECT_EQ(Number(text, "alignmentH"), 0xFF);
  EXPECT_EQ(Text(text, "text"), "");
  // A number is converted to text rather than refused.
  Write(text, "text", Num(7));
  EXPECT_EQ(Text(text, "text"), "7");

  auto* nested = new CSequenceTrackKey();
  CSequence* sequence = CSequenceManager::CreateSequence();
  EXPECT_EQ(Number(nested, "sequence"), -1);
  Write(nested, "sequence", Num(sequence->index));
  EXPECT_EQ(Object(Read(nested, "sequence")), sequence);
  Write(nested, "sequence", Num(50));
  EXPECT_EQ(Take(), std::vector<std::string>{"Invalid sequence passed to sequence property of keyframe channel"});
  EXPECT_EQ(nested->sequenceIndex, sequence->index);

  auto* message = new CMessageEventKey();
  Write(message, "events", ArrayOf({value_test::String("open"), value_test::String("shut")}));
  // The whole property reads as an array, which the text helper reports with this marker; single
  // names are read by index.
  EXPECT_EQ(Text(message, "events"), "<not a string>");
  EXPECT_EQ(AsText(Read(message, "events", 1)), "shut");
  Read(message, "events", 2);
  // The number in second place refuses the whole write, so the two earlier names remain.
  Write(message, "events", ArrayOf({value_test::String("x"), Num(1)}));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Trying to access entry 2 in an array with 2 elements",
                                              "Entry 1 in array passed to events property is not a string"}));
  EXPECT_EQ(message->eventCount, 2);
  // An empty array is a valid value and clears the list.
  Write(message, "events", ArrayOf({}));
  EXPECT_EQ(message->eventCount, 0);
  EXPECT_TRUE(Objects(Read(message, "events")).empty());

  auto* moment = new CMomentEventKey();
  EXPECT_STREQ(moment->className, "SequenceKeyframeData");
  EXPECT_EQ(Number(moment, "event"), -1);
}

TEST_F(KeyPropertiesTest, AStoreCarriesItsOwnKeyframesMemberAndTheSequenceStoresUseIt) {
  CSequence* sequence = CSequenceManager::CreateSequence();
  // The cast is unchecked, so the key type must be the one this store really holds.
  auto* moments = static_cast<CKeyFrameStore<CMomentEventKey>*>(sequence->momentKeyframes);
  EXPECT_STREQ(moments->className, "SequenceKeyframeStore");
  seq_test::AddKey(moments, 5, 0, new CMomentEventKey());
  // Added second but with the lower frame, so this keyframe comes first in the store, at index 0.
  seq_test::AddKey(moments, 1, 0, new CMomentEventKey());
  EXPECT_EQ(Objects(Read(moments, "keyframes")), (std::vector<KVObjectBase*>{moments->At(0), moments->At(1)}));
  // The sequence's property and the store's own member show the same keyframes, so a write through
  // either is seen through the other.
  EXPECT_EQ(Objects(Read(sequence, "momentKeyframes")), Objects(Read(moments, "keyframes")));

  // Both pointers are taken now because the next write leaves only the second keyframe in the
  // store.
  KVObjectBase* first = moments->At(0);
  KVObjectBase* second = moments->At(1);
  Write(sequence, "momentKeyframes", ArrayOfObjects({second}));
  EXPECT_EQ(Objects(Read(moments, "keyframes")), std::vector<KVObjectBase*>{second});
  // Passed as frame 5, then frame 1; the store sorts them again.
  Write(moments, "keyframes", ArrayOfObjects({second, first}));
  EXPECT_EQ(moments->At(0), first) << "kept in frame order";
  Write(sequence, "messageEventKeyframes", ArrayOfObjects({first}));
  EXPECT_EQ(Take(), std::vector<std::string>{"Invalid value found in keyframe array passed to keyframes property"})
      << "a moment keyframe in the message store";
}

}  // namespace
