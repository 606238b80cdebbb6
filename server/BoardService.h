// The service's calls, apart from the HTTP library that carries them: each request in, one
// answer out, a JSON body either way. Every request is bounded (its body, the rows it asks for, a
// rate per address and per token) and every refusal is {"error", "message"} with a status a
// client can act on: 400 a bad request, 401 no or an unknown token, 404 no such call or board,
// 413 a body too large, 429 too many requests (with the seconds to wait), 503 the storage failed.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "server/BoardStore.h"
#include "server/RankIndex.h"
#include "server/RateLimit.h"

namespace board {

struct Request {
  std::string method;
  std::string path;  // unescaped, without the query
  std::map<std::string, std::string> query;
  std::string authorization;  // the header as sent
  std::string address;        // the peer's
  std::string body;
  bool bodyTooLarge = false;
};

struct Response {
  int status = 200;
  std::string body;
  int retryAfter = 0;  // seconds, with 429
};

struct Limits {
  size_t bodyBytes = 4096;
  int32_t rows = 100;        // rows of one range download
  int32_t aroundSide = 50;   // rows on either side of the player
  int32_t friends = 100;     // friend codes a player may set
  double addressRate = 20;   // requests a second from one address (bursts of twice as many)
  double tokenRate = 5;      // requests a second with one token
  size_t boards = 16;        // boards the service keeps
};

class BoardService {
 public:
  // Builds the rank index from the storage's rows.
  BoardService(BoardStore& store, const Limits& limits);
  Response Handle(const Request& request);
  const Limits& limits() const { return limits_; }

 private:
  Response Route(const Request& request);
  Response Register(const Request& request);
  Response RenamePlayer(const Request& request, const Player& player);
  Response SetFriends(const Request& request, const Player& player);
  Response PostScore(const Request& request, const std::string& board, const Player& player);
  Response Range(const Request& request, const std::string& board);
  Response Around(const Request& request, const std::string& board, const Player& player);
  Response Friends(const std::string& board, const Player& player);
  int64_t NextTime();

  BoardStore& store_;
  Limits limits_;
  std::mutex mutex_;  // the storage's connection and the index
  RankIndex index_;
  int64_t lastTime_ = 0;
  RateLimit byAddress_;
  RateLimit byToken_;
};

}  // namespace board
