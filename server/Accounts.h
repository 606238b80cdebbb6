// What a player is known by: a secret token (256 random bits from the system's source, given to
// the player once and kept here only as its SHA-256), a short friend code others add the player
// by, and a display name checked for length and characters.
#pragma once
#include <string>
#include <string_view>

namespace board {

// 64 hexadecimal digits of fresh random bytes.
std::string NewToken();
// The SHA-256 of the text, in hexadecimal.
std::string TokenHash(std::string_view token);
// A fresh friend code (server/FriendCode.h).
std::string NewFriendCode();
// A name of 1 to 16 characters of valid UTF-8, no control characters, no space at either end.
bool ValidName(std::string_view name);
// A board's name: 1 to 64 printable ASCII characters, no space at either end.
bool ValidBoardName(std::string_view name);

}  // namespace board
