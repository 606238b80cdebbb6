// The interpreter's and the comparison's reading of a text as a number, an int64 or a bool. With
// `report` set a failure goes through the error report; without it, it is only signalled through
// `failed`, which every call first clears. The result is 0 (false) when the text gives nothing.
#pragma once
#include <cstdint>

double VM_StringToReal(const char* text, bool report, bool* failed);
int64_t VM_StringToInt64(const char* text, bool report, bool* failed);
bool VM_StringToBool(const char* text, bool report, bool* failed);
