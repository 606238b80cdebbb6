/*
 * Extracts an archive entry by entry, calling the zip library through a table that may be absent.
 * An entry's name is checked before a path is built from it, and its data is read whole into
 * memory before the write, so an entry that cannot be read in full never reaches the writer. A
 * failed entry does not stop the walk or change the returned count.
 */
#include "runtime/Files/Run/RunCommandUnzip.h"

#include <cstdio>
#include <cstring>

#include "host/ZipCalls.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr size_t kEntryPathCapacity = 1024;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Reads the whole entry into a new block; a short read is logged and the rest still read.
uint8_t* ReadEntry(const host::ZipCalls& zip, zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  zip_file_t* file = zip.fopenIndex(archive, index, 0);
  if (file == nullptr) return nullptr;
  auto* block = static_cast<uint8_t*>(KV_ALLOC(size));
  zip_uint64_t done = 0;
  while (done < size) {
    const zip_int64_t read = zip.fread(file, block + done, size - done);
    if (read <= 0) break;
    // With 100 bytes wanted, a read of 60 is logged and the next call asks for the remaining 40.
    if (static_cast<zip_uint64_t>(read) < size - done && g_ReleaseConsole) {
      g_ReleaseConsole->Output("read underflow detected\n");
    }
    done += static_cast<zip_uint64_t>(read);
  }
  zip.fclose(file);
  // The loop also ends early on an error or end of data; the partial block is freed here, so the
  // caller gets a full block or null.
  if (done < size) {
    KV_FREE(block);
    return nullptr;
  }
  return block;
}

void ReportFailedWrite() {
  if (g_DebugConsole) g_DebugConsole->Output("UNZIP: Failed to write compressed file entry :o\n");
}

void ExtractEntry(const host::ZipCalls& zip, zip_t* archive, zip_uint64_t index,
                  const char* destinationFolder) {
  zip_stat_t stat;
  zip.statInit(&stat);
  // The size must be marked valid, since both the allocation and the read loop depend on it.
  if (zip.statIndex(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return;
  if (stat.size == 0) return;  // folders and empty files
  const char* name = (stat.valid & ZIP_STAT_NAME) != 0 ? stat.name : nullptr;
  if (name == nullptr || !Unzip_IsSafeEntryName(name)) {
    if (g_DebugConsole) g_DebugConsole->Output("UNZIP: Refused entry outside the destination: %s\n", name ? name : "");
    return;
  }
  char path[kEntryPathCapacity];
  const int length = std::snprintf(path, sizeof path, "%s/%s", destinationFolder, name);
  // snprintf returns the length it needed without the terminator, so 1023 still fits and 1024 does
  // not.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) {  // a cut path would name another file
    ReportFailedWrite();
    return;
  }
  uint8_t* block = ReadEntry(zip, archive, index, stat.size);
  if (block == nullptr || !LoadSave_WriteFile(path, block, static_cast<int64_t>(stat.size))) ReportFailedWrite();
  KV_FREE(block);
}

}  // namespace

bool Unzip_IsSafeEntryName(const char* name) {
  if (name == nullptr || *name == '\0' || IsSeparator(name[0])) return false;
  if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':') return false;
  for (const char* part = name; *part != '\0';) {
    const char* end = part;
    while (*end != '\0' && !IsSeparator(*end)) ++end;
    // Only a part of exactly two dots is refused: "a/../b" fails at its second part, while "a..b"
    // passes.
    if (end - part == 2 && part[0] == '.' && part[1] == '.') return false;
    part = *end != '\0' ? end + 1 : end;
  }
  return true;
}

int32_t Command_Unzip(const char* archivePath, const char* destinationFolder) {
  const host::ZipCalls* zip = host::LoadZip();
  int error = 0;
  zip_t* archive = zip ? zip->open(archivePath, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("Unable to open %s for decompression\n", archivePath);
    return 0;
  }
  // A negative count skips the loop and is answered as 0.
  const zip_int64_t count = zip->getNumEntries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    ExtractEntry(*zip, archive, static_cast<zip_uint64_t>(i), destinationFolder);
  }
  // Discard closes the archive without writing anything back to it.
  zip->discard(archive);
  return static_cast<int32_t>(count < 0 ? 0 : count);
}
