/*
 * Turns each request into one JSON answer, joining the storage, which holds the rows, with an
 * in-memory index that knows their ranks. Handle applies the size and rate limits, then Route
 * finds the call, takes the lock, looks up the player where one is needed and passes both to the
 * method for that call. A posted score goes to the storage first and then to the index, and the
 * reading calls pair rows from the one with ranks from the other. One mutex covers both, so a call
 * doesn't see a score between the two steps. A StoreError thrown anywhere below Route becomes a
 * 503 in Handle.
 */
#include "server/BoardService.h"

#include <json-c/json.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "server/Accounts.h"
#include "server/FriendCode.h"

namespace board {
namespace {

constexpr int64_t kLargestScore = int64_t(1) << 53;  // exact in a client's double
// Draws of a token and code in one registration before it gives up with a 503.
constexpr int kNewCodeTries = 8;

// Wall clock time, which can be set back while the service runs; NextTime makes up for that where
// order matters.
int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

using Json = std::unique_ptr<json_object, decltype(&json_object_put)>;
// The pointer owns the whole tree: json_object_object_add hands a child to its parent, so only the
// root is released, and a child must not be released separately.
Json Object() { return Json(json_object_new_object(), json_object_put); }
std::string Text(const Json& json) {
  return json_object_to_json_string_ext(json.get(), JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
}

Response Error(int status, const char* error, const std::string& message, int retryAfter = 0) {
  Json body = Object();
  json_object_object_add(body.get(), "error", json_object_new_string(error));
  json_object_object_add(body.get(), "message", json_object_new_string(message.c_str()));
  return {status, Text(body), retryAfter};
}
Response BadRequest(const std::string& message) { return Error(400, "bad_request", message); }
Response NotFound() { return Error(404, "not_found", "no such call"); }

// The body as a JSON object, or nullopt with the refusal in `refusal`.
Json ParseBody(const Request& request, Response* refusal) {
  Json none(nullptr, json_object_put);
  // The 8 limits how deeply the body may nest; a deeper one ends in a parse error and is refused
  // like other malformed text.
  json_tokener* tokener = json_tokener_new_ex(8);
  if (tokener == nullptr) {
    *refusal = Error(503, "unavailable", "out of memory");
    return none;
  }
  json_object* parsed = json_tokener_parse_ex(tokener, request.body.data(), static_cast<int>(request.body.size()));
  // Both values are read before the tokener is freed. A body that breaks off leaves the tokener
  // waiting for more rather than at success, and one with other text after the object ends the
  // parse before the last byte.
  const bool whole = json_tokener_get_error(tokener) == json_tokener_success &&
                     json_tokener_get_parse_end(tokener) == request.body.size();
  json_tokener_free(tokener);
  // Takes ownership before the checks, so a valid value of the wrong type, such as an array, is
  // released on the refusal path too.
  Json json(parsed, json_object_put);
  if (!whole || !json_object_is_type(parsed, json_type_object)) {
    *refusal = BadRequest("the body is not a JSON object");
    return none;
  }
  return json;
}

std::optional<std::string> StringField(json_object* object, const char* key) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(object, key, &value) || !json_object_is_type(value, json_type_string)) return {};
  return std::string(json_object_get_string(value), static_cast<size_t>(json_object_get_string_len(value)));
}

// A query's whole number within [low, high], `fallback` when the key is absent.
std::optional<int64_t> QueryNumber(const Request& request, const char* key, int64_t fallback, int64_t low,
                                   int64_t high) {
  const auto at = request.query.find(key);
  // The fallback is returned without the range check, so a caller must pass one that fits its own
  // limits.
  if (at == request.query.end()) return fallback;
  int64_t value = 0;
  const std::string& text = at->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12a" is caught by `end` and a
  // number too large for 64 bits by `error`.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// The parts are views into the path, so the request must outlive them. Empty parts are dropped:
// "/v1//players/" gives "v1" and "players".
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const size_t end = std::min(path.find('/'), path.size());
    parts.push_back(path.substr(0, end));
    path.remove_prefix(end);
  }
  return parts;
}

// The bearer token of the header, empty without one.
std::string BearerToken(const std::string& header) {
  constexpr std::string_view kScheme = "Bearer ";
  // The `<=` makes a header with the scheme and nothing after it count as no token. The scheme is
  // matched with its exact case.
  if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0) return {};
  return header.substr(kScheme.size());
}

// The row is borrowed: the vector it points into must stay alive and unchanged in size until
// RowsAnswer has built the text.
struct RankedRow {
  int64_t rank;
  const StoredRow* row;
};

Response RowsAnswer(const std::vector<RankedRow>& rows, int64_t total) {
  Json body = Object();
  json_object* list = json_object_new_array_ext(static_cast<int>(rows.size()));
  for (const RankedRow& r : rows) {
    json_object* row = json_object_new_object();
    json_object_object_add(row, "rank", json_object_new_int64(r.rank));
    json_object_object_add(row, "name", json_object_new_string_len(r.row->name.data(), static_cast<int>(r.row->name.size())));
    json_object_object_add(row, "score", json_object_new_int64(r.row->key.score));
    // Stored times are in microseconds and clients get whole seconds, so two rows may show the
    // same time and still have a fixed order.
    json_object_object_add(row, "time", json_object_new_int64(r.row->key.time / 1000000));
    json_object_array_add(list, row);
  }
  json_object_object_add(body.get(), "rows", list);
  // The size of the whole board, not of this list, so a client can tell how many ranks there are.
  json_object_object_add(body.get(), "total", json_object_new_int64(total));
  return {200, Text(body)};
}

}  // namespace

BoardService::BoardService(BoardStore& store, const Limits& limits)
    : store_(store), limits_(limits), byAddress_(limits.addressRate), byToken_(limits.tokenRate) {
  // Besides filling the index, this finds the latest stored time, so that NextTime goes on above
  // it after a restart even if the clock is now behind.
  store_.EachScore([&](const std::string& board, const RankKey& key) {
    index_.Insert(board, key);
    lastTime_ = std::max(lastTime_, key.time);
  });
}

// The caller must hold mutex_. If the last time was 1005 and the clock says 1000, the result is
// 1006, so equal scores still rank in the order they were posted.
int64_t BoardService::NextTime() {
  lastTime_ = std::max(NowMicros(), lastTime_ + 1);
  return lastTime_;
}

Response BoardService::Handle(const Request& request) {
  // Checked before the limiters, so an oversized request uses up none of the address's or token's
  // allowance.
  if (request.bodyTooLarge) {
    return Error(413, "too_large", "the body is over " + std::to_string(limits_.bodyBytes) + " bytes");
  }
  const int64_t now = NowMicros();
  if (const int wait = byAddress_.Take(request.address, now); wait > 0) {
    return Error(429, "rate_limited", "too many requests from this address", wait);
  }
  const std::string token = BearerToken(request.authorization);
  if (!token.empty()) {
    // The limiter is keyed by the hash, so it isn't handed the token itself. This runs before the
    // token is looked up, so unknown tokens are limited as well.
    if (const int wait = byToken_.Take(TokenHash(token), now); wait > 0) {
      return Error(429, "rate_limited", "too many requests with this token", wait);
    }
  }
  try {
    return Route(request);
  } catch (const StoreError& error) {
    // The storage's own message goes to the log only; the client gets a fixed text and a wait of 5
    // seconds.
    std::fprintf(stderr, "kvboard: %s\n", error.what());
    return Error(503, "unavailable", "the board's storage is unavailable; try again later", 5);
  }
}

Response BoardService::Route(const Request& request) {
  const std::vector<std::string_view> parts = Split(request.path);
  if (parts.size() < 2 || parts[0] != "v1") return NotFound();
  const std::string_view& method = request.method;
  // Register has to be called before the lock below, because it locks mutex_ itself and a
  // std::mutex can't be locked twice by one thread.
  if (parts[1] == "players" && parts.size() == 2) return method == "POST" ? Register(request) : NotFound();

  // Matches /v1/players/me and /v1/players/me/<call>; board calls are /v1/boards/<name>/<call>.
  const bool playerCall = parts[1] == "players" && parts.size() >= 3 && parts[2] == "me" && parts.size() <= 4;
  const bool boardCall = parts[1] == "boards" && parts.size() == 4;
  if (!playerCall && !boardCall) return NotFound();
  const std::string_view call = parts.back();
  // Of the board calls that exist, only "rows" is open to a client without a token. An unknown
  // call isn't listed either, so it ends in 404 rather than 401.
  const bool needsPlayer = playerCall || call == "scores" || call == "around" || call == "friends";

  // Held until the answer is built, through the storage calls and the index lookups, so ranks and
  // rows belong together. The methods called below rely on it and must not lock again.
  std::lock_guard lock(mutex_);
  std::optional<Player> player;
  if (needsPlayer) {
    const std::string token = BearerToken(request.authorization);
    if (token.empty()) return Error(401, "unauthorized", "this call needs the player's token");
    player = store_.PlayerByToken(TokenHash(token));
    if (!player) return Error(401, "unauthorized", "the token is not known here; register again");
  }
  if (playerCall) {
    if (method != "PUT") return NotFound();
    if (parts.size() == 3) return RenamePlayer(request, *player);
    return call == "friends" ? SetFriends(request, *player) : NotFound();
  }
  const std::string board(parts[2]);
  if (!ValidBoardName(board) || board.find('/') != std::string::npos) return BadRequest("the board's name is not valid");
  if (call == "scores" && method == "POST") return PostScore(request, board, *player);
  if (method != "GET") return NotFound();
  if (call == "rows") return Range(request, board);
  if (call == "around") return Around(request, board, *player);
  if (call == "friends") return Friends(board, *player);
  return NotFound();
}

// The display name a request's body carries, checked; otherwise the refusal to answer with.
static std::optional<std::string> NameOf(const Request& request, Response* refusal) {
  const Json body = ParseBody(request, refusal);
  if (!body) return std::nullopt;
  // A missing name and one that isn't a string both come back as nullopt and get the same refusal
  // as an invalid one.
  std::optional<std::string> name = StringField(body.get(), "name");
  if (!name || !ValidName(*name)) {
    *refusal = BadRequest("\"name\" must be 1 to 16 characters of UTF-8, no control characters, no space at either end");
    return std::nullopt;
  }
  return name;
}

Response BoardService::Register(const Request& request) {
  Response refusal;
  // The body is parsed and checked before the lock is taken, so a bad registration doesn't hold up
  // other calls.
  const std::optional<std::string> name = NameOf(request, &refusal);
  if (!name) return refusal;
  std::lock_guard lock(mutex_);
  for (int attempt = 0; attempt < kNewCodeTries; ++attempt) {
    // Both are drawn afresh on each try, since AddPlayer doesn't say which was taken. Only the
    // hash is stored, so this answer is the one chance to give the player the token.
    const std::string token = NewToken(), code = NewFriendCode();
    if (!store_.AddPlayer(TokenHash(token), code, *name)) continue;  // a code taken already: draw again
    Json answer = Object();
    json_object_object_add(answer.get(), "token", json_object_new_string(token.c_str()));
    json_object_object_add(answer.get(), "friend_code", json_object_new_string(code.c_str()));
    json_object_object_add(answer.get(), "name", json_object_new_string(name->c_str()));
    return {201, Text(answer)};
  }
  return Error(503, "unavailable", "no free friend code was found; try again", 1);
}

Response BoardService::RenamePlayer(const Request& request, const Player& player) {
  Response refusal;
  const std::optional<std::string> name = NameOf(request, &refusal);
  if (!name) return refusal;
  store_.Rename(player.id, *name);
  // `player` was loaded before the change and still holds the old name, so the answer takes the
  // new one from the request.
  Json answer = Object();
  json_object_object_add(answer.get(), "name", json_object_new_string(name->c_str()));
  json_object_object_add(answer.get(), "friend_code", json_object_new_string(player.friendCode.c_str()));
  return {200, Text(answer)};
}

// The list replaces the player's earlier friends rather than adding to them, so an empty one is
// valid and is passed on as such.
Response BoardService::SetFriends(const Request& request, const Player& player) {
  Response refusal;
  const Json body = ParseBody(request, &refusal);
  if (!body) return refusal;
  json_object* list = nullptr;
  if (!json_object_object_get_ex(body.get(), "codes", &list) || !json_object_is_type(list, json_type_array)) {
    return BadRequest("\"codes\" must be a list of friend codes");
  }
  const size_t count = json_object_array_length(list);
  // Counts the entries as sent, before repeats are dropped.
  if (count > static_cast<size_t>(limits_.friends)) {
    return BadRequest("at most " + std::to_string(limits_.friends) + " friend codes");
  }
  std::vector<std::string> codes;
  for (size_t i = 0; i < count; ++i) {
    json_object* item = json_object_array_get_idx(list, i);
    // Brings each code to its shown form, so "abcd2345" and "ABCD-2345" both become "ABCD-2345"
    // and count once. An entry that is no code refuses the whole list before anything is stored.
    const std::string code =
        json_object_is_type(item, json_type_string) ? FriendCodeOf(json_object_get_string(item)) : std::string();
    if (code.empty()) return BadRequest("\"codes\" holds something that is not a friend code");
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  const std::vector<std::string> found = store_.SetFriends(player.id, codes);
  Json answer = Object();
  json_object* known = json_object_new_array();
  json_object* unknown = json_object_new_array();
  for (const std::string& code : codes) {
    // A well-formed code that belongs to nobody isn't an error; it is listed under "unknown" while
    // the others are set.
    const bool isKnown = std::find(found.begin(), found.end(), code) != found.end();
    json_object_array_add(isKnown ? known : unknown, json_object_new_string(code.c_str()));
  }
  json_object_object_add(answer.get(), "friends", known);
  json_object_object_add(answer.get(), "unknown", unknown);
  return {200, Text(answer)};
}

Response BoardService::PostScore(const Request& request, const std::string& board, const Player& player) {
  Response refusal;
  const Json body = ParseBody(request, &refusal);
  if (!body) return refusal;
  json_object* value = nullptr;
  // Only a JSON integer passes: 12.0 and "12" are refused. The type is checked first because
  // json_object_get_int64 would convert other types.
  if (!json_object_object_get_ex(body.get(), "score", &value) || !json_object_is_type(value, json_type_int) ||
      json_object_get_int64(value) < 0 || json_object_get_int64(value) > kLargestScore) {
    return BadRequest("\"score\" must be a whole number from 0 to 2^53");
  }
  // A board comes into being with its first score, so the limit is applied before the write. With
  // 16 boards kept, a 17th name is refused, while the existing 16 still take scores.
  if (!index_.HasBoard(board) && index_.Boards() >= limits_.boards) {
    return Error(404, "not_found", "no such board, and no room for another");
  }
  const int64_t score = json_object_get_int64(value);
  // The storage goes first: if it throws, the index has not been touched.
  const Posted posted = store_.PostScore(board, player.id, score, NextTime());
  if (posted.updated) {
    // The index is keyed by the full score, time and player, so the old key has to be removed for
    // the player to keep a single row. A score that didn't beat the stored one leaves the index
    // alone.
    if (posted.previous) index_.Erase(board, *posted.previous);
    index_.Insert(board, posted.best);
  }
  Json answer = Object();
  json_object_object_add(answer.get(), "success", json_object_new_boolean(1));
  json_object_object_add(answer.get(), "updated", json_object_new_boolean(posted.updated));
  // This is the score just posted, but the rank below belongs to the best one. Posting 300 over a
  // stored 500 answers updated false, score 300 and the rank of the 500.
  json_object_object_add(answer.get(), "score", json_object_new_int64(score));
  json_object_object_add(answer.get(), "rank", json_object_new_int64(index_.RankOf(board, posted.best)));
  return {200, Text(answer)};
}

Response BoardService::Range(const Request& request, const std::string& board) {
  // The upper bound leaves room for `*from + limits_.rows - 1` below without overflow.
  const std::optional<int64_t> from = QueryNumber(request, "from", 1, 1, INT64_MAX - limits_.rows);
  if (!from) return BadRequest("\"from\" must be a rank from 1");
  // Both ends are included, so from=11 without "to" means ranks 11 to 20, and with a limit of 100
  // rows "to" may go up to 110.
  const std::optional<int64_t> to = QueryNumber(request, "to", *from + 9, *from, *from + limits_.rows - 1);
  if (!to) return BadRequest("\"to\" must be a rank from \"from\", at most " + std::to_string(limits_.rows) + " rows");
  std::vector<StoredRow> rows;
  // The index turns the rank into a key and the storage reads on from that key. Without a key for
  // the rank, the answer is a 200 with no rows and the board's total.
  if (const std::optional<RankKey> first = index_.KeyAt(board, *from)) {
    rows = store_.RowsFrom(board, *first, static_cast<int32_t>(*to - *from + 1));
  }
  std::vector<RankedRow> ranked;
  // Ranks are simply counted on from the first, which relies on the storage returning rows in the
  // same order as the index.
  for (size_t i = 0; i < rows.size(); ++i) ranked.push_back({*from + static_cast<int64_t>(i), &rows[i]});
  return RowsAnswer(ranked, index_.Total(board));
}

Response BoardService::Around(const Request& request, const std::string& board, const Player& player) {
  const std::optional<int64_t> before = QueryNumber(request, "before", 3, 0, limits_.aroundSide);
  const std::optional<int64_t> after = QueryNumber(request, "after", 3, 0, limits_.aroundSide);
  if (!before || !after) return BadRequest("\"before\" and \"after\" must be 0 to " + std::to_string(limits_.aroundSide));
  const std::optional<RankKey> own = store_.ScoreOf(board, player.id);
  // A player without a score on this board gets an empty list and the total, not an error.
  if (!own) return RowsAnswer({}, index_.Total(board));
  const int64_t rank = index_.RankOf(board, *own);
  std::vector<StoredRow> above = store_.RowsBefore(board, *own, static_cast<int32_t>(*before));
  // RowsFrom includes the player's own row, hence the one extra; RowsBefore leaves it out, so it
  // appears once.
  const std::vector<StoredRow> below = store_.RowsFrom(board, *own, static_cast<int32_t>(*after + 1));
  // RowsBefore gives the nearest row first and the answer runs best first. This must come before
  // pointers into `above` are taken, as it moves the rows.
  std::reverse(above.begin(), above.end());
  std::vector<RankedRow> ranked;
  // Uses the rows found, not the number asked for. At rank 10 with three rows above, they get 7, 8
  // and 9; at rank 2 with before=3 only one exists, and it gets 1.
  const int64_t first = rank - static_cast<int64_t>(above.size());
  for (size_t i = 0; i < above.size(); ++i) ranked.push_back({first + static_cast<int64_t>(i), &above[i]});
  for (size_t i = 0; i < below.size(); ++i) ranked.push_back({rank + static_cast<int64_t>(i), &below[i]});
  return RowsAnswer(ranked, index_.Total(board));
}

Response BoardService::Friends(const std::string& board, const Player& player) {
  // One more than the friend limit, to leave room for the player's own row.
  const std::vector<StoredRow> rows = store_.FriendRows(board, player.id, limits_.friends + 1);
  std::vector<RankedRow> ranked;
  // Each rank is looked up separately because these rows needn't be neighbours: the list may show
  // ranks 3, 17 and 40, places in the whole board and not among friends.
  for (const StoredRow& row : rows) ranked.push_back({index_.RankOf(board, row.key), &row});
  return RowsAnswer(ranked, index_.Total(board));
}

}  // namespace board
