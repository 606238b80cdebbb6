// Reading numbers and bools out of script texts, as the value conversions and the interpreter's
// operators need them. Each parser answers false when the text gives no value; a null text gives
// none.
#pragma once
#include <cstdint>

// The longest leading number as C strtod reads it; failing that, a number after a leading "ref ".
bool Value_ParseReal(const char* text, double* out);
// A number (as Value_ParseReal) is true above 0.5; otherwise "true" or "false" in any case.
bool Value_ParseBool(const char* text, bool* out);
// The leading base-10 integer as strtol / strtoll read it, saturating at the type's range.
bool Value_ParseInt32(const char* text, int32_t* out);
bool Value_ParseInt64(const char* text, int64_t* out);
