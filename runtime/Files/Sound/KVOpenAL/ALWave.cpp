// The in-memory RIFF/WAVE reader behind alCreateBufferFromWave. Every read goes through a cursor
// bounded by the image, so a cut or lying image gives 0 and never a read past its end.
#include <cstring>

#include "runtime/Files/Sound/KVOpenAL/AL.h"

namespace {

// Keeps at_ at or below size_, so Left() can't wrap. A read that doesn't fit returns false and
// leaves the cursor where it was.
class WaveCursor {
 public:
  WaveCursor(const uint8_t* image, uint32_t size) : image_(image), size_(size) {}

  uint32_t Left() const { return size_ - at_; }
  const uint8_t* Here() const { return image_ + at_; }
  // The count is compared before it is added, so even a length of 0xFFFFFFFF can't wrap the
  // position.
  bool Skip(uint64_t count) {
    if (count > Left()) return false;
    at_ += static_cast<uint32_t>(count);
    return true;
  }
  bool Tag(char out[4]) {
    if (Left() < 4) return false;
    std::memcpy(out, Here(), 4);
    at_ += 4;
    return true;
  }
  // Built from bytes, low byte first, so neither the image's alignment nor the host's byte order
  // matters: 0x44 0xAC gives 44100.
  bool U16(uint32_t* out) {
    if (Left() < 2) return false;
    *out = uint32_t(image_[at_]) | uint32_t(image_[at_ + 1]) << 8;
    at_ += 2;
    return true;
  }
  bool U32(uint32_t* out) {
    if (Left() < 4) return false;
    *out = uint32_t(image_[at_]) | uint32_t(image_[at_ + 1]) << 8 |
           uint32_t(image_[at_ + 2]) << 16 | uint32_t(image_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }

 private:
  const uint8_t* image_;
  uint32_t size_;
  uint32_t at_ = 0;
};

struct WaveFormat {
  bool seen = false;
  uint32_t tag = 0;
  uint32_t channels = 0;
  uint32_t sampleRate = 0;
  uint32_t bits = 0;
};

bool ReadFormat(WaveCursor* cursor, uint32_t length, WaveFormat* format) {
  format->seen = true;
  // The fields read below take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  if (length < 16) return false;
  uint32_t skipped = 0;
  if (!cursor->U16(&format->tag) || !cursor->U16(&format->channels) ||
      !cursor->U32(&format->sampleRate) || !cursor->U32(&skipped) || !cursor->U16(&skipped) ||
      !cursor->U16(&format->bits)) {
    return false;
  }
  // Steps over any extension, such as the last 2 bytes of an 18-byte chunk.
  if (!cursor->Skip(length - 16)) return false;
  return format->tag == 1;  // PCM only
}

}  // namespace

uint32_t alCreateBufferFromWave(const void* image, int32_t size) {
  if (!image || size < 4) return 0;
  WaveCursor cursor(static_cast<const uint8_t*>(image), static_cast<uint32_t>(size));
  char tag[4];
  uint32_t riffSize = 0;
  if (!cursor.Tag(tag) || std::memcmp(tag, "RIFF", 4) != 0) return 0;
  // The RIFF size is only stepped over; the bounds come from the size argument.
  if (!cursor.U32(&riffSize) || !cursor.Tag(tag) || std::memcmp(tag, "WAVE", 4) != 0) return 0;
  WaveFormat format;
  for (;;) {
    uint32_t length = 0;
    // Each round uses up at least these 8 bytes, so chunks of length 0 can't keep the loop going.
    if (!cursor.Tag(tag) || !cursor.U32(&length)) return 0;  // the image ended without "data"
    if (std::memcmp(tag, "data", 4) == 0) {
      // The format must come before the samples. A length within Left() also fits int32_t, as the
      // image size did.
      if (!format.seen || length > cursor.Left()) return 0;
      return alCreateBufferFromPCM(cursor.Here(), static_cast<int32_t>(length),
                                   static_cast<int32_t>(format.channels),
                                   static_cast<int32_t>(format.bits), float(format.sampleRate));
    }
    if (std::memcmp(tag, "fmt ", 4) == 0) {
      if (!ReadFormat(&cursor, length, &format)) return 0;
    } else if (!cursor.Skip(length)) {
      return 0;
    }
    // Odd chunks carry a pad byte; the last one may end the image without it.
    if ((length & 1) != 0 && !cursor.Skip(1)) return 0;
  }
}
