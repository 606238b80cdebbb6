// The board in one SQLite file: WAL journal with synchronous=FULL, so a commit is on the disk
// before the service answers; statements prepared once at open.
#include <sqlite3.h>

#include <cassert>

#include "server/BoardStore.h"

namespace board {
namespace {

// Run on every open: foreign_keys and synchronous apply to the connection, not the file, so they
// must be set each time. WITHOUT ROWID stores friends and scores in the order of their primary
// keys, so a lookup by board and player goes straight to the row, and scores_order serves the
// paging queries by rank.
constexpr const char* kSchema = R"(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=FULL;
PRAGMA foreign_keys=ON;
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  friend_code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS friends(
  player INTEGER NOT NULL REFERENCES players(id),
  friend INTEGER NOT NULL REFERENCES players(id),
  PRIMARY KEY(player, friend)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  time INTEGER NOT NULL,
  PRIMARY KEY(board, player)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_order ON scores(board, score DESC, time, player);
)";

// Statements by purpose; their texts in the same order.
enum Query {
  kAddPlayer, kPlayerByToken, kRename, kClearFriends, kAddFriend, kPostScore, kScoreOf,
  kRowsFrom, kRowsBefore, kFriendRows, kEachScore, kBegin, kCommit, kRollback, kQueryCount
};
// The friend query puts the player and their friends first and uses CROSS JOIN, which makes SQLite
// keep that order: it looks up one score per friend rather than scanning the board. UNION drops a
// duplicate id. In the paging queries the outer score test is needed, since a later time alone
// would also let better scores into the rows from a key.
constexpr const char* kQueries[kQueryCount] = {
    "INSERT INTO players(token_hash, friend_code, name) VALUES(?1, ?2, ?3) ON CONFLICT DO NOTHING RETURNING id",
    "SELECT id, name, friend_code FROM players WHERE token_hash = ?1",
    "UPDATE players SET name = ?2 WHERE id = ?1",
    "DELETE FROM friends WHERE player = ?1",
    "INSERT INTO friends(player, friend) SELECT ?1, id FROM players WHERE friend_code = ?2 AND id <> ?1 "
    "ON CONFLICT DO NOTHING RETURNING friend",
    "INSERT INTO scores(board, player, score, time) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(board, player) DO UPDATE "
    "SET score = excluded.score, time = excluded.time WHERE excluded.score > scores.score RETURNING score, time",
    "SELECT score, time FROM scores WHERE board = ?1 AND player = ?2",
    "SELECT s.score, s.time, s.player, p.name FROM scores s JOIN players p ON p.id = s.player "
    "WHERE s.board = ?1 AND s.score <= ?2 AND (s.score < ?2 OR s.time > ?3 OR (s.time = ?3 AND s.player >= ?4)) "
    "ORDER BY s.score DESC, s.time, s.player LIMIT ?5",
    "SELECT s.score, s.time, s.player, p.name FROM scores s JOIN players p ON p.id = s.player "
    "WHERE s.board = ?1 AND s.score >= ?2 AND (s.score > ?2 OR s.time < ?3 OR (s.time = ?3 AND s.player < ?4)) "
    "ORDER BY s.score, s.time DESC, s.player DESC LIMIT ?5",
    "SELECT s.score, s.time, s.player, p.name FROM (SELECT ?2 AS id UNION SELECT friend FROM friends WHERE player = ?2) f "
    "CROSS JOIN scores s ON s.board = ?1 AND s.player = f.id JOIN players p ON p.id = s.player "
    "ORDER BY s.score DESC, s.time, s.player LIMIT ?3",
    "SELECT board, score, time, player FROM scores",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

class SqliteStore final : public BoardStore {
 public:
  explicit SqliteStore(const std::string& path) {
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so callers must not use
    // the store from two threads at once.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      Fail("cannot open " + path);
    }
    // Waits up to five seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    char* error = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string reason = error != nullptr ? error : "?";
      sqlite3_free(error);
      Fail("cannot set up " + path + ": " + reason);
    }
    // Comes after the schema, because preparing a statement looks up its tables.
    for (int i = 0; i < kQueryCount; ++i) {
      if (sqlite3_prepare_v3(db_, kQueries[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) != SQLITE_OK) {
        Fail(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
      }
    }
  }
  ~SqliteStore() override {
    // Statements go first: sqlite3_close refuses a connection that still has some.
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  std::optional<int64_t> AddPlayer(const std::string& tokenHash, const std::string& friendCode,
                                   const std::string& name) override {
    Statement s(*this, kAddPlayer);
    s.Text(1, tokenHash).Text(2, friendCode).Text(3, name);
    // No row means that the token hash or the friend code was already there, and nothing was
    // inserted.
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
  }
  std::optional<Player> PlayerByToken(const std::string& tokenHash) override {
    Statement s(*this, kPlayerByToken);
    s.Text(1, tokenHash);
    if (!s.Step()) return std::nullopt;
    return Player{s.Int(0), s.String(1), s.String(2)};
  }
  void Rename(int64_t player, const std::string& name) override {
    Statement s(*this, kRename);
    s.Int(1, player).Text(2, name);
    s.Step();
  }
  std::vector<std::string> SetFriends(int64_t player, const std::vector<std::string>& codes) override {
    // From here to Commit the delete and the inserts are one change; an exception in between
    // brings the old list back through t's destructor.
    Transaction t(*this);
    {
      Statement clear(*this, kClearFriends);
      clear.Int(1, player);
      clear.Step();
    }
    std::vector<std::string> found;
    for (const std::string& code : codes) {
      Statement add(*this, kAddFriend);
      add.Int(1, player).Text(2, code);
      // With codes A, A and the player's own, just the first A returns a row, so the result is one
      // A; an unknown code returns none either.
      if (add.Step()) found.push_back(code);
    }
    t.Commit();
    return found;
  }
  Posted PostScore(const std::string& board, int64_t player, int64_t score, int64_t time) override {
    // BEGIN IMMEDIATE takes the write lock now, so the score read next cannot change before the
    // upsert.
    Transaction t(*this);
    Posted posted;
    posted.previous = ScoreOf(board, player);
    {
      // The inner scope resets s before Commit, as SQLite refuses a COMMIT while a statement is
      // still writing, and RETURNING leaves this one waiting on its row.
      Statement s(*this, kPostScore);
      s.Text(1, board).Int(2, player).Int(3, score).Int(4, time);
      posted.updated = s.Step();
      if (posted.updated) posted.best = {s.Int(0), s.Int(1), player};
    }
    // The upsert is skipped only when a stored score is as good or better, so previous has a value
    // here. Posting 400 over 500 gives 500 back, and t rolls back, having nothing to keep.
    if (!posted.updated) posted.best = *posted.previous;
    if (posted.updated) t.Commit();
    return posted;
  }
  std::optional<RankKey> ScoreOf(const std::string& board, int64_t player) override {
    Statement s(*this, kScoreOf);
    s.Text(1, board).Int(2, player);
    if (!s.Step()) return std::nullopt;
    return RankKey{s.Int(0), s.Int(1), player};
  }
  std::vector<StoredRow> RowsFrom(const std::string& board, const RankKey& from, int32_t count) override {
    return Rows(kRowsFrom, board, from, count);
  }
  std::vector<StoredRow> RowsBefore(const std::string& board, const RankKey& key, int32_t count) override {
    return Rows(kRowsBefore, board, key, count);
  }
  std::vector<StoredRow> FriendRows(const std::string& board, int64_t player, int32_t count) override {
    Statement s(*this, kFriendRows);
    s.Text(1, board).Int(2, player).Int(3, count);
    return s.Rows();
  }
  void EachScore(const std::function<void(const std::string&, const RankKey&)>& row) override {
    Statement s(*this, kEachScore);
    while (s.Step()) row(s.String(0), {s.Int(1), s.Int(2), s.Int(3)});
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw StoreError("SQLite: " + what); }

  // One use of a prepared statement: bound, stepped, reset when it goes.
  class Statement {
   public:
    // Uses the store's shared sqlite3_stmt, so two Statements for the same query must not be alive
    // together.
    Statement(SqliteStore& store, Query query) : store_(store), s_(store.statements_[query]) {}
    ~Statement() {
      // A reset does not clear the bound values, hence the second call. Without the reset an
      // unfinished statement would keep its lock, and the next use would go on from the old row.
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
    Statement& Text(int i, const std::string& text) {
      // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
      // SQLite copy the text, so the caller's string may go.
      sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      return *this;
    }
    Statement& Int(int i, int64_t value) {
      sqlite3_bind_int64(s_, i, value);
      return *this;
    }
    // True with a row to read, false when done.
    bool Step() {
      const int result = sqlite3_step(s_);
      if (result == SQLITE_ROW) return true;
      if (result == SQLITE_DONE) return false;
      store_.Fail(sqlite3_errmsg(store_.db_));
    }
    int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
    std::string String(int column) const {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
      // The length is asked after the text, once any conversion to UTF-8 is done; it also keeps
      // text with a zero byte whole.
      return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s_, column))) : std::string();
    }
    // Rows of (score, time, player, name).
    std::vector<StoredRow> Rows() {
      std::vector<StoredRow> rows;
      while (Step()) rows.push_back({{Int(0), Int(1), Int(2)}, String(3)});
      return rows;
    }

   private:
    SqliteStore& store_;
    sqlite3_stmt* s_;
  };

  // Rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqliteStore& store) : store_(store) { Statement(store_, kBegin).Step(); }
    // A rollback that fails leaves nothing to mend: the next BEGIN reports the connection.
    ~Transaction() {
      if (done_) return;
      sqlite3_stmt* rollback = store_.statements_[kRollback];
      // Steps directly rather than through Statement::Step, which could throw out of a destructor
      // and end the program.
      sqlite3_step(rollback);
      sqlite3_reset(rollback);
    }
    void Commit() {
      // A COMMIT that throws leaves done_ false, so the destructor still rolls back.
      Statement(store_, kCommit).Step();
      done_ = true;
    }

   private:
    SqliteStore& store_;
    bool done_ = false;
  };

  std::vector<StoredRow> Rows(Query query, const std::string& board, const RankKey& key, int32_t count) {
    Statement s(*this, query);
    // Both paging queries number their parameters this way: board, score, time, player, limit.
    s.Text(1, board).Int(2, key.score).Int(3, key.time).Int(4, key.player).Int(5, count);
    return s.Rows();
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* statements_[kQueryCount] = {};
};

}  // namespace

std::unique_ptr<BoardStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

}  // namespace board
