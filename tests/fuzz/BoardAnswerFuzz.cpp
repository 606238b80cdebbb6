// Fuzz target of the store's reader of the online board's answers: the input as a registration,
// an upload's and a download's answer. What a reader accepts must hold what the store relies on
// (a 64-digit hexadecimal token and a friend code; ranks from 1, scores from 0, at most 100 rows,
// names without control characters), and the rows' entries text the game decodes must be JSON
// that reads back to as many rows; it aborts otherwise. Seeds: tests/fuzz/board_answer/.
//   <build>/tests/fuzz/fuzz_board_answer <corpus folder> tests/fuzz/board_answer
#include <json-c/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "extensions/store/BoardAnswers.h"
#include "extensions/store/StoreRecords.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(board_answer) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  if (const auto r = store::ParseRegistration(body)) {
    if (r->token.size() != 64 || store::FriendCodeOf(r->friendCode) != r->friendCode) std::abort();
  }
  if (const auto u = store::ParseUpload(body)) {
    if (u->rank < 1) std::abort();
  }
  if (const auto rows = store::ParseRows(body)) {
    if (rows->size() > 100) std::abort();
    for (const store::Entry& e : *rows) {
      if (e.rank < 1 || e.score < 0 || store::RowName(e.name) != e.name) std::abort();
    }
    json_object* back = json_tokener_parse(store::EntriesText(*rows).c_str());
    json_object* entries = nullptr;
    if (back == nullptr || !json_object_object_get_ex(back, "entries", &entries) ||
        json_object_array_length(entries) != rows->size()) {
      std::abort();
    }
    json_object_put(back);
  }
  return 0;
}
