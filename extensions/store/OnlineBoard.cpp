#include "extensions/store/OnlineBoard.h"

#include <algorithm>

#include "extensions/store/BoardAnswers.h"
#include "extensions/store/StoreFiles.h"

namespace store {
namespace {

constexpr size_t kWaitingLimit = 16;
constexpr const char* kNoRows = "{\"entries\":[]}";

// "key value" lines of the account file.
std::map<std::string, std::string> AccountLines(const std::string& text) {
  std::map<std::string, std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    const size_t space = line.find(' ');
    if (space != std::string::npos) lines[line.substr(0, space)] = line.substr(space + 1);
    at = end + 1;
  }
  return lines;
}

}  // namespace

OnlineBoard::OnlineBoard(OnlineSettings settings) : settings_(std::move(settings)) {
  while (!settings_.url.empty() && settings_.url.back() == '/') settings_.url.pop_back();
  settings_.name = DisplayName(settings_.name);
}

// The first use: the account and the unsent scores from the save area; a new account, or the
// name and friends brought up to date, then the unsent scores sent.
void OnlineBoard::Begin() {
  began_ = true;
  if (!SafeServiceUrl(settings_.url)) {
    settings_.say("Store: leaderboard_url must be https:// (or http:// to this machine); the leaderboard is offline");
    usable_ = false;
  } else if (!http_.Available()) {
    settings_.say("Store: libcurl cannot be opened; the leaderboard is offline");
    usable_ = false;
  }
  offline_ = !usable_;
  if (const auto unsent = ReadWhole(settings_.unsentFile)) {
    if (auto parsed = ParseBoard(*unsent)) unsent_ = std::move(*parsed);
  }
  if (!usable_) return;
  if (const auto account = ReadWhole(settings_.accountFile)) {
    auto lines = AccountLines(*account);
    if (lines["url"] == settings_.url && lines["token"].size() == 64) {
      token_ = lines["token"];
      code_ = FriendCodeOf(lines["code"]);
      accountName_ = lines["name"];
    }
  }
  if (token_.empty()) {
    Register();
    return;
  }
  if (accountName_ != settings_.name) {
    Send({Kind::kRename, -1, {}, 0, "PUT", "/v1/players/me", "{\"name\":" + JsonString(settings_.name) + "}"});
  }
  const std::vector<std::string> codes = FriendCodes(settings_.friends);
  std::string list;
  for (const std::string& c : codes) list += (list.empty() ? "" : ",") + JsonString(c);
  Send({Kind::kFriends, -1, {}, 0, "PUT", "/v1/players/me/friends", "{\"codes\":[" + list + "]}"});
  SendUnsent();
}

void OnlineBoard::Register() {
  registering_ = true;
  const int64_t tag = nextTag_++;
  Call call{Kind::kRegister, -1, {}, 0, "POST", "/v1/players", "{\"name\":" + JsonString(settings_.name) + "}"};
  http_.Start(tag, call.method.c_str(), settings_.url + call.path, call.body, {});
  sent_[tag] = std::move(call);
}

void OnlineBoard::Send(Call call) {
  if (!usable_) return Fail(call);
  if (token_.empty()) {
    if (waiting_.size() >= kWaitingLimit) return Fail(call);
    waiting_.push_back(std::move(call));
    if (!registering_) Register();
    return;
  }
  const int64_t tag = nextTag_++;
  call.token = token_;
  http_.Start(tag, call.method.c_str(), settings_.url + call.path, call.body, token_);
  sent_[tag] = std::move(call);
}

void OnlineBoard::SendUnsent() {
  for (const Row& row : unsent_) {
    Send({Kind::kResend, -1, row.name, row.score, "POST", "/v1/boards/" + PathSegment(row.name) + "/scores",
          "{\"score\":" + std::to_string(row.score) + "}"});
  }
}

void OnlineBoard::Upload(double id, const std::string& board, int64_t score) {
  if (!began_) Begin();
  // Kept before it is sent: a crash or no network loses nothing.
  if (PostScore(unsent_, RowName(board), score)) SaveUnsent();
  Send({Kind::kUpload, id, board, score, "POST", "/v1/boards/" + PathSegment(board) + "/scores",
        "{\"score\":" + std::to_string(score) + "}"});
  // The others that wait, with it.
  for (const Row& row : unsent_) {
    if (row.name != RowName(board)) {
      Send({Kind::kResend, -1, row.name, row.score, "POST", "/v1/boards/" + PathSegment(row.name) + "/scores",
            "{\"score\":" + std::to_string(row.score) + "}"});
    }
  }
}

void OnlineBoard::Download(double id, const std::string& board, Rows rows, int64_t a, int64_t b) {
  if (!began_) Begin();
  std::string path = "/v1/boards/" + PathSegment(board);
  if (rows == Rows::kRange) {
    const int64_t first = std::max<int64_t>(a, 1);
    const int64_t last = std::min(std::max(b, first), first + 99);
    if (b < first) {  // an empty range: no rows, no request
      answers_.push_back(DownloadAnswer(id, board, kNoRows));
      return;
    }
    path += "/rows?from=" + std::to_string(first) + "&to=" + std::to_string(last);
  } else if (rows == Rows::kAround) {
    path += "/around?before=" + std::to_string(std::clamp<int64_t>(a, 0, 50)) +
            "&after=" + std::to_string(std::clamp<int64_t>(b, 0, 50));
  } else {
    path += "/friends";
  }
  Send({Kind::kRows, id, board, 0, "GET", path, {}});
}

std::vector<Answer> OnlineBoard::Pump() {
  if (!began_) Begin();
  for (HttpResult& result : http_.Pump()) {
    const auto at = sent_.find(result.tag);
    if (at == sent_.end()) continue;
    const Call call = std::move(at->second);
    sent_.erase(at);
    Handle(call, result);
  }
  std::vector<Answer> due;
  due.swap(answers_);
  return due;
}

// A call that cannot go or did not get through: its event says so.
void OnlineBoard::Fail(const Call& call) {
  if (call.kind == Kind::kUpload) answers_.push_back(UploadAnswer(call.id, call.board, false, false, double(call.score)));
  if (call.kind == Kind::kRows) answers_.push_back(DownloadAnswer(call.id, call.board, kNoRows));
}

void OnlineBoard::Handle(const Call& call, const HttpResult& result) {
  const bool ok = result.answered && result.status >= 200 && result.status < 300;
  // No answer, or the service's own trouble: offline. A refusal of the request itself is not.
  if (!result.answered || result.status >= 500) offline_ = true;
  if (!ok && result.answered) {
    settings_.say("Store: the leaderboard service answered " + std::to_string(result.status) + " to " + call.method +
                  " " + call.path.substr(0, call.path.find('?')));
  } else if (!ok) {
    settings_.say("Store: the leaderboard service is out of reach: " + result.error);
  }
  if (result.answered && result.status == 401 && call.kind != Kind::kRegister) {
    // The service no longer knows the account (its board started afresh): a new one with the next
    // request, unless a call answered before this one has already made it.
    if (call.token == token_) {
      token_.clear();
      code_.clear();
    }
    // The call goes again once, under the new account, so a score is not refused for a stale token.
    if (!call.retried) {
      Call again = call;
      again.retried = true;
      return Send(std::move(again));
    }
  }
  switch (call.kind) {
    case Kind::kRegister: {
      registering_ = false;
      const auto registration = ok ? ParseRegistration(result.body) : std::nullopt;
      if (!registration) {
        if (ok) settings_.say("Store: the leaderboard service's answer is not one it gives");
        offline_ = true;
        std::vector<Call> waiting;
        waiting.swap(waiting_);
        for (const Call& c : waiting) Fail(c);
        return;
      }
      offline_ = false;
      token_ = registration->token;
      code_ = registration->friendCode;
      accountName_ = settings_.name;
      if (!SaveAccount()) settings_.say("Store: the leaderboard account could not be kept in the save area");
      std::vector<Call> waiting;
      waiting.swap(waiting_);
      const bool uploadWaits =
          std::any_of(waiting.begin(), waiting.end(), [](const Call& c) { return c.kind == Kind::kUpload; });
      if (!FriendCodes(settings_.friends).empty()) {
        std::string list;
        for (const std::string& c : FriendCodes(settings_.friends)) list += (list.empty() ? "" : ",") + JsonString(c);
        Send({Kind::kFriends, -1, {}, 0, "PUT", "/v1/players/me/friends", "{\"codes\":[" + list + "]}"});
      }
      if (!uploadWaits) SendUnsent();
      for (Call& c : waiting) Send(std::move(c));
      return;
    }
    case Kind::kUpload:
    case Kind::kResend: {
      const auto upload = ok ? ParseUpload(result.body) : std::nullopt;
      // Sent (or refused as it stands, which sending again would not mend): no longer kept.
      if (upload || (result.answered && result.status >= 400 && result.status < 500 && result.status != 401 &&
                     result.status != 429)) {
        const std::string key = RowName(call.board);
        const size_t before = unsent_.size();
        std::erase_if(unsent_, [&](const Row& r) { return r.name == key && r.score <= call.score; });
        if (unsent_.size() != before) SaveUnsent();
      }
      if (ok != upload.has_value()) settings_.say("Store: the leaderboard service's answer is not one it gives");
      offline_ = !upload && (ok || offline_);
      if (call.kind == Kind::kUpload) {
        answers_.push_back(UploadAnswer(call.id, call.board, upload.has_value(), upload && upload->updated,
                                        double(call.score)));
      }
      return;
    }
    case Kind::kRows: {
      const auto rows = ok ? ParseRows(result.body) : std::nullopt;
      if (ok != rows.has_value()) settings_.say("Store: the leaderboard service's answer is not one it gives");
      offline_ = !rows && (ok || offline_);
      answers_.push_back(DownloadAnswer(call.id, call.board, rows ? EntriesText(*rows) : kNoRows));
      return;
    }
    case Kind::kRename:
    case Kind::kFriends:
      if (ok && call.kind == Kind::kRename) {
        accountName_ = settings_.name;
        SaveAccount();
      }
      return;
  }
}

bool OnlineBoard::SaveAccount() const {
  return ReplacePrivate(settings_.accountFile,
                        "url " + settings_.url + "\ntoken " + token_ + "\ncode " + code_ + "\nname " + accountName_ + "\n");
}

void OnlineBoard::SaveUnsent() const {
  if (!ReplaceWhole(settings_.unsentFile, BoardText(unsent_))) {
    settings_.say("Store: the unsent score could not be kept in the save area");
  }
}

}  // namespace store
