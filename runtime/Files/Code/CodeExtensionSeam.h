// What the function registry and the compiled-code calls need from the extension packages. The
// extension layer installs these hooks when it has read its packages; while a hook is null no
// extension function exists (finding gives -1, a call reports that nothing was found).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

constexpr int32_t EXTENSION_CALL_LIBRARY = 0;  // a native library function, through DLL_Call
constexpr int32_t EXTENSION_CALL_BY_ID = 2;    // handed to the extension layer's call by id

struct ExtensionHooks {
  // The number n of the named extension function (its function id is 500000 + n), searching the
  // packages in package order; -1 when no package knows the name.
  int32_t (*findFunction)(const char* name) = nullptr;
  // The call kind of function n, with its index in the library-call table for kind 0; -1 when
  // there is no function n.
  int32_t (*describe)(int32_t n, int32_t* libraryIndex) = nullptr;
  // Calls library function `libraryIndex` and writes its result.
  void (*dllCall)(KVObjectBase* self, KVObjectBase* other, int32_t libraryIndex, int32_t argc,
                  RValue* args, RValue* result) = nullptr;
  // Calls the extension function with that id (500000 and up); false when none has it.
  bool (*callById)(KVObjectBase* self, KVObjectBase* other, int32_t id, int32_t argc, RValue* args,
                   RValue* result) = nullptr;
};
extern ExtensionHooks g_ExtensionHooks;
