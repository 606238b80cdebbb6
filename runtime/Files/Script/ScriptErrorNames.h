// The texts that name events, keys and mouse buttons in error messages. Formatted names live in
// shared buffers: a result is valid until the next call of the same routine.
#pragma once
#include <cstdint>

const char* Event_GetName(int32_t type, int32_t number);
const char* Key_GetName(int32_t code);
const char* Event_GetMouseName(int32_t number);
const char* Event_GetOtherName(int32_t number);
const char* Event_GetAsyncName(int32_t number);
