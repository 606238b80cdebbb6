/*
 * Looks up libzip's functions by name at run time and hands them out as one shared table, so
 * archives can be read without linking libzip.
 */
#include "host/ZipCalls.h"

#include "host/HostLibrary.h"

namespace host {

namespace {

// libzip's ABI number since its 1.0.
constexpr const char* kLibrary = "libzip.so.4";

// Each string must name its member's own function, since the compiler cannot compare the two.
bool Load(ZipCalls* calls) {
  CallTableLoader loader(kLibrary);
  loader.Find(&calls->open, "zip_open");
  loader.Find(&calls->getNumEntries, "zip_get_num_entries");
  loader.Find(&calls->statInit, "zip_stat_init");
  loader.Find(&calls->statIndex, "zip_stat_index");
  loader.Find(&calls->fopenIndex, "zip_fopen_index");
  loader.Find(&calls->fread, "zip_fread");
  loader.Find(&calls->fclose, "zip_fclose");
  loader.Find(&calls->discard, "zip_discard");
  return loader.Loaded("unzip", "no archive is unzipped");
}

}  // namespace

const ZipCalls* LoadZip() { return LoadedOnce<ZipCalls, Load>(); }

}  // namespace host
