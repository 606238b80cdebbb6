// Finding and reading the data file, with "options.ini" and the ".kvdebug" debug-information file
// beside it, and freeing all of it at shutdown.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileBlobs.h"
#include "runtime/Files/Runner/DataFileContainer.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"


namespace {

// Zeroed bytes kept after the file's last byte in each image block. Block sizes include them,
// while DataFileSize does not.
constexpr uint32_t kImageSlack = 128;

// The debug-information file: its image and the DBGI tables inside it.
struct DebugInfo {
  // Owned here. The table pointers and both chunks below point into this block, so they must be
  // cleared whenever it is freed.
  uint8_t* image = nullptr;
  uint32_t size = 0;
  uint32_t indexCount = 0;  // code index -> debug-record index
  const uint8_t* indexes = nullptr;
  uint32_t recordCount = 0;
  const uint8_t* records = nullptr;
  WadChunk scripts;  // SCPT and INST, kept for the debugger
  WadChunk instances;
};
DebugInfo g_Debug;

// A block of the data file's image and its size in bytes: the one read for the loaded image, and
// the one kept from an earlier run for the next read (Wad_KeepImageBlock).
struct KeptImage {
  uint8_t* block = nullptr;
  // Includes kImageSlack, because Wad_ReadWholeFileInto compares it with the full size of the
  // block it needs.
  uint64_t bytes = 0;
};
// Names the same block as DataFileImage when that came from a file, and stays empty for an
// embedded image. It is a note of the block's size, not a second owner.
KeptImage g_ReadImage;
// Owns its block between Wad_Free and the next read.
KeptImage g_KeptImage;
bool g_KeepImageBlock = false;

// The format may hold at most one %s, as text is the only argument. Null text prints as empty,
// which lets RunnerLoadGame log DataFileName before it is set.
void Log(const char* format, const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output(format, text ? text : "");
}

bool HasSeparator(const char* path) { return std::strpbrk(path, "/\\") != nullptr; }

// The length of the folder part of a path, with its separator (0 when there is none).
size_t FolderLength(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* backslash = std::strrchr(path, '\\');
  const char* last = slash > backslash ? slash : backslash;
  return last ? size_t(last - path) + 1 : 0;
}

// Joins the first aLength bytes of a with all of b; a need not end there. With "games/data.bin", 6
// and "options.ini" the result is "games/options.ini". The caller frees it.
char* Join(const char* a, size_t aLength, const char* b) {
  size_t bLength = std::strlen(b);
  char* text = static_cast<char*>(KV_ALLOC(aLength + bLength + 1));
  std::memcpy(text, a, aLength);
  std::memcpy(text + aLength, b, bLength + 1);
  return text;
}

void ReadOptionsIni(const char* dataFile) {
  // A bare file name has no folder to look in, so g_OptionsIniPath is left as it was.
  if (!HasSeparator(dataFile)) return;
  char* path = Join(dataFile, FolderLength(dataFile), "options.ini");
  Log("Checking if INIFile exists at %s\n", path);
  if (OptionsIni* ini = Options_OpenIniFile(path)) {
    Log("INIFile %s Exists, loading....\n", path);
    Options_ReadRunnerIni(ini);
    delete ini;
  }
  // The path is kept even when no such file could be opened; g_OptionsIniPath takes ownership of
  // it.
  KV_FREE(g_OptionsIniPath);
  g_OptionsIniPath = path;
}

// The layout is a count n, n indexes, a count m, then m record offsets. With n = 3 the indexes
// start at byte 4, m is at 16 and the offsets start at 20. Each check covers the bytes that the
// next step relies on, and g_Debug is filled only after all four pass, so the lookups can trust
// the counts.
bool ReadDebugTables(const WadChunk& chunk) {
  uint32_t n = 0, m = 0;
  if (!chunk.ReadU32(0, &n, "index count") ||
      !chunk.CheckPayloadRange(4, uint64_t(n) * 4, "indexes") ||
      !chunk.ReadU32(4 + n * 4, &m, "record count") ||
      !chunk.CheckPayloadRange(8 + n * 4, uint64_t(m) * 4, "record offsets")) {
    return false;
  }
  g_Debug.indexCount = n;
  g_Debug.indexes = chunk.Payload() + 4;
  g_Debug.recordCount = m;
  g_Debug.records = chunk.Payload() + 8 + n * 4;
  return true;
}

void FreeDebugInfo() {
  KV_FREE(g_Debug.image);
  // Resetting the whole struct also zeroes the counts and chunk lengths, which makes later lookups
  // answer null.
  g_Debug = DebugInfo{};
}

// The debug information is optional: a file that is not a sound container is set aside.
void ReadDebugFile(const char* dataFile) {
  size_t folder = FolderLength(dataFile);
  // The dot is sought after the folder part only, so "a.b/data" becomes "a.b/data.kvdebug" and not
  // "a.kvdebug".
  const char* dot = std::strrchr(dataFile + folder, '.');
  size_t stem = dot ? size_t(dot - dataFile) : std::strlen(dataFile);
  char* path = Join(dataFile, stem, ".kvdebug");
  uint32_t size = 0;
  uint8_t* image = Wad_ReadWholeFile(path, &size);
  KV_FREE(path);
  if (image == nullptr) return;
  FreeDebugInfo();
  // The debugger is sent the file whole, whatever its chunks hold.
  g_Debug.image = image;
  g_Debug.size = size;
  // The field at byte 4 counts what follows the first 8 bytes, so a 1000-byte file must say 992.
  // On a mismatch the image stays available but no tables are set.
  if (size < WAD_CONTAINER_HEADER || uint64_t(Wad_LoadU32(image + 4)) + 8 != size) return;
  uint32_t cursor = WAD_CONTAINER_HEADER;
  WadChunk chunk;
  WadWalk step;
  bool sound = true;
  // A failed table read stops the loop before another step is taken, leaving step at Chunk; that
  // is why the test after the loop looks at sound as well.
  while (sound && (step = Wad_NextChunk(image, size, &cursor, &chunk)) == WadWalk::Chunk) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Process Chunk: %s   %d\n", Wad_TagText(chunk.tag).text,
                             int32_t(chunk.length));
    }
    if (chunk.tag == Wad_Tag("DBGI")) sound = ReadDebugTables(chunk);
    if (chunk.tag == Wad_Tag("SCPT")) g_Debug.scripts = chunk;
    if (chunk.tag == Wad_Tag("INST")) g_Debug.instances = chunk;
  }
  if (!sound || step == WadWalk::Bad) {
    // The tables are set aside; the bytes stay for the debugger.
    g_Debug = DebugInfo{};
    g_Debug.image = image;
    g_Debug.size = size;
  }
}

[[noreturn]] void EndProgram() { std::exit(1); }

}  // namespace

uint8_t* Wad_ReadWholeFile(const char* path, uint32_t* size) {
  return Wad_ReadWholeFileInto(path, size, nullptr, 0);
}

// Takes ownership of reuse on every path: it is returned as the result, or freed when the file
// cannot be opened, the size differs or the read fails. The returned block belongs to the caller.
// An empty file succeeds with size 0 and a block holding only the slack.
uint8_t* Wad_ReadWholeFileInto(const char* path, uint32_t* size, uint8_t* reuse, uint64_t reuseBytes,
                               int* openFile) {
  *size = 0;
  if (openFile) *openFile = -1;
  const int fd = path != nullptr ? open(path, O_RDONLY | O_CLOEXEC) : -1;
  struct stat about {};
  // Only regular files have a size that can be relied on here. The upper limit keeps length plus
  // slack within 32 bits.
  if (fd < 0 || fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) ||
      uint64_t(about.st_size) >= 0xFFFFFFFFull - kImageSlack) {
    if (fd >= 0) close(fd);
    KV_FREE(reuse);
    return nullptr;
  }
  const uint32_t length = uint32_t(about.st_size);
  // The read fills the file's bytes; clearing them first would be a second pass over megabytes.
  const uint64_t bytes = uint64_t(length) + kImageSlack;
  // Only an exact match is reused: a block from a 1000-byte file holds 1128 bytes and serves only
  // another 1000-byte file.
  uint8_t* block = reuse != nullptr && reuseBytes == bytes ? reuse : nullptr;
  if (block == nullptr) {
    KV_FREE(reuse);
    block = static_cast<uint8_t*>(KV_ALLOC(bytes));
  }
  bool read = block != nullptr;
  // A read may return fewer bytes than asked, so it repeats from where it stopped, and an
  // interrupted call is retried. A return of 0 means the file ended before its reported length,
  // which counts as failure.
  for (uint32_t done = 0; read && done < length;) {
    const ssize_t n = ::read(fd, block + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    read = n > 0;
    if (read) done += uint32_t(n);
  }
  if (!read) {
    KV_FREE(block);
    close(fd);
    return nullptr;
  }
  // A reused block may hold old data here, and KV_ALLOC is not relied on to clear a new one.
  std::memset(block + length, 0, kImageSlack);
  *size = length;
  // The open descriptor passes to the caller, who must close it or hand it on. On failure the
  // caller sees -1.
  if (openFile) {
    *openFile = fd;
  } else {
    close(fd);
  }
  return block;
}

// Settles the file name, reads the side files next to it, then loads the image from the embedded
// copy or from disk. It returns only with DataFileImage set; otherwise it ends the program.
void RunnerLoadGame() {
  Log("RunnerLoadGame: %s\n", DataFileName);
  const WadCompiledGame& game = Wad_DescribeCompiledGame();

  char* name = nullptr;
  // With an embedded image the executable's own path stands in as the file name, so the side files
  // are looked for beside it.
  if (game.dataImage != nullptr) {
    name = Wad_CopyText(WadSeam_ExecutablePath());
  } else if (DataFileName != nullptr && DataFileName[0] != '\0') {
    WadSeam_SetProgramDirectory(DataFileName);
    char* folder = Join(DataFileName, FolderLength(DataFileName), "");
    const char* rule =
        "#########################################################################\n";
    Log("%s", rule);
    Log("####!!!!$$$$$$ pwd - %s\n", folder);
    Log("%s", rule);
    KV_FREE(folder);
    name = WadSeam_ResolveReadPath(DataFileName);
    // The readable location is tried first, then the writable one, and finally the name exactly as
    // given.
    if (name == nullptr) {
      name = WadSeam_ResolveWritePath(DataFileName);
      Log("%s", "not in bundle\n");
    }
    if (name == nullptr) name = Wad_CopyText(DataFileName);
  } else {
    // A headless run has nobody to ask for a file.
    if (g_WadLaunchSettings.headless) EndProgram();
    name = WadSeam_AskForDataFile();
    if (name == nullptr) EndProgram();
  }
  Log("RunnerLoadGame() - %s\n", name);

  // Compares pointers, not text: freeing the old string when name is that same string would leave
  // DataFileName dangling.
  if (name != DataFileName) {
    KV_FREE(DataFileName);
    DataFileName = name;
  }
  WadSeam_SetProgramDirectory(DataFileName);
  Log("KVG Game launching. Game file: %s\n", DataFileName);

  ReadOptionsIni(DataFileName);
  ReadDebugFile(DataFileName);

  Log("Reading File %s\n", DataFileName);
  KV_FREE(DataFileImage);
  DataFileImage = nullptr;
  DataFileSize = 0;
  // The block it named is gone. A stale entry could match a later allocation at the same address
  // and make Wad_Free keep it with the wrong size.
  g_ReadImage = KeptImage{};
  WadBlobs_Forget();
  if (game.dataImage != nullptr) {
    // The loader writes its fix-ups into the image, so the embedded copy is taken into a block.
    DataFileImage =
        static_cast<uint8_t*>(KV_ALLOC_CLEAR(uint64_t(game.dataImageSize) + kImageSlack));
    std::memcpy(DataFileImage, game.dataImage, game.dataImageSize);
    DataFileSize = game.dataImageSize;
    WadBlobs_UseBytes(game.dataImage, game.dataImageSize);
  } else {
    int file = -1;
    DataFileImage = Wad_ReadWholeFileInto(DataFileName, &DataFileSize, g_KeptImage.block,
                                          g_KeptImage.bytes, &file);
    // The read has taken over the kept block, whether it succeeded or not, so holding on to it
    // here would lead to a second free.
    g_KeptImage = KeptImage{};
    if (DataFileImage != nullptr) g_ReadImage = {DataFileImage, uint64_t(DataFileSize) + kImageSlack};
    // The file stays open: the blobs are read from it when used.
    if (file >= 0) WadBlobs_UseFile(file, DataFileSize);
  }
  if (DataFileImage != nullptr) {
    // A block kept for the next load keeps its pages: that read would fault them in again.
    const uint64_t cleared = WadBlobs_TakeOut(DataFileImage, DataFileSize,
                                              g_KeepImageBlock && DataFileImage == g_ReadImage.block);
    if (g_DebugConsole) {
      g_DebugConsole->Output("Loaded File %s(%d)\n", DataFileName, int32_t(DataFileSize));
      g_DebugConsole->Output("%llu bytes of page and sound data read from the file when used\n",
                             static_cast<unsigned long long>(cleared));
    }
    // A file under 4 bytes gets tag 0. The tag is tested only for the log; the container check
    // belongs to the passes.
    uint32_t tag = DataFileSize >= 4 ? Wad_LoadU32(DataFileImage) : 0;
    if (tag == Wad_Tag("FORM") || tag == Wad_Tag("MROF")) Log("%s", "IFF wad found\n");
    return;
  }
  Log("FAILED to load File %s\n", DataFileName);
  char text[1100];
  std::snprintf(text, sizeof text, "Unable to find game!!: %s", DataFileName);
  WadSeam_MessageBox(text);
  EndProgram();
}

// Textures are created only once graphics have started; if that fails, nothing further is
// attempted.
bool Wad_InitGraphics() {
  Log("%s", "GR_D3D_Init()\n");
  if (!WadSeam_StartGraphics(WindowWidth, WindowHeight, WindowFlags)) return false;
  Log("%s", "Background_InitTextures()\n");
  Log("%s", "Sprite_InitTextures()\n");
  WadSeam_CreateAssetTextures();
  return true;
}

// The bytes stay owned by g_Debug and are valid until the debug information is freed or replaced.
// Without a file the answer is null and size 0.
const uint8_t* DebugSideFile_Bytes(uint32_t* size) {
  *size = g_Debug.image != nullptr ? g_Debug.size : 0;
  return g_Debug.image;
}

// Follows three hops: slot k of the list gives an entry's file offset, the entry's first 32-bit
// value gives the name's offset, and the text lies there. Each hop is checked before it is read,
// and an offset of 0 means there is none.
const char* DebugSideFile_InstanceCodeName(uint32_t k) {
  const WadChunk& inst = g_Debug.instances;
  if (g_Debug.image == nullptr || inst.length < 4) return nullptr;
  const uint8_t* list = inst.Payload();
  const uint32_t count = Wad_LoadU32(list);
  // For k = 2 the slot covers bytes 12 to 15, so the chunk needs at least 16 bytes, whatever its
  // count claims.
  if (k >= count || uint64_t(k) * 4 + 8 > inst.length) return nullptr;
  const uint32_t entry = Wad_LoadU32(list + 4 + k * 4);
  if (entry == 0 || uint64_t(entry) + 4 > g_Debug.size) return nullptr;
  const uint32_t name = Wad_LoadU32(g_Debug.image + entry);
  if (name == 0 || name >= g_Debug.size) return nullptr;
  // The text must end inside the file.
  const void* end = std::memchr(g_Debug.image + name, 0, g_Debug.size - name);
  return end != nullptr ? reinterpret_cast<const char*>(g_Debug.image + name) : nullptr;
}

// The record is a 32-bit byte size followed by the entries, so a size of 24 means three. The
// entries are not copied and live as long as the debug image.
bool Code_DebugInfoOf(int32_t codeIndex, DebugInfoEntryTable* out) {
  const uint8_t* record = Code_DebugRecord(codeIndex);
  if (record == nullptr) return false;
  const uint64_t at = uint64_t(record - g_Debug.image);
  if (at % 4 != 0 || at + 4 > g_Debug.size) return false;
  const int32_t size = int32_t(Wad_LoadU32(record));
  // Whole 8-byte entries that end inside the file.
  if (size < 0 || size % 8 != 0 || at + 4 + uint64_t(size) > g_Debug.size) return false;
  out->size = size;
  out->entries = record + 4;
  return true;
}

// Unlike the instance list, each slot here holds the text's file offset directly, so there is one
// hop fewer. The text belongs to the debug image.
const char* Code_SourceText(int32_t codeIndex) {
  const WadChunk& list = g_Debug.scripts;
  if (g_Debug.image == nullptr || list.length < 4 || codeIndex < 0) return nullptr;
  const uint32_t count = Wad_LoadU32(list.Payload());
  if (uint32_t(codeIndex) >= count || uint64_t(codeIndex) * 4 + 8 > list.length) return nullptr;
  const uint32_t text = Wad_LoadU32(list.Payload() + 4 + uint32_t(codeIndex) * 4);
  if (text == 0 || text >= g_Debug.size) return nullptr;
  if (std::memchr(g_Debug.image + text, 0, g_Debug.size - text) == nullptr) return nullptr;
  return reinterpret_cast<const char*>(g_Debug.image + text);
}

// Goes from code index to record index to file offset. Without debug tables indexCount is 0 and
// every index gives null. Only the record's first byte is known to lie inside the file, so callers
// must check the rest, as Code_DebugInfoOf does.
const uint8_t* Code_DebugRecord(int32_t codeIndex) {
  if (codeIndex < 0 || uint32_t(codeIndex) >= g_Debug.indexCount) return nullptr;
  int32_t record = int32_t(Wad_LoadU32(g_Debug.indexes + uint32_t(codeIndex) * 4));
  if (record < 0 || uint32_t(record) >= g_Debug.recordCount) return nullptr;
  uint32_t offset = Wad_LoadU32(g_Debug.records + uint32_t(record) * 4);
  if (offset == 0 || offset >= g_Debug.size) return nullptr;
  return g_Debug.image + offset;
}

void Wad_Free() {
  g_WadCodeBinder.freeCompiledGame();
  Wad_FreeTextures();
  Wad_FreeHeader();
  Options_FreeConstants();
  FreeDebugInfo();
  KV_FREE(g_OptionsIniPath);
  g_OptionsIniPath = nullptr;
  // Only a block read from a file qualifies; an embedded image's copy never matches g_ReadImage
  // and is freed.
  if (g_KeepImageBlock && DataFileImage != nullptr && DataFileImage == g_ReadImage.block) {
    // Any block kept earlier is released before its pointer is overwritten.
    KV_FREE(g_KeptImage.block);
    g_KeptImage = g_ReadImage;
  } else {
    KV_FREE(DataFileImage);
  }
  g_ReadImage = KeptImage{};
  DataFileImage = nullptr;
  DataFileSize = 0;
  WadBlobs_Forget();
}

// Turning it on only sets the flag, which Wad_Free acts on later. Turning it off frees the kept
// block at once and leaves the loaded image alone.
void Wad_KeepImageBlock(bool keep) {
  g_KeepImageBlock = keep;
  if (keep) return;
  KV_FREE(g_KeptImage.block);
  g_KeptImage = KeptImage{};
}
