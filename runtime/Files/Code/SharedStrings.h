// Strings made once and shared by every value that holds them: the texts the program itself keeps
// in its read-only data (the literals of compiled code) and the one-character strings of the ASCII
// bytes. Each lives for the whole run: its count starts so high that releases never bring it to
// zero, so a shared string is never freed. No one writes a string's text in place (a change makes
// a new string), which is what makes the sharing safe.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// The shared string of `text` when it lies in the program's read-only data, made on its first
// use; null for any other text (or once the table is full), which the caller copies as before.
// No reference is taken.
CountedString* SharedString_OfProgramText(const char* text);

// The shared string of one byte below 128 (0 gives the empty string). No reference is taken.
CountedString* SharedString_OfAsciiByte(uint8_t byte);

// The value holds `text`: the shared string of a program text, a new string of any other.
void RValue_InitConstantText(RValue* value, const char* text);

// The value (whose old content is released) holds `length` bytes of `bytes`: the shared string
// when they are empty or one byte below 128, a new string otherwise.
void RValue_SetShortBytes(RValue* value, const char* bytes, int32_t length);
