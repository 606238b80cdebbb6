// The script properties of tracks: the classes each track type registers, the read-only members,
// the tag-backed visible and enabled, sub-track and keyframe replacement (kept in frame order,
// own key kind only), links, clip-mask parts and the warning-only interpolation.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Files/TimeLine/Tracks.h"
#include "tests/runtime/Files/TimeLine/ScriptPropertyTestSupport.h"
#include "tests/runtime/Files/TimeLine/SequenceTestBuild.h"

namespace {

using namespace prop_test;

// Each check works through the support helpers: Write and Read act on a property by name, and Take
// returns the messages gathered since the last Take. An expected message must be taken before the
// next check, or it turns up there.
class TrackPropertiesTest : public PropertyTest {};

// Creation goes through Track_Create, since that gives the track the class name and members of its
// type. Callers cast the result, so the type passed here must match the cast.
CSequenceBaseTrack* New(int32_t type) { return Track_Create(type); }

TEST_F(TrackPropertiesTest, EachTrackTypeRegistersItsClassAndReadOnlyMembersRefuseWrites) {
  struct Case {
    int32_t type;
    const char* className;
  };
  // Three of these types share the plain class name, so className does not tell them apart and the
  // type member is compared as well.
  const Case cases[] = {{TRACK_GRAPHIC, "SequenceTrack"},        {TRACK_REAL, "SequenceRealTrack"},
                        {TRACK_COLOUR, "SequenceColourTrack"},   {TRACK_CLIP_MASK, "SequenceClipMaskTrack"},
                        {TRACK_CLIP_MASK_MASK, "SequenceTrack"}, {TRACK_GROUP, "SequenceTrack"}};
  for (const Case& c : cases) {
    CSequenceBaseTrack* track = New(c.type);
    EXPECT_STREQ(track->className, c.className) << c.type;
    EXPECT_EQ(Number(track, "type"), c.type);
  }
  CSequenceBaseTrack* track = New(TRACK_REAL);
  // Take empties the message list in each round, so the check proves one message for each refused
  // name, not four at the end.
  for (const char* name : {"type", "subType", "linked", "linkedTrack"}) {
    Write(track, name, Num(5));
    EXPECT_EQ(Take(), std::vector<std::string>{"Unable to set property"}) << name;
  }
  // The message does not show that the value 5 was dropped, so the field itself is read too.
  EXPECT_EQ(track->type, TRACK_REAL);
  // These members are single values, so even index 0 is refused. The read and the write each leave
  // their own message, in call order.
  Read(track, "name", 0);
  Write(track, "traits", Num(1), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"trying to index a property which is not an array",
                                              "trying to index a property which is not an array"}));
  // A real is truncated on its way in, 6.9 to 6, and stored as an int32. The kind is checked
  // because a real 6 would pass the number check alone.
  Write(track, "traits", Num(6.9));
  EXPECT_EQ(KindOf(Read(track, "traits")), uint32_t(KIND_INT32));
  EXPECT_EQ(Number(track, "traits"), 6);
}

TEST_F(TrackPropertiesTest, NameSetsSubTypeAndTextOfAnyValue) {
  CSequenceBaseTrack* track = New(TRACK_REAL);
  EXPECT_EQ(Text(track, "name"), "");
  // The name write looks its text up as well: "rotation" makes subType 8, with no write to the
  // read-only subType itself.
  Write(track, "name", value_test::String("rotation"));
  EXPECT_EQ(Number(track, "subType"), 8);
  // A number is first turned into text, "12". That names no sub-type, so subType must drop from 8
  // back to 0 and not keep the old match.
  Write(track, "name", Num(12));
  EXPECT_EQ(Text(track, "name"), "12");
  EXPECT_EQ(Number(track, "subType"), 0);
}

TEST_F(TrackPropertiesTest, VisibleAndEnabledFollowTheirTags) {
  CSequenceBaseTrack* track = New(TRACK_GRAPHIC);
  // The tags mean the opposite of the properties: a missing tag reads as 1. A new track without a
  // tag map is therefore visible and enabled.
  EXPECT_EQ(Number(track, "visible"), 1) << "no tag map yet";
  EXPECT_EQ(Number(track, "enabled"), 1);
  Write(track, "enabled", Num(0));
  // The second identical write must find the tag already there. The count of 1 below shows that no
  // duplicate was added.
  Write(track, "enabled", Num(0));
  ASSERT_NE(track->tags, nullptr);
  EXPECT_EQ(track->tags->Count(), 1);
  EXPECT_EQ(Number(track, "enabled"), 0);
  EXPECT_EQ(Number(track, "visible"), 1);
  Write(track, "visible", Num(0));
  EXPECT_NE(track->FindTag(TAG_INVISIBLE), nullptr);
  // Enabling removes the disable tag and leaves its neighbour: visible stays 0 because the
  // invisible tag is still in the map.
  Write(track, "enabled", Num(1));
  EXPECT_EQ(track->FindTag(TAG_DISABLE), nullptr);
  EXPECT_EQ(Number(track, "enabled"), 1);
  EXPECT_EQ(Number(track, "visible"), 0);
  EXPECT_TRUE(Take().empty());
}

TEST_F(TrackPropertiesTest, TracksReplaceTheSubTrackListInArrayOrder) {
  CSequenceBaseTrack* group = New(TRACK_GROUP);
  CSequenceBaseTrack* a = New(TRACK_GRAPHIC);
  CSequenceBaseTrack* b = New(TRACK_AUDIO);
  CSequenceBaseTrack* c = New(TRACK_REAL);
  // One write links all three tracks in array order and sets the parent of each to the group. The
  // loop check that comes later depends on that parent.
  Write(group, "tracks", ArrayOfObjects({a, b, c}));
  EXPECT_EQ(Objects(Read(group, "tracks")), (std::vector<KVObjectBase*>{a, b, c}));
  for (CSequenceBaseTrack* t : {a, b, c}) EXPECT_EQ(t->parent, group);
  EXPECT_EQ(Object(Read(group, "tracks", 1)), b);

  Read(group, "tracks", 5);
  EXPECT_EQ(Take(), std::vector<std::string>{"trying to access index 5 from an array with 3 elements"});
  // Entries 0 and 1 are good tracks, yet the bad entry 2 refuses the whole array. The entries have
  // to be checked before the old list is taken apart.
  Write(group, "tracks", ArrayOf({Obj(a), Obj(b), Num(5)}));
  EXPECT_EQ(Take(), std::vector<std::string>{"Entry 2 in array passed to tracks property is not a track"});
  Write(group, "tracks", Obj(a), 0);
  EXPECT_EQ(Take(), std::vector<std::string>{"Can't currently set an individual element of the tracks property"});
  Write(group, "tracks", Num(3));
  EXPECT_TRUE(Take().empty()) << "a value that is not an array is ignored";
  // Read after the refused writes and the ignored number: the list is still the first one, so none
  // of them changed it halfway.
  EXPECT_EQ(Objects(Read(group, "tracks")), (std::vector<KVObjectBase*>{a, b, c}));

  // A repeated track is linked once; the track itself or a parent would loop the tree.
  Write(group, "tracks", ArrayOfObjects({c, c, a}));
  // b is not in the new array and leaves the list. The first c fixes its place and the second is
  // skipped, since linking a track twice would break the sibling chain.
  EXPECT_EQ(Objects(Read(group, "tracks")), (std::vector<KVObjectBase*>{c, a}));
  // The group is the parent of a by now, so placing it under a would close a loop. The valid b
  // before it is not linked either, as the null firstChild shows.
  Write(a, "tracks", ArrayOfObjects({b, group}));
  EXPECT_EQ(Take(), std::vector<std::string>{"Entry 1 in array passed to tracks property would contain itself"});
  EXPECT_EQ(a->firstChild, nullptr);
  CSequence* sequence = CSequenceManager::CreateSequence();
  // b belongs to no list since the group's last write. The sequence keeps a track list of its own,
  // which needs the same guard against repeats.
  Write(sequence, "tracks", ArrayOfObjects({b, b}));
  EXPECT_EQ(Objects(Read(sequence, "tracks")), std::vector<KVObjectBase*>{b}) << "the sequence's list too";
}

TEST_F(TrackPropertiesTest, KeyframesAreTheLinkEndsAndAWriteKeepsFrameOrderAndItsKeyKind) {
  CSequenceBaseTrack* group = New(TRACK_GROUP);
  // A group has no keyframes to give: the read answers -1, and even an empty array is refused on
  // writing.
  EXPECT_EQ(Number(group, "keyframes"), -1);
  Write(group, "keyframes", ArrayOf({}));
  EXPECT_EQ(Take(), std::vector<std::string>{"Track data is corrupted"});

  auto* source = static_cast<CSequenceRealTrack*>(New(TRACK_REAL));
  seq_test::AddReals(source, 0, 1, {1});
  seq_test::AddReals(source, 10, 1, {2});
  auto* linked = static_cast<CSequenceRealTrack*>(New(TRACK_REAL));
  // The link tag holds the source's track id, not a pointer. The linked track gets no keyframes of
  // its own, so its reads below can only come from the source.
  linked->SetTag(new TagLink(source->trackId));
  EXPECT_EQ(Number(linked, "linked"), 1);
  EXPECT_EQ(Object(Read(linked, "linkedTrack")), source);
  // The source carries no link tag and reads -1, which shows that the link runs one way.
  EXPECT_EQ(Number(source, "linkedTrack"), -1);
  const std::vector<KVObjectBase*> keyframes = Objects(Read(linked, "keyframes"));
  ASSERT_EQ(keyframes.size(), 2u);
  // The script gets the stored keyframe objects themselves, not copies, so the same pointers can
  // be written back below.
  EXPECT_EQ(keyframes[0], source->keyframeStore->At(0));
  EXPECT_EQ(Object(Read(linked, "keyframes", 1)), source->keyframeStore->At(1));
  Read(linked, "keyframes", 2);
  EXPECT_EQ(Take(), std::vector<std::string>{"trying to access index 2 from an array with 2 elements"});

  // Written out of frame order: stored in frame order, so the searches find them.
  Write(linked, "keyframes", ArrayOfObjects({keyframes[1], keyframes[0], keyframes[1]}));
  EXPECT_TRUE(Take().empty());
  // The write went to the linked track but lands in the source's store. Frames 10, 0, 10 become 0,
  // 10, 10. Unlike a repeated sub-track, a repeated keyframe is kept, so the count is 3.
  ASSERT_EQ(source->keyframeStore->count, 3);
  EXPECT_EQ(source->keyframeStore->At(0), keyframes[0]);
  EXPECT_EQ(source->keyframeStore->At(1), keyframes[1]);
  EXPECT_EQ(source->keyframeStore->At(2), keyframes[1]);
  EXPECT_EQ(source->keyframeStore->capacity, 4);

  // A keyframe of another key kind, or anything but a keyframe, changes nothing.
  auto* graphic = static_cast<CSequenceGraphicTrack*>(New(TRACK_GRAPHIC));
  // A real keyframe object, but with a graphic key. It passes a test for being a keyframe and must
  // be caught by its key kind.
  seq_test::AddKey(graphic->keyframeStore, 0, 1, new CGraphicTrackKey());
  Write(source, "keyframes", ArrayOfObjects({keyframes[0], graphic->keyframeStore->At(0)}));
  Write(source, "keyframes", ArrayOf({Obj(keyframes[0]), Num(1)}));
  Write(source, "keyframes", ArrayOfObjects({keyframes[0]}), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Invalid value found in keyframe array passed to keyframes property",
                                              "Invalid value found in keyframe array passed to keyframes property",
                                              "Can't currently set an individual element of the keyframes property"}));
  // Both refused arrays begin with a valid keyframe. The count of 3 shows that the store is not
  // touched until each entry has passed.
  EXPECT_EQ(source->keyframeStore->count, 3);
  // An empty array is a valid write and clears the list. The capacity stays 4, so the store keeps
  // its room for later keyframes.
  Write(source, "keyframes", ArrayOf({}));
  EXPECT_EQ(source->keyframeStore->count, 0);
  EXPECT_EQ(source->keyframeStore->capacity, 4);
}

TEST_F(TrackPropertiesTest, ClipMaskPartsAndInterpolationCheckWhatTheyTake) {
  auto* clip = static_cast<CSequenceClipMaskTrack*>(New(TRACK_CLIP_MASK));
  CSequenceBaseTrack* mask = New(TRACK_CLIP_MASK_MASK);
  CSequenceBaseTrack* subject = New(TRACK_CLIP_MASK_SUBJECT);
  EXPECT_EQ(Number(clip, "mask"), -1);
  Write(clip, "subject", Obj(subject));
  EXPECT_EQ(Object(Read(clip, "subject")), subject);
  // Setting the subject must not fill the mask, which still reads -1 for "none".
  EXPECT_EQ(Number(clip, "mask"), -1);
  // The subject track is a track, but of the wrong type for a mask, so being a track is not
  // enough. The number 3 fails for the other part.
  Write(clip, "mask", Obj(subject));
  Write(clip, "subject", Num(3));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Attempting to set mask track to an invalid value",
                                              "Attempting to set subject track to an invalid value"}));
  Write(clip, "mask", Obj(mask));
  // Both parts are read from their own fields. The subject is the one set first, so the refused
  // write of 3 did not clear it.
  EXPECT_EQ(clip->maskTrack, mask);
  EXPECT_EQ(clip->subjectTrack, subject);
  EXPECT_EQ(clip->firstChild, nullptr) << "the parts are not sub-tracks";

  auto* real = static_cast<CSequenceParameterTrack*>(New(TRACK_COLOUR));
  // A known start value, so the check after the two refused writes can tell that neither was
  // stored or clamped to the nearest bound.
  real->interpolation = 0;
  Write(real, "interpolation", Num(2));
  Write(real, "interpolation", Num(-1));
  // The warnings go to the console and not to the script errors, so the final Take stays empty.
  // The text shows the value as written, before any truncation.
  EXPECT_EQ(TakeConsole(),
            "Trying to set interpolation property of track to out-of-bounds value 2.000000\n"
            "Trying to set interpolation property of track to out-of-bounds value -1.000000\n");
  EXPECT_EQ(Number(real, "interpolation"), 0);
  // 1.7 lies between the accepted 1 and the refused 2. It is truncated to 1 and stored without a
  // warning.
  Write(real, "interpolation", Num(1.7));
  EXPECT_EQ(Number(real, "interpolation"), 1);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
