// The file group of built-in functions: text and binary files, whole files and directories, file
// search, file names, parameters, environment variables, INI files, ZIP extraction and CSV
// loading. The group registers in two steps so that the HTTP and JSON names, which belong to the
// group's id range, can sit between them:
//   FunctionFile_Register       file_bin_* ... environment_get_variable, then ini_*
//   (HTTP and JSON registrars)
//   FunctionFile_RegisterTail   zip_unzip, load_csv
#pragma once
#include <cstdint>

// Empties the handle tables and the file search, then registers the first part of the group.
void FunctionFile_Register();
void FunctionFile_RegisterTail();

// The extractor behind zip_unzip (the instance commands install it): both paths are resolved;
// the number of entries extracted, 0 when the archive does not open. Null: nothing is extracted.
using UnzipArchiveFunction = int32_t (*)(const char* archivePath, const char* destinationFolder);
extern UnzipArchiveFunction g_CommandUnzip;
