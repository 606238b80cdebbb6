/*
 * Owns the single table of extension packages and everything hanging from it, and answers name
 * lookups by scanning it in order, first match winning. Building runs top down: a slot or an
 * appended package, then its files and options, then each file's functions, with one resize helper
 * making and deleting the elements, so freeing a package releases its whole tree. Option values
 * stay in Base64 until a query decodes them into a typed value, and a value given for this run is
 * looked at before the stored one. The code takes no lock of its own, and pointers it hands out
 * last until their element is dropped, replaced or freed.
 */
#include "runtime/Files/Extension/ExtensionPackages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The count covers empty slots too: after Extension_ResetTable(3) there are three null entries
// until Extension_MakePackage fills them. Every scan over the table therefore has to allow for a
// null package.
struct PackageTable {
  int32_t count = 0;
  CExtensionPackage** packages = nullptr;
};
PackageTable g_Packages;

constexpr int32_t kTempTagRange = 999;  // "temp0" .. "temp998"

// Null stays null, which keeps an absent text apart from an empty one. The copy comes from the
// memory manager and must go back through KV_FREE.
char* CopyText(const char* text) { return text != nullptr ? KVC_StrDup(text) : nullptr; }

// A null matches nothing, not even another null, so an entry whose name was never set cannot be
// found by any lookup.
bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The overloads share one name so that Resize can delete whichever element type it holds. Texts go
// back to the memory manager, while the object itself was made with new and needs delete.
void Delete(CExtensionFunction* function) {
  KV_FREE(function->name);
  KV_FREE(function->externalName);
  delete function;
}

// The functions go first, since the array that is freed next holds the only owning pointers to
// them.
void Delete(CExtensionFile* file) {
  for (int32_t i = 0; i < file->functionCount; ++i) Delete(file->functions[i]);
  KV_FREE(file->functions);
  KV_FREE(file->name);
  KV_FREE(file->initFunction);
  KV_FREE(file->finalFunction);
  delete file;
}

void Delete(CExtensionOption* option) {
  KV_FREE(option->name);
  KV_FREE(option->value);
  delete option;
}

// Only this overload accepts null, because table slots may be empty; the arrays inside a package
// are always filled by Resize.
void Delete(CExtensionPackage* package) {
  if (package == nullptr) return;
  for (int32_t i = 0; i < package->fileCount; ++i) Delete(package->files[i]);
  for (int32_t i = 0; i < package->optionCount; ++i) Delete(package->options[i]);
  KV_FREE(package->files);
  KV_FREE(package->options);
  KV_FREE(package->name);
  KV_FREE(package->tag);
  KV_FREE(package->extra);
  delete package;
}

// Resizes an owning pointer array: elements at n and above deleted, new positions made fresh.
template <typename T>
void Resize(T*** items, int32_t* count, int32_t n) {
  if (n < 0) n = 0;
  // Dropped elements are deleted while the old block still holds their pointers. Going from 5 to 3
  // deletes elements 3 and 4; when growing, the loop does not run.
  for (int32_t i = n; i < *count; ++i) Delete((*items)[i]);
  // Zero is handled apart so that the array ends as null instead of depending on what a
  // reallocation to no bytes gives back.
  if (n == 0) {
    KV_FREE(*items);
    *items = nullptr;
  } else {
    *items = static_cast<T**>(KV_REALLOC(*items, sizeof(T*) * static_cast<uint64_t>(n)));
  }
  // The count still has its old value here, so growing from 2 to 4 makes elements 2 and 3 and
  // leaves 0 and 1 as they were.
  for (int32_t i = *count; i < n; ++i) (*items)[i] = new T();
  *count = n;
}

// Only the array of pointers may move when it grows, not the elements, so a pointer returned
// earlier stays good after further appends.
template <typename T>
T* Append(T*** items, int32_t* count) {
  Resize(items, count, *count + 1);
  return (*items)[*count - 1];
}

CExtensionPackage* NewPackage() {
  auto* package = new CExtensionPackage();
  char tag[16];
  // The longest result, "temp998", takes 8 bytes with its terminator. Nothing compares the tags,
  // so two packages may draw the same one.
  std::snprintf(tag, sizeof tag, "temp%u", Random_Int(kTempTagRange));
  package->tag = KVC_StrDup(tag);
  return package;
}

// With two options of one name the earlier one is returned, and the later one is out of reach by
// name.
const CExtensionOption* FindOption(const CExtensionPackage* package, const char* name) {
  for (int32_t i = 0; i < package->optionCount; ++i) {
    if (SameText(package->options[i]->name, name)) return package->options[i];
  }
  return nullptr;
}

// The option's typed value from its Base64 text; undefined for an unknown type.
void DecodeOption(const CExtensionOption* option, RValue* result) {
  const char* encoded = option->value != nullptr ? option->value : "";
  const auto length = static_cast<int32_t>(std::strlen(encoded));
  // Four Base64 characters carry three bytes, and the 4 extra leave room for rounding and a
  // terminator: 8 characters give 10 bytes of room for 6 of text. The block is cleared beforehand,
  // so the bytes after the decoded text are zero.
  const int32_t size = 3 * length / 4 + 4;
  char* text = static_cast<char*>(KV_ALLOC_CLEAR(static_cast<uint64_t>(size)));
  Base64_Decode(encoded, size, text, true);
  switch (option->type) {
    case EXTENSION_OPTION_BOOL:
      // The comparison is exact: "true" or "1" in the data counts as false.
      RValue_FromBool(result, std::strcmp(text, "True") == 0);
      break;
    case EXTENSION_OPTION_NUMBER:
      // The text is read in single precision and then widened, so "0.1" becomes about 0.100000001.
      // Text that does not start with a number gives 0.
      RValue_FromReal(result, static_cast<double>(std::strtof(text, nullptr)));
      break;
    case EXTENSION_OPTION_STRING:
      RValue_InitString(result, text);
      break;
    default:
      RValue_InitUndefined(result);
      break;
  }
  KV_FREE(text);
}

}  // namespace

CExtensionFunction* CExtensionPackage::FindFunction(const char* wanted) const {
  for (int32_t f = 0; f < fileCount; ++f) {
    const CExtensionFile* file = files[f];
    for (int32_t i = 0; i < file->functionCount; ++i) {
      if (SameText(file->functions[i]->name, wanted)) return file->functions[i];
    }
  }
  return nullptr;
}

// The old text is released before the new one is copied, so the argument must not point into the
// field's current text.
void Extension_SetText(char** field, const char* text) {
  KV_FREE(*field);
  *field = CopyText(text);
}

// A count of zero or less leaves the table empty with a null array. Otherwise the cleared block
// supplies the null slots.
void Extension_ResetTable(int32_t count) {
  Extension_FreePackages();
  if (count <= 0) return;
  g_Packages.packages = static_cast<CExtensionPackage**>(
      KV_ALLOC_CLEAR(sizeof(CExtensionPackage*) * static_cast<uint64_t>(count)));
  g_Packages.count = count;
}

// Replacing a package deletes its files, functions and options as well, so pointers into the old
// one end here. The new package has a tag but no name yet.
CExtensionPackage* Extension_MakePackage(int32_t slot) {
  if (slot < 0 || slot >= g_Packages.count) return nullptr;
  Delete(g_Packages.packages[slot]);
  g_Packages.packages[slot] = NewPackage();
  return g_Packages.packages[slot];
}

// The package goes after all existing slots, empty ones included: following
// Extension_ResetTable(2) it lands at index 2.
CExtensionPackage* Extension_AddPackage(const char* name) {
  g_Packages.packages = static_cast<CExtensionPackage**>(
      KV_REALLOC(g_Packages.packages,
                 sizeof(CExtensionPackage*) * (static_cast<uint64_t>(g_Packages.count) + 1)));
  CExtensionPackage* package = NewPackage();
  g_Packages.packages[g_Packages.count++] = package;
  package->name = CopyText(name);
  return package;
}

CExtensionFile* ExtensionPackage_AddFile(CExtensionPackage* package, const char* name) {
  CExtensionFile* file = Append(&package->files, &package->fileCount);
  file->name = CopyText(name);
  return file;
}

// The id stays -1 and the package null until the caller or binding sets them. Until then
// Extension_FindFunctionId returns that -1, the same answer as for an unknown name.
CExtensionFunction* ExtensionFile_AddFunction(CExtensionFile* file, const char* name,
                                              const char* externalName, int32_t argCount,
                                              const int32_t* argTypes, int32_t returnType) {
  CExtensionFunction* function = Append(&file->functions, &file->functionCount);
  function->name = CopyText(name);
  function->externalName = CopyText(externalName);
  function->argCount = argCount;
  // The count is kept as given while the types stop at the array's end: with 20 arguments, types 0
  // to 15 are copied and ArgType answers number for the rest. A null list leaves the defaults.
  for (int32_t i = 0; argTypes != nullptr && i < argCount && i < EXTENSION_MAX_ARGUMENTS; ++i) {
    function->argTypes[i] = argTypes[i];
  }
  function->returnType = returnType;
  return function;
}

void ExtensionPackage_AddOption(CExtensionPackage* package, const char* name,
                                const char* base64Value, int32_t type) {
  CExtensionOption* option = Append(&package->options, &package->optionCount);
  option->name = CopyText(name);
  option->value = CopyText(base64Value);
  option->type = type;
}

void ExtensionPackage_ResizeFiles(CExtensionPackage* package, int32_t n) {
  Resize(&package->files, &package->fileCount, n);
}
void ExtensionPackage_ResizeOptions(CExtensionPackage* package, int32_t n) {
  Resize(&package->options, &package->optionCount, n);
}
void ExtensionFile_ResizeFunctions(CExtensionFile* file, int32_t n) {
  Resize(&file->functions, &file->functionCount, n);
}

// The table is set back to its empty state, so calling this again, as Extension_ResetTable does
// first, frees nothing twice.
void Extension_FreePackages() {
  for (int32_t p = 0; p < g_Packages.count; ++p) Delete(g_Packages.packages[p]);
  KV_FREE(g_Packages.packages);
  g_Packages = PackageTable{};
}

int32_t Extension_PackageCount() { return g_Packages.count; }

// An empty slot and an index out of range give the same null, which lets callers pass on the -1 of
// a failed Extension_FindPackage unchecked.
CExtensionPackage* Extension_PackageAt(int32_t index) {
  return index >= 0 && index < g_Packages.count ? g_Packages.packages[index] : nullptr;
}

int32_t Extension_FindFunctionId(const char* name) {
  for (int32_t i = 0; i < g_Packages.count; ++i) {
    const CExtensionPackage* package = g_Packages.packages[i];
    if (package == nullptr) continue;
    if (const CExtensionFunction* function = package->FindFunction(name)) return function->id;
  }
  return -1;
}

int32_t Extension_FindPackage(const char* name) {
  for (int32_t i = 0; i < g_Packages.count; ++i) {
    if (g_Packages.packages[i] != nullptr && SameText(g_Packages.packages[i]->name, name)) return i;
  }
  return -1;
}

// A package without options answers 0, which keeps it apart from the -1 of a missing package.
int32_t Extension_GetOptionCount(int32_t package) {
  const CExtensionPackage* found = Extension_PackageAt(package);
  return found != nullptr ? found->optionCount : -1;
}

void Extension_GetOptionNames(int32_t package, RValue* result) {
  RValue_InitUndefined(result);
  const CExtensionPackage* found = Extension_PackageAt(package);
  if (found == nullptr) return;
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  // The array must have its elements before ElementAt hands them out for filling.
  if (found->optionCount > 0) array->Grow(found->optionCount);
  for (int32_t i = 0; i < found->optionCount; ++i) {
    const char* name = found->options[i]->name;
    // An unnamed option still takes its place as an empty text, so the array index equals the
    // option's index.
    RValue_InitString(array->ElementAt(i), name != nullptr ? name : "");
  }
  result->arr = array;
  result->kind = KIND_ARRAY;
}

void Extension_GetOptions(int32_t package, RValue* result) {
  RValue_InitUndefined(result);
  const CExtensionPackage* found = Extension_PackageAt(package);
  if (found == nullptr) return;
  KVObjectBase* object = RValue_NewStruct(result);
  Struct_InitPlainObject(result);
  for (int32_t i = 0; i < found->optionCount; ++i) {
    const CExtensionOption* option = found->options[i];
    // Only the first option of each name becomes a member, in line with the lookup by name. For
    // options a, b, a the third is skipped, because FindOption returns the first; letting it
    // through would overwrite that value.
    if (option->name == nullptr || FindOption(found, option->name) != option) continue;
    RValue value;
    DecodeOption(option, &value);
    object->SetMemberValue(option->name, &value, 0);
    RValue_FreeIfRef(&value);
  }
}

namespace {

// A text option given for this run (kvrun's command line), over the data file's value.
struct GivenOption {
  char* package = nullptr;
  char* option = nullptr;
  char* value = nullptr;
};
GivenOption g_GivenOption;

}  // namespace

// The old setting is dropped before the arguments are checked, so a single null is enough to clear
// it. The three texts are thus either all set or all null.
void Extension_GiveOption(const char* package, const char* option, const char* value) {
  KV_FREE(g_GivenOption.package);
  KV_FREE(g_GivenOption.option);
  KV_FREE(g_GivenOption.value);
  g_GivenOption = {};
  if (package != nullptr && option != nullptr && value != nullptr) {
    g_GivenOption = {KVC_StrDup(package), KVC_StrDup(option), KVC_StrDup(value)};
  }
}

void Extension_GetOptionValue(int32_t package, const char* option, RValue* result) {
  RValue_InitUndefined(result);
  const CExtensionPackage* found = Extension_PackageAt(package);
  if (found == nullptr) return;
  const CExtensionOption* match = FindOption(found, option);
  if (match == nullptr) return;
  const GivenOption& given = g_GivenOption;
  // The given value applies only to a string option the package already has; it cannot add an
  // option or replace a bool or number. It is plain text, so it skips the Base64 decoding.
  if (given.value != nullptr && match->type == EXTENSION_OPTION_STRING && SameText(found->name, given.package) &&
      SameText(match->name, given.option)) {
    RValue_InitString(result, given.value);
    return;
  }
  DecodeOption(match, result);
}

double Extension_GetOptionValueReal(const char* package, const char* option) {
  RValue value;
  Extension_GetOptionValue(Extension_FindPackage(package), option, &value);
  const double number = RValue_Kind(&value) == KIND_UNDEFINED ? 0.0 : RValue_ToReal(&value);
  RValue_FreeIfRef(&value);
  return number;
}

// A string is copied as it stands, a bool or number is first turned into text, and undefined gives
// null. The copy is made before the value is released, so the result does not depend on it.
char* Extension_GetOptionValueString(const char* package, const char* option) {
  RValue value;
  Extension_GetOptionValue(Extension_FindPackage(package), option, &value);
  char* text = nullptr;
  if (RValue_Kind(&value) == KIND_STRING)
    text = KVC_StrDup(RValue_AsStringOrEmpty(&value));
  else if (RValue_Kind(&value) != KIND_UNDEFINED) {
    TextBuilder builder;
    builder.AppendValue(&value);
    text = KVC_StrDup(builder.Text());
  }
  RValue_FreeIfRef(&value);
  return text;
}

// This matches the external symbol, not the name game code uses. The search goes on after a file
// of the right name without the symbol, so a second package naming the same library is still
// searched.
const CExtensionFunction* Extension_FindLibraryFunction(const char* library, const char* symbol) {
  for (int32_t p = 0; p < g_Packages.count; ++p) {
    const CExtensionPackage* package = g_Packages.packages[p];
    if (package == nullptr) continue;
    for (int32_t f = 0; f < package->fileCount; ++f) {
      const CExtensionFile* file = package->files[f];
      if (!SameText(file->name, library)) continue;
      for (int32_t i = 0; i < file->functionCount; ++i) {
        if (SameText(file->functions[i]->externalName, symbol)) return file->functions[i];
      }
    }
  }
  return nullptr;
}

bool Extension_DeclaresFile(const char* library) {
  for (int32_t p = 0; p < g_Packages.count; ++p) {
    const CExtensionPackage* package = g_Packages.packages[p];
    if (package == nullptr) continue;
    for (int32_t f = 0; f < package->fileCount; ++f) {
      if (SameText(package->files[f]->name, library)) return true;
    }
  }
  return false;
}
