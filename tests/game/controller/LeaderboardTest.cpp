// The leaderboard answers as the running controller receives them: store answers (event 69) and
// console answers (event 70) posted through the runtime's asynchronous list.
#include "game/controller/Leaderboard.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "tests/game/controller/ControllerTestSupport.h"

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(leaderboard_push_score);

namespace game_test {
namespace {

constexpr int32_t kSteamEvent = 69;
constexpr int32_t kSocialEvent = 70;

std::string Text(const ksl::Value& v) { return v.Text(); }

class Leaderboard : public ControllerRun {
 protected:
  void SetUp() override {
    ControllerRun::SetUp();
    if (run == nullptr) return;
    // The table as a refresh resets it, with the first download pending as request 7.
    for (const char* field : {"lb_names", "lb_ranks", "lb_chars", "lb_scores", "lb_floors"}) {
      ksl::Value rows = CallBuiltin("array_create", {8, std::string(field) == "lb_names" ? ksl::Value("-") : ksl::Value(-1)});
      Set(field, rows);
    }
    Set("lb_req", 7);
    Set("lb_first_req", true);
    Set("lb_loading_time", 1);
  }
  // Posts an answer map of these pairs and runs the frame that delivers it.
  void Answer(int32_t event, std::initializer_list<std::pair<const char*, ksl::Value>> pairs) {
    const ksl::Value map = CallBuiltin("ds_map_create", {});
    for (const auto& [key, value] : pairs) CallBuiltin("ds_map_add", {map, key, value});
    AsyncEvent_PostMap(map.Int(), event);
    run->Frames(1);
  }
  ksl::Value Row(const char* field, int32_t k) { return ArrayAt(Get(field), k); }
  std::vector<double> RowNumbers(int32_t k) {
    return {Row("lb_ranks", k).Real(), Row("lb_chars", k).Real(), Row("lb_scores", k).Real(), Row("lb_floors", k).Real()};
  }
};

TEST(LeaderboardScore, UnpacksClassGoldAndFloor) {
  const struct {
    int64_t score, heroClass, gold, floor;
  } cases[] = {{301234, 4, 123, 30}, {51007, 7, 100, 5}, {0, 0, 0, 0}, {9999, 9, 999, 0}};
  for (const auto& c : cases) {
    const controller::PackedScore p = controller::UnpackScore(c.score);
    EXPECT_EQ(p.heroClass, c.heroClass) << c.score;
    EXPECT_EQ(p.gold, c.gold) << c.score;
    EXPECT_EQ(p.floor, c.floor) << c.score;
  }
}

TEST_F(Leaderboard, FirstDownloadFillsRowsFromOneAndTheSecondFillsRowZero) {
  Mark();
  Answer(kSteamEvent, {{"id", 7},
                       {"entries", R"({"entries":[{"name":"ann","rank":1,"score":301234},{"name":"bo","rank":2,"score":51007},)"
                                   R"({"name":"cy","rank":3,"score":10}]})"}});
  EXPECT_EQ(Text(Row("lb_names", 1)), "ann");
  EXPECT_EQ(RowNumbers(1), (std::vector<double>{1, 4, 123, 30}));
  EXPECT_EQ(RowNumbers(2), (std::vector<double>{2, 7, 100, 5}));
  EXPECT_EQ(Text(Row("lb_names", 3)), "cy");
  for (int32_t k : {0, 4, 7}) {
    EXPECT_EQ(Text(Row("lb_names", k)), "-") << k;
    EXPECT_EQ(RowNumbers(k), (std::vector<double>{-1, -1, -1, -1})) << k;
  }
  EXPECT_FALSE(Get("lb_first_req").Truth());
  // The chained request for the player's own row has the store's next id.
  const ksl::Value own = Get("lb_req");
  EXPECT_NE(own.Real(), 7);
  EXPECT_EQ(Get("lb_loading_time").Real(), 1);
  Answer(kSteamEvent, {{"id", own}, {"entries", R"({"entries":[{"name":"me","rank":40,"score":20052}]})"}});
  EXPECT_EQ(Text(Row("lb_names", 0)), "me");
  EXPECT_EQ(RowNumbers(0), (std::vector<double>{40, 2, 5, 2}));
  EXPECT_EQ(Text(Row("lb_names", 1)), "ann");
  EXPECT_EQ(Get("lb_loading_time").Real(), 0);
}

TEST_F(Leaderboard, MalformedOrRejectedEntriesLeaveTheRowsAsReset) {
  const char* rejected[] = {
      "not json", R"({"default":1,"entries":[{"name":"x","rank":1,"score":1}]})", R"({"entries":5})", R"([1,2])",
  };
  for (const char* text : rejected) {
    Answer(kSteamEvent, {{"id", 7}, {"entries", text}});
    EXPECT_TRUE(Get("lb_first_req").Truth()) << text;
    EXPECT_EQ(Get("lb_loading_time").Real(), 1) << text;
    EXPECT_EQ(Text(Row("lb_names", 1)), "-") << text;
  }
  // Bad elements are skipped, good ones kept, and nothing lands past the eighth row.
  std::string many = R"({"entries":[{"name":5,"rank":1,"score":1},{"name":"ok","rank":"2","score":1},7,{"name":"b","rank":3,"score":1})";
  for (int i = 0; i < 12; ++i) many += R"(,{"name":"n","rank":9,"score":1})";
  Answer(kSteamEvent, {{"id", 7}, {"entries", ksl::Value((many + "]}").c_str())}});
  EXPECT_EQ(Text(Row("lb_names", 1)), "-");
  EXPECT_EQ(Text(Row("lb_names", 2)), "-");
  EXPECT_EQ(Text(Row("lb_names", 3)), "-");
  EXPECT_EQ(Text(Row("lb_names", 4)), "b");
  EXPECT_EQ(Text(Row("lb_names", 7)), "n");
  EXPECT_EQ(ArrayLength(Get("lb_names")), 8);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(Leaderboard, UploadAnswersEndTheSubmissionAndOnlyTheMatchingOneShowsItsLine) {
  Set("lb_upload_ID", 3);
  Set("lb_submitting_time", 50);
  Set("lb_msg", "before");
  Answer(kSteamEvent, {{"event_type", "leaderboard_upload"}, {"post_id", 4}, {"success", true}});
  EXPECT_EQ(Get("lb_submitting_time").Real(), 0);
  EXPECT_EQ(Text(Get("lb_msg")), "before");
  for (bool success : {true, false}) {
    Mark();
    Answer(kSteamEvent, {{"event_type", "leaderboard_upload"}, {"post_id", 3}, {"lb_name", "b"}, {"success", success}, {"score", 51007}, {"updated", 1}});
    EXPECT_EQ(Text(Get("lb_msg")), Text(CallScript(ksl_Script_gtxt, {success ? 5568 : 5569})));
    EXPECT_EQ(Get("lb_msg_decay").Real(), 200);
  }
}

// The gold field holds three digits: 999 gold posts, 1000 (which would unpack as gold 0 on the
// next floor) and more are refused, and the refusal is reported 300 steps later.
TEST_F(Leaderboard, AScoreIsPostedBelowAThousandGoldAndRefusedFromAThousand) {
  run->LogInsteadOf<"gtxt">();
  run->EnterRoom(1);
  run->Frames(2);  // the menu's first page, captioned, and the store ready from its first update
  const struct {
    double gold;
    bool posted;
  } cases[] = {{0, true}, {999, true}, {1000, false}, {1001, false}};
  for (const auto& c : cases) {
    SetGlobal("g_gold", c.gold);
    Set("lb_upload_ID", 12);
    Set("lb_submitting_error", !c.posted);
    Mark();
    CallScript(ksl_Script_leaderboard_push_score, {20002 + 10 * c.gold}, Control());
    // The store answers an upload with a fresh request id; a refused one keeps the last id.
    if (c.posted) {
      EXPECT_GE(Get("lb_upload_ID").Real(), 0) << c.gold;
      EXPECT_NE(Get("lb_upload_ID").Real(), 12) << c.gold;
    } else {
      EXPECT_EQ(Get("lb_upload_ID").Real(), 12) << c.gold;
    }
    EXPECT_EQ(Get("lb_submitting_time").Real(), 1) << c.gold;
    EXPECT_EQ(Get("lb_submitting_error").Real(), c.posted ? 0 : 1) << c.gold;
    run->Frames(2);  // a posted score's answer arrives and ends its submission
  }
  run->Frames(300);
  EXPECT_EQ(FirstArguments("gtxt"), std::vector<double>{5569});
  EXPECT_FALSE(Get("lb_submitting_error").Truth());
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(Leaderboard, ConsoleDownloadFillsTheTableAndShowsAnEmptyNameAsUnknown) {
  Answer(kSocialEvent, {{"id", 2002}, {"error", 0}, {"numentries", 0}});
  EXPECT_FALSE(Get("lb_first_req").Truth());
  EXPECT_EQ(Get("lb_req").Real(), -1);  // the console built-in is a stub here
  EXPECT_EQ(Text(Row("lb_names", 0)), "-");
  Answer(kSocialEvent, {{"id", 2002}, {"error", 0}, {"numentries", 1}, {"player0", ""}, {"rank0", 5}, {"score0", 301234}});
  EXPECT_EQ(Text(Row("lb_names", 0)), "?????");
  EXPECT_EQ(RowNumbers(0), (std::vector<double>{5, 4, 123, 30}));
  EXPECT_EQ(Get("lb_loading_time").Real(), 0);
}

TEST_F(Leaderboard, ConsoleErrorsAndOtherEventsChangeNothing) {
  Set("lb_first_req", true);
  Answer(kSocialEvent, {{"id", 2002}, {"error", 3}, {"numentries", 1}, {"player0", "x"}});
  Answer(kSocialEvent, {{"type", "video_start"}});
  Answer(kSocialEvent, {{"id", 7001}, {"status", "user_logged_in"}, {"error", 2}});
  EXPECT_TRUE(Get("lb_first_req").Truth());
  EXPECT_EQ(Text(Row("lb_names", 1)), "-");
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace game_test
