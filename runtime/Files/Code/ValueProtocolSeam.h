// The object protocol's services that the value conversions, the argument readers and the text
// form need: the script number conversion of structs and texts (the object protocol's, installed
// from the start), and a method's name (the script layer installs it). Kinds the protocol does
// not convert fall back to a plain reading; until a name hook exists a method has no name.
#pragma once
#include "runtime/Files/Code/RValueLayout.h"

struct ValueProtocolHooks {
  // The script number conversion into `out` (number, int32, int64 or bool); `wide` keeps integers
  // of 64 bits as int64. False when it gives nothing.
  bool (*toNumber)(RValue* out, const RValue* value, bool wide) = nullptr;
  // The name of a method value, or null.
  const char* (*methodName)(KVObjectBase* method) = nullptr;
};
extern ValueProtocolHooks g_ValueProtocol;

// The installed number conversion, or the plain reading. `out` receives a number kind; a value
// that gives nothing reads as NaN.
void Value_ToNumber(RValue* out, const RValue* value, bool wide);
