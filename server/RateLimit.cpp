/*
 * Refills a key's bucket by the time passed since its last use, then takes a token or works out
 * the wait, with one lock over all buckets.
 */
#include "server/RateLimit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace board {

int RateLimit::Take(const std::string& key, int64_t nowMicros) {
  if (rate_ <= 0) return 0;
  const double burst = 2 * rate_;
  const auto fill = [&](Bucket& b) {
    b.tokens = std::min(burst, b.tokens + rate_ * static_cast<double>(nowMicros - b.at) / 1e6);
    b.at = nowMicros;
  };
  std::lock_guard lock(mutex_);
  // Only a new key meeting a full table pays for the sweep; known keys go straight on.
  if (buckets_.size() >= keys_ && buckets_.find(key) == buckets_.end()) {
    for (auto at = buckets_.begin(); at != buckets_.end();) {
      fill(at->second);
      at = at->second.tokens >= burst ? buckets_.erase(at) : std::next(at);
    }
    if (buckets_.size() >= keys_) return 1;
  }
  auto [at, added] = buckets_.try_emplace(key, Bucket{burst, nowMicros});
  Bucket& bucket = at->second;
  fill(bucket);
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  // With 0.25 tokens at 0.5 a second, 0.75 / 0.5 = 1.5 becomes 2 seconds.
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / rate_)));
}

}  // namespace board
