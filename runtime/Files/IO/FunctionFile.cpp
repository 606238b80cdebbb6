/*
 * Registers the parts of the file group in a fixed order and implements the two built-ins of its
 * tail, which unpack an archive and load a CSV file. Unpacking goes through g_CommandUnzip, which
 * starts as null and has to be installed before zip_unzip can do anything.
 */
#include "runtime/Files/IO/FunctionFile.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/IO/FileHandles.h"
#include "runtime/Files/IO/FunctionFileSupport.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Support/SupportVarious.h"

UnzipArchiveFunction g_CommandUnzip = nullptr;

namespace {

constexpr int32_t kUnzipPathCapacity = 1024;

KV_FILE_BUILTIN(F_ZipUnzip) {
  // Set before any test, so the early return below answers 0 entries.
  Result_Real(result, 0);
  const char* archive = KVGS(args, 0);
  const char* destination = KVGS(args, 1);
  char archivePath[kUnzipPathCapacity];
  char destinationPath[kUnzipPathCapacity];
  // An existing archive is preferred; a name found nowhere falls back to its write path, and the
  // extractor then decides whether it opens.
  if (!LoadSave_ResolveExistingPath(archivePath, sizeof archivePath, archive)) {
    LoadSave_ResolveWritePath(archivePath, sizeof archivePath, archive);
  }
  LoadSave_ResolveWritePath(destinationPath, sizeof destinationPath, destination);
  if (!g_CommandUnzip || !*archivePath || !*destinationPath) return;
  Result_Real(result, g_CommandUnzip(archivePath, destinationPath));
}

KV_FILE_BUILTIN(F_LoadCsv) {
  Result_Real(result, -1);
  if (!Arg_IsString(args, argc, 0)) {
    Error_Report("load_csv - parameter should be a filename");
    return;
  }
  Result_Real(result, Support_LoadCSV(KVGS(args, 0)));
}

constexpr FileBuiltinEntry kTailBuiltins[] = {
    {"zip_unzip", F_ZipUnzip, 2},
    {"load_csv", F_LoadCsv, 1},
};

}  // namespace

void FunctionFile_Register() {
  // Has to precede any use of the handles, since it discards open files without writing them back.
  FileHandles_Reset();
  FunctionFile_RegisterBinary();
  FunctionFile_RegisterText();
  FunctionFile_RegisterSystem();
  FunctionFile_RegisterNames();
  FunctionFile_RegisterIni();
}

void FunctionFile_RegisterTail() {
  FunctionFile_RegisterTable(kTailBuiltins, int32_t(sizeof kTailBuiltins / sizeof kTailBuiltins[0]));
}
