// An answer of the store: the asynchronous platform-service event's map, as texts and numbers,
// posted on the next steam_update.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace store {

struct Answer {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, double>> numbers;
};

// The event of an upload: its request id, board, whether it got through and kept a better row.
inline Answer UploadAnswer(double id, const std::string& board, bool success, bool updated, double score) {
  return {{{"event_type", "leaderboard_upload"}, {"lb_name", board}},
          {{"post_id", id}, {"success", success ? 1 : 0}, {"updated", updated ? 1 : 0}, {"score", score}}};
}
// The event of a download: its request id, board and rows as the entries' JSON text.
inline Answer DownloadAnswer(double id, const std::string& board, const std::string& entries) {
  return {{{"event_type", "leaderboard_download"}, {"lb_name", board}, {"entries", entries}}, {{"id", id}}};
}

}  // namespace store
