// The container writer: chunks are built as byte arrays with fix-ups (fields that must hold the
// file offset of a text or of a place in some chunk), and laid out back to back when the file is
// finished, with the string table last. Every offset is resolved only then, so chunks can refer
// to each other in any order.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/kvdpack/KvdData.h"

namespace kvd {

class ChunkWriter {
 public:
  explicit ChunkWriter(uint32_t tag) : tag_(tag) {}

  uint32_t Size() const { return uint32_t(bytes_.size()); }
  void U8(uint8_t v) { bytes_.push_back(v); }
  void I16(int16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void I32(int32_t v) { Raw(&v, 4); }
  void U64(uint64_t v) { Raw(&v, 8); }
  void F64(double v) { Raw(&v, 8); }
  void Raw(const void* data, size_t n);
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void SetU32(uint32_t at, uint32_t v);
  uint32_t GetU32(uint32_t at) const;

  // A field holding the file offset of an interned text (0 for none).
  void TextRef(uint32_t textId);
  // A field holding the file offset of payload position `at` of chunk `chunk` (an index of the
  // file writer); SetLocalRef fills an already written field with one of this chunk's positions.
  void ChunkRef(int chunk, uint32_t at);
  void SetLocalRef(uint32_t field, uint32_t at);

 private:
  friend class FileWriter;
  struct Fixup {
    uint32_t field;
    bool isText;
    int chunk;       // -1: this chunk
    uint32_t value;  // text id, or payload position
  };
  uint32_t tag_;
  std::vector<uint8_t> bytes_;
  std::vector<Fixup> fixups_;
};

class FileWriter {
 public:
  static constexpr uint32_t kNoText = 0xFFFFFFFF;

  // Adds a chunk and answers its index; the reference stays valid until the next AddChunk.
  int AddChunk(uint32_t tag);
  ChunkWriter& Chunk(int index) { return chunks_[size_t(index)]; }
  size_t ChunkCount() const { return chunks_.size(); }
  // The file offset at which chunk `index`'s payload will lie, from the sizes of the chunks
  // before it (final once those are written; the string table always comes last).
  uint32_t PayloadOffset(int index) const;
  // The id of a text in the string table (equal texts share one entry).
  uint32_t Intern(const std::string& text);
  // Appends a text at the next id even when an equal one is there (which keeps its id for Intern).
  uint32_t AddText(const std::string& text);
  // Lays the chunks out, then the string table, and resolves every fix-up.
  std::vector<uint8_t> Finish(Layout* layout);

 private:
  std::vector<ChunkWriter> chunks_;
  std::vector<std::string> texts_;
  std::unordered_map<std::string, uint32_t> textIds_;
};

}  // namespace kvd
