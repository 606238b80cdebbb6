// The online board's texts: what the service answers, read strictly (json-c with a depth limit,
// every field of its kind and range, at most 100 rows, names as the local board keeps them), and
// the paths and bodies the store sends. An answer that is anything else is refused whole.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct Registration {
  std::string token;       // 64 hexadecimal digits
  std::string friendCode;  // XXXX-XXXX
};
struct UploadResult {
  bool updated = false;
  int64_t rank = 0;
};
struct Entry {
  std::string name;
  int64_t rank = 0;
  int64_t score = 0;
};

constexpr size_t kAnswerLimit = 64 * 1024;  // bytes of an answer the store reads at most

std::optional<Registration> ParseRegistration(std::string_view body);
std::optional<UploadResult> ParseUpload(std::string_view body);
std::optional<std::vector<Entry>> ParseRows(std::string_view body);
// The rows as the game reads them: {"entries":[{"name","rank","score"}]}.
std::string EntriesText(const std::vector<Entry>& entries);

// The text as one path segment, every byte but letters, digits and "-._~" percent-escaped.
std::string PathSegment(std::string_view text);
// A JSON string literal of the text.
std::string JsonString(std::string_view text);
// A friend code as typed in the options (any case, the dash optional), or empty.
std::string FriendCodeOf(std::string_view typed);
// The codes of a list separated by commas or spaces; codes that are not codes are left out.
std::vector<std::string> FriendCodes(std::string_view list);
// A display name as the service takes it: control characters dropped, no space at either end, at
// most 16 characters of UTF-8; "Player" when nothing is left.
std::string DisplayName(std::string_view name);
// Only https, or http to this machine: the token never crosses a network in the clear.
bool SafeServiceUrl(std::string_view url);

}  // namespace store
