// The layer built-ins on background, sprite and legacy tile elements, through the registry on a
// builder-made room: new elements' values, what getters answer for a missing element, frame
// wrapping, finding elements by name, the messages, and destroy built-ins that leave elements of
// other kinds alone.
#include "runtime/Files/Function/LayerBuiltinTestSupport.h"

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/TimeLine/SequenceTestBuild.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"
#include "runtime/Files/TimeLine/Tracks.h"

namespace {

using namespace layer_builtin_test;

// Drives the built-ins for background, sprite and legacy tile elements by name and reads the
// results back through the matching getters. An element is made on a layer, its id goes to setters
// and getters, and a missing id or one of another kind must give the getter's missing value and
// leave the element alone. Setters mostly answer -1 whether or not they found their element, so
// the tests rely on the getters or on the element itself. Script errors and console lines are
// checked apart, since the families differ in which one they use.
class LayerElementBuiltinsTest : public LayerBuiltinTest {
 protected:
  struct Read {
    const char* name;
    double want;
  };
  // Each getter called with the element id.
  static void ExpectReads(double element, std::initializer_list<Read> reads) {
    for (const Read& r : reads) EXPECT_EQ(Call(r.name, {element}), r.want) << r.name;
  }
};

TEST_F(LayerElementBuiltinsTest, ANewBackgroundReadsItsDefaultsAndAMissingOneItsMissingValues) {
  // Index 0 is spr_four, the one sprite of the data file. The returned id is what the other
  // background built-ins take.
  const double made = Call("layer_background_create", {Text("Assets"), Number(0)});
  ASSERT_GE(made, 0);
  // The blend starts with all 32 bits set and is read back unsigned, as 4294967295; a signed
  // reading would give -1.
  ExpectReads(made, {{"layer_background_get_blend", 4294967295.0}, {"layer_background_get_alpha", 1},
                     {"layer_background_get_xscale", 1}, {"layer_background_get_yscale", 1},
                     {"layer_background_get_index", 0}, {"layer_background_get_speed", 1},
                     {"layer_background_get_visible", 1}, {"layer_background_get_htiled", 0},
                     {"layer_background_get_vtiled", 0}, {"layer_background_get_stretch", 0},
                     {"layer_background_get_sprite", 0}});
  const double sprite = ElementOfKind("Assets", LAYER_ELEMENT_SPRITE);
  // Two ways of missing must read the same: 999 is no element at all, and the sprite's id is a
  // real element of another kind.
  for (double missing : {999.0, sprite}) {
    // The missing values are not uniform: visible and xscale answer 1 as a fresh element would,
    // sprite and index -1, alpha and blend 0.
    ExpectReads(missing, {{"layer_background_get_visible", 1}, {"layer_background_get_alpha", 0},
                          {"layer_background_get_sprite", -1}, {"layer_background_get_index", -1},
                          {"layer_background_get_xscale", 1}, {"layer_background_get_blend", 0}});
  }
  // Before the sprite and tile element already there; started in the current room.
  EXPECT_EQ(layer_test::Kinds(LayerNamed("Assets")), (std::vector<int32_t>{1, 7, 4}));
  // The layer belongs to the running room, so the element is started at once. Elements made for
  // another room are not.
  EXPECT_TRUE(Layer_FindElement(room, int32_t(made))->live);
  EXPECT_EQ(Call("layer_background_exists", {Text("Assets"), Number(made)}), 1);
  EXPECT_EQ(Call("layer_background_exists", {Text("Background"), Number(made)}), 0);
  // The sprite is on Assets, but the kind must match as well as the layer.
  EXPECT_EQ(Call("layer_background_exists", {Text("Assets"), Number(sprite)}), 0);
  EXPECT_EQ(Call("layer_background_create", {Text("nowhere"), Number(0)}), -1);
  EXPECT_EQ(errors.Take(), "layer_background_create() - could not find specified layer in current room|");
  EXPECT_EQ(console.Take(), "") << "the background built-ins write no warnings";
}

TEST_F(LayerElementBuiltinsTest, BackgroundSettersStoreAndTheIndexWrapsIntoTheSpritesFrames) {
  const double made = Call("layer_background_create", {Text("Assets"), Number(0)});
  struct Case {
    const char* setter;
    double value;
    const char* getter;
    double want;
  };
  // The rows run in order on one element. With the four frames of sprite 0, index 5 becomes 5 - 4
  // = 1, -1 becomes 3, and 2.5 is in range and keeps its fraction. Wrapping happens when the index
  // is set, against the sprite of that moment, so the 9 stored under sprite 7 survives the return
  // to sprite 0.
  const Case cases[] = {
      {"layer_background_blend", 255, "layer_background_get_blend", 255},
      {"layer_background_alpha", 3, "layer_background_get_alpha", 3},
      {"layer_background_htiled", 1, "layer_background_get_htiled", 1},
      {"layer_background_stretch", 1, "layer_background_get_stretch", 1},
      {"layer_background_yscale", -2, "layer_background_get_yscale", -2},
      {"layer_background_speed", 0.5, "layer_background_get_speed", 0.5},
      {"layer_background_visible", 0, "layer_background_get_visible", 0},
      {"layer_background_index", 5, "layer_background_get_index", 1},
      {"layer_background_index", -1, "layer_background_get_index", 3},
      {"layer_background_index", 2.5, "layer_background_get_index", 2.5},
      {"layer_background_change", 7, "layer_background_get_sprite", 7},
      {"layer_background_index", 9, "layer_background_get_index", 9},  // no sprite 7: kept
      {"layer_background_sprite", 0, "layer_background_get_index", 9},  // the index stays
  };
  for (const Case& c : cases) {
    // The setter's -1 says nothing about success, so the getter after it is the real check.
    EXPECT_EQ(Call(c.setter, {made, c.value}), -1) << c.setter;
    EXPECT_EQ(Call(c.getter, {made}), c.want) << c.setter << " " << c.value;
  }
  // The second name has the first one's handler, messages included.
  EXPECT_EQ(Call("layer_background_change", {made}), -1);
  EXPECT_EQ(errors.Take(), "layer_background_sprite() - wrong number of arguments|");
}

TEST_F(LayerElementBuiltinsTest, OnlyTheBackgroundThatCameWithALayerIsFoundByItsName) {
  // The fixture's data file gave this layer its background, so the id comes from the element list
  // and not from a create call.
  const double loaded = ElementOfKind("Background", LAYER_ELEMENT_BACKGROUND);
  EXPECT_EQ(Call("layer_background_get_id", {Text("background")}), loaded);
  const double made = Call("layer_create", {Number(3), Text("Sky")});
  Call("layer_background_create", {Number(made), Number(0)});
  // The layer does hold a background, but one made by a call, and the lookup answers -1 for it
  // just as for Assets, which has none.
  EXPECT_EQ(Call("layer_background_get_id", {Number(made)}), -1);
  EXPECT_EQ(Call("layer_background_get_id", {Text("Assets")}), -1);
}

TEST_F(LayerElementBuiltinsTest, SpriteElementsStoreTheirValuesAsGiven) {
  const double loaded = ElementOfKind("Assets", LAYER_ELEMENT_SPRITE);
  // The layer name is given in lower case, since names ignore case. 4 and 6 are the position, 0
  // the sprite.
  const double made = Call("layer_sprite_create", {Text("assets"), Number(4), Number(6), Number(0)});
  ASSERT_GE(made, 0);
  ExpectReads(made, {{"layer_sprite_get_sprite", 0}, {"layer_sprite_get_x", 4}, {"layer_sprite_get_y", 6},
                     {"layer_sprite_get_blend", 4294967295.0}, {"layer_sprite_get_xscale", 1},
                     {"layer_sprite_get_speed", 1}, {"layer_sprite_get_alpha", 1}});
  // The value is kept as 32 bits and read back unsigned, so -1 returns as 4294967295.
  EXPECT_EQ(Call("layer_sprite_blend", {made, -1}), -1);
  EXPECT_EQ(Call("layer_sprite_get_blend", {made}), 4294967295.0);
  EXPECT_EQ(Call("layer_sprite_index", {made, 7.25}), 0) << "the index setter answers 0";
  EXPECT_EQ(Call("layer_sprite_get_index", {made}), 7.25) << "plain frames: not wrapped here";
  Call("layer_sprite_alpha", {made, 3});
  Call("layer_sprite_angle", {made, 45});
  ExpectReads(made, {{"layer_sprite_get_alpha", 3}, {"layer_sprite_get_angle", 45}});
  const double tile = ElementOfKind("Assets", LAYER_ELEMENT_TILE);
  // As with backgrounds, an unknown id and an element of another kind, here a tile, must take the
  // same path.
  for (double missing : {999.0, tile}) {
    ExpectReads(missing, {{"layer_sprite_get_xscale", 1}, {"layer_sprite_get_yscale", 1},
                          {"layer_sprite_get_sprite", -1}, {"layer_sprite_get_index", -1},
                          {"layer_sprite_get_speed", 0}, {"layer_sprite_get_blend", 0},
                          {"layer_sprite_get_alpha", 0}, {"layer_sprite_get_x", 0}});
  }
  // The setter answers -1 as usual, so the tile's own x, still 0 in the next line, proves that
  // nothing was written.
  EXPECT_EQ(Call("layer_sprite_x", {tile, 50}), -1);
  EXPECT_EQ(Call("layer_tile_get_x", {tile}), 0) << "a tile is no sprite element";
  // Found by layer and id, or by name (any case).
  EXPECT_EQ(Call("layer_sprite_get_id", {Text("Assets"), Text("SPARK")}), loaded);
  EXPECT_EQ(Call("layer_sprite_exists", {Text("Assets"), Number(made)}), 1);
  EXPECT_EQ(Call("layer_sprite_exists", {Text("Background"), Number(made)}), 0);
  EXPECT_EQ(Call("layer_sprite_exists", {Text("Assets"), Number(tile)}), 0);
  EXPECT_EQ(Call("layer_sprite_create", {Text("nowhere"), Number(0), Number(0), Number(0)}), -1);
  // This message has a line break of its own before the log's "|"; the background one has none.
  // The texts are compared exactly.
  EXPECT_EQ(errors.Take(), "layer_sprite_create() - could not find specified layer in current room\n|");
  EXPECT_EQ(console.Take(), "");
}

// Frame keys at 0, 1, 3 and 4 of lengths 1, 2, 1, 2: the index names a key and the part of it.
TEST_F(LayerElementBuiltinsTest, TheSpriteIndexOfAFrameTrackSpriteSetsTheFramePosition) {
  // The sprite is shared by the whole fixture, so the sequence it is given here is taken off again
  // at the end.
  CSprite* sprite = Sprite_Get(0);
  ASSERT_NE(sprite, nullptr);
  auto* track = static_cast<CSequenceSpriteFramesTrack*>(Track_Create(TRACK_SPRITE_FRAMES));
  // Start and length of the keys. Together they cover 0 to 6 without a gap, but unevenly, so an
  // index and a position differ from key 1 on.
  const float keys[4][2] = {{0, 1}, {1, 2}, {3, 1}, {4, 2}};
  for (int32_t i = 0; i < 4; ++i) {
    auto* key = new CSpriteFramesTrackKey();
    key->imageIndex = i;
    seq_test::AddKey(track->keyframeStore, keys[i][0], keys[i][1], key);
  }
  // Frames now come from the track, so the number of keys, four, is what the index wraps at.
  sprite->sequence = seq_test::MakeSequence(1, 6, 1, 1, {track});
  sprite->hasSequenceFrames = true;
  const double made = Call("layer_sprite_create", {Text("Assets"), Number(0), Number(0), Number(0)});
  // The frame position is read straight from the element, as the index getter shows just the
  // wrapped index.
  const auto* element = static_cast<const CLayerSpriteElement*>(Layer_FindElement(room, int32_t(made)));
  struct Case {
    double value, index, position;
  };
  // 5.5 wraps to 1.5: key 1 starts at 1 and is 2 long, so half of it gives 1 + 0.5 * 2 = 2. -0.5
  // wraps to 3.5: key 3 starts at 4, giving 4 + 0.5 * 2 = 5. Index 2 is the start of key 2, at 3.
  for (const Case& c : {Case{5.5, 1.5, 2}, Case{-0.5, 3.5, 5}, Case{2, 2, 3}}) {
    EXPECT_EQ(Call("layer_sprite_index", {made, c.value}), 0);
    EXPECT_EQ(Call("layer_sprite_get_index", {made}), c.index) << c.value;
    EXPECT_EQ(element->framePosition, c.position) << c.value;
  }
  sprite->sequence = nullptr;  // the sequence is the collector's
  // The flag goes together with the pointer, so the sprite does not claim sequence frames it no
  // longer has.
  sprite->hasSequenceFrames = false;
}

TEST_F(LayerElementBuiltinsTest, LegacyTilesKeepTheirRegionAndQuoteTheirNameInCountMessages) {
  // After the layer come x 1, y 2 and sprite 0, then the region 4, 5, 6, 7. The values differ so
  // that swapped arguments would show.
  const double made =
      Call("layer_tile_create", {Text("Assets"), Number(1), Number(2), Number(0), Number(4), Number(5), Number(6), Number(7)});
  ASSERT_GE(made, 0);
  ExpectReads(made, {{"layer_tile_get_visible", 1}, {"layer_tile_get_xscale", 1},
                     {"layer_tile_get_blend", 4294967295.0}, {"layer_tile_get_alpha", 1},
                     {"layer_tile_get_x", 1}, {"layer_tile_get_y", 2}, {"layer_tile_get_sprite", 0}});
  EXPECT_EQ(Numbers("layer_tile_get_region", {Number(made)}), (std::vector<double>{4, 5, 6, 7}));
  Call("layer_tile_region", {made, 16, 32, 8, 8});
  EXPECT_EQ(Numbers("layer_tile_get_region", {Number(made)}), (std::vector<double>{16, 32, 8, 8}));
  // Any number other than 0 shows the tile: 0.25 cut to an integer would be 0 and hide it.
  for (double shown : {0.25, 0.0}) {
    Call("layer_tile_visible", {made, shown});
    EXPECT_EQ(Call("layer_tile_get_visible", {made}), shown != 0 ? 1 : 0);
  }
  const double sprite = ElementOfKind("Assets", LAYER_ELEMENT_SPRITE);
  // For an element of another kind the result is no region but -1, which Numbers gives as a
  // one-element vector.
  EXPECT_EQ(Numbers("layer_tile_get_region", {Number(sprite)}), (std::vector<double>{-1}));
  // A missing tile answers 0 for visible, where a missing background answers 1.
  ExpectReads(sprite, {{"layer_tile_get_xscale", 1}, {"layer_tile_get_sprite", -1}, {"layer_tile_get_visible", 0},
                       {"layer_tile_get_alpha", 0}});
  // One argument: anywhere in the room; two: on that layer.
  EXPECT_EQ(Call("layer_tile_exists", {made}), 1);
  EXPECT_EQ(Call("layer_tile_exists", {sprite}), 0);
  EXPECT_EQ(Call("layer_tile_exists", {Text("Assets"), Number(made)}), 1);
  EXPECT_EQ(Call("layer_tile_exists", {Text("Background"), Number(made)}), 0);
  EXPECT_EQ(errors.Take(), "");
  EXPECT_EQ(Call("layer_tile_exists", {1, 2, 3}), 0);
  // The count message of this setter puts the name in quotes, while the region getter and the
  // exists call write it plain.
  EXPECT_EQ(Call("layer_tile_x", {made}), -1);
  EXPECT_EQ(Call("layer_tile_get_region", {}), -1);
  // Three failed calls, three messages, in the order of the calls.
  EXPECT_EQ(errors.Take(),
            "layer_tile_exists() - takes one or two parameters|\"layer_tile_x\"() - wrong number of arguments|"
            "layer_tile_get_region() - wrong number of arguments|");
  // A missing layer is a console line here, no script error.
  EXPECT_EQ(Call("layer_tile_create", {Text("nowhere"), Number(0), Number(0), Number(0), Number(0), Number(0),
                                       Number(0), Number(0)}),
            -1);
  EXPECT_EQ(errors.Take(), "");
  EXPECT_EQ(console.Take(), "layer_tile_create() - could not find specified layer in current room\n");
}

TEST_F(LayerElementBuiltinsTest, DestroyBuiltinsRemoveOnlyTheirOwnKind) {
  // Together with the loaded sprite and tile and the two elements made below, the layer holds five
  // kinds, so a destroy call can be tried on what it must leave alone.
  CInstance* hero = OnLayer("Assets");
  const int32_t instanceElement = room->instanceElementMap.Find(hero->id)->value->id;
  const double sprite = ElementOfKind("Assets", LAYER_ELEMENT_SPRITE);
  const double tile = ElementOfKind("Assets", LAYER_ELEMENT_TILE);
  const double background = Call("layer_background_create", {Text("Assets"), Number(0)});
  const double tilemap = Call("layer_tilemap_create", {Text("Assets"), Number(0), Number(0), Number(0), Number(1), Number(1)});
  struct Case {
    const char* destroy;
    double own;
  };
  // No sequence element is made, so the -1 in the last row means that no element is its own.
  const Case cases[] = {{"layer_sprite_destroy", sprite},       {"layer_tile_destroy", tile},
                        {"layer_background_destroy", background}, {"layer_tilemap_destroy", tilemap},
                        {"layer_sequence_destroy", -1}};
  for (const Case& c : cases) {
    for (double other : {double(instanceElement), sprite, tile, background, tilemap}) {
      if (other == c.own) continue;
      // Earlier rows have removed their own element by now. The first row sees the other four
      // alive, and by the last one just the instance element is left.
      if (Layer_FindElement(room, int32_t(other)) == nullptr) continue;  // destroyed by its own kind
      EXPECT_EQ(Call(c.destroy, {other}), -1);
      EXPECT_NE(Layer_FindElement(room, int32_t(other)), nullptr) << c.destroy << " left " << other;
    }
    if (c.own >= 0) {
      // Runs after the tries on other kinds, so the same call is shown to leave those and then to
      // remove its own.
      Call(c.destroy, {c.own});
      EXPECT_EQ(Layer_FindElement(room, int32_t(c.own)), nullptr) << c.destroy;
    }
  }
  // The instance element was offered to each of the five calls, and its instance must still count
  // as being on the layer.
  EXPECT_NE(hero->instanceFlags & INSTANCE_ON_LAYER, 0u) << "the instance stays bound";
  EXPECT_EQ(errors.Take(), "");
}

TEST_F(LayerElementBuiltinsTest, DestroyingTheOnlyElementOfAnAutomaticLayerDestroysTheLayer) {
  // An automatic layer exists for the sake of its elements and goes with the last of them.
  CLayer* automatic = Layer_CreateAtDepth(room, 33);
  const int32_t id = automatic->id;
  const double sprite = Call("layer_sprite_create", {Number(id), Number(0), Number(0), Number(0)});
  const double background = Call("layer_background_create", {Number(id), Number(0)});
  // The background is still there, so the layer must stay; it goes once the second call leaves it
  // empty.
  Call("layer_sprite_destroy", {sprite});
  EXPECT_NE(Layer_Find(room, id), nullptr);
  Call("layer_background_destroy", {background});
  EXPECT_EQ(Layer_Find(room, id), nullptr);
}

TEST_F(LayerElementBuiltinsTest, ElementsMadeForAnotherRoomWaitThereWithoutRunningState) {
  Call("layer_set_target_room", {Number(1)});
  const double background = Call("layer_background_create", {Text("Far"), Number(0)});
  const double sprite = Call("layer_sprite_create", {Text("Far"), Number(0), Number(0), Number(0)});
  // Back to the running room before the checks, which name their rooms themselves and so do not
  // depend on the target.
  Call("layer_reset_target_room");
  EXPECT_EQ(Layer_FindElement(room, int32_t(background)), nullptr);
  CRoom* other = Room_Get(1);
  ASSERT_NE(Layer_FindElement(other, int32_t(background)), nullptr);
  // Room 1 is not running, so its new elements are stored with `live` unset, unlike those made in
  // the current room.
  EXPECT_FALSE(Layer_FindElement(other, int32_t(background))->live);
  EXPECT_FALSE(Layer_FindElement(other, int32_t(sprite))->live);
  EXPECT_EQ(errors.Take(), "");
}

}  // namespace
