// The texture pages' data and the Ogg streams read from the open data file when used, not kept in
// the image: what a page and a sound give equals what the whole image gives, the image gives the
// blobs' memory back and keeps everything else, and a file cut short or rewritten under the run
// makes a read fail with its reason, never a crash.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/PageDecodeAhead.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Files/Sound/Audio_OggDecoder.h"
#include "runtime/Platform/Console.h"
#include "tests/runtime/Files/Runner/DataFileFixture.h"
#include "tests/runtime/Files/Sound/OggTestSupport.h"
#include "tools/kvdpack/KvdCompactImage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 96;

// Pixels that do not compress: the page's data spans whole memory pages.
std::vector<uint8_t> NoisyPixels() {
  std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
  uint32_t state = 12345;
  for (uint8_t& b : rgba) b = uint8_t((state = state * 1103515245u + 12345u) >> 24);
  return rgba;
}

kvd::Sound MakeSound(const char* name, uint32_t kind, std::vector<uint8_t> data) {
  kvd::Sound s;
  s.name = name;
  s.file = name;
  s.kind = kind;
  s.data = std::move(data);
  return s;
}

// A wave the builder takes as it is: a header and silence.
std::vector<uint8_t> Wave() {
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                            1,   0,   1,   0,   0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,
                            'd', 'a', 't', 'a', 0, 0x10, 0, 0};
  w.resize(w.size() + 0x1000, 0x11);
  const uint32_t riff = uint32_t(w.size() - 8);
  std::memcpy(w.data() + 4, &riff, 4);
  return w;
}

// Keeps the release console's lines (main thread only).
struct CapturedRelease {
  CapturedRelease() : saved(g_ReleaseConsole) { g_ReleaseConsole = &lines; }
  ~CapturedRelease() { g_ReleaseConsole = saved; }
  std::string Text() const { return lines.Text() ? lines.Text() : ""; }
  TErrStreamConsole lines;
  tagIConsole* saved;
};

struct DataFileBlobs : datafile_test::DataFileFixture {
  DataFileBlobs() {
    TexturePageDecoders_InstallHooks();
    TextureTable_InstallHooks();
    Texture_InstallDataFileCreator();
    Audio_Install();
    folder = fs::path(::testing::TempDir()) / ("kv_data_file_blobs_" + std::to_string(getpid()));
    fs::create_directories(folder);
    kvd::DataFile d = datafile_test::SmallGame();
    pixels = NoisyPixels();
    kvd::Texture page;
    page.data = kvd::EncodeCompactImage(pixels.data(), kSide, kSide);
    page.width = page.height = kSide;
    d.textures = std::vector<kvd::Texture>{page};
    ogg = ogg_test::EncodeTone({22050, 1, 22050, 441.0, 0.5f, false});
    d.sounds = std::vector<std::optional<kvd::Sound>>{MakeSound("music", 102, ogg), MakeSound("step", 101, Wave())};
    bytes = kvd::Build(d, &layout);
    path = (folder / "data.kvd").string();
    EXPECT_TRUE(kvd::WriteFile(path, bytes));
  }
  ~DataFileBlobs() override {
    page_decode_ahead::Stop();
    g_AudioEnabled = false;
    Audio_Quit();
    Texture_FreeAll();
    Wad_Free();
    fs::remove_all(folder);
  }

  // The load kvrun makes: the file read from disk, then both passes and the sounds prepared.
  void LoadFromTheFile() {
    KV_FREE(DataFileName);
    DataFileName = Wad_CopyText(path.c_str());
    RunnerLoadGame();
    Load();
  }
  // The same file whole in memory, as a test or a tool puts it in place.
  void LoadFromTheWholeImage() {
    UseBytes(bytes);
    Load();
  }
  void Load() {
    ASSERT_TRUE(LoadBoth()) << Errors();
    g_AudioEnabled = true;  // no device: the wave gets no buffer, the stream its source
    Audio_PrepareSounds();
  }

  TexturePage* Page() const {
    const TextureEntry* entry = Texture_Find(g_WadTexturePages[0]);
    return entry ? entry->page : nullptr;
  }
  // The page's pixels decoded from its source; empty when the source cannot be read or decoded.
  std::vector<uint8_t> PagePixels() const {
    TexturePageSource source(Page());
    uint8_t* decoded = nullptr;
    int w = 0, h = 0;
    if (!source.Data() || !TexturePage_DecodeImage(source.Data(), source.Size(), true, &decoded, &w, &h)) {
      return {};
    }
    std::vector<uint8_t> out(decoded, decoded + size_t(w) * h * 4);
    KV_FREE(decoded);
    return out;
  }
  // The stream's samples; empty when it cannot be opened.
  static std::vector<uint8_t> Samples(cAudio_Sound* sound) {
    SOggChannel channel;
    channel.currentSound = sound;
    if (!Ogg_OpenMemory(&channel, nullptr)) return {};
    std::vector<uint8_t> out;
    char block[4096];
    int section = 0;
    for (long n; (n = OggDecoder_Read(&channel.decoder, block, sizeof block, &section)) > 0;) {
      out.insert(out.end(), block, block + n);
    }
    channel.Close();
    return out;
  }
  // The page decoded ahead on the decoder's thread, which reads its source: pixels or none.
  bool DecodedAhead() const {
    const TexturePage* page = Page();
    page_decode_ahead::Decoded decoded{};
    EXPECT_TRUE(page_decode_ahead::Queue(page, {page->encoded, page->encodedFileOffset, page->encodedSize}));
    const void* key = nullptr;
    for (int waits = 0; waits < 5000 && !page_decode_ahead::TakeOldestFinished(&key, &decoded); ++waits) usleep(1000);
    EXPECT_EQ(key, page);
    const bool made = decoded.pixels != nullptr &&
                      std::equal(pixels.begin(), pixels.end(), decoded.pixels);
    page_decode_ahead::GiveBack(decoded);
    return made;
  }
  uint32_t SoundEntry(int index) const {
    const uint32_t audo = layout.PayloadOffset("AUDO");
    return Wad_LoadU32(bytes.data() + audo + 4 + 4 * index);
  }

  fs::path folder;
  std::string path;
  std::vector<uint8_t> bytes, pixels, ogg;
};

TEST_F(DataFileBlobs, APageAndAStreamReadFromTheFileEqualThoseOfTheWholeImage) {
  LoadFromTheWholeImage();
  const std::vector<uint8_t> pagePixels = PagePixels();
  const std::vector<uint8_t> samples = Samples(g_AudioSounds[0]);
  ASSERT_EQ(pagePixels, pixels);
  ASSERT_GT(samples.size(), 40000u);  // half a second of 16-bit mono, and more
  g_AudioEnabled = false;
  Audio_Quit();
  Texture_FreeAll();
  Script_Free();
  Wad_Free();

  LoadFromTheFile();
  TexturePage* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->encoded, nullptr) << "the page keeps no pointer into the image";
  EXPECT_NE(page->encodedFileOffset, 0u);
  EXPECT_EQ(PagePixels(), pagePixels);
  EXPECT_TRUE(DecodedAhead());
  cAudio_Sound* music = g_AudioSounds[0];
  EXPECT_EQ(music->oggData, nullptr);
  EXPECT_EQ(music->oggFileOffset, SoundEntry(0) + 4);
  EXPECT_EQ(Samples(music), samples);
}

// The blobs' whole memory pages are given back (they read as zeros); the tables, the wave its
// buffer plays from, and every other chunk stay as the file has them.
TEST_F(DataFileBlobs, TheImageKeepsAllButTheBlobs) {
  KV_FREE(DataFileName);
  DataFileName = Wad_CopyText(path.c_str());
  RunnerLoadGame();
  ASSERT_EQ(DataFileSize, bytes.size());
  const uint32_t txtr = layout.PayloadOffset("TXTR");
  const uint32_t record = Wad_LoadU32(bytes.data() + txtr + 4);
  const uint32_t pageAt = Wad_LoadU32(bytes.data() + record + 24), pageSize = Wad_LoadU32(bytes.data() + record + 8);
  const uint32_t musicAt = SoundEntry(0), stepAt = SoundEntry(1);
  const uint32_t musicSize = 4 + Wad_LoadU32(bytes.data() + musicAt), stepSize = 4 + Wad_LoadU32(bytes.data() + stepAt);
  auto inBlob = [&](uint32_t at) {
    return (at >= pageAt && at < pageAt + pageSize) || (at >= musicAt && at < musicAt + musicSize);
  };
  uint32_t cleared = 0;
  for (uint32_t at = 0; at < DataFileSize; ++at) {
    if (DataFileImage[at] == bytes[at]) continue;
    ASSERT_TRUE(inBlob(at)) << "byte " << at << " outside the blobs changed";
    ++cleared;
    EXPECT_EQ(DataFileImage[at], 0);
  }
  const uint32_t page = uint32_t(sysconf(_SC_PAGESIZE));
  EXPECT_GT(cleared, pageSize - 2 * page);
  EXPECT_GT(cleared, pageSize + musicSize - 4 * page - 512) << "both blobs leave the image";
  EXPECT_TRUE(std::equal(bytes.begin() + stepAt, bytes.begin() + stepAt + stepSize, DataFileImage + stepAt));
  EXPECT_TRUE(LoadBoth()) << Errors();
}

// The file cut short, rewritten in place or replaced by another under the run. A replaced file
// is not the one open: the run reads on as before.
TEST_F(DataFileBlobs, AReadAfterTheFileChangedFailsWithItsReason) {
  struct Case {
    const char* name;
    void (*change)(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t blobsAt);
    bool reads;  // the bytes come, whether or not they decode
    bool decodes;
  } cases[] = {
      {"cut short before the blobs",
       [](const std::string& p, const std::vector<uint8_t>&, uint32_t at) { fs::resize_file(p, at); }, false, false},
      {"rewritten in place",
       [](const std::string& p, const std::vector<uint8_t>& b, uint32_t) {
         std::vector<uint8_t> other(b.size(), 0x5A);
         std::memcpy(other.data(), b.data(), 8);
         FILE* f = std::fopen(p.c_str(), "r+b");
         std::fwrite(other.data(), 1, other.size(), f);
         std::fclose(f);
       },
       true, false},
      {"replaced by another file",
       [](const std::string& p, const std::vector<uint8_t>&, uint32_t) {
         ASSERT_TRUE(kvd::WriteFile(p + ".new", std::vector<uint8_t>(64, 0)));
         fs::rename(p + ".new", p);
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(kvd::WriteFile(path, bytes));
    LoadFromTheFile();
    CapturedRelease console;
    c.change(path, bytes, layout.PayloadOffset("TXTR") + 8);

    EXPECT_EQ(TexturePageSource(Page()).Data() != nullptr, c.reads);
    EXPECT_EQ(PagePixels() == pixels, c.decodes);
    EXPECT_EQ(DecodedAhead(), c.decodes);
    const std::vector<uint8_t> samples = Samples(g_AudioSounds[0]);
    EXPECT_EQ(!samples.empty(), c.decodes);
    if (!c.reads) {
      EXPECT_NE(console.Text().find("Data file " + path + ": "), std::string::npos) << console.Text();
      EXPECT_NE(console.Text().find("the file is shorter than when the game started"), std::string::npos);
      EXPECT_EQ(console.Text().find("Data file", 1), std::string::npos) << "said once";
    } else {
      EXPECT_EQ(console.Text(), "");
    }
    g_AudioEnabled = false;
    Audio_Quit();
    Texture_FreeAll();
    Script_Free();
    Wad_Free();
  }
}

}  // namespace
