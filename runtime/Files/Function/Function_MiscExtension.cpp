// The extension queries (packages and their options) and the legacy native-library calls.
//
// external_define may bind only what the game itself declares: a library that one of the data
// file's extension packages lists, loaded from the program's own folder, and a symbol that the
// package declares for that library with the same argument count and kinds. external_call then
// checks the arguments against that definition, so no script can call native code with a
// signature of its own making.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Extension/DLLFunctions.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Files/Function/Function_Misc.h"

namespace {

// Answers queries about extension packages and controls calls into native libraries. A definition
// is compared with the package's declaration before DLL_Define sees it, and the id that comes back
// is the handle for later calls. Each call then has its values checked against the stored
// signature before DLL_Call runs. In external_define five fixed arguments come first, followed by
// one type code per native parameter.
constexpr int32_t kDefineFixedArguments = 5;  // library, function, convention, result, count
constexpr int32_t kTypeString = 1;

const char* KindName(bool isString) { return isString ? "string" : "number"; }

// False (reported) when the built-in was not given `wanted` arguments.
bool CheckCount(int32_t argc, int32_t wanted, const char* message) {
  if (argc == wanted) return true;
  Error_Report("%s", message);
  return false;
}

// The checks of external_define against the data file's declaration; false after a report.
bool CheckDeclared(const char* library, const char* symbol, int32_t declared, RValue* args,
                   bool resultIsString) {
  // The name is tested before any lookup, and the later steps rely on the earlier ones: the
  // function is searched for only in a declared library, and its fields are read only once it is
  // known to exist.
  if (!DLL_IsBareLibraryName(library)) {
    Error_Report("external_define() - library \"%s\" refused: native libraries load only from "
                 "the program's folder",
                 library);
    return false;
  }
  if (!Extension_DeclaresFile(library)) {
    Error_Report("external_define() - library \"%s\" is not declared by the game's extensions",
                 library);
    return false;
  }
  const CExtensionFunction* function = Extension_FindLibraryFunction(library, symbol);
  if (function == nullptr) {
    Error_Report("external_define() - function \"%s\" is not declared for library \"%s\"", symbol,
                 library);
    return false;
  }
  if (function->argCount != declared) {
    Error_Report("external_define() - function \"%s\" is declared with %d arguments, not %d",
                 symbol, function->argCount, declared);
    return false;
  }
  for (int32_t i = 0; i < declared; ++i) {
    const bool wanted = function->argTypes[i] == EXTENSION_TYPE_STRING;
    // Both sides are reduced to string or not string. Code 1 against a parameter declared as a
    // number gives true != false and is refused, while any code other than 1 counts as a number
    // here.
    if ((KVGI32(args, kDefineFixedArguments + i) == kTypeString) != wanted) {
      Error_Report("external_define() - argument %d of function \"%s\" is declared as a %s", i,
                   symbol, KindName(wanted));
      return false;
    }
  }
  if ((function->returnType == EXTENSION_TYPE_STRING) != resultIsString) {
    Error_Report("external_define() - function \"%s\" is declared to return a %s", symbol,
                 KindName(function->returnType == EXTENSION_TYPE_STRING));
    return false;
  }
  return true;
}

// The kinds accepted where a number is declared. Booleans and references count as numbers;
// undefined, arrays and strings are not in the list.
bool IsNumberKind(uint32_t kind) {
  return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL ||
         kind == KIND_REF;
}

// external_call's arguments against the definition; false after a report.
bool CheckCallArguments(int32_t id, int32_t argc, const RValue* values) {
  int32_t declared = 0;
  const int32_t* isString = nullptr;
  // An unknown id passes the check on purpose of the call below, and returning here also keeps the
  // null isString from being read.
  if (!DLL_GetSignature(id, &declared, &isString, nullptr)) return true;  // answers 0, calls nothing
  if (argc != declared) {
    Error_Report("external_call() - function %d takes %d arguments, %d given", id, declared, argc);
    return false;
  }
  for (int32_t i = 0; i < argc; ++i) {
    const uint32_t kind = RValue_Kind(&values[i]);
    // A string parameter also accepts a raw pointer value, whereas a number parameter accepts
    // neither strings nor pointers.
    const bool ok = isString[i] ? kind == KIND_STRING || values[i].kind == KIND_PTR
                                : IsNumberKind(kind);
    if (!ok) {
      Error_Report("external_call() - argument %d of function %d must be a %s", i, id,
                   KindName(isString[i] != 0));
      return false;
    }
  }
  return true;
}

}  // namespace

namespace misc_builtins {

KV_BUILTIN(F_ExtensionExists) {
  if (!CheckCount(argc, 1, "extension_exists() - requires one argument to be passed in")) return;
  // Package indexes start at 0, so the test is >= 0 and a negative index means not found.
  RValue_FromReal(result, Extension_FindPackage(KVGS(args, 0)) >= 0 ? 1.0 : 0.0);
}

KV_BUILTIN(F_ExtensionGetOptionCount) {
  if (!CheckCount(argc, 1, "extension_get_option_count() - requires one argument to be passed in")) {
    return;
  }
  const int32_t package = Extension_FindPackage(KVGS(args, 0));
  // For an unknown package nothing is written, so the result stays as it was on entry.
  if (package >= 0) RValue_FromInt64(result, Extension_GetOptionCount(package));
}

KV_BUILTIN(F_ExtensionGetOptionNames) {
  if (!CheckCount(argc, 1, "extension_get_option_names() - requires one argument to be passed in")) {
    return;
  }
  RValue_FreeIfRef(result);
  // A negative index for an unknown package is passed straight on, which leaves the answer for
  // that case to Extension_GetOptionNames.
  Extension_GetOptionNames(Extension_FindPackage(KVGS(args, 0)), result);
}

KV_BUILTIN(F_ExtensionGetOptions) {
  if (!CheckCount(argc, 1, "extension_get_options() - requires one argument to be passed in")) {
    return;
  }
  RValue_FreeIfRef(result);
  Extension_GetOptions(Extension_FindPackage(KVGS(args, 0)), result);
}

KV_BUILTIN(F_ExtensionGetOptionValue) {
  if (!CheckCount(argc, 2, "extension_get_option_value() - requires two arguments to be passed in")) {
    return;
  }
  const int32_t package = Extension_FindPackage(KVGS(args, 0));
  RValue_FreeIfRef(result);
  Extension_GetOptionValue(package, KVGS(args, 1), result);
}

KV_BUILTIN(F_ExternalDefine) {
  RValue_FromReal(result, -1);
  // The count is read only when argument 4 is present; the -1 merely stands in for a call that the
  // next test rejects anyway.
  const int32_t declared = argc > 4 ? KVGI32(args, 4) : -1;
  // The total must be the five fixed arguments plus the declared count, so two parameters need
  // argc 7. As argc is at least 5 here, a count that passes cannot be negative.
  if (argc <= 4 || argc != declared + kDefineFixedArguments) {
    Error_Report("Wrong number of arguments to external_define()");
    return;
  }
  // This limit must come before the loop, which writes one entry per parameter into an array of
  // DLL_MAX_ARGUMENTS.
  if (declared > DLL_MAX_ARGUMENTS) {
    Error_Report("DLL functions can have at most 16 arguments");
    return;
  }
  int32_t isString[DLL_MAX_ARGUMENTS] = {};
  for (int32_t i = 0; i < declared; ++i) {
    isString[i] = KVGI32(args, kDefineFixedArguments + i) == kTypeString ? 1 : 0;
    // Above the mixed limit each type code must be exactly 0. A code such as 2 is refused as well,
    // although it would count as a number in a shorter list.
    if (declared > DLL_MAX_MIXED_ARGUMENTS && KVGI32(args, kDefineFixedArguments + i) != 0) {
      Error_Report("DLL functions with more than 4 arguments cannot have string arguments");
      return;
    }
  }
  const char* library = KVGS(args, 0);
  const char* symbol = KVGS(args, 1);
  const int32_t convention = KVGI32(args, 2);
  const bool resultIsString = KVGI32(args, 3) == kTypeString;
  // The declaration check has to pass before DLL_Define is reached; on failure the script keeps
  // the -1 set at the top.
  if (!CheckDeclared(library, symbol, declared, args, resultIsString)) return;
  const int32_t id = DLL_Define(library, symbol, convention, declared, isString, resultIsString);
  RValue_FromReal(result, id);
  if (id == -1) Error_Report("Error defining an external function.");
}

KV_BUILTIN(F_ExternalCall) {
  const int32_t id = KVGI32(args, 0);
  // A failed external_define answers -1, so calling with that id quietly gives -1 back instead of
  // a second error.
  if (id < 0) {
    RValue_FromReal(result, -1);
    return;
  }
  // The id is not a native argument, so the count drops by one and the values start at args + 1.
  // Argument 0 in the error messages is therefore the script's second argument.
  const int32_t count = argc > 0 ? argc - 1 : 0;
  if (!CheckCallArguments(id, count, args + 1)) {
    RValue_FromReal(result, 0);
    return;
  }
  DLL_Call(self, other, id, count, args + 1, result);
}

KV_BUILTIN(F_ExternalFree) { DLL_Free(KVGS(args, 0)); }

}  // namespace misc_builtins
