// The script exception value that a runtime error becomes: a struct of class "KVKSLException"
// whose own prototype (class "[[KVKSLException]]") gives it toString.
#pragma once
#include <cstdint>

struct RValue;
class KVObjectBase;

// Fills `result` with a new exception value: members "message", "longMessage", "script", "line"
// (a real) and "stacktrace" (an array of the frame texts, or the real 0 when there are none).
// The frame texts (memory-manager blocks) pass to this routine: each is freed and its pointer
// cleared; the array itself stays the caller's. `self` and `other` are the running code's.
RValue* KSLException_Create(RValue* result, KVObjectBase* self, KVObjectBase* other,
                            const char* message, const char* longMessage, const char* script,
                            int32_t line, char** frameTexts, int32_t frameCount);
