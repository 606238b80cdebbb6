// libFuzzer target of json_decode: the wrapping of texts that are no object, the parse, and the
// conversion into ds maps and lists, then json_encode of the result. Whenever the engine's own
// reader takes the text, its maps must be the json-c tree's: the same map id and the same text
// written back (kinds, numbers, strings, nesting and order); it aborts otherwise. Run by hand
// (clang, best in the sanitizer build):
//   <build>/tests/fuzz/fuzz_json_decode [corpus folder]
#include <json-c/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// The map's JSON text and id ("-1" for none), the map destroyed.
std::string WrittenAndDestroyed(int32_t id) {
  if (id < 0) return "-1";
  char* written = nullptr;
  Json_MapToText(id, &written);
  std::string text = std::to_string(id) + " " + (written ? written : "?");
  KV_FREE(written);
  DS_MapDestroyIndex(id);
  return text;
}

void CheckReaderAgainstTheJsonCTree(const char* text) {
  int32_t direct = -1;
  if (!Json_ReadMapDirect(text, -1, &direct)) return;
  const std::string fromReader = WrittenAndDestroyed(direct);
  json_object* json = Json_Parse(text);
  int32_t tree = -1;
  if (json && json_object_is_type(json, json_type_object)) tree = Json_ToNewMap(json);
  Json_Release(json);
  const std::string fromTree = WrittenAndDestroyed(tree);
  if (fromReader == fromTree) return;
  std::fprintf(stderr, "the reader's maps differ from the json-c tree's:\n%s\n%s\n", fromReader.c_str(),
               fromTree.c_str());
  std::abort();
}

}  // namespace

KV_FUZZ_TARGET(json_decode) {
  static const bool quiet = [] {
    Error_SetHandler([](const char*) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckReaderAgainstTheJsonCTree(text.c_str());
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
