// The runner interface: most slots point straight at runtime routines; the adapters below turn
// the libraries' plain C forms (formats, value pointers, names) into the runtime's calls.
#include "runtime/Files/Extension/RunnerInterface.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Files/Extension/KVExtensionAbi.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/IO/FileAccessList.h"
#include "runtime/Files/IO/HttpRequest.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Mutex.h"
#include "runtime/Platform/Timing.h"

namespace {

constexpr size_t kDebugLine = 1024;

int32_t g_ExtensionWord = 0;  // the libraries' own; the runtime never reads it

// A library's printf-style text, cut to one debug line.
struct DebugLine {
  // At most 1023 characters are kept, since vsnprintf cuts longer text and still writes the
  // terminator.
  char text[kDebugLine];
  // Formatting uses up the argument list, so each list serves one DebugLine. Starting and ending
  // the list stays with the caller.
  DebugLine(const char* format, va_list args) { std::vsnprintf(text, sizeof text, format, args); }
};

void DebugConsolePrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const DebugLine line(format, args);
  va_end(args);
  // The finished text goes in as an argument, not as the format: a line such as "50% done" would
  // otherwise be parsed a second time and read arguments that are not there. Without a console the
  // line is dropped.
  if (g_DebugConsole) g_DebugConsole->Output("%s", line.text);
}

void OutputConsolePrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  // Measuring uses up a list, so it works on a copy and leaves the original for the real
  // formatting. This is how the output console gets its text uncut, unlike the debug console.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A negative length means the format could not be processed. Nothing is printed then, but the
  // list is still ended below.
  if (length >= 0) {
    // The measured length leaves out the terminator: "abc" measures 3 and needs 4 bytes.
    auto* text = static_cast<char*>(KVC_Alloc(uint64_t(length) + 1));
    std::vsnprintf(text, size_t(length) + 1, format, args);
    if (g_ReleaseConsole) g_ReleaseConsole->Output("%s", text);
    KVC_Free(text);
  }
  va_end(args);
}

int ShowMessage(const char* text) {
  Graphics_MessageBox(text != nullptr ? text : "");
  return 0;
}

// The text is formatted and the list ended before the report, so nothing is left open even if the
// report does not return here.
void RaiseError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const DebugLine line(format, args);
  va_end(args);
  Error_ReportText(line.text);
}

// Libraries pass a signed size. Without the clamp, -1 would widen to 18446744073709551615 bytes;
// with it, a negative size asks for 0, here and in MemRealloc.
void* MemAlloc(int32_t size) { return KVC_Alloc(uint64_t(size < 0 ? 0 : size)); }
void* MemRealloc(void* block, int32_t size) {
  return KV_REALLOC(block, uint64_t(size < 0 ? 0 : size));
}
char* StrDup(const char* text) { return text != nullptr ? KVC_StrDup(text) : nullptr; }

// The message counts arguments from 1, so index 0 is reported as argument 1. If the report
// returns, the library gets null.
void* ArgPointer(RValue* args, int32_t i) {
  if (args[i].kind == KIND_PTR) return args[i].ptr;
  Error_Report("%s argument %d incorrect type (%s) expecting a Pointer", "extension", i + 1,
               RValue_KindName(&args[i]));
  return nullptr;
}

void ValueCopy(RValue* destination, const RValue* source) { RValue_Assign(destination, source); }
int32_t ValueKind(const RValue* value) { return int32_t(RValue_Kind(value)); }
int32_t ValueFree(RValue* value) {
  RValue_FreeIfRef(value);
  // Releasing alone would leave the old kind and payload in place. With these fields cleared, a
  // second ValueFree on the same value meets an undefined one.
  value->kind = KIND_UNDEFINED;
  value->flags = 0;
  value->i64 = 0;
  return 0;
}
void ValueSetString(RValue* value, const char* text) {
  // The old content has to go first: releasing after the new string is set would release that
  // string.
  RValue_FreeIfRef(value);
  RValue_InitString(value, text != nullptr ? text : "");
}
void ValueSetRealArray(RValue* value, int32_t count, const double* numbers) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  // The elements must exist before they are filled. A count of zero or less gives an empty array
  // and never reads the numbers, which may then be null.
  if (count > 0) array->Grow(count);
  for (int32_t i = 0; i < count; ++i) RValue_FromReal(array->ElementAt(i), numbers[i]);
  value->arr = array;
  value->kind = KIND_ARRAY;
  value->flags = 0;
}

int64_t TimeMicros() { return Timing_Time(); }
void SleepMicros(int64_t microseconds) { Timing_Sleep(microseconds, false); }
// The mutex is made with new and set up by Mutex_Init, and MutexDestroy undoes both in reverse
// order: Mutex_Destroy, then delete. A handle must therefore not be freed through MemFree.
void* MutexCreate(const char* name) {
  auto* mutex = new Mutex();
  Mutex_Init(mutex, name);
  return mutex;
}
void MutexDestroy(void* mutex) {
  if (mutex == nullptr) return;
  Mutex_Destroy(static_cast<Mutex*>(mutex));
  delete static_cast<Mutex*>(mutex);
}
bool MutexLockRoutine(void* mutex) { return Mutex_Lock(static_cast<Mutex*>(mutex)); }
void MutexUnlock(void* mutex) { Mutex_Unlock(static_cast<Mutex*>(mutex)); }

// True when resolved: the rules answer 0 and a path (an empty one is a refusal).
bool ReadPathResolve(char* out, int32_t capacity, const char* name) {
  // The buffer is looked at only after the resolver has answered 0, so a failed call does not read
  // whatever the buffer held before.
  return LoadSave_ResolveReadPath(out, capacity, name) == 0 && out[0] != '\0';
}
bool WritePathResolve(char* out, int32_t capacity, const char* name) {
  return LoadSave_ResolveWritePath(out, capacity, name) == 0 && out[0] != '\0';
}
bool Base64EncodeRoutine(const void* data, int32_t length, char* out, int32_t capacity) {
  // Base64 is counted in groups of four characters, and one whole group is kept spare for the
  // terminator. For 5 bytes, (5 + 2) / 3 gives 2 groups, so the room must be at least 3 groups: a
  // capacity of 12 passes, while 11 gives room 2 and is refused. A capacity below 4 is refused
  // even for no data.
  const int32_t room = capacity / 4;
  const int32_t groups = (length + 2) / 3;
  if (room == 0 || room - 1 < groups) return false;
  Base64_Encode(data, length, out, capacity);
  return true;
}

// Files and directories have different matchers, so the flag picks the one that suits the path.
// Testing before adding keeps a path that is already covered from being entered again. The result
// describes the list as it was before the call.
bool Grant(FileAccessList* list, const char* path, bool isDirectory) {
  const bool covered =
      isDirectory ? FileAccessList_MatchesDir(list, path) : FileAccessList_Matches(list, path);
  if (!covered) FileAccessList_Add(list, path, isDirectory);
  return covered;
}
bool GrantReadDirectory(const char* path) { return Grant(&g_FileReadGrants, path, true); }
bool GrantReadFile(const char* path) { return Grant(&g_FileReadGrants, path, false); }
bool GrantWriteDirectory(const char* path) { return Grant(&g_FileWriteGrants, path, true); }
bool GrantWriteFile(const char* path) { return Grant(&g_FileWriteGrants, path, false); }
bool ReadDirectoryGranted(const char* path) {
  return FileAccessList_MatchesDir(&g_FileReadGrants, path);
}
bool WriteGranted(const char* path) { return FileAccessList_Matches(&g_FileWriteGrants, path); }
// Unlike Grant, this adds the path without first asking whether the list covers it, and it reports
// nothing back.
void ReadAccessAdd(const char* path, bool isDirectory) {
  FileAccessList_Add(&g_FileReadGrants, path, isDirectory);
}
bool DirectoryExists(const char* path) {
  // Null is answered here and does not reach the host. A path that names a file gives false as
  // well.
  return path != nullptr && host::GetPathKind(path) == host::PathKind::Directory;
}

void MapAddBool(int32_t map, const char* key, bool value) { DS_MapAddBoolSafe(map, key, value); }
void MapAddListRoutine(int32_t map, const char* key, int32_t list) {
  DS_MapAddList(map, key, list);
}

// The struct has to be in the value before it is initialised as a plain object, the same order
// Extension_GetOptions uses.
void StructCreate(RValue* value) {
  RValue_NewStruct(value);
  Struct_InitPlainObject(value);
}
// The one guard for all the struct adapters: when it yields null, the setters do nothing and
// report nothing, and StructGetMember returns null.
KVObjectBase* ObjectOf(RValue* value) {
  return value != nullptr ? RValue_AsObject(value) : nullptr;
}
void StructAddBool(RValue* object, const char* name, bool value) {
  if (KVObjectBase* o = ObjectOf(object)) o->SetMemberBool(name, value ? 1 : 0, 0);
}
void StructAddReal(RValue* object, const char* name, double value) {
  if (KVObjectBase* o = ObjectOf(object)) o->SetMemberReal(name, value, 0);
}
void StructAddInt(RValue* object, const char* name, int32_t value) {
  if (KVObjectBase* o = ObjectOf(object)) o->SetMemberInt(name, value, 0);
}
void StructAddValue(RValue* object, const char* name, const RValue* value) {
  if (KVObjectBase* o = ObjectOf(object)) o->SetMemberValue(name, value, 0);
}
// A null text is stored as an empty string, so the member is set either way.
void StructAddString(RValue* object, const char* name, const char* value) {
  if (KVObjectBase* o = ObjectOf(object))
    o->SetMemberString(name, value != nullptr ? value : "", 0);
}
void StructAddInt64(RValue* object, const char* name, int64_t value) {
  if (KVObjectBase* o = ObjectOf(object)) o->SetMemberInt64(name, value, 0);
}
RValue* StructGetMember(RValue* object, const char* name) {
  KVObjectBase* o = ObjectOf(object);
  return o != nullptr ? o->FindMemberByName(name) : nullptr;
}
// The result is the argument's own slot and not a copy, so it lasts only as long as the argument
// array. Any other kind is reported, counting arguments from 1.
RValue* ArgStruct(RValue* args, int32_t i) {
  if (RValue_Kind(&args[i]) == KIND_STRUCT) return &args[i];
  Error_Report("%s argument %d incorrect type (%s) expecting a struct (object)", "extension", i + 1,
               RValue_KindName(&args[i]));
  return nullptr;
}

// The library header declares its own callback types so that it can stand alone. The runtime calls
// through its types after this cast, so the two declarations must stay compatible in arguments and
// result; the compiler does not check that here or in Cleanup.
AsyncResultCallback Completion(KVHttpCompletion done) {
  return reinterpret_cast<AsyncResultCallback>(done);
}
AsyncCleanupCallback Cleanup(KVHttpCleanup cleanup) {
  return reinterpret_cast<AsyncCleanupCallback>(cleanup);
}
int32_t HttpGet(const char* url, int32_t, KVHttpCompletion done, KVHttpCleanup cleanup,
                void* user) {
  return LoadSave_HttpGet(url, Completion(done), Cleanup(cleanup), user);
}
int32_t HttpPost(const char* url, const char* body, KVHttpCompletion done, KVHttpCleanup cleanup,
                 void* user) {
  return LoadSave_HttpPost(url, body, Completion(done), Cleanup(cleanup), user);
}
// The arguments are put in the runtime's order, with the length after the user pointer. The final
// false is fixed here and not open to libraries.
int32_t HttpRequest(const char* url, const char* method, const char* headers, const void* body,
                    KVHttpCompletion done, KVHttpCleanup cleanup, void* user, int32_t bodyLength) {
  return LoadSave_HttpRequest(url, method, headers, body, Completion(done), Cleanup(cleanup), user,
                              bodyLength, false);
}

bool BufferCopyOut(int32_t index, void** block, int32_t* size) {
  // The lock is taken before the lookup and held until the copy is done, so the buffer found, its
  // size and its bytes belong together.
  BufferMutexLock lock;
  IBuffer* buffer = Buffer_Get(index);
  if (buffer == nullptr) return false;
  *block = nullptr;
  *size = buffer->UsedSize();
  // An empty buffer counts as success, with a null block and size 0, so there is nothing for the
  // library to free.
  if (*size > 0) {
    *block = KVC_Alloc(uint64_t(*size));
    std::memcpy(*block, buffer->Data(), size_t(*size));
  }
  return true;
}

void MapDestroy(int32_t map) {
  // The lock covers the whole destruction and is released when the function returns.
  DsMutexLock lock;
  DS_MapDestroyIndex(map);
}

void* BufferGet(int32_t index) { return Buffer_Get(index); }
// The cast is right only for a pointer that came from BufferGet, because a void pointer carries no
// type to check. Null is passed through as null.
void* BufferData(void* buffer) {
  return buffer != nullptr ? static_cast<IBuffer*>(buffer)->Data() : nullptr;
}
int32_t BufferPosition(void* buffer) {
  return buffer != nullptr ? static_cast<IBuffer*>(buffer)->Position() : 0;
}
const char* SavePrefix() { return GetSavePrePend(); }

void ExtensionOptionValue(RValue* out, const char* extension, const char* option) {
  // An unknown extension gives index -1, which the lookup treats as a missing package, leaving the
  // value undefined.
  Extension_GetOptionValue(Extension_FindPackage(extension), option, out);
}
// The text stays valid until the next call.
const char* ExtensionOptionString(const char* extension, const char* option) {
  // The pointer outlives the call so that the text can be handed out without the library freeing
  // it. Each call releases the previous text before fetching the next, and the first finds null
  // there. A missing option comes out as an empty text, never as null.
  static char* last = nullptr;
  KV_FREE(last);
  last = Extension_GetOptionValueString(extension, option);
  return last != nullptr ? last : "";
}
double ExtensionOptionReal(const char* extension, const char* option) {
  return Extension_GetOptionValueReal(extension, option);
}
bool HeaderFlag16() { return (WindowFlags & WAD_FLAG_EXTENSION_YES_NO) != 0; }
int32_t ArrayLength(const RValue* value) {
  // A value of array kind without an array behind it also gives -1, so the length is read only
  // where there is an array.
  return RValue_Kind(value) == KIND_ARRAY && value->arr != nullptr ? value->arr->Length() : -1;
}

}  // namespace

void Extension_BuildRunnerInterface(KVRunnerInterface* r) {
  // Clearing first is what makes the unassigned slots null: 31, 36 to 38, 52, 73 and 92. An entry
  // added to the struct but not set below would be null too, without any compile error.
  std::memset(r, 0, sizeof *r);
  r->DebugConsolePrint = DebugConsolePrint;
  r->OutputConsolePrint = OutputConsolePrint;
  r->ShowMessage = ShowMessage;
  r->RaiseError = RaiseError;
  r->MemAlloc = MemAlloc;
  r->MemRealloc = MemRealloc;
  r->MemFree = KVC_Free;
  r->StrDup = StrDup;
  // A routine assigned directly must have exactly the slot's signature, or the line does not
  // compile. Where the forms differ, an adapter above stands in between.
  r->KVGB = KVGB;
  r->KVGF = KVGF;
  r->KVGR = KVGR;
  r->KVGI32 = KVGI32;
  r->KVGU32 = KVGU32;
  r->ArgInt64 = Arg_GetInt64;
  r->ArgPointer = ArgPointer;
  r->ArgPointerOrNumber = Arg_GetPointerOrNumber;
  r->KVGS = KVGS;
  r->ValueToBool = RValue_ToBool;
  r->ValueToReal = RValue_ToReal;
  r->ValueToPointer = RValue_ToPointer;
  r->ValueToInt64 = RValue_ToInt64;
  r->ValueToInt32 = RValue_ToInt32;
  r->ValueToHash = RValue_ToHash;
  r->ValueSetIndexed = Variable_StoreSlot;
  r->ValueGetIndexed = RValue_ReadIndexed;
  r->ValueCopy = ValueCopy;
  r->ValueKind = ValueKind;
  r->ValueFree = ValueFree;
  r->ValueSetString = ValueSetString;
  r->ValueSetRealArray = ValueSetRealArray;
  r->ScriptFind = Script_FindByName;
  r->FunctionFind = Function_FindByName;
  r->HttpGet = HttpGet;
  r->HttpPost = HttpPost;
  r->HttpRequest = HttpRequest;
  r->TimeMicros = TimeMicros;
  r->SleepMicros = SleepMicros;
  r->MutexCreate = MutexCreate;
  r->MutexDestroy = MutexDestroy;
  r->MutexLock = MutexLockRoutine;
  r->MutexUnlock = MutexUnlock;
  r->AsyncPostMap = AsyncEvent_PostMap;
  r->AsyncPostMapBuffer = AsyncEvent_PostMapBuffer;
  r->MapCreateFromPairs = DS_CreateMapFromPairs;
  r->MapAddReal = DS_MapAddReal;
  r->MapAddString = DS_MapAddString;
  r->MapAddInt64 = DS_MapAddInt64;
  r->BufferCopyOut = BufferCopyOut;
  r->BufferCreate = Buffer_Create;
  // These two slots take addresses of variables with static storage, so they stay valid for as
  // long as a library keeps the table.
  r->ExtensionWord = &g_ExtensionWord;
  r->AsyncIdCounter = &g_AsyncNextId;
  r->ListCreate = DS_ListCreateIndex;
  r->MapAddList = MapAddListRoutine;
  r->ListAddMap = DS_ListAddMap;
  r->MapClear = DS_MapClearIndex;
  r->ListClear = DS_ListClearIndex;
  r->FileExists = LoadSave_FileExists;
  r->ReadPathResolve = ReadPathResolve;
  r->SaveFileExists = LoadSave_SaveFileExists;
  r->WritePathResolve = WritePathResolve;
  r->Base64Encode = Base64EncodeRoutine;
  r->ListAddInt64 = DS_ListAddInt64;
  r->GrantReadDirectory = GrantReadDirectory;
  r->GrantReadFile = GrantReadFile;
  r->GrantWriteDirectory = GrantWriteDirectory;
  r->GrantWriteFile = GrantWriteFile;
  r->ValueKindName = RValue_KindName;
  r->MapAddBool = MapAddBool;
  r->MapDestroy = MapDestroy;
  r->StructCreate = StructCreate;
  r->StructAddBool = StructAddBool;
  r->StructAddReal = StructAddReal;
  r->StructAddInt = StructAddInt;
  r->StructAddValue = StructAddValue;
  r->StructAddString = StructAddString;
  r->ReadDirectoryGranted = ReadDirectoryGranted;
  r->WriteGranted = WriteGranted;
  r->ReadAccessAdd = ReadAccessAdd;
  r->DirectoryExists = DirectoryExists;
  r->BufferGet = BufferGet;
  r->BufferPosition = BufferPosition;
  r->BufferData = BufferData;
  r->SavePrefix = SavePrefix;
  // The second 32-bit slot reuses the adapter of StructAddInt, so a change to that adapter affects
  // both slots.
  r->StructAddInt32 = StructAddInt;
  r->StructAddInt64 = StructAddInt64;
  r->StructGetMember = StructGetMember;
  r->ArgStruct = ArgStruct;
  r->ExtensionOptionValue = ExtensionOptionValue;
  r->ExtensionOptionString = ExtensionOptionString;
  r->ExtensionOptionReal = ExtensionOptionReal;
  r->HeaderFlag16 = HeaderFlag16;
  r->ArrayLength = ArrayLength;
}
