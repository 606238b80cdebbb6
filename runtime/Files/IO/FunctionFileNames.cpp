// File-name built-ins, the command-line parameters and environment variables.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/IO/CommandLineParameters.h"
#include "runtime/Files/IO/FileNames.h"
#include "runtime/Files/IO/FunctionFileSupport.h"
#include "runtime/Files/Support/SupportVarious.h"

namespace {

// The File_Get functions return a new block, so the result adopts it. Result_Text would share the
// pointer without taking ownership, and the block would leak.
KV_FILE_BUILTIN(F_FilenameName) { Result_AdoptText(result, File_GetName(KVGS(args, 0))); }
KV_FILE_BUILTIN(F_FilenamePath) { Result_AdoptText(result, File_GetPath(KVGS(args, 0))); }
KV_FILE_BUILTIN(F_FilenameDir) { Result_AdoptText(result, File_GetDirectory(KVGS(args, 0))); }
KV_FILE_BUILTIN(F_FilenameDrive) { Result_AdoptText(result, File_GetDrive(KVGS(args, 0))); }
KV_FILE_BUILTIN(F_FilenameExt) { Result_AdoptText(result, File_GetExtension(KVGS(args, 0))); }

KV_FILE_BUILTIN(F_FilenameChangeExt) {
  const char* path = KVGS(args, 0);
  // A null extension counts as empty, which removes the old extension: "a.txt" becomes "a".
  Result_AdoptText(result, File_ChangeExtension(path, KVGS(args, 1)));
}

KV_FILE_BUILTIN(F_ParameterCount) { Result_Real(result, Param_GetCount()); }

KV_FILE_BUILTIN(F_ParameterString) {
  // An index without a parameter may come back as null; the script then gets "" instead.
  const char* parameter = Param_GetString(KVGI32(args, 0));
  Result_Text(result, parameter ? parameter : "");
}

KV_FILE_BUILTIN(F_EnvironmentGetVariable) {
  // The text is adopted, so it has to be memory the result may own, not a pointer into the process
  // environment. A null value becomes "" in Result_AdoptText.
  char* value = Support_GetEnv(KVGS(args, 0));
  Result_AdoptText(result, value);
}

// Registered from top to bottom; parameter_count takes no argument, and its handler does not touch
// args.
constexpr FileBuiltinEntry kNameBuiltins[] = {
    {"filename_name", F_FilenameName, 1},
    {"filename_path", F_FilenamePath, 1},
    {"filename_dir", F_FilenameDir, 1},
    {"filename_drive", F_FilenameDrive, 1},
    {"filename_ext", F_FilenameExt, 1},
    {"filename_change_ext", F_FilenameChangeExt, 2},
    {"parameter_count", F_ParameterCount, 0},
    {"parameter_string", F_ParameterString, 1},
    {"environment_get_variable", F_EnvironmentGetVariable, 1},
};

}  // namespace

void FunctionFile_RegisterNames() {
  FunctionFile_RegisterTable(kNameBuiltins, int32_t(sizeof kNameBuiltins / sizeof kNameBuiltins[0]));
}
