// Damaged data files: each is refused with a message that names the chunk and what was wrong,
// and none makes the loader read outside the image (the sanitizer build checks that part).
#include <functional>

#include "runtime/Files/Runner/DataFileFixture.h"

using datafile_test::DataFileFixture;
using datafile_test::SmallGame;

namespace {

// A container of raw chunks, for layouts the builder never writes.
std::vector<uint8_t> Container(const std::vector<kvd::RawChunk>& chunks) {
  std::vector<uint8_t> bytes(8, 0);
  for (const kvd::RawChunk& c : chunks) {
    bytes.insert(bytes.end(), c.tag.begin(), c.tag.end());
    uint32_t length = uint32_t(c.payload.size());
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&length),
                 reinterpret_cast<uint8_t*>(&length) + 4);
    bytes.insert(bytes.end(), c.payload.begin(), c.payload.end());
  }
  std::memcpy(bytes.data(), "FORM", 4);
  uint32_t size = uint32_t(bytes.size() - 8);
  std::memcpy(bytes.data() + 4, &size, 4);
  return bytes;
}

std::vector<uint8_t> Header() {
  std::vector<uint8_t> h(WAD_HEADER_MIN_LENGTH, 0);
  h[WadHeaderField::FormatVersion] = uint8_t(WAD_FV_CURRENT);
  const uint32_t width = 640, height = 480;
  std::memcpy(h.data() + WadHeaderField::WindowWidth, &width, 4);
  std::memcpy(h.data() + WadHeaderField::WindowHeight, &height, 4);
  return h;
}

void SetFormSize(std::vector<uint8_t>* bytes) {
  uint32_t size = uint32_t(bytes->size() - 8);
  std::memcpy(bytes->data() + 4, &size, 4);
}

kvd::DataFile FullGame() {
  kvd::DataFile d = SmallGame();
  d.globalInit = std::vector<int32_t>{0};
  d.gameEnd = std::vector<int32_t>{1};
  d.features = std::vector<std::string>{"layers"};
  kvd::Texture page;
  page.data = {1, 2, 3, 4};
  d.textures = std::vector<kvd::Texture>{page};
  d.pageEntries = std::vector<int16_t>{0};
  d.code = std::vector<kvd::Code>{{"ksl_Script_roll", {0x45000000, 0, 0, 0}}};
  kvd::Variable hp;
  hp.name = "hp";
  hp.references = {{0, 0}};
  d.variables = std::vector<kvd::Variable>{hp};
  d.functions = std::vector<kvd::Function>{{"ksl_Script_hit", {{0, 2}}}};
  return d;
}

struct Corruption {
  const char* name;
  std::function<void(DataFileFixture&)> damage;
  const char* tag;       // the chunk the message names
  const char* expected;  // a part of the message
};

// Offsets inside the fixture's image.
uint32_t Payload(DataFileFixture& f, const char (&tag)[5]) { return f.layout.PayloadOffset(tag); }
uint32_t FirstRecord(DataFileFixture& f, const char (&tag)[5]) {
  return f.U32(Payload(f, tag) + 4);
}

const Corruption kCorruptions[] = {
    {"empty file", [](DataFileFixture& f) { f.UseBytes({}); }, "", "too few for a FORM container"},
    {"not a container", [](DataFileFixture&) { std::memcpy(DataFileImage, "RIFF", 4); }, "",
     "does not begin with FORM"},
    {"truncated inside the last chunk",
     [](DataFileFixture& f) {
       std::vector<uint8_t> bytes(DataFileImage, DataFileImage + DataFileSize - 6);
       SetFormSize(&bytes);
       f.UseBytes(bytes);
     },
     "STRG", "runs past the end of the file"},
    {"truncated inside a chunk header",
     [](DataFileFixture& f) {
       std::vector<uint8_t> bytes(DataFileImage, DataFileImage + DataFileSize);
       bytes.insert(bytes.end(), {'S', 'P', 'R', 'T'});
       SetFormSize(&bytes);
       f.UseBytes(bytes);
     },
     "FORM", "too few for a chunk header"},
    {"chunk length past the end",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "SCPT") - 4, 0x7FFFFFF0); }, "SCPT",
     "runs past the end of the file"},
    {"string table count too large",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "STRG"), 0x40000000); }, "STRG",
     "record count 1073741824"},
    {"header shorter than its fields",
     [](DataFileFixture& f) {
       f.UseBytes(Container({{"GEN8", std::vector<uint8_t>(16, 0)}}));
     },
     "GEN8", "shorter than"},
    {"room order count too large",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "GEN8") + WadHeaderField::RoomOrder, 5000); },
     "GEN8", "room order"},
    {"game name outside the file",
     [](DataFileFixture& f) {
       f.SetU32(Payload(f, "GEN8") + WadHeaderField::GameName, DataFileSize + 3);
     },
     "GEN8", "text offset"},
    {"script count too large", [](DataFileFixture& f) { f.SetU32(Payload(f, "SCPT"), 1000); },
     "SCPT", "record count 1000"},
    {"script record outside the file",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "SCPT") + 4, DataFileSize + 100); }, "SCPT",
     "lies outside the file"},
    {"script record across the end of the file",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "SCPT") + 4, DataFileSize - 4); }, "SCPT",
     "lies outside the file"},
    {"script name outside the file",
     [](DataFileFixture& f) { f.SetU32(FirstRecord(f, "SCPT"), DataFileSize + 5); }, "SCPT",
     "text offset"},
    {"script name without a terminator",
     [](DataFileFixture& f) {
       DataFileImage[DataFileSize - 2] = 'x';
       DataFileImage[DataFileSize - 1] = 'y';
       f.SetU32(FirstRecord(f, "SCPT"), DataFileSize - 2);
     },
     "SCPT", "no terminator"},
    {"options constant count too large",
     [](DataFileFixture& f) {
       f.SetU32(Payload(f, "OPTN") + WadOptionsField::ConstantCount, 100000);
     },
     "OPTN", "constants"},
    {"old options layout too short",
     [](DataFileFixture& f) {
       f.UseBytes(Container({{"GEN8", Header()}, {"OPTN", std::vector<uint8_t>(16, 0)}}));
     },
     "OPTN", "options"},
    {"global-code count too large", [](DataFileFixture& f) { f.SetU32(Payload(f, "GLOB"), 5000); },
     "GLOB", "global-code indexes"},
    {"game-end count too large", [](DataFileFixture& f) { f.SetU32(Payload(f, "KWEN"), 5000); },
     "KWEN", "game-end script list"},
    {"window width below 1",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "GEN8") + WadHeaderField::WindowWidth, 0x80000000u); },
     "GEN8", "window width -2147483648 is outside 1 to 16384"},
    {"window height above the largest side",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "GEN8") + WadHeaderField::WindowHeight, 16385); },
     "GEN8", "window height 16385 is outside 1 to 16384"},
    {"feature name outside the file",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "FEAT") + 4, DataFileSize + 1); }, "FEAT",
     "text offset"},
    {"texture data outside the file",
     [](DataFileFixture& f) { f.SetU32(FirstRecord(f, "TXTR") + 8, 1u << 30); }, "TXTR",
     "texture page data"},
    {"texture page entry outside the file",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "TPAG") + 4, DataFileSize); }, "TPAG",
     "record 0"},
    {"variable reference outside the file",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "VARI") + 12 + 16, DataFileSize + 8); }, "VARI",
     "reference 0 at file offset"},
    {"variable reference count too large",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "VARI") + 12 + 12, 0x7FFFFFFF); }, "VARI",
     "more than the file can hold"},
    {"variable counts larger than the table",
     [](DataFileFixture& f) { f.SetU32(Payload(f, "VARI") + 4, 0x7FFFFFFF); }, "VARI",
     "do not fit"},
    {"variable table with a partial entry",
     [](DataFileFixture& f) {
       std::vector<uint8_t> vari(12 + 20 + 7, 0);
       f.UseBytes(Container({{"GEN8", Header()}, {"VARI", vari}}));
     },
     "VARI", "whole number"},
    {"function count too large", [](DataFileFixture& f) { f.SetU32(Payload(f, "FUNC"), 5000); },
     "FUNC", "function entries"},
    {"function reference chain leaving the file",
     [](DataFileFixture& f) {
       // The distance field of the chain's word points far beyond the end.
       uint32_t first = f.U32(Payload(f, "FUNC") + 4 + 8);
       f.SetU32(Payload(f, "FUNC") + 4 + 4, 2);
       f.SetU32(first + 4, 0x07FFFFF0);
     },
     "FUNC", "reference 1 at file offset"},
};

}  // namespace

TEST_F(DataFileFixture, DamagedFilesAreRefusedWithTheChunkAndTheReason) {
  Use(FullGame());
  ASSERT_TRUE(LoadBoth()) << "the undamaged file must load: " << Errors();
  for (const Corruption& c : kCorruptions) {
    datafile_test::CapturedErrors().clear();
    Use(FullGame());
    c.damage(*this);
    bool loaded = PrePass() && ChunkPass();
    EXPECT_FALSE(loaded) << c.name;
    std::string errors = Errors();
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.name << ": " << errors;
    if (c.tag[0] != '\0') {
      EXPECT_NE(errors.find(std::string(c.tag) + ":"), std::string::npos)
          << c.name << ": " << errors;
    }
  }
}

// The running program raises each load error as a script exception, which unwinds out of the
// reader that reported it: the same damage then ends the load at the report, and the reader's
// own blocks are given back on the way out (the sanitizer build's leak check sees any that are
// not).
namespace {
struct RaisedLoadError {
  std::string text;
};
void RaiseLoadError(const char* text) { throw RaisedLoadError{text}; }
}  // namespace

TEST_F(DataFileFixture, DamagedFilesRaiseTheirErrorOutOfTheReaderAndLoseNothing) {
  for (const Corruption& c : kCorruptions) {
    Use(FullGame());
    c.damage(*this);
    Error_SetHandler(RaiseLoadError);
    std::string raised;
    try {
      EXPECT_FALSE(PrePass() && ChunkPass()) << c.name;
    } catch (const RaisedLoadError& error) {
      raised = error.text;
    }
    Error_SetHandler(datafile_test::CaptureError);
    EXPECT_NE(raised.find(c.expected), std::string::npos) << c.name << ": " << raised;
  }
}

TEST_F(DataFileFixture, OldBytecodeBlockPastTheEndIsRefused) {
  kvd::DataFile d = FullGame();
  d.header.formatVersion = 14;
  d.variables.reset();
  d.functions.reset();
  Use(d);
  uint32_t record = FirstRecord(*this, "CODE");
  SetU32(record + 4, 0x10000000);
  EXPECT_TRUE(PrePass()) << Errors();
  EXPECT_FALSE(ChunkPass());
  EXPECT_NE(Errors().find("CODE: instruction block"), std::string::npos) << Errors();
}
