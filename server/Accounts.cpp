/*
 * Draws secret tokens and friend codes from the system's random source, hashes tokens, and checks
 * the names players and boards may carry. NewToken and NewFriendCode both go through RandomBytes,
 * whose exception passes through them, so neither returns a partly random value. The name checks
 * only accept or refuse; they don't trim or repair the text.
 */
#include "server/Accounts.h"

#include "server/FriendCode.h"

#include <openssl/sha.h>
#include <sys/random.h>

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace board {
namespace {


// getrandom may deliver fewer bytes than asked, so the loop moves `out` on by what came and asks
// for the rest.
void RandomBytes(uint8_t* out, size_t size) {
  while (size > 0) {
    const ssize_t got = getrandom(out, size, 0);
    if (got < 0) throw std::runtime_error("no random bytes from the system");
    out += got;
    size -= static_cast<size_t>(got);
  }
}

std::string Hex(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return out;
}

// The code points of valid UTF-8 (shortest forms, no surrogates), or -1.
int64_t CodePoints(std::string_view text, bool (*allowed)(uint32_t)) {
  int64_t count = 0;
  // `i` steps by whole sequences while `count` goes up once for each. The bytes E2 82 AC start as
  // 2, become 0x82 and then 0x20AC: three bytes, one code point.
  for (size_t i = 0; i < text.size(); ++count) {
    const auto c = static_cast<uint8_t>(text[i]);
    uint32_t point = 0;
    size_t length = 0;
    if (c < 0x80) point = c, length = 1;
    else if ((c & 0xE0) == 0xC0) point = c & 0x1F, length = 2;
    else if ((c & 0xF0) == 0xE0) point = c & 0x0F, length = 3;
    else if ((c & 0xF8) == 0xF0) point = c & 0x07, length = 4;
    else return -1;
    if (i + length > text.size()) return -1;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return -1;
      point = point << 6 | (next & 0x3F);
    }
    // Indexed by sequence length. C0 80 decodes to 0 in two bytes, below 0x80, and is refused as
    // an overlong form.
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
    if (!allowed(point)) return -1;
    i += length;
  }
  return count;
}

bool NotControl(uint32_t c) { return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c != 0x2028 && c != 0x2029; }

}  // namespace

std::string NewToken() {
  uint8_t bytes[32];
  RandomBytes(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string TokenHash(std::string_view token) {
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(token.data()), token.size(), digest);
  return Hex(digest, sizeof digest);
}

std::string NewFriendCode() {
  std::string code;
  while (code.size() < kFriendCodeLength) {
    uint8_t byte = 0;
    RandomBytes(&byte, 1);
    // 248 = 8 x 31: bytes above it would favour the first letters.
    if (byte < 248) code += kFriendCodeAlphabet[byte % kFriendCodeAlphabet.size()];
  }
  return code.substr(0, 4) + "-" + code.substr(4);
}

bool ValidName(std::string_view name) {
  // 64 bytes is room for 16 code points of four bytes each, the longest form.
  if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
  const int64_t points = CodePoints(name, NotControl);
  return points >= 1 && points <= 16;
}

bool ValidBoardName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
  for (const char c : name) {
    // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
    // 0x7E).
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace board
