// Writes the seed corpus of a fuzz target into a folder: fuzz_seeds <target> <folder>. Every
// seed is made here from the writers the tests use, so none is a copied blob.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Networking/NetworkFraming.h"
#include "runtime/Files/Networking/WebSocketFrame.h"
#include "tests/fuzz/StateImageRoom.h"
#include "tests/runtime/Files/Sound/OggTestSupport.h"
#include "tests/support/TestTrueType.h"
#include "tests/support/TestVectorData.h"
#include "tools/kvdgen/KvdgenSound.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Least significant byte first whatever the host's order: 0x12345678 becomes 78 56 34 12.
Bytes Word(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The input byte some targets read first, then the bytes.
Bytes Led(uint8_t first, const Bytes& bytes) { return Cat({{first}, bytes}); }

std::vector<Bytes> VectorSprites() {
  using namespace vector_test;
  const Shape solid{{{0, 0, 8, 4}}, 0xFF00FF00u};
  const Shape gradient{{{0, 0, 16, 16}}, 0xFF0000FFu, true, 0xFFFF0000u, true};
  const Shape twoRects{{{0, 0, 4, 4}, {6, 6, 10, 10}}, 0x80FFFFFFu, false, 0, true};
  // The three sprites grow in complexity: one solid shape, one gradient, then two shapes of which
  // the second has two rectangles.
  return {Build({solid}, {{0, 1, 0}}, 8, 4), Build({gradient}, {{0, 1, 0, 2, 3}}, 16, 16, 8),
          Build({solid, twoRects}, {{0, 1, 2}, {1, 2, 0, -1, 1}}, 12, 12, 6, 3)};
}

std::vector<Bytes> Sounds() {
  // One wave image and two encoded tones, which differ in rate, length and pitch, so the corpus
  // starts with both kinds of sound data.
  return {kvdgen::WaveImage(22050, kvdgen::Sine(22050, 2000, 440.0, 8000, 100)),
          ogg_test::EncodeTone(ogg_test::ToneSpec{22050, 1, 4000, 440.0, 0.5f, false}),
          ogg_test::EncodeTone(ogg_test::ToneSpec{44100, 2, 3000, 880.0, 0.3f, true})};
}

// The first byte is the size in points (and bold).
std::vector<Bytes> Fonts() {
  // The target takes the size as 1 plus the byte modulo 64 and bold from the bit worth 64. So 11
  // gives 12 points without bold, and 64 + 20 gives 21 points in bold.
  truetype_test::Metrics tall;
  tall.ascender = 1400, tall.descender = -600, tall.lineGap = 100, tall.advanceWidthMax = 1200;
  return {Led(11, truetype_test::Font()), Led(64 + 20, truetype_test::Font(tall, '0', '9'))};
}

// The first byte odd: restored with the room's own id list.
std::vector<Bytes> StateImages() {
  std::vector<int32_t> ids;
  Bytes image;
  {
    // The room lives only for this block. The image is held by value and outlasts it, and the same
    // bytes then serve both ways of restoring.
    state_image_room::Room room;
    image = room.Build(&ids);
  }
  return {Led(1, image), Led(0, image)};
}

// The header carries the payload's size alone, so an empty payload still yields a packet, made of
// nothing but its header.
Bytes Framed(const Bytes& payload) {
  Bytes header(kPacketHeaderSize);
  WritePacketHeader(header.data(), int32_t(payload.size()));
  return Cat({header, payload});
}
// The length field counts the four header words as well as the body: a one-word body gives 16 + 4
// = 20. The command lands at byte 12, where the debugger target reads it.
Bytes DebuggerPacket(uint32_t command, const Bytes& body) {
  return Cat({Word(kDebugPacketMagic), Word(kDebugPacketHeaderSize), Word(uint32_t(16 + body.size())), Word(command),
              body});
}
Bytes Frame(int32_t opcode, const Bytes& payload, bool mask) {
  // The buffer is sized before the write because the writer gets only a pointer. The header's size
  // depends on both the payload's length and the mask.
  Bytes out(size_t(WebSocket_HeaderSize(int64_t(payload.size()), mask)) + payload.size());
  WebSocket_WriteFrame(out.data(), opcode, payload.data(), int32_t(payload.size()), mask);
  return out;
}

// The first byte is the size - 1 of the blocks the stream brings.
std::vector<Bytes> Packets() {
  const Bytes hello = {'h', 'e', 'l', 'l', 'o'};
  // Leading bytes 255, 4 and 2 mean blocks of 256, 5 and 3 bytes. The small ones split the 16-byte
  // debugger header and the frames across blocks, so reassembly is exercised from the start. The
  // close frame's payload 03 E8 is status 1000, a normal closure, in network byte order.
  return {Led(255, Cat({Framed(hello), Framed({}), Framed({1, 2, 3})})),
          Led(4, Cat({Framed(hello), DebuggerPacket(8, Word(0))})),
          Led(255, Cat({Frame(kWsBinary, Framed(hello), true), Frame(kWsPing, {}, true), Frame(kWsText, hello, false)})),
          Led(2, Cat({Frame(kWsBinary, Framed({9}), true), Frame(kWsClose, Cat({{0x03, 0xE8}}), true)}))};
}

// The slot word is written first although the serial is the first parameter: Handle(1, 2) starts
// with 02 00 00 00.
Bytes Handle(uint32_t serial, uint32_t slotWord) { return Cat({Word(slotWord), Word(serial)}); }

std::vector<Bytes> DebuggerRequests() {
  // Before reading input the target issues one handle for a struct and then one for an array; the
  // requests here use serials 1 and 2. Command 15 has no body, so its length is just 16.
  return {DebuggerPacket(8, Cat({Word(2), Handle(1, 1), Handle(2, 2)})),
          DebuggerPacket(12, Cat({Word(1), Handle(2, 2), Word(0)})),
          DebuggerPacket(7, Cat({Word(1), Word(100001)})),
          DebuggerPacket(13, Cat({Word(1), Word(0), Word(0), Word(0)})),
          DebuggerPacket(16, Cat({Word(1), Word(0), Word(0), Word(16)})),
          DebuggerPacket(15, {}),
          DebuggerPacket(19, Cat({Word(2), Word(15), Word(8), Word(1), Handle(1, 1)}))};
}

// The terminating zero is left out, so the seed ends with the text's last character.
Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

std::vector<Bytes> IniTexts() {
  // Beside ordinary keys these hold both quote styles, a section that appears twice with the same
  // key, an empty section, text straight after a closing bracket and a line without a key.
  return {Text("[DEFAULT]\nDebug=1\nTrace = 0 ; off\n[Windows]\nSleepMargin=10\nCodeWatchdog=\"30\"\n"),
          Text("# a comment\n[save]\nname='Ada'\nlevel = 3.5\n\n[save]\nlevel=4\n[empty]\n"),
          Text("[SYSTEM_COMMAND]\nINI_FILE_FLUSH=NOW\n[a]b=\n=c\n")};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <target> <folder>\n");
    return 2;
  }
  const std::string target = argv[1];
  std::vector<Bytes> seeds;
  // An unknown target returns 2 before any file is opened, so a mistyped name leaves the folder
  // untouched.
  if (target == "vector_sprite") seeds = VectorSprites();
  else if (target == "sound_decode") seeds = Sounds();
  else if (target == "font_file") seeds = Fonts();
  else if (target == "state_image") seeds = StateImages();
  else if (target == "packet_framing") seeds = Packets();
  else if (target == "debugger_request") seeds = DebuggerRequests();
  else if (target == "ini_text") seeds = IniTexts();
  else return 2;
  for (size_t i = 0; i < seeds.size(); ++i) {
    const std::string path = std::string(argv[2]) + "/seed" + std::to_string(i);
    // The folder must already exist, as fopen does not create it. Seeds of the same number are
    // overwritten, but higher-numbered ones from an earlier, larger set stay.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 1;
    std::fwrite(seeds[i].data(), 1, seeds[i].size(), file);
    std::fclose(file);
  }
  return 0;
}
