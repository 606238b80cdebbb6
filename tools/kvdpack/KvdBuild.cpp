// The chunks, each written in the layout its reader expects for the header's format version.
// Order: header, options, scripts and their lists, texture pages, code, variables, functions, the
// game-end and feature lists, the extra chunks, and last the string table.
#include <cstring>

#include "tools/kvdpack/KvdCurves.h"
#include "tools/kvdpack/KvdExtensions.h"
#include "tools/kvdpack/KvdSequences.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdBackgrounds.h"
#include "tools/kvdpack/KvdEmbeddedImages.h"
#include "tools/kvdpack/KvdFonts.h"
#include "tools/kvdpack/KvdObjects.h"
#include "tools/kvdpack/KvdPaths.h"
#include "tools/kvdpack/KvdEffects.h"
#include "tools/kvdpack/KvdTags.h"
#include "tools/kvdpack/KvdRooms.h"
#include "tools/kvdpack/KvdShaders.h"
#include "tools/kvdpack/KvdSounds.h"
#include "tools/kvdpack/KvdSprites.h"
#include "tools/kvdpack/KvdTextureGroups.h"
#include "tools/kvdpack/KvdWriter.h"

namespace kvd {
namespace {

// Keeps a missing text apart from an empty one: only the latter gets an entry in the string table.
uint32_t OptionalText(FileWriter& f, const std::optional<std::string>& text) {
  return text ? f.Intern(*text) : FileWriter::kNoText;
}

// The header's game speed: the manifest's, else the speed of the room the game starts in (the
// room order's first, or the first room), else the default rate; never 0, so a game on the
// game-speed clock is always paced.
double HeaderGameSpeed(const DataFile& d) {
  if (d.header.gameSpeed) return *d.header.gameSpeed;
  if (d.rooms) {
    const auto& rooms = *d.rooms;
    // Answers 0 for a room number out of range, an empty slot or a speed that is not positive. A
    // negative room number becomes a huge size_t and so fails the range test.
    auto speedOf = [&](size_t i) { return i < rooms.size() && rooms[i] && rooms[i]->speed > 0 ? rooms[i]->speed : 0; };
    int32_t speed = d.header.roomOrder.empty() ? 0 : speedOf(size_t(d.header.roomOrder.front()));
    // Searched only when there is no room order, and then up to the first room with a positive
    // speed. If the order names a first room without one, the default rate is used, not the speed
    // of another room.
    for (size_t i = 0; speed == 0 && d.header.roomOrder.empty() && i < rooms.size(); ++i) speed = speedOf(i);
    if (speed > 0) return double(speed);
  }
  return WAD_DEFAULT_GAME_SPEED;
}

// Writes the fields in file order, with zeros up to the next named field wherever there is a gap.
void WriteHeader(FileWriter& f, const Header& h, double gameSpeed) {
  namespace F = WadHeaderField;
  int index = f.AddChunk(Wad_Tag("GEN8"));
  uint32_t config = OptionalText(f, h.configName);
  uint32_t game = f.Intern(h.gameName);
  uint32_t display = OptionalText(f, h.displayName);
  ChunkWriter& c = f.Chunk(index);
  c.U8(h.debuggerOff ? 1 : 0);
  c.U8(uint8_t(h.formatVersion));
  // The padding is the field's offset less what is written so far. The fields before it must not
  // grow past that offset, as the unsigned difference would wrap to a huge count.
  c.Zeros(F::ConfigName - c.Size());
  c.TextRef(config);
  c.U32(h.lastInstanceId);
  c.U32(h.lastTileId);
  c.I32(h.gameId);
  c.Zeros(16);  // identifier
  c.TextRef(game);
  c.U32(h.layoutGeneration);
  c.Zeros(F::WindowWidth - c.Size());
  c.I32(h.windowWidth);
  c.I32(h.windowHeight);
  c.U32(h.windowFlags);
  c.Zeros(F::DisplayName - c.Size());
  c.TextRef(display);
  c.U64(0);
  c.U64(h.featureMask);
  c.U32(0);
  c.U32(0);
  // The room list has no fixed length, so the speed after it has no fixed offset: with 3 rooms it
  // starts 16 bytes after the start of this count.
  c.U32(uint32_t(h.roomOrder.size()));
  for (int32_t room : h.roomOrder) c.I32(room);
  c.F64(gameSpeed);
}

void WriteOptions(FileWriter& f, const Options& o) {
  std::vector<std::pair<uint32_t, uint32_t>> constants;
  for (const auto& [name, value] : o.constants) {
    constants.emplace_back(f.Intern(name), OptionalText(f, value));
  }
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("OPTN")));
  // Picks one flag out of the 64-bit mask as 0 or 1: with flags 5, bit(2) is 1 and bit(1) is 0.
  auto bit = [&](uint32_t n) { return uint32_t((o.flags >> n) & 1); };
  if (o.oldLayout) {
    namespace F = WadOldOptionsField;
    // The old layout spends a whole word on each option. The zeros create the words that SetU32
    // then fills in, and a field not set below stays 0.
    c.Zeros(F::ConstantCount);
    c.SetU32(F::Fullscreen, bit(WadOptionBit::Fullscreen));
    c.SetU32(F::AudioGroups, bit(WadOptionBit::AudioGroups));
    c.SetU32(F::ShowCursor, bit(WadOptionBit::ShowCursor));
    c.SetU32(F::WindowColour, o.windowColour);
    c.SetU32(F::AltEnterFullscreen, bit(WadOptionBit::AltEnterFullscreen));
    // Five flags in a row go to five words in a row: bit 12 lands 8 bytes after the first.
    for (uint32_t i = 0; i < 5; ++i) c.SetU32(F::StoredBits10To14 + 4 * i, bit(10 + i));
    c.SetU32(F::FreezeWhenInactive, bit(WadOptionBit::FreezeWhenInactive));
    c.SetU32(F::ErrorsEndGame, bit(WadOptionBit::ErrorsEndGame));
    c.SetU32(F::Stored88, bit(WadOptionBit::StoredFV5));
  } else {
    namespace F = WadOptionsField;
    c.I32(-1);
    c.U32(o.version);
    // The new layout keeps the flags together in one 64-bit value instead of a word each.
    c.U64(o.flags);
    c.Zeros(F::ConstantCount - c.Size());
    c.SetU32(F::Stored10, 100);
    c.SetU32(F::WindowColour, o.windowColour);
    c.SetU32(F::Flag38, 255);
  }
  // Both branches stop exactly at their ConstantCount, so the count and the name and value pairs
  // can be appended alike.
  c.U32(uint32_t(constants.size()));
  for (const auto& [name, value] : constants) {
    c.TextRef(name);
    c.TextRef(value);
  }
}

// A chunk of the record list shape: the count, the offsets, then the records of `size` bytes
// that `fill` writes (an empty slot when `present` says so).
template <typename Item, typename Fill>
void WriteRecordList(FileWriter& f, const char (&tag)[5], const std::vector<Item>& items,
                     Fill fill) {
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag(tag)));
  c.U32(uint32_t(items.size()));
  uint32_t offsets = c.Size();
  c.Zeros(items.size() * 4);
  for (size_t i = 0; i < items.size(); ++i) {
    // Taken before `fill` runs, as that moves the end of the chunk. A `fill` that answers false
    // must have written nothing; its offset then stays 0.
    uint32_t at = c.Size();
    if (fill(c, items[i])) c.SetLocalRef(offsets + uint32_t(i) * 4, at);
  }
}

void WriteCountedList(FileWriter& f, const char (&tag)[5], const std::vector<int32_t>& values) {
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag(tag)));
  c.U32(uint32_t(values.size()));
  for (int32_t v : values) c.I32(v);
}

void WriteScripts(FileWriter& f, const std::vector<Script>& scripts) {
  std::vector<uint32_t> names;
  for (const Script& s : scripts) names.push_back(OptionalText(f, s.name));
  size_t i = 0;
  WriteRecordList(f, "SCPT", scripts, [&](ChunkWriter& c, const Script& s) {
    // Counts along with WriteRecordList, which calls this once per item in order. The step has to
    // come before the early return, or the scripts after an empty slot would get the wrong names.
    uint32_t name = names[i++];
    if (!s.name) return false;
    c.TextRef(name);
    c.I32(s.codeIndex);
    return true;
  });
}

void WriteFeatures(FileWriter& f, const std::vector<std::string>& features) {
  std::vector<uint32_t> names;
  for (const std::string& s : features) names.push_back(f.Intern(s));
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("FEAT")));
  c.U32(uint32_t(names.size()));
  for (uint32_t n : names) c.TextRef(n);
}

// CODE, and where each record's instruction block starts in the payload.
struct CodeLayout {
  // Stays -1 when no CODE chunk is written, which FirstReference tests for.
  int chunk = -1;
  // Indexed by code entry and filled in both layouts, so WriteChain need not know which one was
  // used.
  std::vector<uint32_t> blockAt;
};

// In the old layout each record is followed directly by its instructions. In the new one all
// records come first and all blocks after them, so the place of a block is known only in the
// second pass.
CodeLayout WriteCode(FileWriter& f, const std::vector<Code>& code, uint32_t formatVersion) {
  std::vector<uint32_t> names;
  for (const Code& c : code) names.push_back(f.Intern(c.name));
  CodeLayout layout;
  layout.chunk = f.AddChunk(Wad_Tag("CODE"));
  ChunkWriter& c = f.Chunk(layout.chunk);
  c.U32(uint32_t(code.size()));
  uint32_t offsets = c.Size();
  c.Zeros(code.size() * 4);
  bool newLayout = formatVersion >= WAD_FV_CODE_FORMAT_15;
  std::vector<uint32_t> records;
  for (size_t i = 0; i < code.size(); ++i) {
    records.push_back(c.Size());
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(names[i]);
    // The length is in bytes: 3 words give 12.
    c.U32(uint32_t(code[i].words.size() * 4));
    if (newLayout) {
      // Locals and argument word (read for entries that run as bytecode), the relative offset
      // (set below), not shared.
      c.U32(uint32_t(code[i].locals) | uint32_t(code[i].argWord) << 16);
      c.Zeros(8);
    } else {
      // In the old layout the block starts right after the length word, so nothing has to be
      // patched later.
      layout.blockAt.push_back(c.Size());
      for (uint32_t w : code[i].words) c.U32(w);
    }
  }
  if (newLayout) {
    for (size_t i = 0; i < code.size(); ++i) {
      uint32_t field = records[i] + WAD_CODE_BLOCK_FIELD;
      layout.blockAt.push_back(c.Size());
      // The offset counts from the field itself, not from the start of the chunk or file: a field
      // at 100 and a block at 260 store 160.
      c.SetU32(field, c.Size() - field);
      for (uint32_t w : code[i].words) c.U32(w);
    }
  }
  return layout;
}

// Writes the chain of references into the code: the word at each reference + 4 gets the distance
// to the next reference in its low bits (its other bits stay as written). Answers the payload
// position of the first reference.
uint32_t WriteChain(FileWriter& f, const CodeLayout& code, const std::vector<Reference>& refs,
                    uint32_t distanceBits) {
  ChunkWriter& c = f.Chunk(code.chunk);
  // Covers the low bits that hold the distance: 8 bits would give 0xFF. `distanceBits` must be
  // below 32, since shifting a 32-bit value by its full width is undefined.
  uint32_t mask = (1u << distanceBits) - 1;
  // `word` counts 32-bit words from the start of the block: word 5 of a block at 200 is at 220.
  auto position = [&](const Reference& r) { return code.blockAt[r.code] + r.word * 4; };
  for (size_t i = 0; i < refs.size(); ++i) {
    uint32_t at = position(refs[i]);
    // The last reference takes itself as the next one, so its distance is 0. References at 220,
    // 260 and 300 store 40, 40 and 0.
    uint32_t next = i + 1 < refs.size() ? position(refs[i + 1]) : at;
    // The word is read back from the chunk because its upper bits belong to the code already
    // written there. WriteCode must therefore have run first.
    uint32_t word = c.GetU32(at + 4);
    c.SetU32(at + 4, (word & ~mask) | ((next - at) & mask));
  }
  // Needs at least one reference; FirstReference turns empty lists away before calling.
  return position(refs[0]);
}

// The first-reference field of an entry: the file offset of its first reference, or 0.
void FirstReference(FileWriter& f, ChunkWriter& c, const CodeLayout& code,
                    const std::vector<Reference>& refs, uint32_t distanceBits) {
  // Without a CODE chunk there is nothing to patch or point at, even if the entry lists
  // references.
  if (refs.empty() || code.chunk < 0) {
    c.U32(0);
    return;
  }
  c.ChunkRef(code.chunk, WriteChain(f, code, refs, distanceBits));
}

// Writes one entry per variable and links its uses inside CODE on the way, so this changes two
// chunks. The number of entries is written in neither layout.
void WriteVariables(FileWriter& f, const DataFile& d, const CodeLayout& code) {
  const std::vector<Variable>& vars = *d.variables;
  std::vector<uint32_t> names;
  for (const Variable& v : vars) names.push_back(f.Intern(v.name));
  int index = f.AddChunk(Wad_Tag("VARI"));
  bool newLayout = d.header.formatVersion >= WAD_FV_CODE_FORMAT_15;
  // The three counts at the front, and the kind and id of each entry, exist only in the new
  // layout.
  if (newLayout) {
    ChunkWriter& c = f.Chunk(index);
    c.I32(d.variableGlobalCount);
    c.I32(d.variableInstanceCount);
    c.I32(d.variableThirdCount);
  }
  for (size_t i = 0; i < vars.size(); ++i) {
    const Variable& v = vars[i];
    f.Chunk(index).TextRef(names[i]);
    if (newLayout) {
      f.Chunk(index).I32(v.kind);
      f.Chunk(index).I32(v.id);
    }
    f.Chunk(index).I32(int32_t(v.references.size()));
    // The old layout has a distance width of its own for variables, whereas functions use the same
    // width in both layouts.
    FirstReference(f, f.Chunk(index), code, v.references,
                   newLayout ? WAD_CHAIN_DISTANCE_BITS : WAD_CHAIN_DISTANCE_BITS_OLD_VARIABLE);
  }
}

void WriteFunctions(FileWriter& f, const DataFile& d, const CodeLayout& code) {
  const std::vector<Function>& funcs = *d.functions;
  std::vector<uint32_t> names;
  for (const Function& fn : funcs) names.push_back(f.Intern(fn.name));
  int index = f.AddChunk(Wad_Tag("FUNC"));
  bool newLayout = d.header.formatVersion >= WAD_FV_CODE_FORMAT_15;
  // Only the new layout has a count in front of the entries.
  if (newLayout) f.Chunk(index).U32(uint32_t(funcs.size()));
  for (size_t i = 0; i < funcs.size(); ++i) {
    f.Chunk(index).TextRef(names[i]);
    f.Chunk(index).I32(int32_t(funcs[i].references.size()));
    FirstReference(f, f.Chunk(index), code, funcs[i].references, WAD_CHAIN_DISTANCE_BITS);
  }
}

// Writes all records first and the image data behind them. Each record's data field is remembered
// as it is written, then pointed at the blob in the second pass.
void WriteTextures(FileWriter& f, const std::vector<Texture>& textures) {
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("TXTR")));
  c.U32(uint32_t(textures.size()));
  uint32_t offsets = c.Size();
  c.Zeros(textures.size() * 4);
  std::vector<uint32_t> dataFields;
  for (size_t i = 0; i < textures.size(); ++i) {
    const Texture& t = textures[i];
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.U32(t.flags);
    c.U32(t.keptValue);
    c.U32(uint32_t(t.data.size()));
    // Width and height are 16-bit values, each filled up to four bytes.
    c.I16(t.width);
    c.Zeros(2);
    c.I16(t.height);
    c.Zeros(2);
    c.U32(t.group);
    dataFields.push_back(c.Size());
    c.U32(0);
  }
  for (size_t i = 0; i < textures.size(); ++i) {
    // An external page keeps 0 in its data field, though its record still has the size of `data`.
    if (textures[i].external) continue;
    c.SetLocalRef(dataFields[i], c.Size());
    // Zeros after each blob bring the next one to a multiple of 4: a blob of 10 bytes is followed
    // by two.
    c.Raw(textures[i].data.data(), textures[i].data.size());
    while (c.Size() % 4) c.U8(0);
  }
}

void WritePageEntries(FileWriter& f, const std::vector<PageRect>& rects) {
  WriteRecordList(f, "TPAG", rects, [](ChunkWriter& c, const PageRect& r) {
    // The order of this list is the layout of the record: eleven 16-bit fields, and two zero bytes
    // to make 24.
    for (int16_t v : {r.sourceX, r.sourceY, r.sourceWidth, r.sourceHeight, r.targetX, r.targetY, r.targetWidth,
                      r.targetHeight, r.boundingWidth, r.boundingHeight, r.page}) {
      c.I16(v);
    }
    c.Zeros(2);
    // No record is ever left out, so record i can be found by multiplication, as WriteBackgrounds
    // does. A change of the record's size has to go into kPageRectRecordSize too.
    return true;
  });
}

}  // namespace

// Writes a chunk for each part the data has, in an order that matters. Pictures are packed before
// TPAG and TXTR are written, because every packer may append to both lists; the chunks that refer
// to them follow with the final record count. The input is const, so the lists that packing
// changes are copies.
std::vector<uint8_t> Build(const DataFile& d, Layout* layout) {
  FileWriter f;
  // The manifest's strings take the string table's first indices, as bytecode operands name them.
  if (d.strings) {
    for (const std::string& s : *d.strings) f.AddText(s);
  }
  WriteHeader(f, d.header, HeaderGameSpeed(d));
  if (d.options) WriteOptions(f, *d.options);
  if (d.scripts) WriteScripts(f, *d.scripts);
  if (d.globalInit) WriteCountedList(f, "GLOB", *d.globalInit);
  // Sprite frames go on pages and TPAG records of their own, after the manifest's.
  std::vector<Texture> textures = d.textures.value_or(std::vector<Texture>{});
  std::vector<PageRect> rects;
  if (d.pageEntries) {
    // The manifest gives only the page of these entries; the other fields keep their defaults.
    // They come first, so their indices stay as the manifest numbers them.
    for (int16_t page : *d.pageEntries) rects.push_back(PageRect{.page = page});
  }
  // A copy, since packing adds new pages to the groups. It is written only after the sprites and
  // backgrounds have been packed.
  std::optional<std::vector<TextureGroup>> groups = d.textureGroups;
  std::vector<std::vector<int32_t>> spriteRects;
  if (d.sprites) spriteRects = PackSpriteFrames(*d.sprites, &textures, &rects, groups ? &*groups : nullptr);
  std::optional<std::vector<std::optional<Font>>> fonts = d.fonts;
  std::vector<int32_t> fontRects;
  if (fonts) fontRects = PackFontPages(&*fonts, &textures, &rects);
  std::vector<int32_t> backgroundRects;
  if (d.backgrounds) backgroundRects = PackBackgroundImages(*d.backgrounds, &textures, &rects, groups ? &*groups : nullptr);
  std::optional<std::vector<EmbeddedImage>> embedded = d.embeddedImages;
  if (embedded) PackEmbeddedImages(&*embedded, &textures, &rects);
  // An empty list in the manifest still asks for a TPAG chunk, and packed pictures bring one about
  // without being asked.
  const bool pageEntries = d.pageEntries.has_value() || !rects.empty();
  int pageChunk = -1;
  if (pageEntries) {
    WritePageEntries(f, rects);
    // WritePageEntries adds exactly one chunk, so the last index is that of TPAG. Nothing may be
    // written between the two lines.
    pageChunk = int(f.ChunkCount()) - 1;
  }
  if (embedded) WriteEmbeddedImages(f, *embedded, pageEntries);
  if (d.textures || !textures.empty()) WriteTextures(f, textures);
  if (d.sprites) {
    WriteSprites(f, *d.sprites, spriteRects, pageChunk, uint32_t(rects.size()), d.header.layoutGeneration);
  }
  if (fonts) WriteFonts(f, *fonts, fontRects, pageChunk, uint32_t(rects.size()), d.header.formatVersion);
  if (d.backgrounds) WriteBackgrounds(f, *d.backgrounds, backgroundRects, pageChunk, uint32_t(rects.size()));
  if (groups) WriteTextureGroups(f, *groups);
  if (d.objects) WriteObjects(f, *d.objects, d.header.formatVersion);
  // Curves, then the sequences whose tracks add curves after them, then the rooms that list
  // sequences: the order the runtime reads them in.
  if (d.curves) WriteCurves(f, *d.curves);
  if (d.sequences) WriteSequences(f, *d.sequences);
  if (d.rooms) WriteRooms(f, *d.rooms);
  if (d.shaders) WriteShaders(f, *d.shaders);
  if (d.effects) WriteEffects(f, *d.effects);
  // SOND and AGRP before AUDO: the data is bound to the sounds of the groups already read.
  if (d.sounds) WriteSounds(f, *d.sounds);
  if (d.audioGroups) WriteAudioGroups(f, *d.audioGroups);
  if (d.sounds) WriteSoundData(f, *d.sounds);
  if (d.extensions) WriteExtensions(f, *d.extensions);
  if (d.paths) WritePaths(f, *d.paths);
  if (d.timelines) WriteTimeLines(f, *d.timelines);
  if (d.tags) WriteTags(f, *d.tags);
  if (d.languages) WriteLanguages(f, *d.languages);
  CodeLayout code;
  // Has to precede the variables and functions, which patch their reference chains into this
  // chunk. Without code the layout keeps chunk -1 and their first references are written as 0.
  if (d.code) code = WriteCode(f, *d.code, d.header.formatVersion);
  if (d.variables) WriteVariables(f, d, code);
  if (d.functions) WriteFunctions(f, d, code);
  if (d.gameEnd) WriteCountedList(f, "KWEN", *d.gameEnd);
  if (d.features) WriteFeatures(f, *d.features);
  for (const RawChunk& raw : d.extraChunks) {
    // A short tag is filled up with spaces and a long one cut at four characters: "AB" becomes
    // "AB" and two spaces.
    char tag[5] = {' ', ' ', ' ', ' ', '\0'};
    std::memcpy(tag, raw.tag.data(), raw.tag.size() < 4 ? raw.tag.size() : 4);
    ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag(tag)));
    c.Raw(raw.payload.data(), raw.payload.size());
  }
  return f.Finish(layout);
}

}  // namespace kvd
