// obj_control, the store's asynchronous answers: an upload answer becomes the message line, a
// download answer fills the leaderboard table and chains the download of the player's own row.
// The entries are other players' data: every element is checked before it is shown.
#include "game/controller/Leaderboard.h"
#include "game/save/Store.h"

// Matches an upload by event type and then post id, a download by the request id kept in lb_req.
// The table takes two downloads in turn, told apart by lb_first_req: the first fills rows from 1
// on and sends the second request, whose answer fills from row 0 and sets lb_loading_time to 0.
// Entries go from JSON text through decoded maps and lists to SetLeaderboardRow, and the decoded
// structures are destroyed afterwards.
KV_VARIABLE(lb_req);
KV_VARIABLE(lb_first_req);
KV_VARIABLE(lb_upload_ID);
KV_VARIABLE(lb_submitting_time);
KV_VARIABLE(lb_loading_time);
KV_VARIABLE(lb_msg);
KV_VARIABLE(lb_msg_bump);
KV_VARIABLE(lb_msg_decay);
KV_VARIABLE(async_load);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_destroy);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_is_map);
KV_FUNCTION(ds_list_destroy);
KV_FUNCTION(ds_exists);
KV_FUNCTION(json_decode);
KV_FUNCTION(is_string);
KV_FUNCTION(is_real);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;

namespace {

constexpr int32_t kTextPosted = 5568;
constexpr int32_t kTextPostFailed = 5569;
constexpr double kDsMap = 1;
constexpr double kDsList = 2;

Value Answer(ksl::Context& ksl, const char* key) {
  return ksl.Call(f_ds_map_find_value, ksl::BuiltInVariable(v_async_load), key);
}
// A handle is a plain number that may be in use for a map and a list at once, so the kind is asked
// for too.
bool IsMap(ksl::Context& ksl, const Value& v) { return v.IsNumber() && ksl.Call(f_ds_exists, v, kDsMap).Truth(); }
bool IsList(ksl::Context& ksl, const Value& v) { return v.IsNumber() && ksl.Call(f_ds_exists, v, kDsList).Truth(); }
bool IsText(ksl::Context& ksl, const Value& v) { return ksl.Call(f_is_string, v).Truth(); }
bool IsNumber(ksl::Context& ksl, const Value& v) { return ksl.Call(f_is_real, v).Truth(); }

void UploadAnswer(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Cleared before the id is compared, so an answer to another upload also ends the submitting
  // time, but leaves the message alone.
  s[v_lb_submitting_time] = 0;
  const Value post = Answer(ksl, "post_id");
  if (post != s[v_lb_upload_ID].Get()) return;
  // Turned into text first, because adding a number to a string fails in GameMaker.
  auto text = [&](const char* key) { return ksl.Call(f_string, Answer(ksl, key)); };
  ksl.Call(ksl_Script_trace, Value("leaderboard post id:") + text("post_id") + Value(" to lb:") + text("lb_name") +
                                 Value(" with score:") + text("score") + Value(" updated=") + text("updated"));
  const bool posted = Answer(ksl, "success").Truth();
  ksl.Call(ksl_Script_trace, posted ? "- Succeeded" : "- Failed");
  s[v_lb_msg] = ksl.Call(ksl_Script_gtxt, posted ? kTextPosted : kTextPostFailed);
  s[v_lb_msg_bump] = 6;
  s[v_lb_msg_decay] = 200;
}

// One downloaded entry into row k, when it is an object with a text name and numeric rank and score.
void TakeEntry(ksl::Context& ksl, const Value& list, int32_t i, int32_t k) {
  // Asks how the decoder marked the element: a bare number that happens to equal a live map's
  // handle is not taken for an entry.
  if (!ksl.Call(f_ds_list_is_map, list, i).Truth()) return;
  const Value entry = ksl.Call(f_ds_list_find_value, list, i);
  if (!IsMap(ksl, entry)) return;
  const Value name = ksl.Call(f_ds_map_find_value, entry, "name");
  const Value rank = ksl.Call(f_ds_map_find_value, entry, "rank");
  const Value score = ksl.Call(f_ds_map_find_value, entry, "score");
  // The type tests come before Real() reads the score. A rejected entry leaves its row untouched
  // and moves no other.
  if (IsText(ksl, name) && IsNumber(ksl, rank) && IsNumber(ksl, score) && score.Real() >= 0) {
    controller::SetLeaderboardRow(ksl, k, name, rank, score);
  }
  ksl.Call(f_ds_map_destroy, entry);
}

void DownloadAnswer(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value entries = Answer(ksl, "entries");
  if (!IsText(ksl, entries)) return;
  const Value decoded = ksl.Call(f_json_decode, entries);
  if (!IsMap(ksl, decoded)) return;
  const Value list = ksl.Call(f_ds_map_find_value, decoded, "entries");
  // json_decode files a top level that is not an object under "default", so a bare array is
  // refused here.
  if (ksl.Call(f_ds_map_exists, decoded, "default").Truth() || !IsList(ksl, list)) {
    ksl.Call(f_ds_map_destroy, decoded);
    return;
  }
  const bool first = s[v_lb_first_req].Get().Truth();
  const int32_t size = ksl.Call(f_ds_list_size, list).Int();
  // Three entries of the first download go to rows 1, 2 and 3; the single entry of the second, i =
  // 0, goes to row 0.
  for (int32_t i = 0; i < size; ++i) TakeEntry(ksl, list, i, first ? i + 1 : i);
  if (first) {
    s[v_lb_first_req] = false;
    // The new id replaces the old one, so the next matching answer is the player's own row.
    s[v_lb_req] = save::StoreCall(ksl, "steam_download_scores_around_user", save::kBoardName, 0, 0);
  } else {
    s[v_lb_loading_time] = 0;
  }
  if (ksl.Call(f_ds_exists, list, kDsList).Truth()) ksl.Call(f_ds_list_destroy, list);
  if (ksl.Call(f_ds_exists, decoded, kDsMap).Truth()) ksl.Call(f_ds_map_destroy, decoded);
}

}  // namespace

KV_OBJECT_EVENT(obj_control, Other, 69) {
  if (Answer(ksl, "event_type") == Value("leaderboard_upload")) UploadAnswer(ksl);
  // Tested apart from the event type: the request id alone decides whether the answer is a
  // download.
  if (Answer(ksl, "id") == ksl.self[v_lb_req].Get()) DownloadAnswer(ksl);
}
