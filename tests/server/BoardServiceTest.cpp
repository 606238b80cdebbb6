// The leaderboard service over HTTP, the same cases on each storage: keep-best uploads and their
// ranks, ties to the earlier score, rows by rank, around a player at the board's ends, friends,
// the refusals and their statuses, the rate limits, and a restart that keeps every rank; on
// PostgreSQL also with the downloads read through a replica's connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/BoardHttp.h"

namespace board_test {
namespace {

using Board = OnEachStorage;

TEST_P(Board, UploadsKeepTheBestScoreAndTiesGoToTheEarlierScore) {
  Start();
  const Registered ann = Register("Ann"), bob = Register("Bob"), cat = Register("Cat");
  struct Upload {
    const Registered& who;
    int64_t score;
    bool updated;
    int64_t rank;
  };
  const Upload uploads[] = {
      {ann, 124372, true, 1},
      {bob, 309990, true, 1},   // better: Ann moves to 2
      {ann, 100, false, 2},     // worse: kept, rank of the kept score
      {cat, 124372, true, 3},   // Ann's score, later: behind her
      {ann, 124372, false, 2},  // the same score again changes nothing
      {cat, 124373, true, 2},   // one more: ahead of Ann
      {ann, 309990, true, 2},   // Bob's score, later: behind Bob
  };
  for (const Upload& u : uploads) {
    const Answer a = Post(u.who.token, u.score);
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_TRUE(a.Truth("success"));
    EXPECT_EQ(a.Truth("updated"), u.updated) << u.score;
    EXPECT_EQ(a.Int("score"), u.score);
    EXPECT_EQ(a.Int("rank"), u.rank) << u.score;
  }
  const Answer rows = Get("/v1/boards/B/rows?from=1&to=10");
  EXPECT_EQ(RowsText(rows), "1 Bob 309990\n2 Ann 309990\n3 Cat 124373\n");
  EXPECT_EQ(rows.Int("total"), 3);
  // Another board is a board of its own.
  EXPECT_EQ(Post(ann.token, 5, "Other").Int("rank"), 1);
  EXPECT_EQ(RowsText(Get("/v1/boards/Other/rows?from=1&to=7")), "1 Ann 5\n");

  // The index is built again from the storage at a start: the same rows and ranks.
  Start();
  EXPECT_EQ(RowsText(Get("/v1/boards/B/rows?from=1&to=10")), "1 Bob 309990\n2 Ann 309990\n3 Cat 124373\n");
  EXPECT_EQ(Post(cat.token, 309990).Int("rank"), 3) << "a tie after the restart is still the later score";
}

TEST_P(Board, RowsByRankAndAroundThePlayerAtTheBoardsEnds) {
  Start();
  std::vector<Registered> players;
  for (int i = 1; i <= 9; ++i) {
    players.push_back(Register("P" + std::to_string(i)));
    ASSERT_EQ(Post(players.back().token, 1000 - i).status, 200);  // P1 best, P9 last
  }
  const Registered none = Register("None");  // no score yet
  struct Range {
    const char* query;
    const char* ranks;  // the first and last rank, or "" for no rows
  };
  const Range ranges[] = {{"from=1&to=7", "1-7"}, {"from=8&to=20", "8-9"}, {"from=9&to=9", "9-9"},
                          {"from=10&to=12", ""}, {"", "1-9"}};
  for (const Range& r : ranges) {
    const Answer a = Get(std::string("/v1/boards/B/rows?") + r.query);
    ASSERT_EQ(a.status, 200) << r.query << ": " << a.body;
    json_object* rows = a["rows"];
    const size_t n = json_object_array_length(rows);
    const std::string got =
        n == 0 ? std::string()
               : std::to_string(json_object_get_int64(json_object_object_get(json_object_array_get_idx(rows, 0), "rank"))) +
                     "-" +
                     std::to_string(json_object_get_int64(json_object_object_get(json_object_array_get_idx(rows, n - 1), "rank")));
    EXPECT_EQ(got, r.ranks) << r.query;
    EXPECT_EQ(a.Int("total"), 9);
  }
  struct Around {
    int player;  // index into players
    const char* query;
    const char* rows;
  };
  const Around arounds[] = {
      {0, "before=3&after=3", "1 P1 999\n2 P2 998\n3 P3 997\n4 P4 996\n"},
      {8, "before=3&after=3", "6 P6 994\n7 P7 993\n8 P8 992\n9 P9 991\n"},
      {4, "before=1&after=2", "4 P4 996\n5 P5 995\n6 P6 994\n7 P7 993\n"},
      {4, "before=0&after=0", "5 P5 995\n"},
      {1, "before=50&after=0", "1 P1 999\n2 P2 998\n"},
  };
  for (const Around& a : arounds) {
    EXPECT_EQ(RowsText(Get(std::string("/v1/boards/B/around?") + a.query, players[a.player].token)), a.rows)
        << "P" << a.player + 1 << " " << a.query;
  }
  const Answer empty = Get("/v1/boards/B/around?before=3&after=3", none.token);
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(RowsText(empty), "") << "a player without a row has none around";
}

TEST_P(Board, FriendsAreAddedByCodeAndShowWithTheirRanks) {
  Start();
  const Registered ann = Register("Ann"), bob = Register("Bob"), cat = Register("Cat"), dan = Register("Dan");
  Post(ann.token, 10);
  Post(bob.token, 30);
  Post(cat.token, 20);
  Post(dan.token, 40);
  // Bob's code as a player might type it (lower case, no dash), one code twice, one unknown.
  std::string typed = bob.code;
  typed.erase(4, 1);
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const Answer set = Send("PUT", "/v1/players/me/friends",
                          "{\"codes\":[\"" + typed + "\",\"" + cat.code + "\",\"" + cat.code + "\",\"ZZZZ-ZZZZ\"]}",
                          ann.token);
  ASSERT_EQ(set.status, 200) << set.body;
  EXPECT_EQ(json_object_array_length(set["friends"]), 2u);
  EXPECT_STREQ(json_object_get_string(json_object_array_get_idx(set["unknown"], 0)), "ZZZZ-ZZZZ");
  EXPECT_EQ(RowsText(Get("/v1/boards/B/friends", ann.token)), "2 Bob 30\n3 Cat 20\n4 Ann 10\n");
  EXPECT_EQ(RowsText(Get("/v1/boards/B/friends", dan.token)), "1 Dan 40\n") << "friends are the player's own list";
  // The list is replaced, not added to; a rename shows in the rows.
  ASSERT_EQ(Send("PUT", "/v1/players/me/friends", "{\"codes\":[\"" + dan.code + "\"]}", ann.token).status, 200);
  ASSERT_EQ(Send("PUT", "/v1/players/me", "{\"name\":\"Annie\"}", ann.token).status, 200);
  EXPECT_EQ(RowsText(Get("/v1/boards/B/friends", ann.token)), "1 Dan 40\n4 Annie 10\n");
}

TEST_P(Board, RefusalsAreJsonErrorsWithAStatusToActOn) {
  Start();
  const Registered ann = Register("Ann");
  const std::string t = ann.token;
  struct Refusal {
    const char* method;
    std::string path, body, token;
    long status;
    const char* error;
  };
  const Refusal refusals[] = {
      {"POST", "/v1/players", "{\"name\":", "", 400, "bad_request"},
      {"POST", "/v1/players", "[\"Ann\"]", "", 400, "bad_request"},
      {"POST", "/v1/players", "{}", "", 400, "bad_request"},
      {"POST", "/v1/players", "{\"name\":\"\"}", "", 400, "bad_request"},
      {"POST", "/v1/players", "{\"name\":\"ABCDEFGHIJKLMNOPQ\"}", "", 400, "bad_request"},
      {"POST", "/v1/players", "{\"name\":\"a\\u0007b\"}", "", 400, "bad_request"},
      {"POST", "/v1/players", "{\"name\":\" Ann\"}", "", 400, "bad_request"},
      {"POST", "/v1/players", "{\"name\":\"\xff\xfe\"}", "", 400, "bad_request"},
      {"POST", "/v1/players", "{\"name\":\"" + std::string(5000, 'a') + "\"}", "", 413, "too_large"},
      {"POST", "/v1/boards/B/scores", "{\"score\":1}", "", 401, "unauthorized"},
      {"POST", "/v1/boards/B/scores", "{\"score\":1}", std::string(64, 'f'), 401, "unauthorized"},
      {"POST", "/v1/boards/B/scores", "{\"score\":-1}", t, 400, "bad_request"},
      {"POST", "/v1/boards/B/scores", "{\"score\":1.5}", t, 400, "bad_request"},
      {"POST", "/v1/boards/B/scores", "{\"score\":\"1\"}", t, 400, "bad_request"},
      {"POST", "/v1/boards/B/scores", "{\"score\":9007199254740993}", t, 400, "bad_request"},
      {"GET", "/v1/boards/B/around", "", "", 401, "unauthorized"},
      {"GET", "/v1/boards/B/friends", "", "", 401, "unauthorized"},
      {"PUT", "/v1/players/me", "{\"name\":\"Bo\"}", "", 401, "unauthorized"},
      {"GET", "/v1/boards/B/rows?from=1&to=101", "", "", 400, "bad_request"},
      {"GET", "/v1/boards/B/rows?from=0&to=5", "", "", 400, "bad_request"},
      {"GET", "/v1/boards/B/rows?from=5&to=4", "", "", 400, "bad_request"},
      {"GET", "/v1/boards/B/rows?from=x", "", "", 400, "bad_request"},
      {"GET", "/v1/boards/B/around?before=51", "", t, 400, "bad_request"},
      {"GET", "/v1/boards/%20B/rows", "", "", 400, "bad_request"},
      {"PUT", "/v1/players/me/friends", "{\"codes\":[\"not a code\"]}", t, 400, "bad_request"},
      {"PUT", "/v1/players/me/friends", "{\"codes\":\"" + ann.code + "\"}", t, 400, "bad_request"},
      {"GET", "/v1/boards/B", "", "", 404, "not_found"},
      {"GET", "/v2/boards/B/rows", "", "", 404, "not_found"},
      {"DELETE", "/v1/boards/B/scores", "", t, 404, "not_found"},
      {"GET", "/v1/players", "", "", 404, "not_found"},
  };
  for (const Refusal& r : refusals) {
    const Answer a = Send(r.method, r.path, r.body, r.token);
    EXPECT_EQ(a.status, r.status) << r.method << " " << r.path << " " << r.body.substr(0, 40) << ": " << a.body;
    EXPECT_EQ(a.Text("error"), r.error) << r.path;
    EXPECT_FALSE(a.Text("message").empty()) << r.path;
  }
  std::string codes = "{\"codes\":[";
  for (int i = 0; i < 101; ++i) codes += std::string(i ? "," : "") + "\"" + ann.code + "\"";
  EXPECT_EQ(Send("PUT", "/v1/players/me/friends", codes + "]}", t).status, 400) << "at most 100 codes";
  EXPECT_EQ(Post(t, 5).status, 200) << "the token still works after its refusals";
  // The log has a line per request and never the token.
  EXPECT_EQ(server_->Log().find(t), std::string::npos);
  EXPECT_NE(server_->Log().find("\"POST /v1/boards/B/scores\" 400"), std::string::npos) << server_->Log();
}

TEST_P(Board, RatesPerAddressAndPerTokenAndBoardsAreBounded) {
  // Two requests a second per token (bursts of four), ten per address (bursts of twenty), two boards.
  Start({"--rate-address", "10", "--rate-token", "2", "--boards", "2"});
  const Registered ann = Register("Ann");
  std::vector<long> statuses;
  for (int i = 0; i < 5; ++i) statuses.push_back(Post(ann.token, i).status);
  EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200, 200, 429}));
  const Answer limited = Post(ann.token, 9);
  EXPECT_EQ(limited.Text("error"), "rate_limited");
  EXPECT_GE(std::atoi(limited.retryAfter.c_str()), 1) << "the seconds to wait";
  // The address's own bucket: the calls without a token run out after the burst.
  long last = 0;
  for (int i = 0; i < 40 && last != 429; ++i) last = Get("/v1/boards/B/rows").status;
  EXPECT_EQ(last, 429);

  Start({"--rate-address", "0", "--rate-token", "0", "--boards", "2"});
  EXPECT_EQ(Post(ann.token, 1, "Second").status, 200);
  const Answer third = Post(ann.token, 1, "Third");
  EXPECT_EQ(third.status, 404) << "the boards' count is bounded";
  EXPECT_EQ(Post(ann.token, 2, "Second").status, 200) << "a kept board still takes scores";
}

INSTANTIATE_TEST_SUITE_P(Storage, Board, ::testing::Values("sqlite", "postgresql", "postgresql_replica"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace board_test
