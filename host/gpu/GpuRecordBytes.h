// A frame record's calls as bytes, appended a few at a time: the append is a bound test and a
// copy in line (a vector's insert at its end is a call of its own, some 140 instructions, made
// several times a draw). Emptied with the record, its storage kept, so that a frame like the last
// appends into what that one grew.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace host::gpu {

class RecordBytes {
 public:
  RecordBytes() = default;
  RecordBytes(const RecordBytes& other) { Append(other.data(), other.size()); }
  RecordBytes(RecordBytes&& other) noexcept { Take(other); }
  RecordBytes& operator=(const RecordBytes& other) {
    if (this != &other) {
      clear();
      Append(other.data(), other.size());
    }
    return *this;
  }
  RecordBytes& operator=(RecordBytes&& other) noexcept {
    if (this != &other) Take(other);
    return *this;
  }

  const uint8_t* data() const { return data_.get(); }
  uint8_t* data() { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

  void Append(const void* bytes, size_t count) {
    if (count == 0) return;
    if (capacity_ - size_ < count) Grow(count);
    std::memcpy(data_.get() + size_, bytes, count);
    size_ += count;
  }
  void Append(uint8_t byte) {
    if (capacity_ == size_) Grow(1);
    data_[size_++] = byte;
  }

  friend bool operator==(const RecordBytes& a, const RecordBytes& b) {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_) == 0);
  }

 private:
  void Take(RecordBytes& other) {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  // At least doubles, so that a frame's appends grow it a few times at most.
  [[gnu::noinline]] void Grow(size_t count) {
    const size_t capacity = std::max({size_ + count, 2 * capacity_, size_t(256)});
    std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
    if (size_) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }

  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace host::gpu
