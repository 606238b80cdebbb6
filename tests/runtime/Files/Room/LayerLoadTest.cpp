// Layer tables written by the builder and read by the loader: element order in the definition
// and the running copy, effect properties, the bounds checks that refuse a damaged table, saved
// layer records (and damaged ones), and a persistent instance carried by its layer's name.
#include <cstring>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Room/LayerEffectInfo.h"
#include "runtime/Files/Room/LayerTestSupport.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Platform/MessagePump.h"

namespace {

using namespace layer_test;

// Checks layer loading by building small data files, loading them and comparing the layers of
// Room_Get(0), the stored definition, with those of the room Enter(0) returns, the running copy.
// The damage tests load a sound file first, overwrite one word and run the chunk pass again. The
// saved-layer tests pass their records through a buffer instead: write, seek to the start, read.
// Rooms and the captured error text outlive a single load, so a test that loads repeatedly frees
// the rooms and clears the errors between passes.
class LayerLoadTest : public LayerFixture {};

kvd::RoomLayerAsset Asset(const char* name, int32_t index) {
  kvd::RoomLayerAsset a;
  a.name = name;
  a.index = index;
  return a;
}

kvd::RoomLayerTile Tile(int32_t sprite) {
  kvd::RoomLayerTile t;
  t.sprite = sprite;
  return t;
}

// The file gives T1, T2, S1, and the definition holds S1, T2, T1, the order that results when each
// new element goes in front. Making the running copy turns the list round again, which restores
// the file's order. Code that walks a definition must not take its first element for the first one
// in the file.
TEST_F(LayerLoadTest, AssetAndInstanceListsReverseInTheDefinitionAndComeBackInTheCopy) {
  kvd::RoomLayer assets = MakeLayer("Assets", 3, 3, 10);
  assets.tiles = {Tile(1), Tile(2)};
  assets.sprites = {Asset("S1", 7)};
  kvd::RoomLayer instances = MakeLayer("Instances", 4, 2, 0);
  instances.instances = {100001, 100002};
  ASSERT_TRUE(LoadLayered({assets, instances}, {100001, 100002})) << Errors();
  CRoom* definition = Room_Get(0);
  CLayer* stored = Layer_Find(definition, 3);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(Kinds(stored), (std::vector<int32_t>{4, 7, 7}));  // S1, T2, T1
  EXPECT_EQ(static_cast<CLayerTileElement*>(stored->elements.last)->sprite, 1);
  EXPECT_EQ(Names(stored)[0], "S1");
  // The name points into the loaded file and is not a copy, so it stays valid only while that file
  // data does, and the element must not free it.
  EXPECT_TRUE(Wad_Contains(stored->elements.first->name));
  CRoom* running = Enter(0);
  CLayer* copy = Layer_Find(running, 3);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Kinds(copy), (std::vector<int32_t>{7, 7, 4}));  // T1, T2, S1
  EXPECT_EQ(static_cast<CLayerTileElement*>(copy->elements.first)->sprite, 1);
  // The copy keeps ids: both rooms answer the same element id.
  EXPECT_EQ(Layer_FindElement(running, stored->elements.first->id)->kind, LAYER_ELEMENT_SPRITE);
  CLayer* people = Layer_Find(running, 4);
  std::vector<int32_t> ids;
  for (CLayerElement* e = people->elements.first; e != nullptr; e = e->next) {
    ids.push_back(static_cast<CLayerInstanceElement*>(e)->instanceId);
    EXPECT_NE(static_cast<CLayerInstanceElement*>(e)->instance, nullptr);  // bound by the copy
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{100001, 100002}));
  // The instance's side of the link holds the layer's id from the file, 4, and not a position in
  // the layer list.
  EXPECT_EQ(Instance_FindById(100001)->layerId, 4);
}

TEST_F(LayerLoadTest, BackgroundTilemapAndEffectLayersKeepTheirData) {
  kvd::RoomLayer sky = MakeLayer("Sky", 1, 1, 200);
  sky.background.sprite = 5;
  // The top byte is the alpha and the low 24 bits are the blend colour: 0x80 is 128, so alpha
  // becomes 128 / 255, about 0.502, and blend becomes 0xFF0000.
  sky.background.colour = 0x80FF0000;
  sky.background.imageSpeed = 0.5f;
  sky.background.speedType = 1;
  sky.hspeed = 2;
  kvd::RoomLayer floor = MakeLayer("Floor", 2, 4, 50);
  floor.tileset = 3;
  floor.tilemapWidth = 2;
  floor.tilemapHeight = 1;
  floor.cells = {11, 22};
  kvd::RoomLayer noTiles = MakeLayer("NoTiles", 5, 4, 51);  // tileset -1: no element
  kvd::RoomLayer fx = MakeLayer("Fx", 6, 6, 60);
  fx.effectType = "_filter_tint";
  // Six records become four properties. Neighbouring records of one name form one property, and
  // the texture record between the first two amounts does not end their run, so these give one
  // property with 0.25 and 0.75. The last g_Amount comes after g_Other and therefore starts a
  // property of its own, with the single value 4.
  fx.properties = {{1, "g_TintCol", "#FF0000FF"}, {0, "g_Amount", "0.25"}, {2, "g_Tex", "noise.png"},
                   {0, "g_Amount", "0.75"}, {0, "g_Other", "3"}, {0, "g_Amount", "4"}};
  kvd::RoomLayer tinted = MakeLayer("Tinted", 7, 5, 61);
  tinted.effectType = "_filter_tint";
  // Without the leading '#' the text is not read as a colour, so all four values are expected to
  // be 0, although the digits match those of the layer above.
  tinted.properties = {{1, "g_TintCol", "FF0000FF"}};
  ASSERT_TRUE(LoadLayered({sky, floor, noTiles, fx, tinted})) << Errors();
  CRoom* definition = Room_Get(0);
  // The layers were given with depths 200, 50, 51, 60, 61. The list is kept by rising depth,
  // whatever the file order, which is why the checks below find layers by id.
  EXPECT_EQ(LayerDepths(definition), (std::vector<int32_t>{50, 51, 60, 61, 200}));
  const auto* bg = static_cast<CLayerBackgroundElement*>(Layer_Find(definition, 1)->elements.first);
  ASSERT_NE(bg->data, nullptr);
  EXPECT_EQ(bg->data->sprite, 5);
  EXPECT_EQ(bg->data->blend, 0xFF0000u);
  EXPECT_NEAR(bg->data->alpha, 128.0f / 255.0f, 1e-6);
  // This compares addresses: the background element borrows its layer's name and has no text of
  // its own.
  EXPECT_EQ(bg->name, Layer_Find(definition, 1)->name);
  const auto* map = static_cast<CLayerTilemapElement*>(Layer_Find(definition, 2)->elements.first);
  EXPECT_TRUE(Wad_Contains(map->cells));  // shared with the file
  EXPECT_EQ(map->cells[1], 22u);
  EXPECT_EQ(Layer_Find(definition, 5)->elements.count, 0);

  const CLayerEffectInfo* info = Layer_Find(definition, 6)->effectInfo;
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->affectsSingleLayer);
  ASSERT_EQ(info->propertyCount, 4);  // tint; amount x2 (the .png is skipped inside the run); other; amount
  const float* tint = static_cast<const float*>(info->properties[0].values);
  EXPECT_EQ(std::vector<float>(tint, tint + 4), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_STREQ(info->properties[1].name, "g_Amount");
  EXPECT_EQ(info->properties[1].count, 2);
  EXPECT_FLOAT_EQ(static_cast<const float*>(info->properties[1].values)[1], 0.75f);
  EXPECT_EQ(info->properties[3].count, 1);
  const CLayerEffectInfo* plain = Layer_Find(definition, 7)->effectInfo;
  // Both layers name the same effect, so the flag comes from the layer: type 6 clears it, while a
  // type 5 layer that carries an effect sets it.
  EXPECT_TRUE(plain->affectsSingleLayer);
  const float* none = static_cast<const float*>(plain->properties[0].values);
  EXPECT_EQ(std::vector<float>(none, none + 4), (std::vector<float>{0, 0, 0, 0}));

  // The running copy owns its cells, with the default mask, and its own effect info.
  CRoom* running = Enter(0);
  const auto* copied = static_cast<CLayerTilemapElement*>(Layer_Find(running, 2)->elements.first);
  // The definition's cells lie in the file data. If the running room shared them too, changing a
  // cell during play would change the definition and every room entered from it later.
  EXPECT_FALSE(Wad_Contains(copied->cells));
  EXPECT_EQ(copied->cells[0], 11u);
  EXPECT_NE(Layer_Find(running, 6)->effectInfo, info);
  EXPECT_EQ(Layer_Find(running, 6)->effectInfo->properties[1].count, 2);
}

// A property holds numbers or texts: a record of the other kind inside a run of its name is passed
// over, so a number never lands among the texts (nor a text among the numbers) in the definition
// or its running copy.
TEST_F(LayerLoadTest, ARecordOfTheOtherKindDoesNotJoinItsPropertysValues) {
  kvd::RoomLayer fx = MakeLayer("Fx", 6, 6, 60);
  fx.effectType = "_filter_mix";
  // The first record of a name settles the kind. g_Mixed opens with a number, so tex_a is passed
  // over and the colour adds its four parts: 1 + 4 = 5 values. g_Pic opens with a text, so the
  // number and the colour are dropped and two texts remain.
  fx.properties = {{0, "g_Mixed", "0.5"}, {2, "g_Mixed", "tex_a"}, {1, "g_Mixed", "#FF0000FF"},
                   {2, "g_Pic", "tex_b"}, {0, "g_Pic", "2"},       {1, "g_Pic", "#00FF00FF"},
                   {2, "g_Pic", "tex_c"}};
  ASSERT_TRUE(LoadLayered({fx})) << Errors();
  CRoom* running = Enter(0);
  // Copying the effect info is a separate step from reading it, so the same counts and kinds are
  // checked in the definition and again in the running room.
  for (CRoom* room : {Room_Get(0), running}) {
    const CLayerEffectInfo* info = Layer_Find(room, 6)->effectInfo;
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->propertyCount, 2);
    const CLayerEffectProperty& mixed = info->properties[0];
    const float* numbers = static_cast<const float*>(mixed.values);
    // For numbers, count is the length of the float array and not the number of records; a colour
    // record accounts for four of them.
    EXPECT_EQ(std::vector<float>(numbers, numbers + mixed.count), (std::vector<float>{0.5f, 1, 0, 0, 1}));
    const CLayerEffectProperty& pictures = info->properties[1];
    ASSERT_EQ(pictures.count, 2);
    EXPECT_STREQ(static_cast<char* const*>(pictures.values)[0], "tex_b");
    EXPECT_STREQ(static_cast<char* const*>(pictures.values)[1], "tex_c");
  }
}

TEST_F(LayerLoadTest, ColourTextsOfAnyLengthParseWithinTheirDigits) {
  struct Case {
    const char* text;
    std::vector<float> floats;
  };
  const float ff = 1.0f, h80 = 128.0f / 255.0f;
  // The expected floats match reading up to eight digits as one hexadecimal number and taking its
  // bytes from the lowest up: "#80" is 0x80, which gives 128 / 255 first and then zeros. In the
  // long text only 00000080 counts; the F digits after it must neither change the result nor be
  // written past the four floats.
  for (const Case& c : {Case{"#FF0000FF", {ff, 0, 0, ff}}, Case{"#80", {h80, 0, 0, 0}}, Case{"", {0, 0, 0, 0}},
                        Case{"#", {0, 0, 0, 0}},
                        Case{"#00000080FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", {h80, 0, 0, 0}}}) {
    SCOPED_TRACE(c.text);
    float out[4];
    LayerEffect_ParseColour(c.text, out);
    EXPECT_EQ(std::vector<float>(out, out + 4), c.floats);
  }
}

// Damages one word of the loaded layer table and loads the chunk pass again.
class LayerTableDamageTest : public LayerFixture {
 protected:
  // Follows the file's own offsets: the word after the room count is the offset of the first room
  // record, and the word 88 bytes into that record is the offset of the layer table.
  uint32_t LayerTableAt() {
    const uint32_t roomChunk = layout.PayloadOffset("ROOM");
    const uint32_t record = U32(roomChunk + 4);
    return U32(record + 88);
  }
};

TEST_F(LayerTableDamageTest, OffsetsAndCountsOutsideTheFileAreRefusedNamingRoomAndLayer) {
  struct Case {
    const char* what;
    int field;  // 0 table count, 1 layer record, 2 property count, 3 tilemap height, 4 name
    uint32_t value;
    const char* message;
  };
  // Each value aims at one check. The count 0x7FFFFFFF is positive but far too large for the file,
  // while 0xFFFFFFFF is -1 as a signed number and is refused earlier, with a different message. A
  // height of 100000 with width 2 asks for 200000 cells where four were written.
  for (const Case& c : {Case{"table count", 0, 0x10000000u, "layer table"},
                        Case{"record offset", 1, 0xFFFFFF00u, "layer 0: layer record"},
                        Case{"property count", 2, 0x7FFFFFFFu, "effect properties"},
                        Case{"negative property count", 2, 0xFFFFFFFFu, "effect property count"},
                        Case{"tilemap height", 3, 100000u, "tilemap cells"},
                        Case{"name offset", 4, 0xFFFFFFF0u, "name"}}) {
    SCOPED_TRACE(c.what);
    kvd::RoomLayer map = MakeLayer("Floor", 2, 4, 50);
    map.tileset = 0;
    map.tilemapWidth = 2;
    map.tilemapHeight = 2;
    map.cells = {1, 2, 3, 4};
    ASSERT_TRUE(LoadLayered({map})) << Errors();
    const uint32_t table = LayerTableAt();
    const uint32_t record = U32(table + 4);
    // Indexed by Case::field, so the order must match the list there. The offsets suit this one
    // layer, which has no effect properties: its property count is at 44 and its tilemap data
    // begins at 48, with the height 8 bytes in.
    const uint32_t at[] = {table, table + 4, record + 44, record + 48 + 8, record};
    SetU32(at[c.field], c.value);
    // The sound load has already filled the room table and may have logged text, so both are
    // emptied; what is found afterwards comes from the damaged pass alone.
    Room_FreeAll();
    datafile_test::CapturedErrors().clear();
    EXPECT_FALSE(ChunkPass());
    const std::string errors = Errors();
    EXPECT_NE(errors.find("room rm_layers"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    // Only these two faults lie beyond the name in a record whose name can still be read. With a
    // bad table, record offset or name offset there is no layer name to report.
    if (c.field == 2 || c.field == 3) {
      EXPECT_NE(errors.find("\"Floor\""), std::string::npos) << errors;
    }
    // The room may stay in the table after the failure, but then without a half-built layer.
    if (CRoom* room = Room_Get(0)) {
      EXPECT_EQ(room->layers.count, 0);
    }
    Room_FreeAll();
  }
}

// Saved layer records: a round trip, and damaged records that change nothing.
class SavedLayerTest : public LayerFixture {
 protected:
  void SetUp() override {
    // Gives the tests a running room with exactly one layer, id 1, as the state that a failed read
    // must leave alone.
    ASSERT_TRUE(LoadLayered({MakeLayer("Instances", 1, 2, 0)})) << Errors();
    room = Enter(0);
  }
  void TearDown() override { Buffer_DeleteAll(); }

  static IBuffer* NewBuffer() { return Buffer_Get(Buffer_Create(1024, buffer_grow, 1)); }

  CRoom* room = nullptr;
};

TEST_F(SavedLayerTest, ALayerWithEveryGroupComesBackWithNewElementIds) {
  CRoom source;
  CLayer* layer = Layer_Create(&source, 30, "Saved");
  layer->hspeed = 1.5f;
  auto* tile = static_cast<CLayerTileElement*>(Layer_AllocElement(LAYER_ELEMENT_TILE));
  tile->sprite = 4;
  tile->left = 8;
  const int32_t tileId = Layer_AddElement(&source, layer, tile, true);
  auto* map = static_cast<CLayerTilemapElement*>(Layer_AllocElement(LAYER_ELEMENT_TILEMAP));
  map->Resize(2, 2);
  map->cells[3] = 77;
  map->mask = 0xFF;
  Layer_AddElement(&source, layer, map, true);
  Layer_AddElement(&source, layer, Layer_AllocElement(LAYER_ELEMENT_SPRITE), true);
  IBuffer* buffer = NewBuffer();
  Layer_WriteSavedLayers(&source, buffer);
  // The reader starts where the writer stopped unless the buffer is rewound. Reading the layer
  // count then leaves the position at the first record, which is what Layer_ReadSavedLayer
  // expects.
  buffer->Seek(0, 0);
  StateReader in(buffer);
  int32_t count = 0;
  ASSERT_TRUE(in.Int(&count));
  EXPECT_EQ(count, 1);
  const int32_t recordAt = buffer->Position();
  CRoom target;
  ASSERT_TRUE(Layer_ReadSavedLayer(&target, buffer));
  CLayer* read = Layer_Find(&target, layer->id);
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->name, "Saved");
  EXPECT_FLOAT_EQ(read->hspeed, 1.5f);
  // Elements come back grouped by kind and not in the order they were added: tile, tilemap, sprite
  // went in, and tile, sprite, tilemap come out.
  EXPECT_EQ(Kinds(read), (std::vector<int32_t>{7, 4, 5}));
  const auto* readTile = static_cast<CLayerTileElement*>(read->elements.first);
  EXPECT_EQ(readTile->left, 8);
  EXPECT_NE(readTile->id, tileId);
  const auto* readMap = static_cast<CLayerTilemapElement*>(read->elements.last);
  EXPECT_EQ(readMap->cells[3], 77u);
  EXPECT_EQ(readMap->mask, 0xFFu);

  // Without a room the record is read and nothing is built.
  buffer->Seek(0, recordAt);
  // Every new element takes an id from this counter, so an unchanged value shows that none was
  // added.
  const int32_t before = g_LayerState.nextElementId;
  ASSERT_TRUE(Layer_ReadSavedLayer(nullptr, buffer));
  EXPECT_EQ(g_LayerState.nextElementId, before);
}

TEST_F(SavedLayerTest, DamagedTilemapRecordsFailAndLeaveTheRoomAsItWas) {
  struct Case {
    const char* what;
    int32_t width, height, cellsWritten;
  };
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would pass a check made on the wrapped
  // product. The 4 by 4 map needs 16 cells but is followed by three and the mask.
  for (const Case& c : {Case{"negative width", -1, 2, 0}, Case{"product overflows", 65536, 65536, 4},
                        Case{"cells missing", 4, 4, 3}}) {
    SCOPED_TRACE(c.what);
    IBuffer* buffer = NewBuffer();
    // The record is written by hand, field by field, in the order Layer_ReadSavedLayer takes it. A
    // field added to the saved format has to be added here too, or the read fails for some other
    // reason than the damage under test.
    StateWriter out{buffer};
    out.Int(99);
    out.Text("Broken");
    for (int32_t v : {0}) out.Int(v);  // depth
    for (int i = 0; i < 4; ++i) out.Float(0);
    out.Flag(true);
    out.Flag(false);
    for (int32_t v : {-1, -1, -1, -1}) out.Int(v);  // scripts, effect, shader
    out.Int(0);  // backgrounds
    out.Int(1);  // one tilemap
    out.Int(0);
    out.Text("map");
    out.Float(0);
    out.Float(0);
    out.Int(c.width);
    out.Int(c.height);
    out.Float(0);
    for (int32_t i = 0; i < c.cellsWritten; ++i) out.UInt(1);
    out.UInt(0xFF);  // mask
    buffer->Seek(0, 0);
    const int32_t layers = room->layers.count;
    EXPECT_FALSE(Layer_ReadSavedLayer(room, buffer));
    EXPECT_EQ(room->layers.count, layers);
    // The id, name and settings ahead of the tilemap are sound, so a reader that attached the
    // layer before reading its elements would leave layer 99 behind.
    EXPECT_EQ(Layer_Find(room, 99), nullptr);
  }
}

// The second room has no layer with id 1 and none called "Instances", so the carried instance can
// only arrive on a layer made for it under the old name.
TEST_F(LayerLoadTest, APersistentInstanceKeepsItsLayerNameInTheNextRoom) {
  kvd::Room first;
  first.name = "rm_first";
  first.instances = {room_test::Placed(100001, 1, 0, 0)};  // obj_die, persistent
  kvd::RoomLayer instances = MakeLayer("Instances", 1, 2, -10);
  instances.instances = {100001};
  first.layers = {instances};
  kvd::Room second;
  second.name = "rm_second";
  second.layers = {MakeLayer("Ground", 2, 2, 40)};
  ASSERT_TRUE(LoadRooms({first, second}, WAD_FV_CURRENT, {0, 1})) << Errors();
  g_Running = 1;
  Run_StartRoom(0, false);
  CInstance* carried = Instance_FindById(100001);
  ASSERT_NE(carried, nullptr);
  // The instance and its first layer both have depth -10, so the depth check below holds whichever
  // of the two the new layer takes it from.
  carried->depth = -10;
  Run_EndRoom(false);
  Run_StartRoom(1, false);
  CInstance* arrived = Instance_FindById(100001);
  ASSERT_NE(arrived, nullptr);
  CLayer* layer = Layer_Find(Run_CurrentRoom, arrived->layerId);
  ASSERT_NE(layer, nullptr);
  EXPECT_STREQ(layer->name, "Instances");
  EXPECT_FALSE(layer->automatic);
  EXPECT_EQ(layer->depth, -10);
  // The file uses the ids 1 and 2, so a layer made while running must get a higher one to avoid a
  // clash.
  EXPECT_GT(layer->id, 2);  // a run-time id
  g_Running = 0;
}

}  // namespace
