#include "runtime/Files/Graphics_API/WinMetro/PageDecodeAhead.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/Files/Graphics_API/CompactImage.h"
#include "runtime/Files/Graphics_API/WinMetro/PageBufferPool.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"

namespace page_decode_ahead {

namespace {

// Decoded pages outside the driver, waiting for the main thread or in its hands until uploaded:
// each is a whole page of pixels on the CPU, so the thread waits rather than run further ahead.
// The main thread takes one a frame and gives its pixels back after the upload, and the next is
// decoded in the rest of the frame, into the same block: one page's pixels keep it fed.
constexpr size_t kMostOutside = 1;

struct Item {
  const void* key;
  Source source;
  Decoded decoded;
};

class Decoder {
 public:
  ~Decoder() { Stop(); }

  bool Queue(const void* key, const Source& source) {
    std::unique_lock<std::mutex> hold(lock_);
    if (!Running() && !Start()) return false;
    waiting_.push_back({key, source, {}});
    changed_.notify_all();
    return true;
  }

  Taken Take(const void* key, Decoded* out) {
    std::unique_lock<std::mutex> hold(lock_);
    auto queued = std::find_if(waiting_.begin(), waiting_.end(), [&](const Item& i) { return i.key == key; });
    if (queued != waiting_.end()) {
      waiting_.erase(queued);
      return Taken::Waiting;
    }
    if (busy_ && current_ == key) {
      // A process forked from the one that started the thread has no thread to wait for.
      if (!Running()) {
        busy_ = false;
        return Taken::Waiting;
      }
      changed_.wait(hold, [&] { return !(busy_ && current_ == key); });
    }
    auto done = std::find_if(finished_.begin(), finished_.end(), [&](const Item& i) { return i.key == key; });
    if (done == finished_.end()) return Taken::None;
    *out = done->decoded;
    finished_.erase(done);
    if (out->pixels) ++lent_;
    changed_.notify_all();
    return Taken::Decoded;
  }

  // With no page waiting no block will be lent again: what comes back is freed, with the kept
  // ones, so the pages' blocks do not outlast the pages (the textures made from them stay).
  void GiveBack(const Decoded& decoded) {
    std::unique_lock<std::mutex> hold(lock_);
    if (decoded.pixels && lent_ > 0) --lent_;
    Return(decoded, !waiting_.empty());
    changed_.notify_all();
  }

  bool TakeOldestFinished(const void** key, Decoded* out) {
    std::unique_lock<std::mutex> hold(lock_);
    if (finished_.empty()) return false;
    *key = finished_.front().key;
    *out = finished_.front().decoded;
    finished_.erase(finished_.begin());
    if (out->pixels) ++lent_;
    changed_.notify_all();
    return true;
  }

  void Stop() {
    std::thread* thread = nullptr;
    {
      std::unique_lock<std::mutex> hold(lock_);
      waiting_.clear();
      stop_ = true;
      changed_.notify_all();
      if (Running()) thread = thread_;
      thread_ = nullptr;
    }
    if (thread) {
      thread->join();
      delete thread;
    }
    std::unique_lock<std::mutex> hold(lock_);
    for (Item& i : finished_) Return(i.decoded, true);
    finished_.clear();
    busy_ = false;
    stop_ = false;
    lent_ = 0;
  }

 private:
  // The page's pixels in a block of the pool; no pixels (and -1 x -1) when the page is damaged
  // or its source cannot be read (reported).
  Decoded Decode(const Source& source) {
    const TexturePageSource bytes(source.data, source.fileOffset, source.size);
    if (!bytes.Data()) return {nullptr, -1, -1, 0};
    CompactImageRows rows(bytes.Data(), bytes.Size());
    if (rows.Width() <= 0) return {nullptr, -1, -1, 0};
    const int w = rows.Width(), h = rows.Height();
    Decoded out{nullptr, w, h, 0};
    {
      std::lock_guard<std::mutex> hold(poolLock_);
      out.pixels = pool_.Take(size_t(w) * size_t(h) * 4, &out.capacity);
    }
    if (!out.pixels || !rows.Next(out.pixels, h)) {
      std::lock_guard<std::mutex> hold(poolLock_);
      pool_.Give(out.pixels, out.capacity);
      return {nullptr, -1, -1, 0};
    }
    return out;
  }

  // Gives the pixels back to the pool, kept for the next page when `keep`, else freed with every
  // block kept. Called under lock_.
  void Return(const Decoded& decoded, bool keep) {
    std::lock_guard<std::mutex> hold(poolLock_);
    pool_.Give(decoded.pixels, decoded.capacity);
    if (!keep) pool_.Clear();
  }

  bool Running() const { return thread_ && owner_ == getpid(); }

  bool Start() {
    stop_ = false;
    try {
      thread_ = new std::thread([this] { Run(); });
    } catch (...) {
      thread_ = nullptr;
      return false;
    }
    owner_ = getpid();
    return true;
  }

  void Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      changed_.wait(hold, [&] { return stop_ || (!waiting_.empty() && finished_.size() + lent_ < kMostOutside); });
      if (stop_) return;
      Item item = waiting_.front();
      waiting_.pop_front();
      current_ = item.key;
      busy_ = true;
      hold.unlock();
      item.decoded = Decode(item.source);
      hold.lock();
      if (waiting_.empty()) Return({}, false);  // the last page queued has its block
      finished_.push_back(item);
      busy_ = false;
      current_ = nullptr;
      changed_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Item> waiting_;
  std::vector<Item> finished_;
  const void* current_ = nullptr;  // the page being decoded while busy_
  bool busy_ = false;
  bool stop_ = false;
  size_t lent_ = 0;  // pages taken with pixels not yet given back
  std::thread* thread_ = nullptr;
  pid_t owner_ = 0;  // the process that started the thread
  // The page in flight (being decoded, finished or being uploaded) comes back to it while pages
  // wait, and one more lent across a Stop. Locked apart from the queue (after it, when both are
  // held): the decoding takes a block without the queue's lock, and the pool outlives Stop for
  // the next run's pages.
  std::mutex poolLock_;
  PageBufferPool pool_{kMostOutside + 1};
};

Decoder g_Decoder;

}  // namespace

bool Queue(const void* key, const Source& source) { return g_Decoder.Queue(key, source); }

Taken Take(const void* key, Decoded* out) { return g_Decoder.Take(key, out); }

bool TakeOldestFinished(const void** key, Decoded* out) { return g_Decoder.TakeOldestFinished(key, out); }

void GiveBack(const Decoded& decoded) { g_Decoder.GiveBack(decoded); }

void Stop() { g_Decoder.Stop(); }

}  // namespace page_decode_ahead
