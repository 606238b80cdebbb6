// The placeholder generator: sprite strips at the stated size and frame count, transparent only
// where the mask comes from the pixels; the English text file with every placeholder; fonts
// copied from the font folder; bad manifests named.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Sound/KVOpenAL/AL.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/FileBytes.h"
#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenRun.h"
#include "tools/kvdgen/KvdgenSound.h"
#include "tools/kvdgen/KvdgenTexts.h"
#include "tools/kvdgen/KvdgenTilesets.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdFonts.h"

namespace fs = std::filesystem;

namespace {

// x counts across the whole strip, not within a frame, and nothing checks the range, so a caller
// adds the frame's left edge itself. In a strip 480 pixels wide, the pixel (20, 12) has its alpha
// at byte (12 * 480 + 20) * 4 + 3 = 23123.
uint8_t Alpha(const kvdgen::Image& image, int32_t x, int32_t y) {
  return image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3];
}

// Frames lie side by side, so a frame's pixels are not contiguous in the strip: each row's piece
// is copied in turn into one buffer that can be compared with ==. The width is that of one frame,
// not of the image; a 40 x 24 frame gives 3840 bytes.
std::vector<uint8_t> Frame(const kvdgen::Image& image, int32_t frame, int32_t width) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* row = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(frame * width)) * 4;
    out.insert(out.end(), row, row + size_t(width) * 4);
  }
  return out;
}

TEST(KvdgenImage, StripsHoldEveryFrameNumberedAndMasksDecideTransparency) {
  kvdgen::SpriteSlot slot;
  slot.name = "spr_die_face";
  slot.width = 40;
  slot.height = 24;
  slot.frames = 12;
  // The same slot is drawn twice with nothing changed but this flag, so a difference between the
  // two strips at the same pixel comes from the mask alone.
  slot.pixelMask = true;
  kvdgen::Image precise = kvdgen::DrawSpriteStrip(slot);
  ASSERT_EQ(precise.width, 40 * 12);
  ASSERT_EQ(precise.height, 24);
  slot.pixelMask = false;
  kvdgen::Image boxed = kvdgen::DrawSpriteStrip(slot);
  for (int32_t f = 0; f < 12; ++f) {
    // Frame f starts at column f * 40: frame 11 spans columns 440 to 479. The opaque corners are
    // its first and last pixel, and (left + 20, 12) is its middle.
    const int32_t left = f * 40;
    EXPECT_EQ(Alpha(boxed, left, 0), 255) << "a rectangle mask keeps the whole frame opaque";
    EXPECT_EQ(Alpha(boxed, left + 39, 23), 255);
    EXPECT_EQ(Alpha(precise, left + 20, 12), 255) << "the shape is opaque";
    EXPECT_EQ(Alpha(precise, left, 0), 0) << "outside the shape is transparent under a pixel mask, frame " << f;
  }
  // Both sides come from the boxed strip and each frame is set against frame 0, so a strip that
  // repeated one picture, or left the number out, would fail here.
  for (int32_t f = 1; f < 12; ++f) {
    EXPECT_NE(Frame(boxed, f, 40), Frame(boxed, 0, 40)) << "frame " << f << " shows its own number";
  }
  // One kind, one colour and shape; another kind looks different.
  kvdgen::SpriteSlot other = slot;
  other.name = "spr_die_face_big";
  // The copy still has the mask off and the same size and frame count, so the two strips can match
  // byte for byte. The longer name changes nothing because the kind, "die" for both, picks the
  // look.
  EXPECT_EQ(kvdgen::DrawSpriteStrip(other).rgba, boxed.rgba);
  other.name = "spr_btn_play";
  EXPECT_NE(kvdgen::DrawSpriteStrip(other).rgba, boxed.rgba);
  EXPECT_EQ(kvdgen::SpriteKind("spr_die_face"), "die");
  EXPECT_EQ(kvdgen::SpriteKind(""), "slot");
  // Too small for a number: the shape alone, at the stated size.
  kvdgen::SpriteSlot px;
  px.name = "spr_px";
  // A single pixel in a single frame is the smallest strip there is; drawing must neither fail for
  // want of room nor leave the pixel clear.
  px.width = px.height = px.frames = 1;
  kvdgen::Image dot = kvdgen::DrawSpriteStrip(px);
  EXPECT_EQ(dot.width, 1);
  EXPECT_EQ(Alpha(dot, 0, 0), 255);
}

TEST(KvdgenSound, PlaceholdersAreWavesTheAudioLibraryReadsAndDifferBySlot) {
  // OpenAL calls act on the current context, so one has to be created and made current before the
  // buffer calls below.
  ALCcontext* context = alcCreateContext(nullptr, nullptr);
  alcMakeContextCurrent(context);
  const std::vector<uint8_t> first = kvdgen::PlaceholderSound(0, false);
  const std::vector<uint8_t> second = kvdgen::PlaceholderSound(1, false);
  EXPECT_NE(first, second);
  const uint32_t buffer = alCreateBufferFromWave(first.data(), int32_t(first.size()));
  ASSERT_NE(buffer, 0u);
  int32_t rate = 0, size = 0;
  alGetBufferi(buffer, AL_FREQUENCY, &rate);
  alGetBufferi(buffer, AL_SIZE, &size);
  EXPECT_EQ(rate, 22050);
  // AL_SIZE counts bytes: 2205 samples of two bytes are 4410, which at 22050 Hz last a tenth of a
  // second.
  EXPECT_EQ(size, 2205 * 2);
  const std::vector<int16_t> tone = kvdgen::Sine(22050, 2205, 440.0, 8000, 110);
  EXPECT_EQ(tone.front(), 0) << "it rises from silence";
  // 2205 samples at 440 Hz and 22050 Hz hold exactly 44 cycles, so some samples land almost on a
  // crest and the tone has to reach its full amplitude of 8000 without passing it.
  EXPECT_EQ(*std::max_element(tone.begin(), tone.end()), 8000);
  alcDestroyContext(context);
}

TEST(KvdgenTexts, EveryIdGetsALineWithItsPlaceholders) {
  std::string file, error;
  // The ids are given out of order on purpose of the next check: the output has to be sorted. Id 3
  // brings its own words, id 0 has neither words nor placeholders, and id 5120 has placeholders
  // alone, which must appear in the line made up for it.
  ASSERT_TRUE(kvdgen::LocalisedTextFile({{5120, "", {"`1", "`2"}}, {3, "Start", {}}, {0, "", {}}}, &file, &error))
      << error;
  // One search for three joined lines proves their ascending order and that nothing stands between
  // them, which three separate searches would not.
  EXPECT_NE(file.find("0 = \"text 0\"\n3 = \"Start\"\n5120 = \"text 5120 `1 `2\"\n"), std::string::npos) << file;
  // rfind with position 0 can match nowhere but at the start, so this is a "starts with" test.
  EXPECT_EQ(file.rfind("//", 0), 0u) << "a comment line heads the file";
  const std::pair<std::vector<kvdgen::TextId>, const char*> bad[] = {
      {{{8100, "", {}}}, "text 8100: the id must be 0..8099"},
      {{{4, "", {}}, {4, "", {}}}, "text 4: the id is given twice"},
      {{{7, "say \"hi\"", {}}}, "text 7: a text cannot hold a straight double quote"},
  };
  // Each list breaks one rule: an id one past the last allowed, a repeated id, and a quote that
  // would end the quoted text early. The message has to name the id at fault.
  for (const auto& [texts, expected] : bad) {
    EXPECT_FALSE(kvdgen::LocalisedTextFile(texts, &file, &error));
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

// Each test starts from a small set of valid manifests in its own folder, replaces the ones it is
// about through Write, and calls Generate, often more than once. The output folder is not emptied
// between two runs in one test, so a check that something is absent must come before the run that
// makes it.
class KvdgenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = kvd_test::UniqueTempPath("");
    fs::create_directories(dir + "/data");
    fs::create_directories(dir + "/fonts");
    // These bytes are no real font. Copying has to work all the same, and the tests that need
    // glyphs point fontFolder at an installed font instead.
    Write("fonts/Plain.ttf", "font bytes");
    // The four slots cover the cases later tests rely on: a precise mask, an unused slot, a slot
    // without a size that borrows another's mask, and the slot it borrows from, which says nothing
    // about a mask itself.
    Write("data/sprites.json", R"({"sprites": [
        {"index": 0, "name": "spr_a", "width": 10, "height": 6, "frames": 3, "mask": "precise"},
        {"index": 1, "unused": true},
        {"index": 2, "comment": "size not stated", "mask": "sprite 3"},
        {"index": 3, "name": "spr_mask", "width": 8, "height": 8}]})");
    Write("data/fonts.json", R"({"fonts": [{"index": 0, "name": "fnt_a", "file": "Plain.ttf"}, {"index": 1, "unused": true}]})");
    Write("data/texts.json", R"({"texts": [{"id": 12, "placeholders": ["`1"]}]})");
    Write("data/sounds.json", R"({"sounds": [{"index": 0, "name": null}, {"index": 1, "unused": true},
        {"index": 2, "name": "mus_theme", "comment": "ours"}]})");
    options.dataFolder = dir + "/data";
    options.outFolder = dir + "/out";
    options.fontFolder = dir + "/fonts";
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) {
    // A failed ASSERT leaves this helper and not the test that called it: the failure is recorded,
    // but the test runs on with the old file.
    ASSERT_TRUE(kvd::WriteFile(dir + "/" + name, std::vector<uint8_t>(text.begin(), text.end())));
  }
  std::string Read(const std::string& name) {
    return test_files::ReadFile(dir + "/" + name);
  }
  // A generated picture's pixels (RGBA), empty when it does not decode.
  std::vector<uint8_t> Pixels(const std::string& name, int* w, int* h) {
    const std::string bytes = Read(name);
    // The decoder hands over a buffer that must go back through KV_FREE. The pixels are copied
    // into a vector first, so the callers have nothing to release.
    uint8_t* pixels = PNG_DecodeOwned(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), w, h, false);
    if (pixels == nullptr) return {};
    std::vector<uint8_t> out(pixels, pixels + size_t(*w) * size_t(*h) * 4);
    KV_FREE(pixels);
    return out;
  }
  int CornerAlpha(const std::string& name) {
    std::string bytes = Read(name);
    int w = -1, h = -1;
    uint8_t* pixels = PNG_DecodeOwned(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &w, &h, false);
    // -1 is no possible alpha, so a picture that is missing or does not decode cannot pass for a
    // clear corner, which is 0.
    if (pixels == nullptr) return -1;
    // Byte 3 is the alpha of the first RGBA pixel, the top left corner.
    int alpha = pixels[3];
    KV_FREE(pixels);
    return alpha;
  }
  void ExpectPngSize(const std::string& name, int width, int height) {
    std::string bytes = Read(name);
    int w = -1, h = -1;
    uint8_t* pixels = PNG_DecodeOwned(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), &w, &h, false);
    // There is no buffer to release when this fails. The size checks after it are EXPECTs, so a
    // wrong size still reaches the KV_FREE.
    ASSERT_NE(pixels, nullptr) << name;
    EXPECT_EQ(w, width) << name;
    EXPECT_EQ(h, height) << name;
    KV_FREE(pixels);
  }
  std::string dir;
  kvdgen::GenerateOptions options;
};

TEST_F(KvdgenRun, MakesTheSpritesFontsAndTextsTheManifestsName) {
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  // Three frames of 10 x 6 side by side make one picture of 30 x 6.
  ExpectPngSize("out/sprites/0000.png", 30, 6);
  EXPECT_FALSE(fs::exists(dir + "/out/sprites/0001.png")) << "an unused slot has no picture";
  ExpectPngSize("out/sprites/0002.png", 16, 16);  // no stated size: one 16 x 16 frame
  EXPECT_EQ(CornerAlpha("out/sprites/0002.png"), 255);
  // Slot 3's own entry has no mask; it is slot 2's "sprite 3" that makes it pixel-masked. Slot 2
  // itself stays a plain box, which is why its corner above is opaque.
  EXPECT_EQ(CornerAlpha("out/sprites/0003.png"), 0) << "another sprite's mask takes its shape from the pixels";
  EXPECT_EQ(CornerAlpha("out/sprites/0000.png"), 0) << "a precise mask";
  EXPECT_EQ(Read("out/fonts/Plain.ttf"), "font bytes");
  EXPECT_NE(Read("out/LOC_EN.txt").find("12 = \"text 12 `1\"\n"), std::string::npos);
  // The WAV header takes 44 bytes and the 2205 samples two each, 4454 in all. The music slot below
  // has 11025 samples, so 22094 bytes.
  EXPECT_EQ(Read("out/sounds/0000.wav").size(), 44u + 2205 * 2) << "a tenth of a second at 22050 Hz";
  EXPECT_FALSE(fs::exists(dir + "/out/sounds/0001.wav")) << "an unused slot has no sound";
  EXPECT_EQ(Read("out/sounds/0002.wav").size(), 44u + 11025 * 2) << "music: half a second";
}

// The desktop's icons are the game's logo, square at each size of the icon theme's folders, named
// after the game: clear round the logo, its gold letters and red pips kept at every size. Data
// without a logo or a game name has none; a game name that is a path is refused.
TEST_F(KvdgenRun, TheIconsAreTheGamesLogoAtEachSizeNamedAfterTheGame) {
  std::string error;
  // Three runs add one condition at a time: neither logo nor name, a logo without a name, then
  // both. The two runs that expect no icons folder have to come first, because the last one
  // creates it.
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  EXPECT_FALSE(fs::exists(dir + "/out/icons")) << "no logo, no icons";
  // The logo is 320 x 176 while an icon is square, so fitting it in without stretching leaves room
  // above and below.
  Write("data/sprites.json", R"({"sprites": [{"index": 0, "name": "spr_logo", "width": 320, "height": 176,
      "frames": 18, "label": "DICE"}]})");
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  EXPECT_FALSE(fs::exists(dir + "/out/icons")) << "no game name, no icons";
  Write("data/game.json", R"({"header": {"gameName": "testgame"}})");
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  for (const int32_t size : kvdgen::kIconSizes) {
    const std::string name = "out/icons/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/testgame.png";
    SCOPED_TRACE(name);
    int w = -1, h = -1;
    const std::vector<uint8_t> pixels = Pixels(name, &w, &h);
    ASSERT_EQ(w, size);
    ASSERT_EQ(h, size);
    int gold = 0, red = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
      const uint8_t* p = &pixels[i];
      // Pixels that are mostly see-through, such as blended edges, are not counted as gold or red.
      if (p[3] < 192) continue;
      // The two ranges cannot both match a pixel: gold needs green above 150 and red needs it
      // below 110. For example (230, 180, 60) counts as gold and (200, 40, 40) as red. One pixel
      // of each is enough at any size.
      gold += p[0] > 200 && p[1] > 150 && p[2] < 130 ? 1 : 0;
      red += p[0] > 150 && p[1] < 110 && p[2] < 110 ? 1 : 0;
    }
    EXPECT_GT(gold, 0) << "the name's gold letters";
    EXPECT_GT(red, 0) << "the die's pips";
    // These are the four corners as pixel indices, top row first. For a side of 16 they are 0, 15,
    // 240 and 255.
    for (const size_t corner : {size_t(0), size_t(size - 1), size_t(size) * size_t(size - 1), size_t(size) * size_t(size) - 1})
      EXPECT_EQ(pixels[corner * 4 + 3], 0) << "clear round the logo";
  }
  // The game name becomes the icon's file name under apps/, so one with a path in it would put the
  // picture somewhere else. The error has to name the key.
  Write("data/game.json", R"({"header": {"gameName": "../elsewhere"}})");
  EXPECT_FALSE(kvdgen::Generate(options, &error));
  EXPECT_NE(error.find("gameName"), std::string::npos) << error;
}

TEST_F(KvdgenRun, DrawsEachTileSetsTilesInItsGridAndNamesThePictures) {
  Write("data/tilesets.json", R"({"backgrounds": [null, {"index": 1, "name": "ts_a",
      "tileset": {"tileWidth": 24, "tileHeight": 24, "separatorX": 0, "separatorY": 0, "columns": 4,
                  "tileCount": 10, "frameCount": 1, "frameLength": 0}}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  // Ten tiles in four columns need three rows, the last one part filled: 96 x 72 pixels.
  ExpectPngSize("out/tilesets/0001.png", 4 * 24, 3 * 24);
  EXPECT_FALSE(fs::exists(dir + "/out/tilesets/0000.png"));
  kvd::DataFile d;
  ASSERT_TRUE(kvd::LoadManifest(dir + "/out/tilesets.json", &d, &error)) << error;
  // The null entry stays in the written manifest as an empty slot, so the tile set keeps index 1,
  // the same number its picture is named by.
  ASSERT_EQ(d.backgrounds->size(), 2u);
  EXPECT_FALSE((*d.backgrounds)[0].has_value());
  ASSERT_TRUE((*d.backgrounds)[1]->image.has_value());
  EXPECT_EQ((*d.backgrounds)[1]->image->width, 96);
  // With zero columns there are no rows to work out for the four tiles, so the run must stop and
  // name the entry.
  Write("data/tilesets.json", R"({"backgrounds": [{"name": "ts_b", "tileset": {"tileWidth": 24, "tileHeight": 24,
      "columns": 0, "tileCount": 4}}]})");
  EXPECT_FALSE(kvdgen::Generate(options, &error));
  EXPECT_NE(error.find("backgrounds[0].tileset"), std::string::npos) << error;
}

TEST_F(KvdgenRun, AWhiteSlotIsPlainOpaqueWhite) {
  Write("data/sprites.json", R"({"sprites": [{"index": 0, "name": "spr_block", "width": 4, "height": 3, "frames": 2, "white": true}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  int w = -1, h = -1;
  const std::vector<uint8_t> pixels = Pixels("out/sprites/0000.png", &w, &h);
  ASSERT_FALSE(pixels.empty());
  // Two frames of 4 x 3 make 8 x 3, which is 24 pixels.
  ASSERT_EQ(w * h, 8 * 3);
  size_t notWhite = 0;
  // All four channels are compared with 255, so one count covers both a tinted pixel and one that
  // is not fully opaque.
  for (int i = 0; i < w * h * 4; ++i) notWhite += pixels[size_t(i)] != 255 ? 1 : 0;
  EXPECT_EQ(notWhite, 0u) << "no frame number, no edge";
}

// A house's name stands low on its wall, over its door: the town's quest sign bobs over the
// upper wall (over the inn down to 72 pixels from its top, over the elevator's 90-pixel picture
// down to 52), and the name must read beside it.
TEST_F(KvdgenRun, AHouseNamesItselfOverItsDoorBelowTheQuestSign) {
  Write("data/sprites.json", R"({"sprites": [
      {"index": 0, "width": 130, "height": 150, "picture": "house", "label": "inn"},
      {"index": 1, "width": 110, "height": 90, "picture": "house", "label": "elevator"}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  const struct {
    const char* file;
    // The lowest quarter of the picture counts as the door, in whole pixels: 150 - 37 = 113 for
    // the inn and 90 - 22 = 68 for the elevator. With the sign limits below, the inn's name has to
    // fit in rows 74 to 112 and the elevator's in rows 54 to 67.
    int signBottom, doorTop;
  } kHouses[] = {{"out/sprites/0000.png", 72, 150 - 150 / 4}, {"out/sprites/0001.png", 52, 90 - 90 / 4}};
  for (const auto& house : kHouses) {
    int w = -1, h = -1;
    const std::vector<uint8_t> pixels = Pixels(house.file, &w, &h);
    ASSERT_FALSE(pixels.empty()) << house.file;
    // The range starts inside out, so the first white pixel sets both ends. If there is none,
    // bottom stays -1 and the ASSERT below stops the test before the range is judged.
    int top = h, bottom = -1;  // the rows of the name's white letters
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = pixels.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
        // Only fully opaque pure white counts as lettering. Pure white anywhere else on the house,
        // a window glint for instance, would stretch the range and fail the test.
        if (p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(bottom, 0) << house.file << " names its house";
    EXPECT_GT(top, house.signBottom + 1) << house.file << ": the name clear of the quest sign";
    EXPECT_LT(bottom, house.doorTop) << house.file << ": the name over the door";
  }
}

// The sound test's rhythm pads: the pads (0 lit, 7 unlit) are solid, each pad's mark (1 to 6) is
// clear round its pips, so the tint the game draws it with colours the mark and not the pad.
TEST_F(KvdgenRun, ARhythmPadsMarksAreClearRoundTheirPipsAndThePadsSolid) {
  Write("data/sprites.json", R"({"sprites": [{"index": 0, "width": 16, "height": 16, "frames": 10, "picture": "panel",
      "label": "rhythm pads"}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  int w = -1, h = -1;
  const std::vector<uint8_t> pixels = Pixels("out/sprites/0000.png", &w, &h);
  ASSERT_FALSE(pixels.empty());
  ASSERT_EQ(w, 16 * 10);
  // Counts the fully opaque pixels of one frame, 256 at most. Faint pixels are left out, so a pad
  // with a soft edge would fall short of 256.
  const auto opaque = [&](int frame) {
    int n = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < 16; ++x) n += pixels[(size_t(y) * size_t(w) + size_t(frame * 16 + x)) * 4 + 3] == 255 ? 1 : 0;
    }
    return n;
  };
  for (const int pad : {0, 7}) EXPECT_EQ(opaque(pad), 16 * 16) << "pad frame " << pad;
  for (int mark = 1; mark <= 6; ++mark) {
    // A pip is four pixels, so mark 3 has exactly 12 opaque pixels and mark 6 has 24. Pips that
    // touch or overlap the frame's edge, or any solid backing, would change the count.
    EXPECT_EQ(opaque(mark), 4 * mark) << "mark " << mark << ": its pips alone";
  }
}

TEST_F(KvdgenRun, WritesTheSpriteManifestThatTheBuilderPacks) {
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  kvd::DataFile d;
  ASSERT_TRUE(kvd::LoadManifest(dir + "/out/sprites.json", &d, &error)) << error;
  ASSERT_TRUE(d.sprites.has_value());
  // The unused slot still takes up a place in the list; without it the slots after it would move
  // down and no longer match their index.
  ASSERT_EQ(d.sprites->size(), 4u);
  EXPECT_FALSE((*d.sprites)[1].has_value()) << "an unused slot stays empty";
  const kvd::Sprite& a = *(*d.sprites)[0];
  EXPECT_EQ(a.name, "spr_a");
  EXPECT_EQ(a.frames.size(), 3u);
  EXPECT_EQ(a.width, 10);
  EXPECT_EQ(a.collision, 1);  // precise: the mask comes from the pixels
  EXPECT_EQ((*d.sprites)[2]->name, "sprite_2");  // a slot known by its index only
  // Slot 2 uses slot 3's mask, so the collision by pixels belongs to slot 3 and not to the slot
  // that refers to it.
  EXPECT_EQ((*d.sprites)[2]->collision, 0);
  EXPECT_EQ((*d.sprites)[3]->collision, 1) << "another sprite's mask";
}

// A backdrop's layers cover the view and are mostly clear above their ridges: the builder stores
// them trimmed to what they show. Every other picture is stored whole.
TEST_F(KvdgenRun, ABackdropIsPackedTrimmedAndOtherPicturesWhole) {
  // Slot 0 says it is a backdrop through its picture key. Slot 1 has no such key and is known by
  // its name alone, and slot 2 is the plain case that must stay untrimmed.
  Write("data/sprites.json", R"({"sprites": [
      {"index": 0, "width": 64, "height": 36, "frames": 3, "picture": "backdrop", "label": "caves"},
      {"index": 1, "name": "spr_bg_objects_0", "width": 32, "height": 32, "frames": 2},
      {"index": 2, "width": 32, "height": 32, "picture": "panel"}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  kvd::DataFile d;
  ASSERT_TRUE(kvd::LoadManifest(dir + "/out/sprites.json", &d, &error)) << error;
  ASSERT_EQ(d.sprites->size(), 3u);
  EXPECT_TRUE((*d.sprites)[0]->trim);
  EXPECT_TRUE((*d.sprites)[1]->trim) << "a zone's backdrop details are a backdrop too";
  EXPECT_FALSE((*d.sprites)[2]->trim);
}

TEST_F(KvdgenRun, WritesTheSoundManifestOfThePackedSlots) {
  // The slots mix the two things that matter: 0 is packed but nameless, 1 is unused, 2 is named
  // but not packed, and 3 is both named and packed. Slots 1 and 2 must come out empty in place, so
  // that 3 is still found at index 3.
  Write("data/sounds.json", R"({"sounds": [{"index": 0, "name": null, "packed": true}, {"index": 1, "unused": true},
      {"index": 2, "name": "mus_theme"}, {"index": 3, "name": "snd_b", "packed": true}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  kvd::DataFile d;
  ASSERT_TRUE(kvd::LoadManifest(dir + "/out/sounds.json", &d, &error)) << error;
  ASSERT_TRUE(d.sounds.has_value());
  ASSERT_EQ(d.sounds->size(), 4u) << "every slot keeps its index";
  EXPECT_FALSE((*d.sounds)[1].has_value());
  EXPECT_FALSE((*d.sounds)[2].has_value()) << "a slot not marked packed stays out";
  ASSERT_TRUE((*d.sounds)[0].has_value());
  EXPECT_EQ((*d.sounds)[0]->name, "sound_0") << "a slot known by its index only";
  // LoadManifest has read the sound itself by now: data holds the WAV's 4454 bytes, while file
  // keeps the relative path as written.
  EXPECT_EQ((*d.sounds)[0]->data.size(), 44u + 2205 * 2) << "the slot's own placeholder tone";
  EXPECT_EQ((*d.sounds)[0]->file, "sounds/0000.wav") << "the data file keeps nothing of the build folder";
  EXPECT_EQ((*d.sounds)[3]->name, "snd_b");

  // The two flags contradict each other, and the run has to fail instead of letting one of them
  // win.
  Write("data/sounds.json", R"({"sounds": [{"index": 0, "unused": true, "packed": true}]})");
  EXPECT_FALSE(kvdgen::Generate(options, &error));
  EXPECT_NE(error.find("sounds[0].packed: an unused slot is not packed"), std::string::npos) << error;
}

// The families file lists every used slot's family and every tile set's, as --families prints it;
// a slot that collides by its box gets its whole frame as the box.
TEST_F(KvdgenRun, ListsEachSlotsAndTileSetsFamilyAndGivesBoxSlotsTheirWholeFrame) {
  // The slots reach their family by different routes: some through the picture key, some through
  // the name, and slot 3, whose name fits no family, ends as plain.
  Write("data/sprites.json", R"({"sprites": [{"index": 0, "name": "spr_mouse_prompt", "width": 16, "height": 12, "frames": 2},
      {"index": 1, "unused": true}, {"index": 2, "picture": "structure", "label": "chest"},
      {"index": 3, "name": "spr_widget"}, {"index": 4, "name": "spr_crab_idle_1", "width": 64, "height": 64, "frames": 2},
      {"index": 5, "picture": "portrait", "label": "slade"}, {"index": 6, "name": "spr_fleet_chibi_hurt", "width": 24, "height": 24}]})");
  Write("data/tilesets.json", R"({"backgrounds": [null, {"index": 1, "name": "ts_a",
      "tileset": {"tileWidth": 24, "tileHeight": 24, "columns": 1, "tileCount": 2}}]})");
  std::string error, lines;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  // Families is given the data folder and no output folder: it works the list out from the
  // manifests, so it can be compared with the file Generate wrote.
  ASSERT_TRUE(kvdgen::Families(options.dataFolder, &lines, &error)) << error;
  // A figure names its body plan, a portrait its face.
  const std::string expected = std::string("sprite 0 prompt\nsprite 2 structure\nsprite 3 plain\nsprite 4 figure crab\n"
                                           "sprite 5 portrait face\nsprite 6 figure person\ntileset 1 ") +
                               kvdgen::TilesetFamily("ts_a") + "\n";
  // The unused sprite 1 and the null tile set 0 get no line, while the others keep their own index
  // as the number.
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Read("out/families.txt"), expected) << "the data build keeps the same list beside the pictures";
  kvd::DataFile d;
  ASSERT_TRUE(kvd::LoadManifest(dir + "/out/sprites.json", &d, &error)) << error;
  const kvd::Sprite& prompt = *(*d.sprites)[0];
  EXPECT_EQ(prompt.bboxMode, 1);
  // The box edges are inclusive, so a 16 x 12 frame ends at 15 and 11. The box is that of one
  // frame: the two-frame strip is 32 pixels wide.
  EXPECT_EQ(prompt.bboxRight, 15);
  EXPECT_EQ(prompt.bboxBottom, 11);
}

// An item sheet names its frames by the English texts, and a frame the game shows under another
// text is drawn as that text's item.
TEST_F(KvdgenRun, AnItemSheetsFramesAreDrawnAsTheItemsTheirTextsName) {
  Write("data/LOC_EN.txt", "12 = \"Bread\"\n13 = \"Frost Gem\"\n20 = \"Copper Ring\"\n");
  // Frame 0 takes its name from text 12, and the pair [1, 20] gives frame 1 text 20. Text 13 is in
  // the file so that drawing frame 1 by the following text would show a gem and fail.
  Write("data/sprites.json", R"({"sprites": [{"index": 0, "frames": 2, "picture": "items", "rarities": "01",
      "labelTexts": [12, 1], "frameTexts": [[1, 20]]}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  int w = -1, h = -1;
  const std::vector<uint8_t> made = Pixels("out/sprites/0000.png", &w, &h);
  // The expected strip comes from the same drawing code with the names filled in by hand, so this
  // test is about finding the texts and not about the art. Neither side states a size, so a slot's
  // default size has to agree with the one Generate uses for an entry without a size.
  kvdgen::SpriteSlot named;
  named.picture = "items", named.rarities = "01", named.frames = 2;
  named.frameLabels = {"Bread", "Copper Ring"};
  EXPECT_EQ(made, kvdgen::DrawSpriteStrip(named).rgba) << "frame 0 the bread, frame 1 the ring its own text names";
}

TEST_F(KvdgenRun, BadManifestsNameTheFileAndEntry) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"sprites": [{"index": 0, "picture": "sparkle"}]})", "sprites[0].picture: no family \"sparkle\""},
      {R"({"sprites": [{"index": 1}]})", "sprites.json: sprites[0].index: must be the slot's position 0"},
      {R"({"sprites": [{"index": 0, "frames": 0}]})", "sprites[0].frames: must be 1..1024"},
      {R"({"sprites": [{"index": 0, "width": -3}]})", "sprites[0]: the size must be 1..4096 a side"},
      {R"({"sprites": [{"index": 0, "colour": 1}]})", "sprites[0]: unknown key \"colour\""},
      {R"({"sprite": []})", "unknown key \"sprite\""},
      {R"({"sprites": [{"index": 0, "frameTexts": [[0, 12]]}]})", "sprites[0].frameTexts: expected [[frame, text id], ...]"},
      {R"({"sprites": [{"index": 0, "frames": 2, "labelTexts": [12, 1], "frameTexts": [[2, 12]]}]})",
       "sprites[0].frameTexts: frame 2 is past the strip"},
  };
  for (const auto& [text, expected] : cases) {
    // The other manifests stay as SetUp wrote them, so the failure can come from sprites.json
    // alone.
    Write("data/sprites.json", text);
    std::string error;
    EXPECT_FALSE(kvdgen::Generate(options, &error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
  // An empty list is valid. It clears the last bad case away, so that the next run gets as far as
  // the sounds.
  Write("data/sprites.json", R"({"sprites": []})");
  Write("data/sounds.json", R"({"sounds": [{"index": 0, "volume": 1}]})");
  std::string soundError;
  EXPECT_FALSE(kvdgen::Generate(options, &soundError));
  EXPECT_NE(soundError.find("sounds.json: sounds[0]: unknown key \"volume\""), std::string::npos) << soundError;
  // The bad sounds.json is still in place here, and the missing font must be reported in spite of
  // it.
  Write("data/fonts.json", R"({"fonts": [{"index": 0, "file": "Absent.ttf"}]})");
  std::string error;
  EXPECT_FALSE(kvdgen::Generate(options, &error));
  EXPECT_NE(error.find("cannot find Absent.ttf"), std::string::npos) << error;
}

}  // namespace

namespace {

// The description file of a named font holds the glyph boxes the builder packs; a file that is
// no font gets none.
TEST_F(KvdgenRun, WritesEachNamedFontsGlyphBoxesAsTheBuilderRendersThem) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu";
  if (!fs::exists(dejavu + "/DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  options.fontFolder = dejavu;
  // Both slots use the same font file and differ in the name, which the description file is called
  // after. The nameless one must leave no file, as the count at the end checks.
  Write("data/fonts.json", R"({"fonts": [{"index": 0, "name": "fnt_real", "file": "DejaVuSans.ttf"},
      {"index": 1, "name": null, "file": "DejaVuSans.ttf"}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  // The expected boxes come from the builder's own RenderFont. The manifest gives no size and
  // neither does this record, so both have to use the same default.
  kvd::Font packed;
  packed.file = dejavu + "/DejaVuSans.ttf";
  kvd::RenderFont(&packed);
  ASSERT_FALSE(packed.glyphs.empty());
  // The space has no ink: its box spans its advance, so a text engine sizing spaces by the box
  // keeps the words apart.
  const auto space = std::find_if(packed.glyphs.begin(), packed.glyphs.end(), [](const auto& g) { return g.code == 32; });
  ASSERT_NE(space, packed.glyphs.end());
  EXPECT_GT(space->shift, 0);
  EXPECT_EQ(space->w, space->shift);
  // The root owns the whole tree. The objects fetched from it are borrowed, so the single
  // json_object_put at the end releases everything.
  json_object* root = json_tokener_parse(Read("out/kv/fnt_real.kv").c_str());
  ASSERT_NE(root, nullptr);
  json_object* glyphs = nullptr;
  ASSERT_TRUE(json_object_object_get_ex(root, "glyphs", &glyphs));
  // Equal counts, together with the lookup of every packed glyph below, show that the description
  // has no extra glyph and lacks none.
  EXPECT_EQ(json_object_object_length(glyphs), int(packed.glyphs.size()));
  for (const kvd::FontGlyphRecord& r : packed.glyphs) {
    json_object* g = nullptr;
    // Glyphs are keyed by their character code in decimal: the space is under "32".
    ASSERT_TRUE(json_object_object_get_ex(glyphs, std::to_string(r.code).c_str(), &g)) << r.code;
    const std::pair<const char*, int32_t> fields[] = {{"character", r.code}, {"x", r.x}, {"y", r.y}, {"w", r.w},
                                                      {"h", r.h}, {"offset", r.offset}, {"shift", r.shift}};
    for (const auto& [key, value] : fields) {
      json_object* v = nullptr;
      ASSERT_TRUE(json_object_object_get_ex(g, key, &v)) << r.code << " " << key;
      EXPECT_EQ(json_object_get_int(v), value) << r.code << " " << key;
    }
  }
  json_object_put(root);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/out/kv"), fs::directory_iterator()), 1) << "a nameless slot";
}

// A font slot's "glyphFrom" draws a character with the face's glyph of another (the pixel font's
// barred zero, which reads as a theta, with its plain O): the page shows the same pixels for both
// and the description gives both the same box, as the builder packs it.
TEST_F(KvdgenRun, AFontSlotDrawsACharacterWithTheGlyphItNames) {
  const std::string misaki = "/usr/share/fonts/truetype/misaki";
  if (!fs::exists(misaki + "/misaki_gothic_2nd.ttf")) GTEST_SKIP() << "fonts-misaki is not installed";
  options.fontFolder = misaki;
  // Each pair is the character to draw, then the one whose glyph it takes: 48 is the digit 0 and
  // 79 the capital O.
  Write("data/fonts.json", R"({"fonts": [{"index": 0, "name": "fnt_pixel", "file": "misaki_gothic_2nd.ttf",
      "size": 6, "glyphFrom": [[48, 79]]}]})");
  std::string error;
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  // The same face is rendered twice at the same size, once as it is and once with the
  // substitution, so the pair is the one difference between them.
  kvd::Font own, packed;
  own.file = packed.file = misaki + "/misaki_gothic_2nd.ttf";
  own.size = packed.size = 6;
  packed.glyphFrom = {{48, 79}};
  kvd::RenderFont(&own);
  kvd::RenderFont(&packed);
  // Cuts a glyph's alpha values out of the font's sheet, row by row, so that two glyphs at
  // different places can be compared. A character the font lacks gives an empty list.
  const auto glyph = [](const kvd::Font& font, int32_t code) {
    const auto g = std::find_if(font.glyphs.begin(), font.glyphs.end(), [&](const auto& r) { return r.code == code; });
    std::vector<uint8_t> alpha;
    if (g == font.glyphs.end()) return alpha;
    for (int32_t y = g->y; y < g->y + g->h; ++y) {
      for (int32_t x = g->x; x < g->x + g->w; ++x) alpha.push_back(font.sheetRgba[(size_t(y) * size_t(font.sheetWidth) + size_t(x)) * 4 + 3]);
    }
    return alpha;
  };
  // Two missing glyphs would both be empty and compare equal, so the O has to be there before the
  // comparisons mean anything.
  ASSERT_FALSE(glyph(packed, 79).empty());
  // If the face drew both characters alike, the next check would hold even without the
  // substitution.
  EXPECT_NE(glyph(own, 48), glyph(own, 79)) << "the face's own zero is barred";
  EXPECT_EQ(glyph(packed, 48), glyph(packed, 79)) << "the slot's zero is its O";
  json_object* root = json_tokener_parse(Read("out/kv/fnt_pixel.kv").c_str());
  ASSERT_NE(root, nullptr);
  json_object *glyphs = nullptr, *zero = nullptr, *o = nullptr;
  ASSERT_TRUE(json_object_object_get_ex(root, "glyphs", &glyphs));
  ASSERT_TRUE(json_object_object_get_ex(glyphs, "48", &zero) && json_object_object_get_ex(glyphs, "79", &o));
  // The size and spacing have to match. The place on the page, x and y, is left out of the
  // comparison.
  for (const char* key : {"w", "h", "offset", "shift"}) {
    json_object *a = nullptr, *b = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(zero, key, &a) && json_object_object_get_ex(o, key, &b)) << key;
    EXPECT_EQ(json_object_get_int(a), json_object_get_int(b)) << key;
  }
  json_object_put(root);
  // A lone code does not say which glyph to take, so the entry is refused and the error names the
  // key.
  Write("data/fonts.json", R"({"fonts": [{"index": 0, "name": "fnt_pixel", "file": "misaki_gothic_2nd.ttf", "glyphFrom": [[48]]}]})");
  EXPECT_FALSE(kvdgen::Generate(options, &error));
  EXPECT_NE(error.find("glyphFrom"), std::string::npos) << error;
}

TEST_F(KvdgenRun, AFontFileThatIsNoFontGetsNoDescription) {
  std::string error;
  // Plain.ttf from SetUp holds text and not a font. That must not fail the run: the one effect is
  // that fnt_a has no description.
  ASSERT_TRUE(kvdgen::Generate(options, &error)) << error;
  EXPECT_FALSE(fs::exists(dir + "/out/kv/fnt_a.kv"));
}

}  // namespace
