// The board's storage behind one interface, so the service runs the same on SQLite (one file,
// the default) and on PostgreSQL (a primary, optionally a read replica for downloads). Every
// query is a prepared statement. A write returns only once it is durable; a failure of the
// storage itself throws StoreError, which the service answers with 503.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace board {

// A row's place in its board: the higher score first, then the earlier time, then the player
// who registered first, so every row has a rank of its own.
struct RankKey {
  int64_t score = 0;
  int64_t time = 0;  // microseconds since 1970, strictly increasing within one service
  int64_t player = 0;
  bool operator==(const RankKey&) const = default;
};
inline bool Before(const RankKey& a, const RankKey& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.time != b.time) return a.time < b.time;
  return a.player < b.player;
}

struct Player {
  int64_t id = 0;
  std::string name;
  std::string friendCode;
};

struct StoredRow {
  RankKey key;
  std::string name;
};

struct Posted {
  bool updated = false;  // the posted score beat the stored one (or there was none)
  RankKey best;          // the row as it stands now
  std::optional<RankKey> previous;  // the row it replaced
};

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;
  // The new player's id; nullopt when the token's hash or the friend code is taken already.
  virtual std::optional<int64_t> AddPlayer(const std::string& tokenHash, const std::string& friendCode,
                                           const std::string& name) = 0;
  virtual std::optional<Player> PlayerByToken(const std::string& tokenHash) = 0;
  virtual void Rename(int64_t player, const std::string& name) = 0;
  // The player's friends become the players of these codes; answers the codes found.
  virtual std::vector<std::string> SetFriends(int64_t player, const std::vector<std::string>& codes) = 0;
  // Keeps the better of the stored and the posted score.
  virtual Posted PostScore(const std::string& board, int64_t player, int64_t score, int64_t time) = 0;
  virtual std::optional<RankKey> ScoreOf(const std::string& board, int64_t player) = 0;
  // Up to `count` rows in the board's order from `from` on (itself included).
  virtual std::vector<StoredRow> RowsFrom(const std::string& board, const RankKey& from, int32_t count) = 0;
  // Up to `count` rows just before `key`, nearest first.
  virtual std::vector<StoredRow> RowsBefore(const std::string& board, const RankKey& key, int32_t count) = 0;
  // The rows of the player and of the player's friends, best first, at most `count`.
  virtual std::vector<StoredRow> FriendRows(const std::string& board, int64_t player, int32_t count) = 0;
  // Every row of every board, for the rank index at start.
  virtual void EachScore(const std::function<void(const std::string& board, const RankKey& key)>& row) = 0;
};

std::unique_ptr<BoardStore> OpenSqliteStore(const std::string& path);
// `readUrl` empty: downloads read the primary too.
std::unique_ptr<BoardStore> OpenPostgresStore(const std::string& url, const std::string& readUrl);

}  // namespace board
