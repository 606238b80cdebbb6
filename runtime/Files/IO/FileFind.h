// The one file search of the script functions file_find_first / next / close: the names found in
// the save area and then in the bundle, each name once, "." and ".." never.
#pragma once
#include <cstdint>

// Drops an earlier search and starts a new one; the first name, or "" when nothing matched. The
// mask's last component is a pattern ("*" any run of characters, "?" one character; "*.*" every
// name). `attributes` selects: directories when it has 0x10; files when it has no bit but 0x10, or
// when they share a bit of read-only 0x1, hidden 0x2, system 0x4 or archive 0x20 with it.
const char* FileFind_First(const char* mask, int32_t attributes);
// The next name of the active search, or "" past its end (and with no search).
const char* FileFind_Next();
void FileFind_Close();

// True when the name matches the pattern.
bool FileFind_Matches(const char* pattern, const char* name);
