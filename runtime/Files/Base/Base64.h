// Standard base64 ("A-Z a-z 0-9 + /", "=" padding) of bytes.
#pragma once
#include <cstdint>

// Writes the 4 x ceil(length / 3) characters and a terminator. An output that cannot hold them
// is reported through the runtime error report and left empty; nothing is written past size.
void Base64_Encode(const void* bytes, int32_t length, char* out, int32_t size);

// Decodes from the start up to the first "=", the first character outside the alphabet, or the
// end. Writes at most size bytes, or size - 1 bytes and a terminator when terminate is set.
void Base64_Decode(const char* text, int32_t size, void* out, bool terminate);

// The number of bytes a padded text decodes to: "QUJD" 3, "QUI=" 2, "QQ==" 1, "" 0.
int32_t Base64_DecodedLength(const char* text);
