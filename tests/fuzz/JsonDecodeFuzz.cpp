// libFuzzer target of json_decode: the wrapping of texts that are no object, the parse, and the
// conversion into ds maps and lists, then json_encode of the result. Run by hand (clang, best in
// the sanitizer build):
//   <build>/tests/fuzz/fuzz_json_decode [corpus folder]
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(json_decode) {
  static const bool quiet = [] {
    Error_SetHandler([](const char*) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t id = Json_DecodeText(text.c_str());
  if (id >= 0) {
    char* written = nullptr;
    Json_MapToText(id, &written);
    if (written) Json_TextToMap(written, id);
    KV_FREE(written);
    DS_MapDestroyIndex(id);
  }
  return 0;
}
