// The INI built-ins over the one open INI file (runtime/Files/Base/IniFileFast.h).
#include <cstdlib>

#include "runtime/Files/Base/IniFile.h"
#include "runtime/Files/Base/IniFileFast.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/IO/FunctionFileSupport.h"

namespace {

// The open INI file, or null after the script error.
IniFile* OpenIni(const char* message) {
  if (!g_IniFile) Error_Report("%s", message);
  return g_IniFile;
}

constexpr const char* kReadError = "Trying to read from undefined INI file";
constexpr const char* kWriteError = "Trying to write to undefined INI file";
constexpr const char* kChangeError = "Trying to change undefined INI file";

KV_FILE_BUILTIN(F_IniOpenFromString) {
  // An omitted argument is passed on as an empty text, so the open call is made either way.
  Ini_OpenFromStringFast(Arg_Passed(args, argc, 0) ? KVGS(args, 0) : "");
}

KV_FILE_BUILTIN(F_IniOpen) {
  // An argument that is not a string is ignored without an error, and a file that is already open
  // stays open.
  if (Arg_IsString(args, argc, 0)) Ini_OpenFast(KVGS(args, 0));
}

KV_FILE_BUILTIN(F_IniClose) {
  char* text = Ini_CloseFast();
  // The text is handed over to the result here, so this function does not free it.
  Result_AdoptText(result, text);
}

KV_FILE_BUILTIN(F_IniReadString) {
  // Set before the checks, so that a return without an open file, or with neither key nor
  // fallback, still leaves a string result.
  Result_Text(result, "");
  IniFile* ini = OpenIni(kReadError);
  if (!ini) return;
  if (const IniKey* key = ini->FindKey(KVGS(args, 0), KVGS(args, 1))) {
    Result_Text(result, key->value);
    return;
  }
  const RValue* fallback = Arg_Passed(args, argc, 2);
  if (!fallback) return;
  // A string fallback is assigned as it is. A value of another kind is turned into text first, so
  // the built-in answers a string in both cases.
  if (RValue_Kind(fallback) == KIND_STRING) {
    RValue_Assign(result, fallback);
    return;
  }
  TextBuilder text;
  text.AppendValue(fallback);
  Result_Text(result, text.Text());
}

KV_FILE_BUILTIN(F_IniReadReal) {
  IniFile* ini = OpenIni(kReadError);
  if (!ini) return;
  if (const IniKey* key = ini->FindKey(KVGS(args, 0), KVGS(args, 1))) {
    // std::atof reads the leading number and gives 0 when there is none: "12abc" reads as 12,
    // "abc" as 0. The fallback serves a missing key only, not a key whose text is no number.
    Result_Real(result, std::atof(key->value));
  } else if (const RValue* fallback = Arg_Passed(args, argc, 2)) {
    // The fallback keeps its own kind, so a string passed here comes back as a string.
    RValue_Assign(result, fallback);
  }
}

KV_FILE_BUILTIN(F_IniWriteString) {
  if (IniFile* ini = OpenIni(kWriteError)) {
    // Reading into locals fixes the order in which the arguments are fetched: section, key, then
    // value.
    const char* section = KVGS(args, 0);
    const char* key = KVGS(args, 1);
    ini->WriteKey(section, key, KVGS(args, 2));
  }
}

KV_FILE_BUILTIN(F_IniWriteReal) {
  const char* section = KVGS(args, 0);
  const char* key = KVGS(args, 1);
  Ini_WriteRealFast(section, key, KVGR(args, 2));
}

KV_FILE_BUILTIN(F_IniKeyExists) {
  if (IniFile* ini = OpenIni(kReadError)) {
    Result_Real(result, ini->FindKey(KVGS(args, 0), KVGS(args, 1)) ? 1 : 0);
  }
}

KV_FILE_BUILTIN(F_IniSectionExists) {
  if (IniFile* ini = OpenIni(kReadError)) {
    Result_Real(result, ini->FindSection(KVGS(args, 0)) ? 1 : 0);
  }
}

KV_FILE_BUILTIN(F_IniKeyDelete) {
  if (IniFile* ini = OpenIni(kChangeError)) ini->DeleteKey(KVGS(args, 0), KVGS(args, 1));
}

KV_FILE_BUILTIN(F_IniSectionDelete) {
  if (IniFile* ini = OpenIni(kChangeError)) ini->DeleteSection(KVGS(args, 0));
}

constexpr FileBuiltinEntry kIniBuiltins[] = {
    {"ini_open_from_string", F_IniOpenFromString, 1},
    {"ini_open", F_IniOpen, 1},
    {"ini_close", F_IniClose, 0},
    {"ini_read_string", F_IniReadString, 3},
    {"ini_read_real", F_IniReadReal, 3},
    {"ini_write_string", F_IniWriteString, 3},
    {"ini_write_real", F_IniWriteReal, 3},
    {"ini_key_exists", F_IniKeyExists, 2},
    {"ini_section_exists", F_IniSectionExists, 1},
    {"ini_key_delete", F_IniKeyDelete, 2},
    {"ini_section_delete", F_IniSectionDelete, 1},
};

}  // namespace

void FunctionFile_RegisterIni() {
  // The count comes from the array's size, so a new row in the table is registered without any
  // other change.
  FunctionFile_RegisterTable(kIniBuiltins, int32_t(sizeof kIniBuiltins / sizeof kIniBuiltins[0]));
}
