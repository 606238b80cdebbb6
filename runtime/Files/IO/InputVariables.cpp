/*
 * Gives scripts their view of the keyboard and mouse variables, converting between the stored
 * 32-bit elements and UTF-8 text. Getters read the frame copy. A setter that writes only that copy
 * is overruled by the next latch where the latch covers the field, while the string, last key and
 * last character go to both copies and so survive it.
 */
#include "runtime/Files/IO/InputVariables.h"

#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/IO/InputState.h"

namespace {

// 1,024 code points of up to 4 bytes, and the terminator.
char g_KeyboardStringText[IO_STRING_MAX_LENGTH * 4 + 1];

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

int32_t IO_GetKeyboardKey() { return g_InputFrame.currentKey; }

void IO_SetKeyboardKey(int32_t value) {
  if (IO_IsKey(value)) g_InputFrame.currentKey = value;
}

int32_t IO_GetLastKey() { return g_InputFrame.lastKey; }

void IO_SetLastKey(int32_t value) {
  g_InputFrame.lastKey = g_InputMessage.lastKey = value;
  // The frame's current key is unchanged until the next latch.
  g_InputMessage.currentKey = 0;
}

void IO_GetLastChar(RValue* out) {
  // Up to four UTF-8 bytes and the terminator.
  char text[5];
  char* cursor = text;
  UTF8_PutChar(&cursor, uint32_t(g_InputFrame.lastChar));
  *cursor = 0;
  RValue_SetString(out, text);
}

void IO_SetLastChar(const RValue* value) {
  if ((value->kind & RVALUE_KIND_MASK) != KIND_STRING) return;
  const char* text = value->str && value->str->text ? value->str->text : "";
  // The sign extension makes byte 0xE9 come out as -23, not 233.
  g_InputFrame.lastChar = g_InputMessage.lastChar = static_cast<signed char>(text[0]);
}

// A high surrogate followed by a low one is one code point; any other element stands alone.
const char* IO_GetKeyboardString() {
  const uint32_t* elements = g_InputFrame.keyboardString;
  char* cursor = g_KeyboardStringText;
  for (int32_t i = 0; i < IO_STRING_ELEMENTS && elements[i] != 0; ++i) {
    uint32_t codePoint = elements[i];
    if (IsHighSurrogate(codePoint) && i + 1 < IO_STRING_ELEMENTS &&
        IsLowSurrogate(elements[i + 1])) {
      // For example 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (elements[i + 1] - 0xDC00);
      ++i;
    }
    // Values past the Unicode range become the replacement character, which keeps every element
    // within the four bytes the buffer allows for.
    UTF8_PutChar(&cursor, codePoint > 0x10FFFF ? 0xFFFD : codePoint);
  }
  *cursor = 0;
  return g_KeyboardStringText;
}

void IO_SetKeyboardStringText(const char* utf8) {
  int32_t length = 0;
  // Stopping at 1,024 leaves the last element for the terminator. A code point above 0xFFFF takes
  // one element here, not a surrogate pair.
  while (utf8 && *utf8 && length < IO_STRING_MAX_LENGTH)
    g_InputFrame.keyboardString[length++] = UTF8_DecodeChar(&utf8);
  g_InputFrame.keyboardString[length] = 0;
  g_KeyboardStringLength = length;
  // Without this copy the next latch would put the old text back.
  std::memcpy(g_InputMessage.keyboardString, g_InputFrame.keyboardString,
              sizeof g_InputMessage.keyboardString);
}

void IO_SetKeyboardString(const RValue* value) {
  const bool isString = (value->kind & RVALUE_KIND_MASK) == KIND_STRING && value->str;
  IO_SetKeyboardStringText(isString ? value->str->text : nullptr);
}

int32_t IO_GetMouseButton(int32_t device) {
  return IO_IsDevice(device) ? g_InputFrame.currentButton[device] : 0;
}

// 0 fails the range check, so a script cannot set "no button" this way. For device 0 the value
// lasts until the next latch; the latch does not write this field for touch devices.
void IO_SetMouseButton(int32_t device, int32_t value) {
  if (IO_IsDevice(device) && IO_IsButton(value)) g_InputFrame.currentButton[device] = value;
}

int32_t IO_GetMouseLastButton(int32_t device) {
  return IO_IsDevice(device) ? g_InputFrame.lastButton[device] : 0;
}

void IO_SetMouseLastButton(int32_t device, int32_t value) {
  if (IO_IsDevice(device) && IO_IsButton(value)) g_InputFrame.lastButton[device] = value;
}
