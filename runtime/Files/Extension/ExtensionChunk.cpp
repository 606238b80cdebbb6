// The "EXTN" chunk. All numbers are little-endian 32-bit; a text is a file offset of a
// NUL-terminated string (0: none); a list is an offset of {count; count offsets}.
//   payload: package count, package record offsets (0: an empty slot)
//   package: tag, name, extra, file list, option list
//   file:    name, final function, init function, kind, function count, function offsets
//   function: name, id, kind, result type, external name, argument count, argument types
//   option:  name, value (Base64 text), type
// Every record, list and count is checked to lie inside the chunk before it is read.
#include "runtime/Files/Extension/ExtensionChunk.h"

#include "runtime/Files/Extension/ExtensionBinding.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Files/Runner/DataFileImage.h"

namespace {

constexpr uint32_t kPackageRecord = 20;
constexpr uint32_t kFileRecord = 20;
constexpr uint32_t kFunctionRecord = 24;
constexpr uint32_t kOptionRecord = 12;

struct Reader {
  const WadChunk& chunk;

  bool Fail(const char* what, uint32_t offset) {
    return Wad_Fail(chunk.tag, "%s at offset %u lies outside the chunk", what, offset);
  }
  // [offset, offset + length) inside the payload.
  bool Inside(uint32_t offset, uint64_t length, const char* what) {
    const uint64_t end = uint64_t(chunk.offset) + chunk.length;
    if (offset < chunk.offset || offset + length > end) return Fail(what, offset);
    return true;
  }
  uint32_t U32(uint32_t offset) const { return Wad_LoadU32(chunk.image + offset); }
  int32_t I32(uint32_t offset) const { return static_cast<int32_t>(U32(offset)); }
  bool Text(uint32_t field, char** out, const char* what) {
    const char* text = nullptr;
    if (!chunk.String(U32(field), &text, what)) return false;
    Extension_SetText(out, text);
    return true;
  }
  // A count at `offset` followed by that many words, all inside the chunk.
  bool List(uint32_t offset, const char* what, uint32_t* count) {
    if (offset == 0) return Wad_Fail(chunk.tag, "%s is missing (offset 0)", what);
    if (!Inside(offset, 4, what)) return false;
    *count = U32(offset);
    return Inside(offset + 4, uint64_t(*count) * 4, what);
  }

  bool Function(uint32_t at, CExtensionFunction* function) {
    if (at == 0) return Wad_Fail(chunk.tag, "function record is missing (offset 0)");
    if (!Inside(at, kFunctionRecord, "function record")) return false;
    const int32_t argCount = I32(at + 20);
    if (argCount < 0)
      return Wad_Fail(chunk.tag, "argument count %d at offset %u", argCount, at + 20);
    if (!Inside(at + kFunctionRecord, uint64_t(argCount) * 4, "argument types")) return false;
    if (!Text(at, &function->name, "function name") ||
        !Text(at + 16, &function->externalName, "external name")) {
      return false;
    }
    function->id = I32(at + 4);
    function->kind = I32(at + 8);
    function->returnType = I32(at + 12);
    function->argCount = argCount;
    for (int32_t i = 0; i < argCount && i < EXTENSION_MAX_ARGUMENTS; ++i) {
      function->argTypes[i] = I32(at + kFunctionRecord + uint32_t(i) * 4);
    }
    return true;
  }

  bool File(uint32_t at, CExtensionFile* file) {
    if (!Inside(at, kFileRecord, "file record")) return false;
    const uint32_t count = U32(at + 16);
    if (!Inside(at + kFileRecord, uint64_t(count) * 4, "function list")) return false;
    if (!Text(at, &file->name, "file name") ||
        !Text(at + 4, &file->finalFunction, "final function") ||
        !Text(at + 8, &file->initFunction, "init function")) {
      return false;
    }
    file->kind = I32(at + 12);
    ExtensionFile_ResizeFunctions(file, int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
      if (!Function(U32(at + kFileRecord + i * 4), file->functions[i])) return false;
    }
    return true;
  }

  bool Option(uint32_t at, CExtensionOption* option) {
    if (!Inside(at, kOptionRecord, "option record")) return false;
    option->type = I32(at + 8);
    return Text(at, &option->name, "option name") && Text(at + 4, &option->value, "option value");
  }

  bool Package(uint32_t at, CExtensionPackage* package) {
    if (!Inside(at, kPackageRecord, "package record")) return false;
    if (!Text(at, &package->tag, "package tag") || !Text(at + 4, &package->name, "package name") ||
        !Text(at + 8, &package->extra, "package extra")) {
      return false;
    }
    uint32_t files = 0;
    uint32_t options = 0;
    const uint32_t fileList = U32(at + 12);
    const uint32_t optionList = U32(at + 16);
    if (!List(fileList, "file list", &files) || !List(optionList, "option list", &options)) {
      return false;
    }
    ExtensionPackage_ResizeFiles(package, int32_t(files));
    for (uint32_t i = 0; i < files; ++i) {
      const uint32_t record = U32(fileList + 4 + i * 4);
      if (record != 0 && !File(record, package->files[i])) return false;
    }
    ExtensionPackage_ResizeOptions(package, int32_t(options));
    for (uint32_t i = 0; i < options; ++i) {
      const uint32_t record = U32(optionList + 4 + i * 4);
      if (record != 0 && !Option(record, package->options[i])) return false;
    }
    return true;
  }

  bool Table() {
    uint32_t count = 0;
    if (!List(chunk.offset, "package list", &count)) return false;
    Extension_ResetTable(int32_t(count));
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t record = U32(chunk.offset + 4 + i * 4);
      if (record != 0 && !Package(record, Extension_MakePackage(int32_t(i)))) return false;
    }
    return true;
  }
};

}  // namespace

bool Extension_LoadChunk(const WadChunk& chunk) {
  Reader reader{chunk};
  if (reader.Table()) return true;
  Extension_FreePackages();
  return false;
}

bool Extension_ReadChunk(const WadChunk& chunk) {
  if (!Extension_LoadChunk(chunk)) return false;
  Extension_BindLibraries();
  return true;
}
