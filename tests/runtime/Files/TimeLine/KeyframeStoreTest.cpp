// Adding keyframes to a store (order, duplicates, growth), the first channel of a keyframe, the
// searches for the keyframes a moving head met, and the track parameter-name table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/Files/TimeLine/Keyframes.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

using AudioStore = CKeyFrameStore<CAudioTrackKey>;

// The key goes into slot 0 of a new channel map before the store sees it. If the add succeeds the
// map stays with the store. If it is refused, as for a frame already held, the map is still the
// caller's and is deleted here.
bool Add(AudioStore* store, float frame, float length = 0, bool disabled = false) {
  auto* map = Keyframe_NewChannelMap<CAudioTrackKey>();
  auto* key = new CAudioTrackKey();
  key->channel = 0;
  map->Insert(0, key);
  if (store->AddKeyframe(frame, length, false, disabled, map)) return true;
  delete map;
  return false;
}

// Reads by index and does no sorting of its own, so the result shows the order the store itself
// keeps.
std::vector<float> Frames(const IKeyframeStore& store) {
  std::vector<float> frames;
  for (int32_t i = 0; i < store.GetCount(); ++i) frames.push_back(store.At(i)->frame);
  return frames;
}

TEST(KeyframeStoreTest, KeyframesStaySortedWithoutDuplicatesAndTheArrayDoubles) {
  auto* store = new AudioStore();
  std::vector<int32_t> capacities;
  for (float frame : {5.0f, 2.0f, 8.0f}) {
    ASSERT_TRUE(Add(store, frame));
    // Read after each add: 1 for the first keyframe, 2 for the second, then 4 because a third does
    // not fit in 2.
    capacities.push_back(store->capacity);
  }
  EXPECT_EQ(Frames(*store), (std::vector<float>{2, 5, 8}));
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4}));

  // The pointer is taken before the refused add, so the check after it proves that the same object
  // is still at index 1, not a replacement with an equal frame.
  KeyframeBase* second = store->At(1);
  EXPECT_FALSE(Add(store, 5)) << "a frame the store holds";
  EXPECT_EQ(store->GetCount(), 3);
  EXPECT_EQ(store->At(1), second);

  const int64_t before = store->changeStamp;
  // Frames this close to 5 still count as different ones. With the NaN added below, the order
  // becomes 2, 4.9999, 5, 5.0001, 8, NaN, which is where indices 1, 3 and 5 come from.
  ASSERT_TRUE(Add(store, 5.0001f, 0, true));
  ASSERT_TRUE(Add(store, 4.9999f));
  EXPECT_TRUE(store->IsChangedSince(before));
  ASSERT_TRUE(Add(store, NAN));
  ASSERT_EQ(store->GetCount(), 6);
  EXPECT_EQ(store->At(1)->frame, 4.9999f);
  EXPECT_EQ(store->At(3)->frame, 5.0001f);
  // The disabled flag was passed with 5.0001 alone, so finding it at index 3 shows that it moves
  // with its keyframe.
  EXPECT_TRUE(store->At(3)->disabled);
  EXPECT_TRUE(std::isnan(store->At(5)->frame)) << "a NaN frame goes to the end";
  EXPECT_TRUE(Add(store, NAN)) << "a NaN frame never equals another";
}

TEST(KeyframeStoreTest, FirstChannelIsTheLowestSlotInUse) {
  auto* store = new CKeyFrameStore<CGraphicTrackKey>();
  ASSERT_TRUE(store->AddKeyframe(0, 1, false, false, Keyframe_NewChannelMap<CGraphicTrackKey>()));
  // A keyframe may hold an empty channel map; its first channel is then null, so callers have to
  // check.
  EXPECT_EQ(store->KeyframeAt(0)->GetFirstChannel(), nullptr);

  auto* map = Keyframe_NewChannelMap<CGraphicTrackKey>();
  // Channel 3 goes in before channel 0, so the answer cannot be taken for the order of insertion
  // without the cell walk below agreeing.
  for (int32_t channel : {3, 0}) {
    auto* key = new CGraphicTrackKey();
    key->channel = channel;
    map->Insert(channel, key);
  }
  ASSERT_TRUE(store->AddKeyframe(1, 1, false, false, map));
  auto* first = store->KeyframeAt(1)->GetFirstChannel();
  ASSERT_NE(first, nullptr);
  // The expected channel is the first occupied cell of the table, where a hash of 0 marks a free
  // one. It depends on cell position, not on the lowest channel number. The break matters, since a
  // later occupied cell would fail the comparison.
  for (int32_t i = 0; i < map->Capacity(); ++i) {
    if (map->Cells()[i].hash == 0) continue;
    EXPECT_EQ(first, &map->Cells()[i]);
    break;
  }
}

// Keyframes at 0, 10 and 20, each 5 long; a sequence of 30 frames unless the case says.
struct SearchCase {
  const char* label;
  // The labels give the meaning: 0 plays once, 1 loops, 2 is ping-pong. The value 3 stands for a
  // mode the search does not know.
  int32_t mode;
  float inverseStep, length, from, to, direction;
  bool inclusiveEnds, wrapped;
  bool found;
  // Two index ranges, each -1, -1 when nothing was met. They follow the direction of travel, so a
  // start can be above its end: going from 12 back to 3 gives 1, 0. The second range serves the
  // part after a wrap or bounce: from 27 over the end to 2, the first part meets nothing and the
  // second meets keyframe 0.
  int32_t start0, end0, start1, end1;
};

TEST(KeyframeStoreTest, SearchesReportTheKeyframesTheHeadMet) {
  auto* store = new AudioStore();
  for (float frame : {0.0f, 10.0f, 20.0f}) ASSERT_TRUE(Add(store, frame, 5));
  // The keyframes cover 0 to 5, 10 to 15 and 20 to 25. Moving from 15 to 20 touches the end of
  // keyframe 1, which counts, and the start of keyframe 2, which does not, unless 20 is also the
  // sequence length and inclusive ends are asked for.
  const SearchCase cases[] = {
      {"once forward", 0, 1, 30, 3, 12, 1, false, false, true, 0, 1, -1, -1},
      {"once between keyframes", 0, 1, 30, 6, 9, 1, false, false, false, -1, -1, -1, -1},
      {"forward: low end inclusive", 0, 1, 30, 5, 9, 1, false, false, true, 0, 0, -1, -1},
      {"backward: low end exclusive", 0, 1, 30, 9, 5, -1, false, false, false, -1, -1, -1, -1},
      {"backward: from the end the head came from", 0, 1, 30, 12, 3, -1, false, false, true, 1, 0, -1, -1},
      {"exclusive high end", 0, 1, 30, 15, 20, 1, false, false, true, 1, 1, -1, -1},
      {"high end at the length is inclusive", 0, 1, 20, 15, 20, 1, true, false, true, 1, 2, -1, -1},
      {"loop wrapped", 1, 1, 30, 27, 2, 1, false, true, true, -1, -1, 0, 0},
      {"ping-pong short step bounces", 2, 0.5f, 30, 28, 29, 1, false, false, true, 2, 0, 0, 2},
      {"unknown mode", 3, 1, 30, 3, 12, 1, false, false, false, -1, -1, -1, -1},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Filled with 7, which no case expects, so an output the search leaves unwritten shows up as a
    // failure.
    int32_t start[2] = {7, 7}, end[2] = {7, 7};
    EXPECT_EQ(store->FindKeysInRange(c.mode, c.inverseStep, c.length, c.from, c.to, c.direction, start, end,
                                     c.inclusiveEnds, c.wrapped),
              c.found);
    EXPECT_EQ((std::vector<int32_t>{start[0], end[0], start[1], end[1]}),
              (std::vector<int32_t>{c.start0, c.end0, c.start1, c.end1}));
  }

  auto* empty = new AudioStore();
  // Even with no keyframes to look at, these modes must overwrite the four outputs with -1.
  for (int32_t mode : {0, 1, 2}) {
    int32_t start[2] = {7, 7}, end[2] = {7, 7};
    EXPECT_FALSE(empty->FindKeysInRange(mode, 1, 30, 0, 10, 1, start, end, true, true));
    EXPECT_EQ((std::vector<int32_t>{start[0], end[0], start[1], end[1]}), (std::vector<int32_t>{-1, -1, -1, -1}));
  }
}

TEST(TrackNamesTest, ParameterIdsComeFromTheNameIgnoringCase) {
  // Several spellings share one id, such as frameSize and frame_size, but a space is not accepted
  // in place of the underscore. Names outside the table give 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"position", 14}, {"scale", 15},          {"gain", 5},           {"pitch", 6},
      {"falloff", 7},   {"ROTATION", 8},        {"Image_Angle", 8},    {"blend_add", 9},
      {"blend_multiply", 10}, {"image_blend", 10}, {"mask", 12},      {"subject", 13},
      {"origin", 16},   {"image_speed", 17},    {"image_index", 18},   {"frameSize", 20},
      {"frame_size", 20}, {"frame size", 0},    {"characterSpacing", 21}, {"character_spacing", 21},
      {"lineSpacing", 22}, {"line_spacing", 22}, {"paragraphSpacing", 23}, {"paragraph_spacing", 23},
      {"wobble", 0},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(Track_ParameterIdFromName(name), id) << name;
  EXPECT_EQ(Track_ParameterIdFromName(nullptr), 0);

  CSequenceBaseTrack* track = Track_Create(TRACK_REAL);
  // Starts at 9, the id of blend_add, so that the reset to 0 can be seen.
  track->subType = 9;
  track->name = Sequence_CopyName("wobble");
  track->SetSubTypeFromName();
  EXPECT_EQ(track->subType, 0) << "an unlisted name resets the record's value";
}

TEST(TrackTypesTest, EveryTypeNameMakesItsTrackWithOrWithoutAStore) {
  // The flag says whether the new track owns a keyframe store. Group and clip mask tracks have
  // none, so code that walks tracks must allow for a null store.
  const std::pair<const char*, bool> types[] = {
      {"GraphicTrack", true},  {"AudioTrack", true},      {"RealTrack", true},        {"ColourTrack", true},
      {"BoolTrack", true},     {"StringTrack", true},     {"SequenceTrack", true},    {"ClipMaskTrack", false},
      {"ClipMask_Mask", false}, {"ClipMask_Subject", false}, {"GroupTrack", false}, {"SpriteFramesTrack", true},
      {"InstanceTrack", true}, {"TextTrack", true},
  };
  for (const auto& [name, keyed] : types) {
    const int32_t type = Track_TypeFromName(name);
    CSequenceBaseTrack* track = Track_Create(type);
    ASSERT_NE(track, nullptr) << name;
    EXPECT_EQ(track->type, type) << name;
    EXPECT_EQ(track->GetKeyframeStore() != nullptr, keyed) << name;
  }
  // Type names must match in full and in case, unlike the parameter names above.
  EXPECT_EQ(Track_TypeFromName("GraphicTrackX"), 0);
  EXPECT_EQ(Track_TypeFromName("graphictrack"), 0);
  // For these numbers the factory returns null instead of falling back to some default track.
  for (int32_t unnamed : {0, 12, 15, 16, 18}) EXPECT_EQ(Track_Create(unnamed), nullptr) << unnamed;
}

}  // namespace
