// Requests to a live kvboard in tests: one request with libcurl, its answer's status and JSON
// body (json-c), and the rows of an answer as text.
#pragma once
#include <curl/curl.h>
#include <json-c/json.h>

#include <memory>
#include <string>
#include <string_view>

namespace test_board {

// Call makes one blocking request on a fresh curl handle and gathers status, body and Retry-After
// into an Answer, then parses the body as JSON. The readers of Answer look members up in that
// parsed tree and fall back to a zero, empty or false value when one is absent. RowsText and
// AddPlayer build on both, so a test can compare a board as plain text or set up a scored player
// in one step.
struct Answer {
  long status = 0;
  std::string body;
  std::string retryAfter;
  // Owns the parsed tree, shared by copies of the Answer. Pointers from operator[] are borrowed
  // and last only while one of those copies does.
  std::shared_ptr<json_object> json;
  // A member of the body (null when absent).
  json_object* operator[](const char* key) const {
    json_object* value = nullptr;
    return json && json_object_object_get_ex(json.get(), key, &value) ? value : nullptr;
  }
  // json-c reads a null object as 0, so an absent member and a stored 0 look alike here.
  int64_t Int(const char* key) const { return json_object_get_int64((*this)[key]); }
  std::string Text(const char* key) const {
    const char* text = json_object_get_string((*this)[key]);
    return text != nullptr ? text : "";
  }
  bool Truth(const char* key) const { return json_object_get_boolean((*this)[key]) != 0; }
};

// curl may deliver a body in several pieces, hence the append. Returning any other count than the
// one received would make curl abort the transfer.
inline size_t Collect(char* bytes, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(bytes, size * count);
  return size * count;
}
inline size_t CollectHeader(char* bytes, size_t size, size_t count, void* out) {
  const std::string line(bytes, size * count);
  // The prefix is 12 characters long and the value ends before the carriage return, so
  // "Retry-After: 5" yields " 5", leading space included.
  if (line.rfind("Retry-After:", 0) == 0) *static_cast<std::string*>(out) = line.substr(12, line.find('\r') - 12);
  return size * count;
}

// One request; `token` is sent as the bearer token when not empty.
inline Answer Call(const std::string& base, const char* method, const std::string& path, const std::string& body = {},
                   const std::string& token = {}) {
  Answer answer;
  CURL* curl = curl_easy_init();
  const std::string url = base + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  const std::string authorization = "Authorization: Bearer " + token;
  if (!token.empty()) headers = curl_slist_append(headers, authorization.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // A POST with an empty body still sets the fields, so it goes out with a length of zero. curl
  // keeps only the pointer, so `body` must outlive the perform call.
  if (!body.empty() || std::string_view(method) != "GET") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.retryAfter);
  // Status stays 0 when the transfer fails or times out, which no HTTP answer gives.
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // A body that isn't JSON parses to null, and every member then reads as absent.
  answer.json.reset(json_tokener_parse(answer.body.c_str()), json_object_put);
  return answer;
}

// The rows of an answer as "rank name score" lines.
inline std::string RowsText(const Answer& a) {
  std::string out;
  json_object* rows = a["rows"];
  for (size_t i = 0; rows != nullptr && i < json_object_array_length(rows); ++i) {
    json_object* row = json_object_array_get_idx(rows, i);
    json_object *rank, *name, *score;
    json_object_object_get_ex(row, "rank", &rank);
    json_object_object_get_ex(row, "name", &name);
    json_object_object_get_ex(row, "score", &score);
    out += std::to_string(json_object_get_int64(rank)) + " " + json_object_get_string(name) + " " +
           std::to_string(json_object_get_int64(score)) + "\n";
  }
  return out;
}

struct Player {
  std::string token, code;
};
// A player registered on the service, and their score on a board when `score` is not negative.
inline Player AddPlayer(const std::string& base, const std::string& name, int64_t score = -1,
                        const std::string& board = "B") {
  const Answer a = Call(base, "POST", "/v1/players", "{\"name\":\"" + name + "\"}");
  Player p{a.Text("token"), a.Text("friend_code")};
  // A score of 0 is posted; a failed registration leaves the token empty and posts nothing.
  if (score >= 0 && !p.token.empty()) {
    std::string path;
    // Only spaces are escaped: "My Board" becomes "My%20Board".
    for (const char c : board) path += c == ' ' ? std::string("%20") : std::string(1, c);
    Call(base, "POST", "/v1/boards/" + path + "/scores", "{\"score\":" + std::to_string(score) + "}", p.token);
  }
  return p;
}

}  // namespace test_board
