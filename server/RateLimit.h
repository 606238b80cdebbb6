// Requests a second per key (an address, a token's hash): a bucket of tokens per key that fills
// at the rate up to twice the rate, one taken per request. The table is bounded: when it is full,
// the keys whose buckets have filled again (they hold nothing to remember) are dropped.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class RateLimit {
 public:
  explicit RateLimit(double perSecond, size_t keys = 100000) : rate_(perSecond), keys_(keys) {}
  // 0 when the request may go; else the whole seconds until it could.
  int Take(const std::string& key, int64_t nowMicros);

 private:
  struct Bucket {
    double tokens;
    int64_t at;
  };
  double rate_;
  size_t keys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace board
