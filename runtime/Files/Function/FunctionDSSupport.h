// Pieces shared by the data-structure built-in files: the registration parts of the group (in
// registration order) and the result helpers.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"

void FunctionDS_RegisterStackAndQueue();
void FunctionDS_RegisterList();
void FunctionDS_RegisterMap();  // the secure save and load names included
void FunctionDS_RegisterPriority();
void FunctionDS_RegisterGrid();

// The four secure map built-ins (FunctionDSSecure.cpp), registered by the map part.
void F_DsMapSecureSave(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_DsMapSecureLoad(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_DsMapSecureLoadBuffer(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
void F_DsMapSecureSaveBuffer(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);

inline void DSResult_Real(RValue* result, double value) { RValue_AssignReal(result, value); }
inline void DSResult_Bool(RValue* result, bool value) { RValue_AssignBool(result, value ? 1 : 0); }
// A copy of the value with the nested marks cleared (marks never reach a script).
void DSResult_Copy(RValue* result, const RValue* value);
// Takes over a text a structure wrote (null gives the empty string).
void DSResult_Text(RValue* result, char* text);
// The legacy flag of the read built-ins: honoured only when exactly 3 arguments are passed.
bool DS_ReadLegacyArgument(int32_t argc, RValue* args);
