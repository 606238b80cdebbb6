// Compact texture pages decoded on a thread of their own, ahead of their first draw: a prefetch
// queues a page's encoded source, the thread decodes it, and the main thread takes the pixels
// (each frame, or at once when the page is wanted before). One mutex guards the queue and the
// finished pages; the thread is started on the first page and joined by Stop.
#pragma once
#include <cstddef>
#include <cstdint>

namespace page_decode_ahead {

struct Decoded {
  uint8_t* pixels;  // width x height RGBA pixels lent by the decoder, null when damaged
  int width, height;
  size_t capacity;  // the bytes of the block, for GiveBack
};

// Gives the pixels of a taken page back once uploaded (or dropped); the decoder keeps a few
// blocks for the next pages while pages wait, and frees them once none does. Nothing for a page
// without pixels.
void GiveBack(const Decoded& decoded);

// A page's encoded source: `size` bytes in memory at `data` (which must stay alive until the page
// is taken back), or, without them, at `fileOffset` in the data file, read by the thread.
struct Source {
  const uint8_t* data;
  uint32_t fileOffset;
  uint32_t size;
};

// Queues the source of the page named by `key`; false when no thread can run it.
bool Queue(const void* key, const Source& source);

enum class Taken {
  None,     // the page was not queued
  Waiting,  // still in the queue: taken out, not decoded
  Decoded,  // `out` holds the pixels (waits while the thread is decoding it)
};
Taken Take(const void* key, Decoded* out);

// The oldest page decoded and not yet taken, with its pixels; false when there is none.
bool TakeOldestFinished(const void** key, Decoded* out);

// Drops what is queued and decoded, waits for the page being decoded and joins the thread; the
// next Queue starts it again.
void Stop();

}  // namespace page_decode_ahead
