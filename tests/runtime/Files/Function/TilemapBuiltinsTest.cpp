// The tilemap and tile built-ins on a running layered room with a 10-tile tileset of 16-px
// tiles: tile words as numbers, the index test and masks, pixel-to-cell mapping, resizing,
// finding tilemaps, and the exact messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Function/FunctionTilemap.h"
#include "runtime/Files/Room/LayerTestSupport.h"
#include "runtime/Files/Room/TileData.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "support/BuiltinTestCall.h"

namespace {

using builtin_test::Number;
using builtin_test::Text;
using Handler = void (*)(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);

// Drives the tile and tilemap handlers directly, without a registry, on a room loaded from data
// built in memory. The fixture loads one tileset and a room with two layers, enters the room, and
// then each test packs numbers or text into RValues, calls a handler and compares the answer.
// Messages arrive in two separate logs, console lines and errors, and taking a log empties it. A
// test therefore has to take or discard what earlier calls wrote before it can check the next
// batch, and the order of calls decides the order of the expected text.
RValue CallValue(Handler handler, std::vector<RValue> args) {
  RValue result{};
  RValue_InitUndefined(&result);
  result.flags = 0;
  handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
  for (RValue& a : args) RValue_FreeIfRef(&a);
  return result;
}

// Shortcut for handlers that take only numbers and answer with one. The result is converted with
// RValue_ToReal and not freed, so a test that needs a string argument or the raw RValue goes
// through CallValue instead.
double Call(Handler handler, std::vector<double> numbers) {
  std::vector<RValue> args;
  for (double n : numbers) args.push_back(Number(n));
  RValue r = CallValue(handler, std::move(args));
  return RValue_ToReal(&r);
}

class TilemapBuiltinsTest : public layer_test::LayerFixture {
 protected:
  // Builds the data file, loads it and enters room 0. The chunk reader is installed before the
  // load so that the tileset is read along with the room. The layers have ids 5 and 6, which the
  // tests pass as plain numbers.
  void SetUp() override {
    Background_InstallChunkReader();
    kvd::DataFile d;
    d.header.roomOrder = {0};
    d.header.lastInstanceId = 100010;
    d.objects = std::vector<std::optional<kvd::Object>>{object_test::MakeObject("obj_hero")};
    kvd::Background ten{"ts_ten", std::nullopt, false, false, false, kvd::BackgroundTileset{}};
    ten.tileset->tileCount = 10;
    ten.tileset->columns = 5;
    d.backgrounds = std::vector<std::optional<kvd::Background>>{ten};
    kvd::Room room;
    room.name = "rm_tiles";
    kvd::RoomLayer ground = layer_test::MakeLayer("Ground", 5, 2, 0);
    // The layer offset shifts every tilemap placed on it: a map created at 0,0 on Ground starts at
    // pixel 8,8.
    ground.x = ground.y = 8;
    kvd::RoomLayer floor = layer_test::MakeLayer("Floor", 6, 4, 10);
    floor.tileset = 0;
    floor.tilemapWidth = 3;
    floor.tilemapHeight = 2;
    // Cells run row by row, so with a width of 3 the cell at column 2, row 1 is entry 1 * 3 + 2 =
    // 5, which holds 6.
    floor.cells = {1, 2, 3, 4, 5, 6};
    room.layers = {ground, floor};
    d.rooms = std::vector<std::optional<kvd::Room>>{room};
    Use(d);
    ASSERT_TRUE(LoadBoth()) << Errors();
    Enter(0);
    console.Take();  // the loader's lines
    // The mask is global state that one test changes, so it is put back to its default before each
    // test.
    g_LayerState.tilemapGlobalMask = TILEMAP_DEFAULT_MASK;
  }
  void TearDown() override {
    Background_Shutdown();
  }

  // A new tilemap of ts_ten on the Ground layer.
  int32_t Create(double x, double y, double width, double height, double tileset = 0) {
    // The leading 5 is the id of Ground. The handler takes the tileset before the size, unlike
    // this helper, and a negative result means that no tilemap was made.
    return int32_t(Call(F_LayerTilemapCreate, {5, x, y, tileset, width, height}));
  }

  // Console lines since the last Take.
  struct {
    ConsoleCapture capture{g_DebugConsole};
    std::string Take() { return std::exchange(capture.text, ""); }
  } console;
  builtin_test::ErrorLog errors;
};

TEST_F(TilemapBuiltinsTest, TileWordsComeOutAsSignedNumbers) {
  struct Case {
    Handler handler;
    std::vector<double> args;
    double want;
  };
  // Setters take the word first and the new value second; getters take the word alone. The last
  // row passes 2147483649, which is 2^31 + 1: read as a signed 32-bit number it is -2147483647,
  // and setting the mirror bit adds TILE_MIRROR to that.
  const Case cases[] = {
      {F_TileSetIndex, {0, -1}, -1},  // every bit set
      {F_TileSetIndex, {double(TILE_MIRROR), 5}, double(TILE_MIRROR | 5)},
      {F_TileSetEmpty, {double(TILE_MIRROR | 5)}, double(TILE_MIRROR)},
      {F_TileGetMirror, {double(TILE_MIRROR | 5)}, 1},
      {F_TileGetIndex, {double(TILE_MIRROR | 5)}, 5},
      {F_TileGetEmpty, {double(TILE_MIRROR | 5)}, 0},
      {F_TileGetEmpty, {double(TILE_MIRROR)}, 1},
      {F_TileSetFlip, {0, 0.5}, 0},  // 0.5 is not above 0.5
      {F_TileSetFlip, {0, 0.51}, double(TILE_FLIP)},
      {F_TileSetRotate, {double(TILE_ROTATE), 0}, 0},
      {F_TileGetRotate, {double(TILE_ROTATE)}, 1},
      {F_TileGetFlip, {double(TILE_ROTATE)}, 0},
      // bit 31 set: negative from the setters, and an unsigned word read back passes unchanged
      {F_TileSetMirror, {2147483649.0, 1}, -2147483647.0 + double(TILE_MIRROR)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Call(cases[i].handler, cases[i].args), cases[i].want) << "case " << i;
  }
  // The text "1" would convert to the number 1, so this shows that the flag's kind is tested
  // before its value.
  RValue flag = CallValue(F_TileSetMirror, {Number(0), Text("1")});
  EXPECT_EQ(RValue_ToReal(&flag), 0) << "a flag that is not a number is not set";
  EXPECT_EQ(Call(F_TileGetIndex, {}), -1);
  EXPECT_EQ(errors.Take(), "tilemap_tile_get_index() - wrong number of arguments|");
}

// The index test looks at the word after masking, while the cell receives the word as it was
// passed. With 10 tiles the accepted indices are 0 to 9.
TEST_F(TilemapBuiltinsTest, WritesTestTheEffectiveIndexAndStoreTheWordUnmasked) {
  const int32_t id = Create(0, 0, 4, 3);
  ASSERT_GE(id, 0);
  EXPECT_EQ(Call(F_TilemapSet, {double(id), 9, 0, 0}), 1);
  EXPECT_EQ(Call(F_TilemapSet, {double(id), 10, 1, 0}), 0);
  EXPECT_EQ(console.Take(), "tilemap_set() - tile index outside tile set size\n");
  // 10 - 2^31 has the bits 0x8000000A. The default mask, 2147483647, drops bit 31 and leaves 10,
  // which is still one past the last tile.
  EXPECT_EQ(Call(F_TilemapSet, {double(id), 10 - 2147483648.0, 1, 0}), 0) << "bit 31 set, index 10";
  // Drops the repeated refusal line so that the empty-console check further down covers only the
  // calls after this point.
  console.Take();
  // This mask clears the low four bits, so 10 (binary 1010) counts as index 0 and passes the test.
  // Reading the cell back still gives 10.
  Call(F_TilemapSetMask, {double(id), double(0xFFFFFFF0u)});
  EXPECT_EQ(Call(F_TilemapSet, {double(id), 10, 1, 0}), 1);
  EXPECT_EQ(Call(F_TilemapGet, {double(id), 1, 0}), 10);
  EXPECT_EQ(Call(F_TilemapGetMask, {double(id)}), double(0xFFFFFFF0u));
  // -2147483647 has the bits 0x80000001. It is stored whole and comes back as 2^31 + 1, since
  // tilemap_get answers unsigned where the tile setters answer signed.
  EXPECT_EQ(Call(F_TilemapSet, {double(id), -2147483647.0, 2, 0}), 1);
  EXPECT_EQ(Call(F_TilemapGet, {double(id), 2, 0}), 2147483649.0) << "unsigned from tilemap_get";
  // The first column on either side of a map 4 cells wide. Both calls fail through their result
  // alone, without a console line.
  for (double column : {-1.0, 4.0}) {
    EXPECT_EQ(Call(F_TilemapGet, {double(id), column, 0}), -1);
    EXPECT_EQ(Call(F_TilemapSet, {double(id), 1, column, 0}), 0);
  }
  EXPECT_EQ(console.Take(), "");
  // Still the default: the mask set above belongs to that one tilemap and leaves the global one
  // alone.
  EXPECT_EQ(Call(F_TilemapGetGlobalMask, {}), 2147483647.0);
  Call(F_TilemapSetGlobalMask, {double(0xFFFF0u)});
  EXPECT_EQ(Call(F_TilemapGetGlobalMask, {}), double(0xFFFF0u));
  EXPECT_EQ(errors.Take(), "");
}

// The map covers x from 8 up to 56 (3 * 16 + 8) and y from 8 up to 40. The left and top edges
// belong to it, the right and bottom ones do not.
TEST_F(TilemapBuiltinsTest, PixelsMapToCellsOfTheLayerPlacedMap) {
  const int32_t id = Create(0, 0, 3, 2);
  Call(F_TilemapSet, {double(id), 7, 0, 0});
  Call(F_TilemapSet, {double(id), 8, 2, 1});
  EXPECT_EQ(Call(F_TilemapGetAtPixel, {double(id), 8, 8}), 7);
  EXPECT_EQ(Call(F_TilemapGetAtPixel, {double(id), 7.9, 8}), -1);
  // 55.999 lies 47.999 pixels into the map, and 47.999 / 16 is just under 3, so the column is 2.
  // For y, (30 - 8) / 16 = 1.375 gives row 1.
  const double nearRight = 8 + 48 - 0.001;
  EXPECT_EQ(Call(F_TilemapGetCellXAtPixel, {double(id), nearRight, 30}), 2);
  EXPECT_EQ(Call(F_TilemapGetCellYAtPixel, {double(id), nearRight, 30}), 1);
  EXPECT_EQ(Call(F_TilemapGetAtPixel, {double(id), nearRight, 30}), 8) << "the last column";
  EXPECT_EQ(Call(F_TilemapGetAtPixel, {double(id), 56, 30}), -1) << "the right edge is outside";
  // The tile comes before the pixel. (25 - 8) / 16 gives column 1 and (9 - 8) / 16 gives row 0,
  // the cell read back next.
  EXPECT_EQ(Call(F_TilemapSetAtPixel, {double(id), 3, 25, 9}), 1);
  EXPECT_EQ(Call(F_TilemapGet, {double(id), 1, 0}), 3);
  EXPECT_EQ(Call(F_TilemapSetAtPixel, {double(id), 11, 25, 9}), 0);
  EXPECT_EQ(console.Take(), "tilemap_set_at_pixel() - tile index outside tile set count\n");
}

TEST_F(TilemapBuiltinsTest, ResizingKeepsTheOverlapAndRefusesHugeSizes) {
  const int32_t id = Create(0, 0, 4, 3);
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t col = 0; col < 4; ++col) Call(F_TilemapSet, {double(id), 1.0 + col, double(col), double(row)});
  }
  // Shrinking discards columns 2 and 3, and growing again fills them with 0. Every row is compared
  // because the row stride changes with the width: cells kept at their old flat positions would
  // slide into other rows.
  Call(F_TilemapSetWidth, {double(id), 2});
  Call(F_TilemapSetWidth, {double(id), 4});
  for (int32_t row = 0; row < 3; ++row) {
    std::vector<double> got;
    for (int32_t col = 0; col < 4; ++col) got.push_back(Call(F_TilemapGet, {double(id), double(col), double(row)}));
    EXPECT_EQ(got, (std::vector<double>{1, 2, 0, 0})) << "row " << row;
  }
  // A height of 0 is raised to 1, whereas a refused size such as the width below leaves the old
  // value in place.
  Call(F_TilemapSetHeight, {double(id), 0});
  EXPECT_EQ(Call(F_TilemapGetHeight, {double(id)}), 1);
  Call(F_TilemapSetWidth, {double(id), 1e9});
  EXPECT_EQ(errors.Take(), "tilemap_set_width() - tilemap size too large|");
  EXPECT_EQ(Call(F_TilemapGetWidth, {double(id)}), 4);
  // 100000 * 100000 is 10^10, which would wrap to the positive 1410065408 in 32 bits, so a test on
  // the sign of such a product would not catch it.
  EXPECT_LT(Create(0, 0, 100000, 100000), 0);
  EXPECT_EQ(errors.Take(), "layer_tilemap_create() - tilemap size too large|");
}

TEST_F(TilemapBuiltinsTest, ACellLessMapAndAMissingTilesetSayWhatIsWrong) {
  const int32_t empty = Create(0, 0, -3, 2);  // a negative size is no cells
  ASSERT_GE(empty, 0);
  EXPECT_EQ(Call(F_TilemapGetWidth, {double(empty)}), 0);
  EXPECT_EQ(Call(F_TilemapGet, {double(empty), 0, 0}), -1);
  // The size was asked for as -3 by 2, yet the message says 0 by 0: one negative dimension empties
  // both. This refusal goes to the console, while the others on this map are errors.
  EXPECT_EQ(Call(F_TilemapSet, {double(empty), 1, 0, 0}), 0);
  EXPECT_EQ(console.Take(), "tilemap_set() - tilemap is 0 by 0, not setting anything\n");
  Call(F_TilemapGetAtPixel, {double(empty), 8, 8});
  Call(F_TilemapSetAtPixel, {double(empty), 1, 8, 8});
  Call(F_TilemapClear, {double(empty), 1});
  Call(F_DrawTilemap, {double(empty), 0, 0});
  // Takes the errors of every call since the map was created, in call order, beginning with the
  // tilemap_get above. The set_at_pixel message carries its own newline before the separator.
  EXPECT_EQ(errors.Take(),
            "tilemap_get() - tilemap element corrupted|tilemap_get_at_pixel() - tilemap element corrupted|"
            "tilemap_set_at_pixel() - tilemap element corrupted\n|tilemap_clear() - tilemap element corrupted|"
            "draw_tilemap() - tilemap element corrupted|");

  // Only tileset 0 is loaded, so 7 names none. The map is still created and cells can be written
  // by column and row; calls that need the tile size report an error.
  const int32_t lost = Create(0, 0, 2, 2, 7);
  EXPECT_EQ(Call(F_TilemapSet, {double(lost), 99, 0, 0}), 1) << "no tileset: no index test";
  Call(F_TilemapGetAtPixel, {double(lost), 8, 8});
  Call(F_TilemapSetAtPixel, {double(lost), 1, 8, 8});
  Call(F_TilemapGetTileWidth, {double(lost)});
  Call(F_TilemapGetTileHeight, {double(lost)});
  EXPECT_EQ(errors.Take(),
            "tilemap_get_at_pixel() - could not find tileset for this map|"
            "tilemap_set_at_pixel() - could not find tileset for this map\n|"
            "tilemap_get_tile_width() - could not find tileset for this map|"
            "tilemap_get_tile_height() - could not find tileset for this map|");

  // No tilemap has this id. Clearing it prints nothing, which is why no line for it appears in the
  // expected console text.
  Call(F_TilemapClear, {12345, 1});
  EXPECT_EQ(Call(F_TilemapGetFrame, {12345}), -1);
  Call(F_TilemapGet, {12345, 0, 0});
  // The first argument of draw_tile is a tileset: 3 does not exist, and 0 exists but has no tile
  // 10.
  Call(F_DrawTile, {3, 1, 0, 0, 0});
  Call(F_DrawTile, {0, 10, 0, 0, 0});
  EXPECT_EQ(console.Take(),
            "tilemap_get_frame() - couldn't find specified tilemap\n"
            "tilemap_get() - couldn't find specified tilemap\n"
            "draw_tile() - couldn't find specified tilemap\n"
            "draw_tile() - tile index outside tile set count\n");
  EXPECT_EQ(errors.Take(), "");
}

// A lookup by layer finds the tilemap that came with the room, by layer id or by name in any
// letter case. One created at run time is reached through its own id.
TEST_F(TilemapBuiltinsTest, TheRoomsTileLayerFindsItsTilemapAndCreatedOnesAreNotFound) {
  const double floor = Call(F_LayerTilemapGetId, {6});
  ASSERT_GE(floor, 0);
  EXPECT_EQ(Call(F_TilemapGet, {floor, 2, 1}), 6);
  EXPECT_EQ(Call(F_TilemapGetTileWidth, {floor}), 16);
  RValue byName = CallValue(F_LayerTilemapGetId, {Text("FLOOR")});
  EXPECT_EQ(RValue_ToReal(&byName), floor);
  const int32_t made = Create(0, 0, 1, 1);
  EXPECT_EQ(Call(F_LayerTilemapGetId, {5}), -1);
  // The layer has to match too: the same id is reported as existing on layer 5 and as absent on
  // layer 6.
  EXPECT_EQ(Call(F_LayerTilemapExists, {5, double(made)}), 1);
  EXPECT_EQ(Call(F_LayerTilemapExists, {6, double(made)}), 0);
  Call(F_LayerTilemapDestroy, {double(made)});
  // A destroyed id answers -1 here without a console line, as the last check of the test confirms.
  EXPECT_EQ(Call(F_TilemapGetWidth, {double(made)}), -1);
  Call(F_TilemapClear, {floor, 2});
  EXPECT_EQ(Call(F_TilemapGet, {floor, 0, 0}), 2);
  EXPECT_EQ(console.Take(), "");
}

}  // namespace
