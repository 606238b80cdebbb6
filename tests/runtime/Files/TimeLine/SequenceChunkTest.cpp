// The sequence chunk as the builder writes it and the loader reads it back: every track type with
// its keys, tags, owned and embedded curves, sub-tracks, message and moment keyframes and event
// functions; then cut and inconsistent payloads, each refused with what was wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/SequenceLoad.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "tests/runtime/Files/Runner/DataFileFixture.h"

namespace {

// Builds small game files in memory from kvd structures, loads them through the fixture and
// compares the resulting runtime objects field by field. The helpers turn a few values into
// curves, keys, keyframes and tracks, and EveryTrackType() combines them into the one sequence
// that the round-trip test expects back. The other two tests must know a track's id before the
// load, so they create a throwaway track and count on from its id. Loaded sequences are reached
// through static calls on CSequenceManager and outlast a test, which is why the fixture frees them
// when it ends.
struct SequenceChunkTest : datafile_test::DataFileFixture {
  ~SequenceChunkTest() override {
    // The round-trip test expects exactly two sequence slots and four curves, so nothing loaded by
    // one test may remain for the next.
    CSequenceManager::FreeAll();
    // A load numbers the variable names afresh: the property tables built during it name
    // members by this load's numbers, so later tests build their own.
    NativeClass_ForgetPrototypes();
  }
};

// Two scripts (slots 0 and 2) whose names the sequences' functions use.
kvd::DataFile Game() {
  kvd::DataFile d = datafile_test::SmallGame();
  // All scripts share code entry 0, since these tests compare only the ids their names resolve to
  // and do not run them.
  for (kvd::Script& script : *d.scripts) script.codeIndex = 0;
  return d;
}

// Point i lies at (i, 10 * i), and its four handle values all differ, so two fields swapped on the
// way show up in the comparison: point 2 must read back as 2, 20, 1, 2, 3, 4. The number of points
// tells one curve from another.
kvd::Curve Ramp(int32_t points) {
  kvd::Curve curve;
  kvd::CurveChannel channel;
  channel.name = "x";
  channel.type = 1;
  channel.iterations = 4;
  for (int32_t i = 0; i < points; ++i) channel.points.push_back(kvd::CurvePoint{float(i), float(i * 10), 1, 2, 3, 4});
  curve.channels = {channel};
  return curve;
}

kvd::SequenceKeyframe Keyframe(float frame, std::vector<kvd::SequenceKey> keys) {
  kvd::SequenceKeyframe k;
  k.frame = frame;
  // A fixed length other than 0, so that the test can tell track keyframes, which keep it, from
  // message keyframes, whose length is forced to 0.
  k.length = 2;
  k.channels = std::move(keys);
  return k;
}

kvd::SequenceKey Key(int32_t channel) {
  kvd::SequenceKey k;
  k.channel = channel;
  return k;
}

kvd::SequenceTrack Track(const char* type, const char* name, std::vector<kvd::SequenceKey> keys = {}) {
  kvd::SequenceTrack t;
  t.type = type;
  t.name = name;
  // Without keys the track gets no keyframe at all, rather than one keyframe with no channels; the
  // "nothing" track relies on this to load with an empty store.
  if (!keys.empty()) t.keyframes = {Keyframe(1, std::move(keys))};
  return t;
}

// One sequence holding every track type.
kvd::Sequence EveryTrackType() {
  kvd::Sequence s;
  s.name = "seq_all";
  s.loopmode = 2;
  s.speed = 12;
  s.speedType = 1;
  s.length = 60;
  s.xorigin = 3;
  s.yorigin = -4;
  s.volume = 0.5f;

  // Each key sits on channel 0 of its own track, which is what lets OnlyKey() fetch it later.
  kvd::SequenceKey sprite = Key(0), sound = Key(0), real = Key(0), colour = Key(0), flag = Key(0), text = Key(0),
                   nested = Key(0), frame = Key(0), object = Key(0), label = Key(0);
  sprite.index = 4;
  sound.index = 2;
  sound.emitter = 5;
  sound.playbackMode = 1;
  real.value = 1.5f;
  // The game ends up with four curves, so 7 names none of them; the load is expected to hand the
  // number back unchanged, next to the embedded curve.
  real.curveIndex = 7;
  real.embeddedCurve = Ramp(3);
  colour.colour = 0x80FF0010;
  colour.curveIndex = 5;
  flag.flag = true;
  text.text = "hello";
  nested.index = 0;
  frame.index = 9;
  object.index = 11;
  label.text = "a label";
  label.wrap = 2;  // only exactly 1 wraps
  label.alignment = 0x102;
  label.font = 6;
  // Uses the same channel as the sprite key and comes before it in the keyframe, so index 99 must
  // be gone after the load and index 4 must remain.
  kvd::SequenceKey replaced = Key(0);
  replaced.index = 99;

  kvd::SequenceTrack graphic = Track("GraphicTrack", "frames", {replaced, sprite});  // the later key stays
  // Four tags go in and two come out: kind 1 is given twice but held once, kind 7 is dropped, and
  // kind 2 is held.
  graphic.tags = {{1, 0}, {7, 0}, {1, 0}, {2, 0}};
  kvd::SequenceTrack realTrack = Track("RealTrack", "rotation", {real});
  realTrack.subType = 8;
  realTrack.interpolation = 1;
  // The gap in the middle checks that an absent curve takes up neither a place in the track's
  // array nor an index in the curve table.
  realTrack.curves = {Ramp(2), std::nullopt, Ramp(1)};
  kvd::SequenceTrack group = Track("GroupTrack", "group");
  group.tracks = {Track("ClipMask_Mask", "a"), Track("ClipMask_Subject", "b"), Track("BoolTrack", "c", {flag})};
  kvd::SequenceTrack empty = Track("StringTrack", "nothing");
  s.tracks = {graphic,
              Track("AudioTrack", "sound", {sound}),
              realTrack,
              Track("ColourTrack", "blend", {colour}),
              Track("StringTrack", "text", {text}),
              empty,
              Track("SequenceTrack", "nested", {nested}),
              Track("ClipMaskTrack", "clip"),
              group,
              Track("SpriteFramesTrack", "sprite frames", {frame}),
              Track("InstanceTrack", "spawn", {object}),
              Track("TextTrack", "caption", {label})};
  // Set on the copy inside the list: s.tracks already holds its own graphic track, so a change to
  // the local variable would no longer reach the file.
  s.tracks[0].traits = 12;
  s.tracks[0].creationFlag = true;

  kvd::SequenceEventKeyframe message;
  // Only 0.0001 short of the length 60, so the load moves it to 60, while the keyframe at 59.9 is
  // 0.1 short and must stay where it is.
  message.frame = 59.9999f;
  message.length = 3;
  // Channel 0 appears twice, so "first" must be lost to the second entry. That entry has a missing
  // name between two real ones, and channel 2 has no names at all.
  message.channels = {{0, {"first"}}, {0, {"msg_a", std::nullopt, "msg_b"}}, {2, {}}};
  kvd::SequenceEventKeyframe kept;
  kept.frame = 59.9f;
  kept.channels = {{1, {"late"}}};
  s.messages = {kept, message};
  kvd::SequenceEventKeyframe moment;
  moment.frame = 20;
  moment.channels = {{0, {"ksl_Script_hit"}}, {1, {}}};
  s.moments = {moment};
  // Of these four, only slots 0 and 5 carry both a valid slot and the name of a script in the
  // game, so two bindings are expected.
  s.events = {{0, "ksl_Script_roll"}, {-1, "ksl_Script_roll"}, {3, "ksl_Script_unknown"}, {5, "ksl_Script_hit"}};
  return s;
}

// Walks the sibling links and gives null when the list is shorter than n + 1 tracks. The cast is
// unchecked, so the caller must name the class that really stands at that position.
template <typename Track>
Track* Nth(CSequenceBaseTrack* first, int32_t n) {
  for (int32_t i = 0; i < n && first != nullptr; ++i) first = first->next;
  return static_cast<Track*>(first);
}

// Returns null unless the keyframe exists and holds exactly one channel, so a duplicate key that
// was kept beside its replacement shows up as null. K must be the key type of the store, as the
// cast is unchecked.
template <typename K>
K* OnlyKey(IKeyframeStore* store, int32_t keyframe = 0) {
  auto* k = static_cast<CKeyFrameStore<K>*>(store)->KeyframeAt(keyframe);
  return k != nullptr && k->channels->Count() == 1 ? k->GetFirstChannel()->value : nullptr;
}

TEST_F(SequenceChunkTest, EveryTrackTypeKeyTagAndCurveComesBackAsWritten) {
  kvd::DataFile d = Game();
  // These two take curve indices 0 and 1, so the curves owned by the real track are expected from
  // index 2 on.
  d.curves = std::vector<kvd::Curve>{Ramp(1), Ramp(1)};
  // The second slot is empty but still counts towards the capacity of 2.
  d.sequences = std::vector<std::optional<kvd::Sequence>>{EveryTrackType(), std::nullopt};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();

  ASSERT_EQ(CSequenceManager::SequenceCapacity(), 2);
  CSequence* s = CSequenceManager::GetSequence(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sequence_Find("seq_all"), 0);
  // The lookup is case sensitive: the same name in capitals is not found.
  EXPECT_EQ(Sequence_Find("SEQ_ALL"), -1);
  EXPECT_EQ(Sequence_GetName(1), nullptr) << "an empty slot is an empty sequence";
  EXPECT_TRUE(CSequenceManager::GetSequence(1)->fromDataFile);
  EXPECT_FALSE(Sequence_Exists(2));
  EXPECT_EQ(s->loopmode, 2);
  EXPECT_EQ(s->playbackSpeed, 12);
  EXPECT_EQ(s->playbackSpeedType, 1);
  EXPECT_EQ(s->length, 60);
  EXPECT_EQ(s->xorigin, 3);
  EXPECT_EQ(s->yorigin, -4);
  EXPECT_EQ(s->volume, 0.5f);

  // Tracks: the list holds them in the order given, each type with its class and keys.
  std::vector<std::string> names;
  for (CSequenceBaseTrack* t = s->firstTrack; t != nullptr; t = t->next) names.push_back(t->name ? t->name : "");
  EXPECT_EQ(names, (std::vector<std::string>{"frames", "sound", "rotation", "blend", "text", "nothing", "nested", "clip",
                                             "group", "sprite frames", "spawn", "caption"}));
  // The walk above follows only the next pointers; this checks that the tail's back link agrees
  // with them.
  EXPECT_EQ(s->lastTrack->prev->next, s->lastTrack);

  auto* graphic = Nth<CSequenceGraphicTrack>(s->firstTrack, 0);
  EXPECT_EQ(graphic->traits, 12);
  EXPECT_TRUE(graphic->creationFlag);
  ASSERT_NE(graphic->tags, nullptr);
  EXPECT_EQ(graphic->tags->Count(), 2) << "two invisible tags make one; kind 7 adds nothing";
  EXPECT_NE(graphic->FindTag(TAG_INVISIBLE), nullptr);
  EXPECT_NE(graphic->FindTag(TAG_DISABLE), nullptr);
  ASSERT_NE(OnlyKey<CGraphicTrackKey>(graphic->keyframeStore), nullptr) << "the second key of channel 0 replaced the first";
  EXPECT_EQ(OnlyKey<CGraphicTrackKey>(graphic->keyframeStore)->spriteIndex, 4);
  EXPECT_EQ(graphic->keyframeStore->At(0)->frame, 1);
  EXPECT_EQ(graphic->keyframeStore->At(0)->length, 2) << "track keyframes keep their length";

  auto* audio = OnlyKey<CAudioTrackKey>(Nth<CSequenceAudioTrack>(s->firstTrack, 1)->keyframeStore);
  EXPECT_EQ((std::vector<int32_t>{audio->soundIndex, audio->emitterIndex, audio->playbackMode}),
            (std::vector<int32_t>{2, 5, 1}));

  auto* real = Nth<CSequenceRealTrack>(s->firstTrack, 2);
  EXPECT_EQ(real->subType, 8);
  EXPECT_EQ(real->interpolation, 1);
  ASSERT_EQ(real->ownedCurveCount, 2) << "the middle resource adds nothing";
  EXPECT_EQ(real->ownedCurves[0]->index, 2) << "owned curves follow the file's curves in the table";
  EXPECT_EQ(real->ownedCurves[1]->index, 3);
  EXPECT_EQ(real->ownedCurves[1]->channels[0]->pointCount, 1);
  // Two curves from the file plus the two owned by the real track; the curve embedded in its key
  // is not counted.
  EXPECT_EQ(CSequenceManager::AnimCurveCount(), 4);
  CRealTrackKey* realKey = OnlyKey<CRealTrackKey>(real->keyframeStore);
  EXPECT_EQ(realKey->value, 1.5f);
  EXPECT_EQ(realKey->curveIndex, 7);
  EXPECT_EQ(realKey->hasEmbeddedCurve, 1);
  ASSERT_NE(realKey->embeddedCurve, nullptr);
  EXPECT_EQ(realKey->embeddedCurve->index, -1) << "an embedded curve is not in the table";
  ASSERT_EQ(realKey->embeddedCurve->channelCount, 1);
  // The last of the three points of Ramp(3), i = 2, so its position is 2 and its value 20.
  const CCurvePoint* p = realKey->embeddedCurve->channels[0]->points[2];
  EXPECT_EQ((std::vector<float>{p->posx, p->value, p->inDx, p->inDy, p->outDx, p->outDy}),
            (std::vector<float>{2, 20, 1, 2, 3, 4}));

  CColorTrackKey* colour = OnlyKey<CColorTrackKey>(Nth<CSequenceColorTrack>(s->firstTrack, 3)->keyframeStore);
  EXPECT_EQ(colour->colour, 0x80FF0010u);
  EXPECT_EQ(colour->curveIndex, 5);
  // This key was written with a curve index alone, so no curve object hangs from it.
  EXPECT_EQ(colour->embeddedCurve, nullptr);
  EXPECT_STREQ(OnlyKey<CStringTrackKey>(Nth<CSequenceStringTrack>(s->firstTrack, 4)->keyframeStore)->value, "hello");
  EXPECT_EQ(Nth<CSequenceStringTrack>(s->firstTrack, 5)->keyframeStore->GetCount(), 0);
  EXPECT_EQ(OnlyKey<CSequenceTrackKey>(Nth<CSequenceSequenceTrack>(s->firstTrack, 6)->keyframeStore)->sequenceIndex, 0);
  EXPECT_EQ(Nth<CSequenceBaseTrack>(s->firstTrack, 7)->type, TRACK_CLIP_MASK);

  CSequenceBaseTrack* group = Nth<CSequenceBaseTrack>(s->firstTrack, 8);
  std::vector<std::string> children;
  for (CSequenceBaseTrack* t = group->firstChild; t != nullptr; t = t->next) {
    children.push_back(t->name);
    // Sub-tracks are linked to each other like top-level tracks, and each must also point back to
    // its group.
    EXPECT_EQ(t->parent, group);
  }
  EXPECT_EQ(children, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(group->lastChild->type, TRACK_BOOL);
  EXPECT_TRUE(OnlyKey<CBoolTrackKey>(group->lastChild->GetKeyframeStore())->value);

  EXPECT_EQ(OnlyKey<CSpriteFramesTrackKey>(Nth<CSequenceSpriteFramesTrack>(s->firstTrack, 9)->keyframeStore)->imageIndex, 9);
  EXPECT_EQ(OnlyKey<CInstanceTrackKey>(Nth<CSequenceInstanceTrack>(s->firstTrack, 10)->keyframeStore)->objectIndex, 11);
  CTextTrackKey* label = OnlyKey<CTextTrackKey>(Nth<CSequenceTextTrack>(s->firstTrack, 11)->keyframeStore);
  EXPECT_STREQ(label->text, "a label");
  EXPECT_FALSE(label->wrap);
  EXPECT_EQ(label->alignment, 0x102);
  EXPECT_EQ(label->fontIndex, 6);

  // Messages: a frame just below the length snaps to it, every length becomes 0, a later entry
  // of a channel replaces the earlier one.
  auto* messages = static_cast<CKeyFrameStore<CMessageEventKey>*>(s->messageEventKeyframes);
  ASSERT_EQ(messages->GetCount(), 2);
  EXPECT_EQ(messages->At(0)->frame, 59.9f);
  EXPECT_EQ(messages->At(1)->frame, 60);
  EXPECT_EQ(messages->At(1)->length, 0);
  auto* channels = messages->KeyframeAt(1)->channels;
  ASSERT_EQ(channels->Count(), 2);
  CMessageEventKey* events = channels->Find(0)->value;
  // The missing middle name keeps its place as a null entry, so the count stays 3 and "msg_b"
  // stays at position 2.
  ASSERT_EQ(events->eventCount, 3);
  EXPECT_STREQ(events->events[0], "msg_a");
  EXPECT_EQ(events->events[1], nullptr);
  EXPECT_STREQ(events->events[2], "msg_b");
  // A channel without names still gets a key, one with zero events.
  EXPECT_EQ(channels->Find(2)->value->eventCount, 0);
  // Both changes are written into the image: the first keyframe (20-byte header, one channel of
  // one name) keeps its frame, the second reads 60 and 0 there.
  const uint32_t record = U32(layout.PayloadOffset("SEQN") + 8);
  // Copies the bytes out because the image is a byte array, and reading a float through a cast
  // pointer would break the aliasing rules.
  auto floatAt = [&](uint32_t at) {
    float v;
    std::memcpy(&v, DataFileImage + at, 4);
    return v;
  };
  // The first keyframe starts at 36. Its 20-byte header and one channel of three 4-byte values
  // (number, name count, name) put the second at 36 + 20 + 12 = 68. In each, the length follows
  // the frame by 4 bytes.
  EXPECT_EQ((std::vector<float>{floatAt(record + 36), floatAt(record + 40), floatAt(record + 68), floatAt(record + 72)}),
            (std::vector<float>{59.9f, 0, 60, 0}));

  // Event functions: resolved by name; slot -1 and unknown names bind nothing.
  EXPECT_EQ(s->eventFunctionCount, 4);
  // The count above covers all four records, while the map holds only those that were bound.
  EXPECT_EQ(s->eventFunctions.Count(), 2);
  // A bound function is stored as 100000 plus the script's slot, so slot 0 gives 100000 and slot 2
  // gives 100002.
  EXPECT_EQ(s->eventFunctions.Find(0)->value, 100000);
  EXPECT_EQ(s->eventFunctions.Find(5)->value, 100002);

  auto* moments = static_cast<CKeyFrameStore<CMomentEventKey>*>(s->momentKeyframes);
  ASSERT_EQ(moments->GetCount(), 1);
  EXPECT_EQ(moments->At(0)->frame, 20);
  EXPECT_STREQ(moments->KeyframeAt(0)->channels->Find(0)->value->eventName, "ksl_Script_hit");
  EXPECT_EQ(moments->KeyframeAt(0)->channels->Find(1)->value->eventName, nullptr);
}

TEST_F(SequenceChunkTest, ALinkedTracksKeyframesFillTheStoreAtTheEndOfItsLink) {
  kvd::Sequence s;
  kvd::SequenceKey first = Key(0), second = Key(0);
  first.index = 1;
  second.index = 2;
  kvd::SequenceTrack target = Track("GraphicTrack", "target", {first});
  kvd::SequenceTrack linked = Track("GraphicTrack", "linked", {second});
  // Differs from the target's frame 1, so in the joined store the target's own key stands at index
  // 0 and this one at index 1.
  linked.keyframes[0].frame = 5;
  const int32_t targetId = Track_Create(TRACK_GROUP)->trackId + 1;  // read first: lists are written in reverse
  linked.tags = {{TAG_LINK, targetId}};
  s.tracks = {linked, target};
  kvd::DataFile d = Game();
  d.sequences = std::vector<std::optional<kvd::Sequence>>{s};
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  CSequence* sequence = CSequenceManager::GetSequence(0);
  auto* linkedTrack = static_cast<CSequenceGraphicTrack*>(sequence->firstTrack);
  auto* targetTrack = static_cast<CSequenceGraphicTrack*>(sequence->lastTrack);
  // The link was written with a predicted id; if the prediction were off, the checks below would
  // say nothing about links.
  ASSERT_EQ(targetTrack->trackId, targetId);
  EXPECT_EQ(linkedTrack->GetLinkedTrack(), targetTrack);
  EXPECT_EQ(linkedTrack->keyframeStore->GetCount(), 0);
  ASSERT_EQ(targetTrack->keyframeStore->GetCount(), 2);
  EXPECT_EQ(targetTrack->keyframeStore->KeyframeAt(1)->GetFirstChannel()->value->spriteIndex, 2);
  // Asking the linked track for its keys must lead to the target's store, since its own stays
  // empty.
  EXPECT_EQ(linkedTrack->ResolveKeyframeStore(), targetTrack->keyframeStore);
}

// A bad payload: a sequence of one graphic track with one keyframe of one key, changed before
// the build (`change`, given the id the first track read will get) or after it (`patch`, given
// the image and the sequence record's file offset).
struct BadPayload {
  const char* label;
  // Null in the cases that damage the finished image instead.
  void (*change)(kvd::Sequence& s, int32_t firstTrackId);
  void (*patch)(uint8_t* image, uint32_t payload, uint32_t record);
  // A part of the error text is enough; the test searches for it in all that was reported.
  const char* message;
};

// Takes unsigned values, so the cases write a negative count as ~0u, which has the bits of -1.
void Put(uint8_t* image, uint32_t at, uint32_t value) { Wad_StoreU32(image + at, value); }
// The file offset of the first track's keyframe block (the track has no tags, resources or
// sub-tracks, and the sequence no messages).
uint32_t BlockOf(uint32_t record) { return (record + 72 + 3) & ~3u; }

// The patch offsets follow from a record with no messages: the track count is at 36, so the first
// track starts at 40, with its name at 44 and its sub-track count at 68. In the keyframe block a
// 4-byte count comes first, then the keyframe header, whose channel count is at 16. The name
// offset 0xFFFFFF00 is the 4294967040 in the expected message.
TEST_F(SequenceChunkTest, CutAndInconsistentPayloadsFailTheLoadSayingWhatWasWrong) {
  const BadPayload cases[] = {
      {"unknown track type", [](kvd::Sequence& s, int32_t) { s.tracks[0].type = "WobbleTrack"; }, nullptr,
       "SEQN: a track record has the unknown type \"KWWobbleTrack\""},
      {"tracks nested too deep",
       [](kvd::Sequence& s, int32_t) {
         kvd::SequenceTrack t;
         t.type = "GroupTrack";
         // Wraps the innermost group 40 times, which makes 41 levels and passes the limit of 32.
         for (int32_t i = 0; i < 40; ++i) {
           kvd::SequenceTrack parent;
           parent.type = "GroupTrack";
           parent.tracks = {t};
           t = parent;
         }
         s.tracks = {t};
       },
       nullptr, "tracks are nested more than 32 deep"},
      {"link to a track of another key kind",
       [](kvd::Sequence& s, int32_t firstTrackId) {
         kvd::SequenceTrack audio;
         audio.type = "AudioTrack";
         s.tracks.push_back(audio);  // written first: lists are written in reverse
         // The audio track, last in the list and so read first, gets firstTrackId. The graphic
         // track's link therefore leads to a store of audio keys, a mismatch even though the audio
         // track has no keyframes.
         s.tracks[0].tags = {{0, firstTrackId}};
       },
       nullptr, "holds keys of another kind"},
      {"sequence count past the chunk", nullptr,
       [](uint8_t* image, uint32_t payload, uint32_t) { Put(image, payload + 4, 1u << 20); },
       "SEQN: sequence count is outside the chunk"},
      {"record before the chunk", nullptr, [](uint8_t* image, uint32_t payload, uint32_t) { Put(image, payload + 8, 16); },
       "SEQN: sequence name is outside the chunk"},
      {"record past the chunk", nullptr,
       [](uint8_t* image, uint32_t payload, uint32_t) { Put(image, payload + 8, 0xFFFFFFF0u); },
       "SEQN: sequence name is outside the chunk"},
      {"track count past the chunk", nullptr,
       [](uint8_t* image, uint32_t, uint32_t record) { Put(image, record + 36, 0x7FFFFFFF); },
       "SEQN: track count is outside the chunk"},
      {"track name outside the file", nullptr,
       [](uint8_t* image, uint32_t, uint32_t record) { Put(image, record + 44, 0xFFFFFF00u); },
       "track name: text offset 4294967040 lies outside the file"},
      {"negative sub-track count", nullptr, [](uint8_t* image, uint32_t, uint32_t record) { Put(image, record + 68, ~0u); },
       "SEQN: sub-track count is outside the chunk"},
      {"keyframe count past the chunk", nullptr,
       [](uint8_t* image, uint32_t, uint32_t record) { Put(image, BlockOf(record), 1000); },
       "SEQN: keyframe count is outside the chunk"},
      {"key count past the chunk", nullptr,
       [](uint8_t* image, uint32_t, uint32_t record) { Put(image, BlockOf(record) + 4 + 16, 1000); },
       "SEQN: keyframe channel count is outside the chunk"},
      {"negative key count", nullptr,
       [](uint8_t* image, uint32_t, uint32_t record) { Put(image, BlockOf(record) + 4 + 16, ~0u); },
       "SEQN: keyframe channel count is outside the chunk"},
  };
  for (const BadPayload& c : cases) {
    SCOPED_TRACE(c.label);
    // Messages left from the previous case could otherwise satisfy the search below.
    datafile_test::CapturedErrors().clear();
    kvd::Sequence s;
    s.length = 10;
    s.tracks = {Track("GraphicTrack", "g", {Key(0)})};
    // Read again for each case, because the tracks created by earlier cases have moved the counter
    // on.
    const int32_t firstTrackId = Track_Create(TRACK_GROUP)->trackId + 1;  // the next id given
    if (c.change != nullptr) c.change(s, firstTrackId);
    kvd::DataFile d = Game();
    d.sequences = std::vector<std::optional<kvd::Sequence>>{s};
    Use(d);
    const uint32_t payload = layout.PayloadOffset("SEQN");
    // The image exists only after Use(), so the damage is done here, before the load reads it. The
    // word at payload + 8 is the file offset of the first sequence record.
    if (c.patch != nullptr) c.patch(DataFileImage, payload, U32(payload + 8));
    EXPECT_FALSE(LoadBoth());
    EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
    // Drops whatever the refused load had already created, so that the next case starts from empty
    // tables.
    CSequenceManager::FreeAll();
  }
}

}  // namespace
