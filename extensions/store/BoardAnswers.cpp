/*
 * Turns a score service's JSON replies into typed values, and prepares the text, codes, names and
 * URLs exchanged around them. The reply parsers share one path: Parse accepts a complete object,
 * Member and Whole then pick out fields by type and range, and a single unfit field discards the
 * whole reply as nullopt. Row names go through RowName before EntriesText writes them out again
 * through JsonString. Nothing is kept between calls.
 */
#include "extensions/store/BoardAnswers.h"

#include <json-c/json.h>

#include <cctype>
#include <cstdio>
#include <memory>

#include "extensions/store/StoreRecords.h"
#include "server/FriendCode.h"

namespace store {
namespace {

using Json = std::unique_ptr<json_object, decltype(&json_object_put)>;
constexpr int kDepth = 6;
constexpr size_t kRowLimit = 100;
// 2^53: up to here a double holds every whole number exactly.
constexpr int64_t kLargest = int64_t(1) << 53;

Json Parse(std::string_view body) {
  Json none(nullptr, json_object_put);
  if (body.size() > kAnswerLimit) return none;
  json_tokener* tokener = json_tokener_new_ex(kDepth);
  if (tokener == nullptr) return none;
  json_object* parsed = json_tokener_parse_ex(tokener, body.data(), static_cast<int>(body.size()));
  // Success alone is not enough, as the tokener stops after the first value: for "{}x" it ends at
  // 2 of 3 bytes, which is refused. Both facts must be read before the tokener is freed.
  const bool whole =
      json_tokener_get_error(tokener) == json_tokener_success && json_tokener_get_parse_end(tokener) == body.size();
  json_tokener_free(tokener);
  // Ownership is taken before the checks, so a valid value that is not an object, such as an
  // array, is still released.
  Json json(parsed, json_object_put);
  if (!whole || !json_object_is_type(parsed, json_type_object)) return none;
  return json;
}

// The pointer is borrowed from the object and lives no longer than it. A missing key and a wrong
// type both give nullptr.
json_object* Member(json_object* object, const char* key, json_type type) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(object, key, &value) || !json_object_is_type(value, type)) return nullptr;
  return value;
}

// A number written as 3.0 parses as a double, so it is refused like a missing one.
std::optional<int64_t> Whole(json_object* object, const char* key, int64_t low) {
  json_object* value = Member(object, key, json_type_int);
  if (value == nullptr) return std::nullopt;
  const int64_t number = json_object_get_int64(value);
  if (number < low || number > kLargest) return std::nullopt;
  return number;
}

// True for empty text; ParseRegistration checks the length of 64 first.
bool IsHex(std::string_view text) {
  for (const char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::optional<Registration> ParseRegistration(std::string_view body) {
  const Json json = Parse(body);
  if (!json) return std::nullopt;
  json_object* token = Member(json.get(), "token", json_type_string);
  json_object* code = Member(json.get(), "friend_code", json_type_string);
  if (token == nullptr || code == nullptr) return std::nullopt;
  Registration r{json_object_get_string(token), FriendCodeOf(json_object_get_string(code))};
  if (r.token.size() != 64 || !IsHex(r.token) || r.friendCode.empty()) return std::nullopt;
  return r;
}

// A reply with success false is refused just like a malformed one, while updated false is a normal
// result: success true, updated false, rank 3 gives {false, 3}.
std::optional<UploadResult> ParseUpload(std::string_view body) {
  const Json json = Parse(body);
  if (!json) return std::nullopt;
  json_object* success = Member(json.get(), "success", json_type_boolean);
  json_object* updated = Member(json.get(), "updated", json_type_boolean);
  const std::optional<int64_t> rank = Whole(json.get(), "rank", 1);
  if (success == nullptr || !json_object_get_boolean(success) || updated == nullptr || !rank) return std::nullopt;
  return UploadResult{json_object_get_boolean(updated) != 0, *rank};
}

// An empty array gives an empty list, distinct from nullopt. More than kRowLimit rows are refused,
// not trimmed.
std::optional<std::vector<Entry>> ParseRows(std::string_view body) {
  const Json json = Parse(body);
  if (!json) return std::nullopt;
  json_object* rows = Member(json.get(), "rows", json_type_array);
  if (rows == nullptr || json_object_array_length(rows) > kRowLimit) return std::nullopt;
  std::vector<Entry> entries;
  for (size_t i = 0; i < json_object_array_length(rows); ++i) {
    json_object* row = json_object_array_get_idx(rows, i);
    if (!json_object_is_type(row, json_type_object)) return std::nullopt;
    json_object* name = Member(row, "name", json_type_string);
    const std::optional<int64_t> rank = Whole(row, "rank", 1), score = Whole(row, "score", 0);
    if (name == nullptr || !rank || !score) return std::nullopt;
    entries.push_back({RowName(json_object_get_string(name)), *rank, *score});
  }
  return entries;
}

std::string EntriesText(const std::vector<Entry>& entries) {
  std::string out = "{\"entries\":[";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i != 0) out += ',';
    out += "{\"name\":" + JsonString(entries[i].name) + ",\"rank\":" + std::to_string(entries[i].rank) +
           ",\"score\":" + std::to_string(entries[i].score) + "}";
  }
  return out + "]}";
}

std::string PathSegment(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The unsigned cast keeps bytes from 0x80 up valid for isalnum and two digits wide in the
    // escape: a slash becomes %2F, and a two-byte character becomes two escapes.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", u);
      out += escaped;
    }
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  // Read as unsigned: with a signed char, bytes from 0x80 up would be negative and fall into the
  // control character branch. Here they pass through unchanged.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The board:: qualifier matters, since without it this would call itself.
std::string FriendCodeOf(std::string_view typed) { return board::FriendCodeOf(typed); }

std::vector<std::string> FriendCodes(std::string_view list) {
  std::vector<std::string> codes;
  size_t at = 0;
  while (at < list.size() && codes.size() < 100) {
    // Without a further separator the piece runs to the end of the list, and at then steps past
    // it, ending the loop. Empty codes are dropped and don't count towards the 100; duplicates
    // stay.
    const size_t end = std::min(list.find_first_of(", ", at), list.size());
    const std::string code = FriendCodeOf(list.substr(at, end - at));
    if (!code.empty()) codes.push_back(code);
    at = end + 1;
  }
  return codes;
}

std::string DisplayName(std::string_view name) {
  std::string kept = RowName(std::string(name));
  size_t points = 0, end = 0;
  for (size_t i = 0; i < kept.size() && points <= 16; ++i) {
    // Continuation bytes (10xxxxxx) are not counted. The 17th character's first byte breaks out
    // before end moves, so the cut falls between characters.
    if ((static_cast<unsigned char>(kept[i]) & 0xC0) != 0x80 && ++points > 16) break;
    end = i + 1;
  }
  kept.resize(end);
  // Trimming follows the cut, so a space left as the 16th character goes too. A name with nothing
  // but spaces, or none at all, becomes "Player".
  const size_t first = kept.find_first_not_of(' '), last = kept.find_last_not_of(' ');
  if (first == std::string::npos) return "Player";
  return kept.substr(first, last - first + 1);
}

bool SafeServiceUrl(std::string_view url) {
  if (url.starts_with("https://")) return url.size() > 8;
  for (const std::string_view local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    if (url.starts_with(local) && (url.size() == local.size() || url[local.size()] == ':' || url[local.size()] == '/')) {
      return true;
    }
  }
  return false;
}

}  // namespace store
