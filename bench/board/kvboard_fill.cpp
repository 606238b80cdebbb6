// kvboard_fill <database> <players> [board]: the benchmark's board, written straight into the
// service's storage (SQLite file or postgresql:// URL): <players> players (ids 1..n, tokens as
// BenchPlayers.h makes them) each with one score on the board, scores spread as a game's are
// (class + 10 x gold + 10000 x floor, floors 1 to 30). The tables are made as the service makes
// them; the rows go in through prepared statements, in batches of one transaction each.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/board/BenchPlayers.h"
#include "server/BoardStore.h"
#include "server/FriendCode.h"

namespace {

// One player and their score together, so a single batch feeds both the players and the scores
// insert. `hash` is the hash of the token, not the token, which the load client derives again from
// the id.
struct Row {
  int64_t id, score, time;
  std::string hash, code, name;
};

// A code of its own for each id: the id's digits in the code alphabet.
std::string CodeOf(int64_t id) {
  // Takes the id in base 31, lowest digit first: id 32 gives alphabet entries 1, 1, then entry 0
  // for the rest. Codes stay distinct while ids are below 31 to the power kFriendCodeLength;
  // higher digits are dropped.
  std::string code;
  for (size_t i = 0; i < board::kFriendCodeLength; ++i, id /= 31) code += board::kFriendCodeAlphabet[id % 31];
  return code.substr(0, 4) + "-" + code.substr(4);
}

// The generator is passed by reference so its sequence runs on from batch to batch. Both fill
// functions seed it with 7 and cut batches alike, so either database gets the same rows.
std::vector<Row> Batch(int64_t first, int64_t count, std::mt19937_64& random) {
  std::vector<Row> rows;
  const int64_t base = 1700000000000000;
  for (int64_t id = first; id < first + count; ++id) {
    // The parts never overlap: class 2, gold 150 and floor 7 give 2 + 1500 + 70000 = 71502. Scores
    // run from 10000 to 309993, so a large board has many ties, while each row's time is distinct.
    const int64_t score = int64_t(random() % 4) + 10 * int64_t(random() % 1000) + 10000 * int64_t(1 + random() % 30);
    rows.push_back({id, score, base + id, board::TokenHash(board_bench::TokenOf(id)), CodeOf(id), "P" + std::to_string(id)});
  }
  return rows;
}

void FillSqlite(const std::string& path, int64_t players, const std::string& boardName) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);  // a bulk load, not the service's writes
  sqlite3_stmt *player = nullptr, *score = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO players(id, token_hash, friend_code, name) VALUES(?1, ?2, ?3, ?4)", -1, &player, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO scores(board, player, score, time) VALUES(?1, ?2, ?3, ?4)", -1, &score, nullptr);
  std::mt19937_64 random(7);
  // With 25000 players the batches start at 1, 10001 and 20001, and the min cuts the last to 5000.
  // Zero players runs no batch.
  for (int64_t first = 1; first <= players; first += 10000) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Row& r : Batch(first, std::min<int64_t>(10000, players - first + 1), random)) {
      sqlite3_bind_int64(player, 1, r.id);
      sqlite3_bind_text(player, 2, r.hash.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(player, 3, r.code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(player, 4, r.name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(player);
      // A stepped statement must be reset before it can be bound again for the next row.
      sqlite3_reset(player);
      sqlite3_bind_text(score, 1, boardName.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(score, 2, r.id);
      sqlite3_bind_int64(score, 3, r.score);
      sqlite3_bind_int64(score, 4, r.time);
      sqlite3_step(score);
      sqlite3_reset(score);
    }
    // A failure here ends the process, but batches committed earlier stay in the database.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "kvboard_fill: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
  }
  // Statements are finalized before the close, since sqlite3_close refuses a connection that still
  // has some.
  sqlite3_finalize(player);
  sqlite3_finalize(score);
  sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A text array literal of the values ({"a","b"}); the values hold no quotes or backslashes.
template <typename F>
std::string ArrayOf(const std::vector<Row>& rows, F&& value) {
  // No rows give {}, the empty array. Numbers are quoted too, which PostgreSQL accepts for
  // bigint[] elements.
  std::string out = "{";
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? ",\"" : "\"") + value(rows[i]) + "\"";
  return out + "}";
}

void FillPostgres(const std::string& url, int64_t players, const std::string& boardName) {
  PGconn* c = PQconnectdb(url.c_str());
  // Takes ownership of the result and clears it. Both statuses count as success because the
  // inserts return no rows while the setval SELECT returns one.
  const auto run = [&](PGresult* r) {
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
      std::fprintf(stderr, "kvboard_fill: %s\n", PQresultErrorMessage(r));
      std::exit(1);
    }
    PQclear(r);
  };
  // unnest pairs the arrays by position, so they must be built from the same rows in the same
  // order. One execution then inserts a whole batch.
  run(PQprepare(c, "players", "INSERT INTO players(id, token_hash, friend_code, name) SELECT * FROM "
                "unnest($1::bigint[], $2::text[], $3::text[], $4::text[])", 4, nullptr));
  run(PQprepare(c, "scores", "INSERT INTO scores(board, player, score, time) SELECT $1, * FROM "
                "unnest($2::bigint[], $3::bigint[], $4::bigint[])", 4, nullptr));
  std::mt19937_64 random(7);
  for (int64_t first = 1; first <= players; first += 10000) {
    const std::vector<Row> rows = Batch(first, std::min<int64_t>(10000, players - first + 1), random);
    const std::string ids = ArrayOf(rows, [](const Row& r) { return std::to_string(r.id); });
    const std::string hashes = ArrayOf(rows, [](const Row& r) { return r.hash; });
    const std::string codes = ArrayOf(rows, [](const Row& r) { return r.code; });
    const std::string names = ArrayOf(rows, [](const Row& r) { return r.name; });
    const std::string scores = ArrayOf(rows, [](const Row& r) { return std::to_string(r.score); });
    const std::string times = ArrayOf(rows, [](const Row& r) { return std::to_string(r.time); });
    // These pointers borrow from the strings above, which must outlive the call.
    const char* p[4] = {ids.c_str(), hashes.c_str(), codes.c_str(), names.c_str()};
    run(PQexecPrepared(c, "players", 4, p, nullptr, nullptr, 0));
    const char* s[4] = {boardName.c_str(), ids.c_str(), scores.c_str(), times.c_str()};
    run(PQexecPrepared(c, "scores", 4, s, nullptr, nullptr, 0));
  }
  // Inserting explicit ids does not advance the sequence; without this, the next id drawn from it
  // could collide with a filled player.
  run(PQexec(c, "SELECT setval('players_id_seq', (SELECT max(id) FROM players))"));
  run(PQexec(c, "ANALYZE"));
  PQfinish(c);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kvboard_fill <database> <players> [board]\n");
    return 2;
  }
  const std::string database = argv[1];
  const int64_t players = std::atoll(argv[2]);
  const std::string boardName = argc > 3 ? argv[3] : "Challenge Hollowry Top Scores";
  // Searching back from position 0 tests only the prefix, so a file path beginning with "postgres"
  // is also taken as a URL.
  const bool postgres = database.rfind("postgres", 0) == 0;
  const auto start = std::chrono::steady_clock::now();
  // The returned store is dropped at once; the fill opens its own connection afterwards.
  try {
    // The tables, as the service makes them.
    postgres ? board::OpenPostgresStore(database, {}) : board::OpenSqliteStore(database);
  } catch (const board::StoreError& error) {
    std::fprintf(stderr, "kvboard_fill: %s\n", error.what());
    return 1;
  }
  postgres ? FillPostgres(database, players, boardName) : FillSqlite(database, players, boardName);
  std::printf("kvboard_fill: %lld players with a score on \"%s\" in %.1f s\n", static_cast<long long>(players),
              boardName.c_str(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
}
