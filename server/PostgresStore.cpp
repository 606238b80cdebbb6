// The board on PostgreSQL through libpq: one connection to the primary for writes and, when a
// read replica is named, one to it for downloads. Statements are prepared once per connection;
// a connection that drops is reset once before the request fails. Commits wait for the primary's
// own durable write (the server's synchronous_commit).
#include <libpq-fe.h>

#include <string>

#include "server/BoardStore.h"

namespace board {
namespace {

// Run at every opening of the primary, which IF NOT EXISTS allows. The UNIQUE columns are what
// AddPlayer's ON CONFLICT reacts to, and the references require a player's row before any friend
// or score row of theirs. scores_order follows the rank order, higher score first, then earlier
// time, then lower player, so the paging queries can walk it in either direction.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  id BIGSERIAL PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  friend_code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS friends(
  player BIGINT NOT NULL REFERENCES players(id),
  friend BIGINT NOT NULL REFERENCES players(id),
  PRIMARY KEY(player, friend));
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player BIGINT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  time BIGINT NOT NULL,
  PRIMARY KEY(board, player));
CREATE INDEX IF NOT EXISTS scores_order ON scores(board, score DESC, time, player);
)";

struct Prepared {
  const char* name;
  const char* text;
  int parameters;
};
// Statements of the primary (all) and of the replica (the reads from kScoreOf on).
enum Query { kAddPlayer, kPlayerByToken, kRename, kClearFriends, kAddFriend, kPostScore, kScoreOf, kRowsFrom,
             kRowsBefore, kFriendRows, kEachScore, kQueryCount };
// A Query value is the index here, so the entries must keep the enum's order. The paging queries
// spell out the rank order: from score 100, time 50, player 7, rows_from takes that row itself,
// then 100/50/9, 100/60/1 and any row of 90, while 100/40/3 belongs to rows_before. The outer
// score test is needed, as the time tests alone would let 120/60/1 into rows_from.
constexpr Prepared kQueries[kQueryCount] = {
    {"add_player", "INSERT INTO players(token_hash, friend_code, name) VALUES($1, $2, $3) ON CONFLICT DO NOTHING "
                   "RETURNING id", 3},
    {"player_by_token", "SELECT id, name, friend_code FROM players WHERE token_hash = $1", 1},
    {"rename", "UPDATE players SET name = $2 WHERE id = $1", 2},
    {"clear_friends", "DELETE FROM friends WHERE player = $1", 1},
    {"add_friend", "INSERT INTO friends(player, friend) SELECT $1, id FROM players WHERE friend_code = $2 "
                   "AND id <> $1 ON CONFLICT DO NOTHING RETURNING friend", 2},
    {"post_score", "INSERT INTO scores(board, player, score, time) VALUES($1, $2, $3, $4) ON CONFLICT(board, player) "
                   "DO UPDATE SET score = excluded.score, time = excluded.time WHERE excluded.score > scores.score "
                   "RETURNING score, time", 4},
    {"score_of", "SELECT score, time FROM scores WHERE board = $1 AND player = $2", 2},
    {"rows_from", "SELECT s.score, s.time, s.player, p.name FROM scores s JOIN players p ON p.id = s.player "
                  "WHERE s.board = $1 AND s.score <= $2 AND (s.score < $2 OR s.time > $3 OR (s.time = $3 AND "
                  "s.player >= $4)) ORDER BY s.score DESC, s.time, s.player LIMIT $5", 5},
    {"rows_before", "SELECT s.score, s.time, s.player, p.name FROM scores s JOIN players p ON p.id = s.player "
                    "WHERE s.board = $1 AND s.score >= $2 AND (s.score > $2 OR s.time < $3 OR (s.time = $3 AND "
                    "s.player < $4)) ORDER BY s.score, s.time DESC, s.player DESC LIMIT $5", 5},
    {"friend_rows", "SELECT s.score, s.time, s.player, p.name FROM scores s JOIN players p ON p.id = s.player "
                    "JOIN (SELECT $2::bigint AS id UNION SELECT friend FROM friends WHERE player = $2) f ON s.player = f.id "
                    "WHERE s.board = $1 ORDER BY s.score DESC, s.time, s.player LIMIT $3", 3},
    {"each_score", "SELECT board, score, time, player FROM scores", 0},
};
// Everything from here to kQueryCount is prepared on a replica too, so a new write statement
// belongs before kScoreOf.
constexpr int kFirstRead = kScoreOf;

// A query's result, cleared when it goes.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  Result(Result&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
  Result(const Result&) = delete;
  ~Result() { PQclear(r_); }
  int Rows() const { return PQntuples(r_); }
  std::string String(int row, int column) const { return PQgetvalue(r_, row, column); }
  // std::stoll throws on empty text, which is how libpq shows a NULL, so this suits only columns
  // that cannot be NULL, as those read here are.
  int64_t Int(int row, int column) const { return std::stoll(PQgetvalue(r_, row, column)); }

 private:
  PGresult* r_;
};

// Owns one libpq connection with its prepared statements. There is no lock here and libpq lets one
// thread at a time use a connection, so callers have to take turns.
class Connection {
 public:
  Connection(const std::string& url, bool primary) : url_(url), primary_(primary) { Open(); }
  ~Connection() { PQfinish(c_); }

  // Runs a prepared statement with its parameters as text; a dropped connection is reset and the
  // statement tried once more.
  Result Run(Query query, std::initializer_list<std::string> values) {
    for (int attempt = 0;; ++attempt) {
      const char* texts[8] = {};
      int i = 0;
      for (const std::string& v : values) texts[i++] = v.c_str();
      PGresult* r = PQexecPrepared(c_, kQueries[query].name, i, texts, nullptr, nullptr, 0);
      const ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(r);
      const std::string reason = PQresultErrorMessage(r);
      PQclear(r);
      // Only a lost connection earns a second attempt; an error on a live one, such as a broken
      // constraint, throws at once. Prepared statements live in the server's session, so after a
      // reset they have to be prepared again before the loop goes on.
      if (attempt == 0 && PQstatus(c_) == CONNECTION_BAD) {
        PQreset(c_);
        if (PQstatus(c_) == CONNECTION_OK && Prepare()) continue;
      }
      throw StoreError("PostgreSQL: " + reason);
    }
  }
  void Exec(const char* text) {
    // The outcome is ignored: SetFriends uses this for a ROLLBACK while another error is already
    // on its way.
    Result r(PQexec(c_, text));
    (void)r;
  }
  bool ExecChecked(const char* text) {
    PGresult* r = PQexec(c_, text);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) error_ = PQresultErrorMessage(r);
    PQclear(r);
    return ok;
  }
  const std::string& Error() const { return error_; }

 private:
  void Open() {
    c_ = PQconnectdb(url_.c_str());
    if (PQstatus(c_) != CONNECTION_OK) throw StoreError("PostgreSQL: cannot connect: " + std::string(PQerrorMessage(c_)));
    if (primary_) {
      PGresult* r = PQexec(c_, "SET client_min_messages = warning");
      PQclear(r);
      // The tables must exist before Prepare, since the server checks a statement's tables when it
      // is prepared. A replica receives them from its primary.
      if (!ExecChecked(kSchema)) throw StoreError("PostgreSQL: cannot set up the tables: " + error_);
    }
    if (!Prepare()) throw StoreError("PostgreSQL: cannot prepare a statement: " + error_);
  }
  bool Prepare() {
    for (int i = primary_ ? 0 : kFirstRead; i < kQueryCount; ++i) {
      PGresult* r = PQprepare(c_, kQueries[i].name, kQueries[i].text, kQueries[i].parameters, nullptr);
      const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      if (!ok) error_ = PQresultErrorMessage(r);
      PQclear(r);
      if (!ok) return false;
    }
    return true;
  }

  std::string url_;
  bool primary_;
  PGconn* c_ = nullptr;
  std::string error_;
};

std::string Text(int64_t value) { return std::to_string(value); }

std::vector<StoredRow> RowsOf(const Result& r) {
  std::vector<StoredRow> rows;
  rows.reserve(static_cast<size_t>(r.Rows()));
  for (int i = 0; i < r.Rows(); ++i) rows.push_back({{r.Int(i, 0), r.Int(i, 1), r.Int(i, 2)}, r.String(i, 3)});
  return rows;
}

class PostgresStore final : public BoardStore {
 public:
  PostgresStore(const std::string& url, const std::string& readUrl) : primary_(url, true) {
    if (!readUrl.empty()) replica_ = std::make_unique<Connection>(readUrl, false);
  }

  std::optional<int64_t> AddPlayer(const std::string& tokenHash, const std::string& friendCode,
                                   const std::string& name) override {
    const Result r = primary_.Run(kAddPlayer, {tokenHash, friendCode, name});
    // ON CONFLICT DO NOTHING returns no row when the token hash or the friend code is taken, and
    // nothing is stored.
    if (r.Rows() == 0) return std::nullopt;
    return r.Int(0, 0);
  }
  std::optional<Player> PlayerByToken(const std::string& tokenHash) override {
    const Result r = primary_.Run(kPlayerByToken, {tokenHash});
    if (r.Rows() == 0) return std::nullopt;
    return Player{r.Int(0, 0), r.String(0, 1), r.String(0, 2)};
  }
  void Rename(int64_t player, const std::string& name) override { primary_.Run(kRename, {Text(player), name}); }
  std::vector<std::string> SetFriends(int64_t player, const std::vector<std::string>& codes) override {
    // Without this BEGIN the delete would be committed by itself, and readers could see an empty
    // list before the inserts.
    if (!primary_.ExecChecked("BEGIN")) throw StoreError("PostgreSQL: " + primary_.Error());
    try {
      primary_.Run(kClearFriends, {Text(player)});
      std::vector<std::string> found;
      for (const std::string& code : codes) {
        // A row comes back only for a friend really added: an unknown code, the player's own code
        // and the second of two equal codes yield none, so they are missing from the returned
        // list.
        if (primary_.Run(kAddFriend, {Text(player), code}).Rows() > 0) found.push_back(code);
      }
      if (!primary_.ExecChecked("COMMIT")) throw StoreError("PostgreSQL: " + primary_.Error());
      return found;
    } catch (...) {
      // After a failed statement PostgreSQL refuses further work in the transaction until it is
      // rolled back. Exec does not throw for a failed ROLLBACK, so the first error is the one that
      // leaves.
      primary_.Exec("ROLLBACK");
      throw;
    }
  }
  // One statement, one commit: the upsert keeps the better score.
  Posted PostScore(const std::string& board, int64_t player, int64_t score, int64_t time) override {
    Posted posted;
    posted.previous = Score(primary_, board, player);
    const Result r = primary_.Run(kPostScore, {board, Text(player), Text(score), Text(time)});
    posted.updated = r.Rows() > 0;
    // With 500 stored, posting 650 returns the new row and updated is true; posting 400 or 500
    // returns none, so best is the previous key and an equal score keeps its stored time.
    posted.best = posted.updated ? RankKey{r.Int(0, 0), r.Int(0, 1), player} : posted.previous.value_or(RankKey{});
    return posted;
  }
  std::optional<RankKey> ScoreOf(const std::string& board, int64_t player) override {
    return Score(primary_, board, player);
  }
  std::vector<StoredRow> RowsFrom(const std::string& board, const RankKey& from, int32_t count) override {
    return RowsOf(Reader().Run(kRowsFrom, {board, Text(from.score), Text(from.time), Text(from.player), Text(count)}));
  }
  std::vector<StoredRow> RowsBefore(const std::string& board, const RankKey& key, int32_t count) override {
    // The key itself is left out and the nearest row comes first, so the rows run from worse to
    // better.
    return RowsOf(Reader().Run(kRowsBefore, {board, Text(key.score), Text(key.time), Text(key.player), Text(count)}));
  }
  std::vector<StoredRow> FriendRows(const std::string& board, int64_t player, int32_t count) override {
    return RowsOf(Reader().Run(kFriendRows, {board, Text(player), Text(count)}));
  }
  // From the primary: the ranks are the primary's.
  void EachScore(const std::function<void(const std::string&, const RankKey&)>& row) override {
    // libpq gathers the whole table in memory before the first callback, and the rows come in no
    // set order.
    const Result r = primary_.Run(kEachScore, {});
    for (int i = 0; i < r.Rows(); ++i) row(r.String(i, 0), {r.Int(i, 1), r.Int(i, 2), r.Int(i, 3)});
  }

 private:
  static std::optional<RankKey> Score(Connection& c, const std::string& board, int64_t player) {
    const Result r = c.Run(kScoreOf, {board, Text(player)});
    if (r.Rows() == 0) return std::nullopt;
    return RankKey{r.Int(0, 0), r.Int(0, 1), player};
  }
  // A replica can trail the primary, so rows read through here may lack the latest posts.
  Connection& Reader() { return replica_ ? *replica_ : primary_; }

  Connection primary_;
  std::unique_ptr<Connection> replica_;
};

}  // namespace

std::unique_ptr<BoardStore> OpenPostgresStore(const std::string& url, const std::string& readUrl) {
  return std::make_unique<PostgresStore>(url, readUrl);
}

}  // namespace board
