// Plain structs: the shared "[[Object]]" prototype and making an object a plain struct.
// (An empty struct itself comes from Struct_Create, KVObjectBase.h.)
#pragma once

#include "runtime/Files/Code/KVObjectBase.h"

// Makes the value's object a plain struct: extensible, class "Object", the default hooks, and
// the shared "[[Object]]" prototype.
void Struct_InitPlainObject(RValue* value);
// Releases what the value held and makes it a new empty plain struct; answers its object.
KVObjectBase* Struct_NewPlain(RValue* value);
// The prototype of plain structs, made on first use (its "toString" gives the struct text form)
// and kept in the object container.
KVObjectBase* Struct_SharedPrototype();
// The prototype when it has been made, else null; makes nothing.
KVObjectBase* Struct_SharedPrototypeIfMade();
// Drops the pointer at shutdown, once the collector may free the prototype with the container.
void Struct_ForgetSharedPrototype();
