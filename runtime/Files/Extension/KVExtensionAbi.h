// What a native extension library sees of the runtime: the symbol names it exports and the table
// of runtime routines its initialise entry receives. The header stands alone (no runtime
// includes), so a library can be built against it.
//
// Symbol forms, tried in this order for a declared function `name`:
//   0  `extern "C"` name                                     (declared argument and result kinds)
//   1  "_name@bytes"                                          (the same kinds)
//   2  `void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)`
//      under the C++ name mangling                           (the values as they stand)
// Initialise entry: `extern "C" void KVExtensionInitialise(const KVRunnerInterface*, size_t)`,
// else the same function under the C++ name mangling; it gets the table and its size in bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// Both types are only declared, so a library built on this header alone can pass pointers to them
// but cannot look inside; reading and writing values goes through the table's routines.
struct RValue;
class KVObjectBase;

// The plain name is the one to look up first. A library that exports it with C linkage does not
// depend on how its compiler encodes C++ names.
#define KV_EXTENSION_INITIALISE_NAME "KVExtensionInitialise"
// This follows the Itanium C++ scheme: 21 is the length of the function's name, PK a pointer to
// const, 17 the length of KVRunnerInterface and m an unsigned long, which is size_t on 64-bit
// Unix-like targets. Renaming the function or the struct, or changing a parameter, changes this
// text too.
#define KV_EXTENSION_INITIALISE_MANGLED "_Z21KVExtensionInitialisePK17KVRunnerInterfacem"

// An HTTP request's completion (gives the event number; may fill a result map) and clean-up.
using KVHttpCompletion = int32_t (*)(void* request, void* user, int32_t* map);
using KVHttpCleanup = void (*)(void* request);

// One entry per slot, in slot order; every entry is one pointer wide. Slot 31 is null; slots 54
// and 55 hold addresses of 32-bit integers. Null as well, since the runtime offers libraries no
// such service yet: 36 to 38 (images downloaded into sprites), 52 (copying into a buffer), 73
// (adding a value to a map) and 92 (listing a struct's members).
struct KVRunnerInterface {
  // The position of an entry is a binary contract with libraries already built. An entry inserted
  // before slot 4, for example, would put another routine where they call MemAlloc, so the order
  // and the width of the entries must stay.
  void (*DebugConsolePrint)(const char* format, ...);                                          // 0
  void (*OutputConsolePrint)(const char* format, ...);                                         // 1
  int (*ShowMessage)(const char* text);                                                        // 2
  void (*RaiseError)(const char* format, ...);                                                 // 3
  // Memory from slots 4, 5 and 7, and the block from slot 51, belongs to the runtime's memory
  // manager. It goes back through MemFree, not through the library's own free.
  void* (*MemAlloc)(int32_t size);                                                             // 4
  void* (*MemRealloc)(void* block, int32_t size);                                              // 5
  void (*MemFree)(void* block);                                                                // 6
  char* (*StrDup)(const char* text);                                                           // 7
  // Slots 8 to 16 take the whole argument array and a zero-based index, whereas slots 17 to 22
  // take one value. They do not receive the argument count, so the caller must keep the index
  // below it.
  bool (*KVGB)(RValue* args, int32_t i);                                                       // 8
  float (*KVGF)(RValue* args, int32_t i);                                                      // 9
  double (*KVGR)(RValue* args, int32_t i);                                                     // 10
  int32_t (*KVGI32)(RValue* args, int32_t i);                                                  // 11
  uint32_t (*KVGU32)(RValue* args, int32_t i);                                                 // 12
  int64_t (*ArgInt64)(RValue* args, int32_t i);                                                // 13
  // Any kind other than a pointer is reported as an error, with null as the result.
  void* (*ArgPointer)(RValue* args, int32_t i);                                                // 14
  int64_t (*ArgPointerOrNumber)(RValue* args, int32_t i);                                      // 15
  const char* (*KVGS)(RValue* args, int32_t i);                                                // 16
  bool (*ValueToBool)(const RValue* value);                                                    // 17
  double (*ValueToReal)(const RValue* value);                                                  // 18
  intptr_t (*ValueToPointer)(const RValue* value);                                             // 19
  int64_t (*ValueToInt64)(const RValue* value);                                                // 20
  int32_t (*ValueToInt32)(const RValue* value);                                                // 21
  uint32_t (*ValueToHash)(const RValue* value);                                                // 22
  bool (*ValueSetIndexed)(RValue* slot, const RValue* source, KVObjectBase* self, int32_t i);  // 23
  bool (*ValueGetIndexed)(RValue* result, RValue* slot, KVObjectBase* self, int32_t i,
                          bool writeMode, bool grow);                              // 24
  void (*ValueCopy)(RValue* destination, const RValue* source);                    // 25
  int32_t (*ValueKind)(const RValue* value);                                       // 26
  // The value is left undefined and can be used again. The result is always 0.
  int32_t (*ValueFree)(RValue* value);                                             // 27
  void (*ValueSetString)(RValue* value, const char* text);                         // 28
  // The numbers are copied into a new array before the call returns, so the library keeps its own
  // block.
  void (*ValueSetRealArray)(RValue* value, int32_t count, const double* numbers);  // 29
  int32_t (*ScriptFind)(const char* name);                                         // 30
  // The empty entry holds the place, so that FunctionFind stays at slot 32.
  void* Reserved31;                                                                // 31, null
  bool (*FunctionFind)(const char* name, int32_t* id);                             // 32
  // The second parameter is accepted and ignored. The user pointer is passed on with the two
  // callbacks.
  int32_t (*HttpGet)(const char* url, int32_t unused, KVHttpCompletion done, KVHttpCleanup cleanup,
                     void* user);  // 33
  int32_t (*HttpPost)(const char* url, const char* body, KVHttpCompletion done,
                      KVHttpCleanup cleanup, void* user);  // 34
  // The body's length comes last, after the callbacks and the user pointer, not beside the body it
  // measures.
  int32_t (*HttpRequest)(const char* url, const char* method, const char* headers, const void* body,
                         KVHttpCompletion done, KVHttpCleanup cleanup, void* user,
                         int32_t bodyLength);                                    // 35
  // These three are plain pointers without a signature, so they can be tested for null but not
  // called as they stand.
  void* SpriteDownloadComplete;                                                  // 36
  void* SpriteDownloadCleanup;                                                   // 37
  void* SpriteDownloadBegin;                                                     // 38
  int64_t (*TimeMicros)();                                                       // 39
  void (*SleepMicros)(int64_t microseconds);                                     // 40
  // The result is an opaque handle that only slots 42 to 44 understand. It must be given back
  // through MutexDestroy, which also accepts null.
  void* (*MutexCreate)(const char* name);                                        // 41
  void (*MutexDestroy)(void* mutex);                                             // 42
  bool (*MutexLock)(void* mutex);                                                // 43
  void (*MutexUnlock)(void* mutex);                                              // 44
  void (*AsyncPostMap)(int32_t map, int32_t eventNumber);                        // 45
  void (*AsyncPostMapBuffer)(int32_t map, int32_t buffer, int32_t eventNumber);  // 46
  int32_t (*MapCreateFromPairs)(int32_t count, ...);                             // 47
  bool (*MapAddReal)(int32_t map, const char* key, double value);                // 48
  bool (*MapAddString)(int32_t map, const char* key, const char* value);         // 49
  bool (*MapAddInt64)(int32_t map, const char* key, int64_t value);              // 50
  // On success the library owns the block and frees it with MemFree. On failure neither output is
  // written, so the result must be checked before either is read.
  bool (*BufferCopyOut)(int32_t buffer, void** block, int32_t* size);            // 51
  // This entry has a full signature and is null all the same, so a library has to test it before
  // calling. The same holds for slots 73 and 92.
  int32_t (*BufferCopyIn)(int32_t buffer, int32_t offset, const void* source, int32_t size,
                          bool flagA, bool flagB);                                       // 52
  int32_t (*BufferCreate)(int32_t size, int32_t kind, int32_t alignment);                // 53
  // One word serves every library that receives the table, so a value stored by one is seen by the
  // others.
  int32_t* ExtensionWord;                                                                // 54
  // This is the address of the runtime's live counter, not a snapshot: a library that writes
  // through it changes the numbering for the runtime as well.
  int32_t* AsyncIdCounter;                                                               // 55
  int32_t (*ListCreate)();                                                               // 56
  void (*MapAddList)(int32_t map, const char* key, int32_t list);                        // 57
  void (*ListAddMap)(int32_t list, int32_t map);                                         // 58
  void (*MapClear)(int32_t map);                                                         // 59
  void (*ListClear)(int32_t list);                                                       // 60
  bool (*FileExists)(const char* name);                                                  // 61
  // The path is written to the caller's buffer, whose size is the capacity. On false the contents
  // of the buffer are not a usable path.
  bool (*ReadPathResolve)(char* out, int32_t capacity, const char* name);                // 62
  bool (*SaveFileExists)(const char* name);                                              // 63
  bool (*WritePathResolve)(char* out, int32_t capacity, const char* name);               // 64
  bool (*Base64Encode)(const void* data, int32_t length, char* out, int32_t capacity);   // 65
  void (*ListAddInt64)(int32_t list, int64_t value);                                     // 66
  // False from slots 67 to 70 is not a failure: it means the path was not covered before and has
  // just been added. True means an earlier grant covered it already.
  bool (*GrantReadDirectory)(const char* path);                                          // 67
  bool (*GrantReadFile)(const char* path);                                               // 68
  bool (*GrantWriteDirectory)(const char* path);                                         // 69
  bool (*GrantWriteFile)(const char* path);                                              // 70
  const char* (*ValueKindName)(const RValue* value);                                     // 71
  void (*MapAddBool)(int32_t map, const char* key, bool value);                          // 72
  void (*MapAddValue)(int32_t map, const char* key, const RValue* value);                // 73
  void (*MapDestroy)(int32_t map);                                                       // 74
  void (*StructCreate)(RValue* value);                                                   // 75
  void (*StructAddBool)(RValue* object, const char* name, bool value);                   // 76
  void (*StructAddReal)(RValue* object, const char* name, double value);                 // 77
  // Slots 78 and 89 lead to the same routine, so either one stores the same 32-bit integer member.
  void (*StructAddInt)(RValue* object, const char* name, int32_t value);                 // 78
  void (*StructAddValue)(RValue* object, const char* name, const RValue* value);         // 79
  void (*StructAddString)(RValue* object, const char* name, const char* value);          // 80
  bool (*ReadDirectoryGranted)(const char* path);                                        // 81
  bool (*WriteGranted)(const char* path);                                                // 82
  void (*ReadAccessAdd)(const char* path, bool isDirectory);                             // 83
  bool (*DirectoryExists)(const char* path);                                             // 84
  // The handle from this slot is what slots 86 and 87 expect. BufferData then gives the buffer's
  // own storage, whereas BufferCopyOut gives a separate copy. A null handle yields position 0 and
  // null data.
  void* (*BufferGet)(int32_t buffer);                                                    // 85
  int32_t (*BufferPosition)(void* buffer);                                               // 86
  void* (*BufferData)(void* buffer);                                                     // 87
  const char* (*SavePrefix)();                                                           // 88
  void (*StructAddInt32)(RValue* object, const char* name, int32_t value);               // 89
  void (*StructAddInt64)(RValue* object, const char* name, int64_t value);               // 90
  RValue* (*StructGetMember)(RValue* object, const char* name);                          // 91
  int32_t (*StructMemberNames)(RValue* object, const char** names, int32_t* count);      // 92
  RValue* (*ArgStruct)(RValue* args, int32_t i);                                         // 93
  // An unknown extension or option leaves the value undefined, which makes this the slot for
  // telling a missing option from one holding 0 or an empty text.
  void (*ExtensionOptionValue)(RValue* out, const char* extension, const char* option);  // 94
  // The text belongs to the runtime and must not be freed. A call from any library ends the life
  // of the text returned before, so one that is needed longer has to be copied.
  const char* (*ExtensionOptionString)(const char* extension, const char* option);       // 95
  double (*ExtensionOptionReal)(const char* extension, const char* option);              // 96
  bool (*HeaderFlag16)();                                                                // 97
  // The result is -1 for a value that is not an array, so it should be tested before it is used as
  // a loop bound or a size.
  int32_t (*ArrayLength)(const RValue* value);                                           // 98
};
// Slots 0 to 98 make 99 entries, or 792 bytes with 8-byte pointers. The check catches an entry
// added, lost or of another width, but not two that changed places. A library can use the size it
// receives the same way: slot n is present when the size is at least (n + 1) pointers.
static_assert(sizeof(KVRunnerInterface) == 99 * sizeof(void*), "one pointer per slot");

using KVExtensionInitialiseEntry = void (*)(const KVRunnerInterface* runner, size_t size);
