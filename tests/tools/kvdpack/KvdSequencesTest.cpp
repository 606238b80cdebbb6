// The manifest's sequences: each key lands in its field (keys by the track's type, messages,
// moments, event slots, room sequence lists), and bad entries are named where they are.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"

namespace {

// Loads one manifest with several track types and follows its values into the nested structures of
// kvd::Sequence, without packing them. What a key may contain depends on the type of its track, so
// the tracks together cover sounds, colours, text and flags, and a group holding another track.
// Messages, moments, events and a room's sequence list are checked after that. The second test
// gives entries that must be refused, with the path to the bad spot in most of the messages.
TEST(KvdSequenceManifest, KeysLandInTheirFieldsByTrackType) {
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd_test::LoadManifestText(R"({
      "sequences": [null, {"name": "seq", "loopmode": 2, "speed": 12.5, "speedType": 1, "length": 60,
        "xorigin": 3, "yorigin": -4, "volume": 0.5,
        "tracks": [
          {"type": "AudioTrack", "name": "a", "subType": 5, "traits": 2, "creationFlag": true,
           "tags": [{"kind": 0, "link": 7}, {"kind": 1}],
           "keyframes": [{"frame": 1, "length": 2, "stretch": true, "disabled": true,
                          "channels": {"3": {"sound": 4, "emitter": 5, "mode": 1}}}]},
          {"type": "ColourTrack", "interpolation": 1, "curves": [{"name": "c"}, null],
           "keyframes": [{"frame": 0, "channels": {"0": {"colour": 255, "curve": 2,
                                                        "embeddedCurve": {"channels": [{"type": 0}]}}}}]},
          {"type": "TextTrack", "keyframes": [{"channels": {"0": {"text": "hi", "wrap": true, "alignment": 258, "font": 1}}}]},
          {"type": "GroupTrack", "tracks": [{"type": "BoolTrack", "keyframes": [{"channels": {"0": {"value": true}}}]}]}],
        "messages": [{"frame": 10, "channels": {"0": ["m1", null]}}],
        "moments": [{"frame": 20, "channels": {"0": "ksl_Script_m", "1": null}}],
        "events": {"0": "ksl_Script_create", "5": "ksl_Script_end"}}],
      "rooms": [{"name": "rm", "sequences": [1, 0]}]})",
                                         &d, &error))
      << error;
  ASSERT_TRUE(d.sequences.has_value());
  ASSERT_EQ(d.sequences->size(), 2u);
  // A null sequence keeps slot 0, which is why "seq" is found at 1.
  EXPECT_FALSE((*d.sequences)[0].has_value());
  const kvd::Sequence& s = *(*d.sequences)[1];
  EXPECT_EQ(*s.name, "seq");
  // Integers and floats are cast to one type so that a single comparison covers them; these values
  // are all exact as floats.
  EXPECT_EQ((std::vector<float>{float(s.loopmode), s.speed, float(s.speedType), s.length, float(s.xorigin),
                                float(s.yorigin), s.volume}),
            (std::vector<float>{2, 12.5f, 1, 60, 3, -4, 0.5f}));
  ASSERT_EQ(s.tracks.size(), 4u);
  const kvd::SequenceTrack& audio = s.tracks[0];
  EXPECT_EQ(audio.type, "AudioTrack");
  // The creation flag is true in the manifest and 1 here.
  EXPECT_EQ((std::vector<int32_t>{audio.subType, audio.traits, audio.creationFlag}), (std::vector<int32_t>{5, 2, 1}));
  ASSERT_EQ(audio.tags.size(), 2u);
  EXPECT_EQ(audio.tags[0].linkedTrack, 7);
  EXPECT_EQ(audio.tags[1].kind, 1);
  const kvd::SequenceKeyframe& k = audio.keyframes.at(0);
  EXPECT_TRUE(k.stretch && k.disabled);
  EXPECT_EQ(k.length, 2);
  // The object key "3" becomes the channel number, while the entry itself is at position 0 of the
  // list: position and channel number are not the same thing. "sound" lands in index and "mode" in
  // playbackMode.
  EXPECT_EQ((std::vector<int32_t>{k.channels.at(0).channel, k.channels[0].index, k.channels[0].emitter,
                                  k.channels[0].playbackMode}),
            (std::vector<int32_t>{3, 4, 5, 1}));
  const kvd::SequenceTrack& colour = s.tracks[1];
  EXPECT_EQ(colour.interpolation, 1);
  ASSERT_EQ(colour.curves.size(), 2u);
  EXPECT_EQ(*colour.curves[0]->name, "c");
  // A null curve stays in the list as an empty entry, so the places of the others do not move.
  EXPECT_FALSE(colour.curves[1].has_value());
  const kvd::SequenceKey& ck = colour.keyframes.at(0).channels.at(0);
  // One key may carry a colour, a curve index and an embedded curve together; reading one does not
  // clear the others.
  EXPECT_EQ(ck.colour, 255u);
  EXPECT_EQ(ck.curveIndex, 2);
  ASSERT_TRUE(ck.embeddedCurve.has_value());
  EXPECT_EQ(ck.embeddedCurve->channels.size(), 1u);
  const kvd::SequenceKey& tk = s.tracks[2].keyframes.at(0).channels.at(0);
  EXPECT_EQ(*tk.text, "hi");
  EXPECT_EQ((std::vector<int32_t>{int32_t(tk.wrap), tk.alignment, tk.font}), (std::vector<int32_t>{1, 258, 1}));
  // The group has no keys of its own. Its child track is read in the same way as a top-level one,
  // and the child's "value" ends up in flag.
  EXPECT_TRUE(s.tracks[3].tracks.at(0).keyframes.at(0).channels.at(0).flag);
  ASSERT_EQ(s.messages.at(0).channels.at(0).events.size(), 2u);
  EXPECT_EQ(*s.messages[0].channels[0].events[0], "m1");
  // A null message keeps its place as an empty optional, so the list still has two entries.
  EXPECT_FALSE(s.messages[0].channels[0].events[1].has_value());
  ASSERT_EQ(s.moments.at(0).channels.size(), 2u);
  EXPECT_EQ(*s.moments[0].channels[0].events.at(0), "ksl_Script_m");
  // A null moment differs from a null message: the channel remains, but its list of events is
  // empty.
  EXPECT_TRUE(s.moments[0].channels[1].events.empty());
  // The quoted slot numbers are turned into integers and paired with their function names.
  EXPECT_EQ(s.events, (std::vector<std::pair<int32_t, std::string>>{{0, "ksl_Script_create"}, {5, "ksl_Script_end"}}));
  // The room's list holds sequence indices in the order written; 1 before 0 must not be sorted.
  EXPECT_EQ((*d.rooms)[0]->sequences, (std::vector<int32_t>{1, 0}));
}

TEST(KvdSequenceManifest, BadSequenceEntriesNameWhereTheyAre) {
  // The path in an error uses a channel's key as written, so "x" gives channels.x and "0" gives
  // channels.0. A sound is refused on a GraphicTrack though an AudioTrack takes it, and a
  // GroupTrack refuses even an empty key. Moments take a name or null per channel, whereas
  // messages need an array even for a single name.
  kvd_test::ExpectManifestErrors({
      {R"({"sequences": {}})", "sequences: expected an array"},
      {R"({"sequences": [{"lenght": 3}]})", "sequences[0]: unknown key \"lenght\""},
      {R"({"sequences": [{"tracks": [{"type": "WobbleTrack"}]}]})", "sequences[0].tracks[0].type: expected a track type"},
      {R"({"sequences": [{"tracks": [{"type": "GraphicTrack", "keyframes": [{"channels": {"x": {}}}]}]}]})",
       "sequences[0].tracks[0].keyframes[0].channels.x: \"x\" is not a number"},
      {R"({"sequences": [{"tracks": [{"type": "GraphicTrack", "keyframes": [{"channels": {"0": {"sound": 1}}}]}]}]})",
       "sequences[0].tracks[0].keyframes[0].channels.0: unknown key \"sound\""},
      {R"({"sequences": [{"tracks": [{"type": "GroupTrack", "keyframes": [{"channels": {"0": {}}}]}]}]})",
       "a GroupTrack has no keys"},
      {R"({"sequences": [{"moments": [{"channels": {"0": 5}}]}]})", "expected a function name or null"},
      {R"({"sequences": [{"messages": [{"channels": {"0": "m"}}]}]})", "expected an array of message names"},
      {R"({"sequences": [{"events": {"0": 3}}]})", "sequences[0].events.0: expected a function name"},
      {R"({"rooms": [{"name": "rm", "sequences": ["a"]}]})", "rooms[0].sequences[0]: expected an integer"},
  });
}

}  // namespace
