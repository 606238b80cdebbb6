// The platform store as a native extension of the game's own: statistics, achievements, the
// leaderboard and the list of sent screenshots, each kept in a file of the save area's "store/"
// folder. The leaderboard is a local file unless a leaderboard_url is set (the options file's
// key, or kvrun's -leaderboard), when it is the online service (OnlineBoard). Requests answer on
// a later steam_update, as asynchronous platform-service maps, the way an online store would. A
// store file that does not parse is left untouched and the store stays not ready, so nothing is
// ever written over it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "extensions/store/OnlineBoard.h"
#include "extensions/store/StoreAnswer.h"
#include "extensions/store/StoreFiles.h"
#include "extensions/store/StoreRecords.h"
#include "runtime/Files/Extension/KVExtensionAbi.h"

namespace {

constexpr int32_t kPlatformServiceEvent = 69;
constexpr const char* kProgressFile = "store/stats.txt";
constexpr const char* kBoardFile = "store/board.txt";
constexpr const char* kScreenshotFile = "store/screenshots.txt";
constexpr const char* kAccountFile = "store/account.txt";
constexpr const char* kUnsentFile = "store/unsent.txt";
constexpr const char* kOptionsFile = "options.ini";
constexpr const char* kExtension = "Store";
constexpr const char* kDefaultPlayer = "Player";

using store::Answer;

struct State {
  KVRunnerInterface runner{};
  bool bound = false;     // the runner's table arrived
  bool loaded = false;    // the files were read (or found damaged)
  bool damaged = false;   // a file did not parse: the store never becomes ready
  bool ready = false;
  bool screenshotAsked = false;
  store::Progress progress;
  store::Board board;
  std::vector<Answer> pending;
  std::unique_ptr<store::OnlineBoard> online;  // with a leaderboard_url
  std::string note;  // the leaderboard page's line, as store_board_note last gave it
};
State g;

std::string Path(const char* name) { return g.bound ? store::SavePath(g.runner, name) : std::string(); }

template <typename Parse>
bool LoadFile(const char* name, Parse&& parse) {
  const auto bytes = store::ReadWhole(Path(name));
  return !bytes || parse(*bytes);
}

std::string Option(const char* name) {
  const char* value = g.runner.ExtensionOptionString != nullptr ? g.runner.ExtensionOptionString(kExtension, name) : nullptr;
  return value != nullptr ? value : "";
}

// The online board when a service is named: kvrun's -leaderboard over the options file's key.
void StartOnline() {
  const auto options = store::ReadWhole(Path(kOptionsFile));
  auto keys = options ? store::OptionsSection(*options) : std::map<std::string, std::string>();
  std::string url = Option("leaderboard_url");
  if (url.empty()) url = keys["leaderboard_url"];
  if (url.empty()) return;
  std::string name = keys["leaderboard_name"];
  if (name.empty()) name = Option("player_name");
  g.online = std::make_unique<store::OnlineBoard>(store::OnlineSettings{
      .url = url,
      .name = name,
      .friends = keys["leaderboard_friends"],
      .accountFile = Path(kAccountFile),
      .unsentFile = Path(kUnsentFile),
      .say = [](const std::string& line) {
        if (g.runner.OutputConsolePrint != nullptr) g.runner.OutputConsolePrint("%s\n", line.c_str());
      }});
}

void Load() {
  g.loaded = true;
  const bool whole =
      LoadFile(kProgressFile,
               [](const std::string& text) {
                 auto parsed = store::ParseProgress(text);
                 if (parsed) g.progress = std::move(*parsed);
                 return parsed.has_value();
               }) &&
      LoadFile(kBoardFile, [](const std::string& text) {
        auto parsed = store::ParseBoard(text);
        if (parsed) g.board = std::move(*parsed);
        return parsed.has_value();
      });
  g.damaged = !whole;
  StartOnline();
  if (g.damaged && g.runner.OutputConsolePrint != nullptr) {
    g.runner.OutputConsolePrint("Store: a file in the save area's \"store/\" folder is damaged; it is kept as it "
                                "is and the store stays offline\n");
  }
}

bool SaveProgress() { return g.ready && store::ReplaceWhole(Path(kProgressFile), store::ProgressText(g.progress)); }
bool SaveBoard() { return g.ready && store::ReplaceWhole(Path(kBoardFile), store::BoardText(g.board)); }

std::string PlayerName() {
  const char* option = g.bound && g.runner.ExtensionOptionString != nullptr
                           ? g.runner.ExtensionOptionString(kExtension, "player_name")
                           : nullptr;
  std::string name = store::RowName(option != nullptr ? option : "");
  return name.empty() ? kDefaultPlayer : name;
}

double NextId() {
  if (!g.bound || g.runner.AsyncIdCounter == nullptr) return -1;
  return (*g.runner.AsyncIdCounter)++;
}

void Post(const Answer& answer) {
  const int32_t map = g.runner.MapCreateFromPairs(0);
  if (map < 0) return;
  for (const auto& [key, text] : answer.texts) g.runner.MapAddString(map, key.c_str(), text.c_str());
  for (const auto& [key, number] : answer.numbers) g.runner.MapAddReal(map, key.c_str(), number);
  g.runner.AsyncPostMap(map, kPlatformServiceEvent);
}

// A download's answer: the rows of ranks first to last.
double Download(const char* board, int64_t first, int64_t last) {
  if (!g.ready) return -1;
  const double id = NextId();
  g.pending.push_back(store::DownloadAnswer(id, board != nullptr ? board : "", store::EntriesJson(g.board, first, last)));
  return id;
}

double DownloadOnline(const char* board, store::OnlineBoard::Rows rows, int64_t a, int64_t b) {
  if (!g.ready) return -1;
  const double id = NextId();
  g.online->Download(id, board != nullptr ? board : "", rows, a, b);
  return id;
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

extern "C" {

void KVExtensionInitialise(const KVRunnerInterface* runner, size_t size) {
  g = State();
  g.bound = runner != nullptr && size == sizeof(KVRunnerInterface);
  if (g.bound) g.runner = *runner;
}

// The run's start and end: each run reads the files again (a restart may follow a change).
double store_init() {
  const KVRunnerInterface runner = g.runner;
  const bool bound = g.bound;
  g = State();
  g.runner = runner;
  g.bound = bound;
  return 0;
}
double store_final() {
  g.pending.clear();
  g.online.reset();
  g.ready = false;
  g.loaded = false;
  return 0;
}

double steam_initialised() { return g.bound ? 1 : 0; }

// Reads the files on the first call (the save area is known by then) and delivers the answers.
double steam_update() {
  if (!g.bound) return 0;
  if (!g.loaded) Load();
  g.ready = !g.damaged;
  std::vector<Answer> due;
  due.swap(g.pending);
  if (g.online && g.ready) {
    for (Answer& answer : g.online->Pump()) due.push_back(std::move(answer));
  }
  for (const Answer& answer : due) Post(answer);
  return 0;
}

double steam_stats_ready() { return g.ready ? 1 : 0; }

double steam_get_stat_int(const char* name) {
  if (!g.ready) return 0;
  const auto at = g.progress.stats.find(Text(name));
  return at != g.progress.stats.end() ? static_cast<double>(at->second) : 0;
}

double steam_set_stat_int(const char* name, double value) {
  if (!g.ready || !store::IsKeyName(Text(name)) || !std::isfinite(value)) return 0;
  g.progress.stats[name] = store::WholeOf(value);
  return SaveProgress() ? 1 : 0;
}

double steam_get_achievement(const char* name) {
  return g.ready && g.progress.achievements.count(Text(name)) != 0 ? 1 : 0;
}

double steam_set_achievement(const char* name) {
  if (!g.ready || !store::IsKeyName(Text(name))) return 0;
  if (!g.progress.achievements.insert(name).second) return 1;
  return SaveProgress() ? 1 : 0;
}

double steam_upload_score(const char* board, double score) {
  if (!g.ready) return -1;
  const double id = NextId();
  const bool valid = std::isfinite(score) && score >= 0;
  if (g.online) {
    if (valid) {
      g.online->Upload(id, Text(board), store::WholeOf(score));
    } else {
      g.pending.push_back(store::UploadAnswer(id, Text(board), false, false, 0));
    }
    return id;
  }
  const bool updated = valid && store::PostScore(g.board, PlayerName(), store::WholeOf(score));
  const bool success = valid && (!updated || SaveBoard());
  g.pending.push_back(store::UploadAnswer(id, Text(board), success, updated, valid ? score : 0));
  return id;
}

double steam_download_scores(const char* board, double first, double last) {
  if (g.online) return DownloadOnline(board, store::OnlineBoard::Rows::kRange, store::WholeOf(first), store::WholeOf(last));
  return Download(board, store::WholeOf(first), store::WholeOf(last));
}

// Rows around the player: the range is taken toward zero (-3.5 to 3.5 is three either side);
// nothing when the player has no row.
double steam_download_scores_around_user(const char* board, double before, double after) {
  if (g.online) {
    return DownloadOnline(board, store::OnlineBoard::Rows::kAround, -store::WholeOf(std::trunc(before)),
                          store::WholeOf(std::trunc(after)));
  }
  const int64_t rank = store::RankOf(g.board, PlayerName());
  if (rank == 0) return Download(board, 1, 0);
  // Summed as reals: a huge range cannot overflow the rank.
  const double at = static_cast<double>(rank);
  return Download(board, store::WholeOf(at + std::trunc(before)), store::WholeOf(at + std::trunc(after)));
}

// The local board has no friends: its board of friends is the player's own row.
double steam_download_friends_scores(const char* board) {
  if (g.online) return DownloadOnline(board, store::OnlineBoard::Rows::kFriends, 0, 0);
  return steam_download_scores_around_user(board, 0, 0);
}

// The line the leaderboard page shows under the board: that the online board is offline, else
// the player's friend code once the service has given one; nothing for the local board.
const char* store_board_note() {
  g.note.clear();
  if (g.online && g.online->Offline()) {
    g.note = "Leaderboard offline: scores are sent later";
  } else if (g.online && !g.online->FriendCode().empty()) {
    g.note = "Your friend code: " + g.online->FriendCode();
  }
  return g.note.c_str();
}

double steam_is_screenshot_requested() {
  const bool asked = g.ready && g.screenshotAsked;
  g.screenshotAsked = false;
  return asked ? 1 : 0;
}

// The game saved the screenshot under `file` in the save area: the list records its name.
double steam_send_screenshot(const char* file, double, double) {
  const std::string name = store::RowName(Text(file));
  if (!g.ready || name.empty() || name != Text(file)) return 0;
  const bool exists = g.runner.SaveFileExists != nullptr && g.runner.SaveFileExists(name.c_str());
  if (!exists) return 0;
  std::string list;
  const auto old = store::ReadWhole(Path(kScreenshotFile));
  if (old) list = *old;
  list += name + "\n";
  return store::ReplaceWhole(Path(kScreenshotFile), list) ? 1 : 0;
}

// The test entry of the store: asks for one screenshot, as the store's overlay key would.
double store_request_screenshot() {
  g.screenshotAsked = true;
  return 1;
}

}  // extern "C"
