/*
 * Collects chunk bytes, texts and fix-ups, then joins them into one file image. Fields that refer
 * to a place elsewhere are written as zero and recorded as fix-ups, because positions aren't known
 * until the chunk sizes are final. Finish builds the string table, computes where each payload
 * lies, patches the fields and copies the chunks out in the order they were added.
 */
#include "tools/kvdpack/KvdWriter.h"

#include <cstring>

namespace kvd {

void ChunkWriter::Raw(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + n);
}

void ChunkWriter::SetU32(uint32_t at, uint32_t v) { std::memcpy(bytes_.data() + at, &v, 4); }

uint32_t ChunkWriter::GetU32(uint32_t at) const {
  uint32_t v;
  std::memcpy(&v, bytes_.data() + at, 4);
  return v;
}

void ChunkWriter::TextRef(uint32_t textId) {
  // The fix-up must be recorded before the placeholder is written, while Size() is still the
  // field's own position.
  if (textId != FileWriter::kNoText) fixups_.push_back(Fixup{Size(), true, -1, textId});
  U32(0);
}

void ChunkWriter::ChunkRef(int chunk, uint32_t at) {
  fixups_.push_back(Fixup{Size(), false, chunk, at});
  U32(0);
}

void ChunkWriter::SetLocalRef(uint32_t field, uint32_t at) {
  fixups_.push_back(Fixup{field, false, -1, at});
}

int FileWriter::AddChunk(uint32_t tag) {
  chunks_.emplace_back(tag);
  return int(chunks_.size()) - 1;
}

uint32_t FileWriter::Intern(const std::string& text) {
  auto found = textIds_.find(text);
  if (found != textIds_.end()) return found->second;
  uint32_t id = uint32_t(texts_.size());
  texts_.push_back(text);
  textIds_.emplace(text, id);
  return id;
}

// Writing more to an earlier chunk moves the answer, so ask only once those chunks are complete.
uint32_t FileWriter::PayloadOffset(int index) const {
  uint32_t at = WAD_CONTAINER_HEADER;
  for (int i = 0; i < index; ++i) at += WAD_CHUNK_HEADER + chunks_[size_t(i)].Size();
  return at + WAD_CHUNK_HEADER;
}

uint32_t FileWriter::AddText(const std::string& text) {
  uint32_t id = uint32_t(texts_.size());
  texts_.push_back(text);
  // emplace doesn't replace an existing entry, which is why Intern keeps answering the first id of
  // a repeated text.
  textIds_.emplace(text, id);
  return id;
}

std::vector<uint8_t> FileWriter::Finish(Layout* layout) {
  // The string table: count, offsets of the entries, entries of length + text + terminator.
  ChunkWriter strings(Wad_Tag("STRG"));
  strings.U32(uint32_t(texts_.size()));
  uint32_t offsetsAt = strings.Size();
  strings.Zeros(texts_.size() * 4);
  std::vector<uint32_t> textAt(texts_.size());
  for (size_t i = 0; i < texts_.size(); ++i) {
    strings.SetLocalRef(offsetsAt + uint32_t(i) * 4, strings.Size());
    strings.U32(uint32_t(texts_[i].size()));
    // Taken after the length word, so text references point at the first character. "a" takes 4 +
    // 2 bytes, padded to 8.
    textAt[i] = strings.Size();
    strings.Raw(texts_[i].c_str(), texts_[i].size() + 1);
    while (strings.Size() % 4) strings.U8(0);
  }
  chunks_.push_back(std::move(strings));

  std::vector<uint32_t> payloadAt(chunks_.size());
  uint32_t at = WAD_CONTAINER_HEADER;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    // Must match the bytes put below: a tag and a size before each payload, and the same for the
    // container.
    payloadAt[i] = at + WAD_CHUNK_HEADER;
    at = payloadAt[i] + chunks_[i].Size();
  }
  const size_t stringsChunk = chunks_.size() - 1;
  std::vector<uint8_t> file;
  file.reserve(at);
  auto put = [&](uint32_t v) {
    file.insert(file.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
  };
  put(Wad_Tag("FORM"));
  put(at - WAD_CONTAINER_HEADER);
  if (layout) layout->chunks.clear();
  for (size_t i = 0; i < chunks_.size(); ++i) {
    ChunkWriter& c = chunks_[i];
    for (const ChunkWriter::Fixup& f : c.fixups_) {
      uint32_t value = f.isText ? payloadAt[stringsChunk] + textAt[f.value]
                                : payloadAt[f.chunk < 0 ? i : size_t(f.chunk)] + f.value;
      c.SetU32(f.field, value);
    }
    put(c.tag_);
    put(c.Size());
    file.insert(file.end(), c.bytes_.begin(), c.bytes_.end());
    if (layout) layout->chunks.push_back(Layout::Entry{c.tag_, payloadAt[i], c.Size()});
  }
  // Drops the string table again, so the writer holds only its own chunks and a later Finish
  // builds a fresh one.
  chunks_.pop_back();
  return file;
}

uint32_t Layout::PayloadOffset(const char (&tag)[5]) const {
  for (const Entry& e : chunks) {
    if (e.tag == Wad_Tag(tag)) return e.payloadOffset;
  }
  // Zero can't be a real payload offset, since headers come before the first payload.
  return 0;
}

uint32_t Layout::Length(const char (&tag)[5]) const {
  for (const Entry& e : chunks) {
    if (e.tag == Wad_Tag(tag)) return e.length;
  }
  // Zero also stands for a chunk that is present but empty.
  return 0;
}

}  // namespace kvd
