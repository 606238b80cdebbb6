// The leaderboard on the online service (kvboard) when a leaderboard_url is set: uploads and the
// three downloads as requests that answer, frames later, with the same events the local board
// gives. The player's account (token, friend code, name) is kept in the save area, readable by
// the player alone; it is made by registering with the service the first time. A score that
// could not be sent stays in the save area and is sent again at the next start and with the next
// upload; its upload event says it failed, and the board is then offline until an answer comes.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "extensions/store/HttpQueue.h"
#include "extensions/store/StoreAnswer.h"
#include "extensions/store/StoreRecords.h"

namespace store {

struct OnlineSettings {
  std::string url;      // the service, without a trailing "/"
  std::string name;     // the player's display name
  std::string friends;  // friend codes, separated by commas or spaces
  std::string accountFile, unsentFile;  // in the save area
  std::function<void(const std::string&)> say;  // a line on the console
};

class OnlineBoard {
 public:
  enum class Rows { kRange, kAround, kFriends };
  explicit OnlineBoard(OnlineSettings settings);

  void Upload(double id, const std::string& board, int64_t score);
  // kRange: ranks a to b; kAround: a rows before the player, b after; kFriends: a, b unused.
  void Download(double id, const std::string& board, Rows rows, int64_t a, int64_t b);
  // Drives the requests (never waits); the events of the answers that arrived.
  std::vector<Answer> Pump();
  bool Offline() const { return offline_; }
  const std::string& FriendCode() const { return code_; }

 private:
  enum class Kind { kRegister, kRename, kFriends, kUpload, kResend, kRows };
  struct Call {
    Kind kind;
    double id = -1;
    std::string board;
    int64_t score = 0;
    std::string method, path, body;
    std::string token{};   // the account it went under
    bool retried = false;  // sent again once after a refused account
  };

  void Begin();
  void Register();
  void Send(Call call);
  void SendUnsent();
  void Fail(const Call& call);
  void Handle(const Call& call, const HttpResult& result);
  bool SaveAccount() const;
  void SaveUnsent() const;

  OnlineSettings settings_;
  HttpQueue http_;
  bool began_ = false;
  bool usable_ = true;  // the URL is safe and libcurl opened
  bool registering_ = false;
  bool offline_ = false;
  std::string token_, code_, accountName_;
  Board unsent_;  // the best unsent score of each board (a row's name is the board's)
  std::vector<Call> waiting_;  // calls made before the account was ready
  std::map<int64_t, Call> sent_;
  int64_t nextTag_ = 1;
  std::vector<Answer> answers_;
};

}  // namespace store
