// The libzip calls of the unzip command, opened at run time with the first archive: libzip and
// the libcrypto it pulls in cost every process's start some 1.5 MB of resident relocated tables
// when linked, and most runs unzip nothing.
#pragma once
#include <zip.h>

namespace host {

struct ZipCalls {
  decltype(&::zip_open) open;
  decltype(&::zip_get_num_entries) getNumEntries;
  decltype(&::zip_stat_init) statInit;
  decltype(&::zip_stat_index) statIndex;
  decltype(&::zip_fopen_index) fopenIndex;
  decltype(&::zip_fread) fread;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_discard) discard;
};

// Null when libzip or one of its calls is missing (said once on stderr: no archive is unzipped).
// Loaded once and kept for the process.
const ZipCalls* LoadZip();

}  // namespace host
