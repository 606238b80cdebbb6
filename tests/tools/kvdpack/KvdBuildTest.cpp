// The builder's container and its manifest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/kvdpack/KvdData.h"

namespace {

// Builds containers in memory with kvd::Build and reads them back at raw offsets, using the Layout
// it fills in to find each chunk's payload. The manifest tests write JSON to the test folder, load
// it, and compare either the built bytes or the error text. U32 copies its four bytes because an
// offset need not be aligned for a direct read; it takes them in the machine's byte order and
// checks no bounds.
uint32_t U32(const std::vector<uint8_t>& b, uint32_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Reads up to the first zero byte, so it relies on the text being terminated in the file.
std::string TextAt(const std::vector<uint8_t>& b, uint32_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at));
}

std::string Temp(const char* name) { return ::testing::TempDir() + name; }

// A failed ASSERT only leaves this helper; the test that called it carries on.
void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(kvd::WriteFile(path, std::vector<uint8_t>(text.begin(), text.end())));
}

}  // namespace

TEST(KvdBuild, ChunksLieBackToBackWithTheStringTableLast) {
  kvd::DataFile d;
  d.header.gameName = "dice";
  d.scripts = std::vector<kvd::Script>{{"ksl_Script_a", 3}, {std::nullopt, 0}};
  d.features = std::vector<std::string>{"dice"};  // shares the game name's string
  // A chunk without payload still gets its tag and length, so the walk below must step over it by
  // eight bytes.
  d.extraChunks = {{"ZERO", {}}};
  kvd::Layout layout;
  std::vector<uint8_t> b = kvd::Build(d, &layout);

  EXPECT_EQ(std::memcmp(b.data(), "FORM", 4), 0);
  // The outer length leaves out the eight bytes of its own tag and length word.
  EXPECT_EQ(U32(b, 4) + 8, b.size());
  // Walks the chunks from just after the outer header. Each must start exactly where the previous
  // payload ended, so any padding or gap would make the next tag check fail.
  uint32_t at = 8;
  for (const kvd::Layout::Entry& c : layout.chunks) {
    EXPECT_EQ(U32(b, at), c.tag);
    EXPECT_EQ(U32(b, at + 4), c.length);
    EXPECT_EQ(c.payloadOffset, at + 8);
    at = c.payloadOffset + c.length;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(layout.chunks.back().tag, Wad_Tag("STRG"));
  EXPECT_EQ(layout.Length("ZERO"), 0u);

  // A text reference points at the text, which its length word precedes.
  uint32_t scpt = layout.PayloadOffset("SCPT");
  // The payload is a count followed by one record offset per slot: slot 0 at +4, slot 1 at +8.
  ASSERT_EQ(U32(b, scpt), 2u);
  EXPECT_EQ(U32(b, scpt + 8), 0u);  // the empty slot
  uint32_t record = U32(b, scpt + 4);
  uint32_t name = U32(b, record);
  EXPECT_EQ(TextAt(b, name), "ksl_Script_a");
  // The length counts the 12 characters of ksl_Script_a without the terminating zero.
  EXPECT_EQ(U32(b, name - 4), 12u);
  EXPECT_EQ(U32(b, record + 4), 3u);
  uint32_t gameName = U32(b, layout.PayloadOffset("GEN8") + WadHeaderField::GameName);
  // The feature's reference follows the chunk's count word. Equal offsets, not just equal text,
  // show that the string is stored once.
  EXPECT_EQ(U32(b, layout.PayloadOffset("FEAT") + 4), gameName);
  uint32_t strg = layout.PayloadOffset("STRG");
  EXPECT_EQ(U32(b, strg), 2u);  // two distinct texts
}

TEST(KvdBuild, HeaderFieldsLandAtTheirOffsets) {
  kvd::DataFile d;
  d.header.formatVersion = 16;
  d.header.layoutGeneration = 2;
  d.header.windowWidth = 640;
  d.header.windowHeight = 360;
  d.header.windowFlags = 0x4001;
  d.header.featureMask = 0x1234;
  d.header.roomOrder = {5, 6};
  kvd::Layout layout;
  std::vector<uint8_t> b = kvd::Build(d, &layout);
  uint32_t h = layout.PayloadOffset("GEN8");
  // The format version is a single byte, so it is read directly rather than through U32.
  EXPECT_EQ(b[h + WadHeaderField::FormatVersion], 16);
  EXPECT_EQ(U32(b, h + WadHeaderField::LayoutGeneration), 2u);
  EXPECT_EQ(U32(b, h + WadHeaderField::WindowWidth), 640u);
  EXPECT_EQ(U32(b, h + WadHeaderField::WindowHeight), 360u);
  EXPECT_EQ(U32(b, h + WadHeaderField::WindowFlags), 0x4001u);
  EXPECT_EQ(U32(b, h + WadHeaderField::FeatureMask), 0x1234u);
  // A name that was never set is written as reference 0, not as a pointer to an empty text.
  EXPECT_EQ(U32(b, h + WadHeaderField::ConfigName), 0u);
  // The count comes first, then the rooms: 5 at +4 and 6 at +8.
  EXPECT_EQ(U32(b, h + WadHeaderField::RoomOrder), 2u);
  EXPECT_EQ(U32(b, h + WadHeaderField::RoomOrder + 8), 6u);
  // Beyond the minimum come two room numbers of four bytes each and the eight-byte game speed.
  EXPECT_EQ(layout.Length("GEN8"), WAD_HEADER_MIN_LENGTH + 8 + 8);
}

// The game speed follows the room order: the manifest's, else the speed of the room the game
// starts in, else the default rate, so the game-speed clock is never left at 0.
TEST(KvdBuild, HeaderGameSpeedDefaultsToTheStartingRoomsSpeed) {
  auto room = [](int32_t speed) {
    kvd::Room r;
    r.speed = speed;
    return std::optional<kvd::Room>(r);
  };
  // A given speed of 50 wins over the rooms. With order {1, 0} the game starts in room 1, giving
  // 40. With no order the empty slot 0 is passed over and room 1 gives 25. With no rooms at all
  // the default rate is used.
  const struct {
    std::optional<double> given;
    std::vector<int32_t> order;
    std::optional<std::vector<std::optional<kvd::Room>>> rooms;
    double written;
  } cases[] = {
      {50.0, {1}, std::vector{room(20), room(40)}, 50},
      {std::nullopt, {1, 0}, std::vector{room(20), room(40)}, 40},
      {std::nullopt, {}, std::vector{std::optional<kvd::Room>(), room(25)}, 25},
      {std::nullopt, {}, std::nullopt, WAD_DEFAULT_GAME_SPEED},
  };
  for (const auto& c : cases) {
    kvd::DataFile d;
    d.header.gameSpeed = c.given;
    d.header.roomOrder = c.order;
    d.rooms = c.rooms;
    kvd::Layout layout;
    std::vector<uint8_t> b = kvd::Build(d, &layout);
    double fps = 0;
    // The speed's place moves with the room order: past the count word and four bytes per room, so
    // an order of two puts it 12 bytes after RoomOrder.
    std::memcpy(&fps, b.data() + layout.PayloadOffset("GEN8") + WadHeaderField::RoomOrder + 4 + 4 * c.order.size(), 8);
    EXPECT_DOUBLE_EQ(fps, c.written) << c.order.size();
  }
}

TEST(KvdBuild, CodeLayoutFollowsTheFormatVersion) {
  for (uint32_t fv : {14u, 17u}) {
    kvd::DataFile d;
    d.header.formatVersion = fv;
    d.code = std::vector<kvd::Code>{{"a", {0xAAAA0000, 0xBBBB0000}}, {"b", {0xCCCC0000}}};
    kvd::Layout layout;
    std::vector<uint8_t> b = kvd::Build(d, &layout);
    uint32_t code = layout.PayloadOffset("CODE");
    ASSERT_EQ(U32(b, code), 2u);
    for (uint32_t r = 0; r < 2; ++r) {
      uint32_t record = U32(b, code + 4 + r * 4);
      EXPECT_EQ(TextAt(b, U32(b, record)), r == 0 ? "a" : "b");
      // The length is in bytes: two instruction words make 8, one makes 4.
      EXPECT_EQ(U32(b, record + 4), r == 0 ? 8u : 4u);
      // From version 15 on, the word at record + 12 holds the distance from itself to the
      // instructions, so it is added to its own position. Before that, the instructions follow the
      // name and length directly at record + 8.
      uint32_t block = fv >= 15 ? record + 12 + U32(b, record + 12) : record + 8;
      EXPECT_EQ(U32(b, block), r == 0 ? 0xAAAA0000u : 0xCCCC0000u) << fv;
    }
  }
}

TEST(KvdManifest, ManifestBuildsTheSameFileAsTheLibrary) {
  std::string dir = ::testing::TempDir();
  // Only the start of a PNG: the signature, then the IHDR chunk with its big-endian width (0, 0,
  // 1, 0 is 256) and height (64). There is no pixel data, so loading a page must not depend on
  // decoding it.
  static const uint8_t kPng[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    0,    1,    0,    0, 0, 0, 64};
  ASSERT_TRUE(kvd::WriteFile(dir + "kvd_page.png", std::vector<uint8_t>(kPng, kPng + 24)));
  WriteText(dir + "kvd_manifest.json", R"({
    "header": {"formatVersion": 17, "gameName": "dice", "displayName": "Dice",
               "windowWidth": 800, "windowHeight": 450, "roomOrder": [1, 0]},
    "options": {"layout": "new", "flags": {"freezeWhenInactive": true, "showCursor": false},
                "windowColour": 66, "constants": [["@@DrawColour", "0xFF"], ["Empty", null]]},
    "scripts": [{"name": "ksl_Script_roll", "code": 0}, null],
    "globalInit": [0], "gameEnd": [0], "features": ["layers"],
    "code": ["ksl_Script_roll"],
    "variables": [{"name": "hp", "kind": -1, "id": -1}],
    "variableCounts": {"global": 1, "instance": 2, "third": 0},
    "functions": ["ksl_Script_roll"],
    "textures": [{"file": "kvd_page.png", "group": 2}],
    "texturePageEntries": [0]
  })");

  kvd::DataFile fromManifest;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest(dir + "kvd_manifest.json", &fromManifest, &error)) << error;

  // The same content set by hand. The format version and options layout are left alone here
  // although the manifest gives them, so the files match only while the defaults agree with 17 and
  // "new".
  kvd::DataFile d;
  d.header.gameName = "dice";
  d.header.displayName = "Dice";
  d.header.windowWidth = 800;
  d.header.windowHeight = 450;
  d.header.roomOrder = {1, 0};
  kvd::Options o;
  // Starts from the default flags, because the manifest names just two: one is set, one is
  // cleared, and the rest must stay as they were.
  o.flags = (o.flags | (uint64_t(1) << WadOptionBit::FreezeWhenInactive)) &
            ~(uint64_t(1) << WadOptionBit::ShowCursor);
  o.windowColour = 66;
  o.constants = {{"@@DrawColour", "0xFF"}, {"Empty", std::nullopt}};
  d.options = o;
  // The manifest's null script corresponds to a script without a name, which keeps its slot.
  d.scripts = std::vector<kvd::Script>{{"ksl_Script_roll", 0}, {std::nullopt, 0}};
  d.globalInit = std::vector<int32_t>{0};
  d.gameEnd = std::vector<int32_t>{0};
  d.features = std::vector<std::string>{"layers"};
  d.code = std::vector<kvd::Code>{{"ksl_Script_roll", {}}};
  // Only the name is set; the default kind and id have to build the same as the manifest's -1 and
  // -1.
  kvd::Variable hp;
  hp.name = "hp";
  d.variables = std::vector<kvd::Variable>{hp};
  d.variableGlobalCount = 1;
  d.variableInstanceCount = 2;
  d.functions = std::vector<kvd::Function>{{"ksl_Script_roll", {}}};
  kvd::Texture page;
  page.data.assign(kPng, kPng + 24);
  page.width = 256;  // from the PNG's IHDR
  page.height = 64;
  page.group = 2;
  d.textures = std::vector<kvd::Texture>{page};
  d.pageEntries = std::vector<int16_t>{0};

  // Compares whole files byte for byte, so a field that is loaded wrongly shows up if it alters
  // the output.
  EXPECT_EQ(kvd::Build(fromManifest), kvd::Build(d));
  std::remove((dir + "kvd_page.png").c_str());
  std::remove((dir + "kvd_manifest.json").c_str());
}

TEST(KvdManifest, BadManifestsNameWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {R"({"unknownKind": []})", "manifest: unknown key \"unknownKind\""},
      {R"({"header": {"gameName": 5}})", "header.gameName: expected a string"},
      {R"({"header": {"formatVersion": 300}})", "header.formatVersion: must be 0..255"},
      {R"({"header": {"gameSpeed": 0}})", "header.gameSpeed: must be above 0"},
      {R"({"header": {"gameSpeed": "fast"}})", "header.gameSpeed: expected a number"},
      {R"({"options": {"layout": "sideways"}})", "options.layout: expected \"new\" or \"old\""},
      {R"({"options": {"flags": {"loud": true}}})", "options.flags: unknown flag \"loud\""},
      {R"({"options": {"constants": [["a"]]}})", "options.constants[0]: expected [name, value]"},
      {R"({"scripts": [{"code": 1}]})", "scripts[0]: a script needs a name"},
      {R"({"globalInit": [1, "x"]})", "globalInit[1]: expected an integer"},
      {R"({"textures": [{"file": "kvd_missing.png"}]})", "textures[0].file: cannot read"},
  };
  std::string path = Temp("kvd_bad.json");
  for (const auto& [text, expected] : cases) {
    WriteText(path, text);
    // A fresh DataFile and error for each case keep a partly loaded manifest from affecting the
    // next one.
    kvd::DataFile d;
    std::string error;
    EXPECT_FALSE(kvd::LoadManifest(path, &d, &error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the path.
    EXPECT_EQ(error.rfind(path, 0), 0u) << "the message names the manifest: " << error;
  }
  std::remove(path.c_str());
  std::string error;
  kvd::DataFile d;
  // A file that does not exist must be reported as unreadable, distinct from the invalid JSON case
  // above.
  EXPECT_FALSE(kvd::LoadManifest(Temp("kvd_none.json"), &d, &error));
  EXPECT_NE(error.find("cannot read the manifest"), std::string::npos);
}

TEST(KvdFiles, WriteReplacesTheFileWhole) {
  std::string path = Temp("kvd_write.bin");
  ASSERT_TRUE(kvd::WriteFile(path, {1, 2, 3}));
  // The second write is shorter on purpose: if the old file were overwritten in place, 2 and 3
  // would remain after the 9.
  ASSERT_TRUE(kvd::WriteFile(path, {9}));
  std::vector<uint8_t> back;
  ASSERT_TRUE(kvd::ReadFile(path, &back));
  EXPECT_EQ(back, std::vector<uint8_t>{9});
  // A missing folder is not created; the write reports failure instead.
  EXPECT_FALSE(kvd::WriteFile(Temp("kvd_no_dir/x.bin"), {1}));
  std::remove(path.c_str());
}
