// A friend code: eight characters of an alphabet without look-alikes (no 0/O, 1/I/L), shown as
// XXXX-XXXX. The service makes them and the game's store reads them as a player typed them.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace board {

constexpr std::string_view kFriendCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";  // 31 characters
constexpr size_t kFriendCodeLength = 8;

// The code in its shown form from one typed in any case, with or without the dash; empty when
// the text is not a code.
inline std::string FriendCodeOf(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == '-' && code.size() == 4) continue;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kFriendCodeAlphabet.find(upper) == std::string_view::npos || code.size() == kFriendCodeLength) return {};
    code += upper;
  }
  if (code.size() != kFriendCodeLength) return {};
  return code.substr(0, 4) + "-" + code.substr(4);
}

}  // namespace board
