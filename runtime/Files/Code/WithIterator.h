// The state of one `with` statement: the targets are gathered once when the statement starts, so
// instances the block creates are not visited and instances it destroys still are.
//
// Invariant: `items` is null or a block whose slot 0 is the null end sentinel; `cursor` points one
// past the last slot not yet visited. The passes visit the targets from the last gathered to the
// first; the last gathered one is put into self at once by WithIterator_Begin.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class KVObjectBase;

struct WithIterator {
  KVObjectBase* savedSelf;
  KVObjectBase* savedOther;
  KVObjectBase** items;
  KVObjectBase** cursor;
};

// Gathers the targets and sets self and other for the first pass. Returns the number of passes,
// 0 for none, -1 when the target names nothing to iterate (undefined, noone, global, -7).
int32_t WithIterator_Begin(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other,
                           const RValue* target);
// Moves self to the next target; false when none is left.
bool WithIterator_Next(WithIterator* iterator, KVObjectBase** self);
// Frees the items and restores self and other.
void WithIterator_End(WithIterator* iterator, KVObjectBase** self, KVObjectBase** other);
// Frees the items if still held (the unwinding path).
void WithIterator_Free(WithIterator* iterator);

// Runs a `with` statement around compiled code: the destructor ends the statement on every way
// out, so an exception leaving the block frees the items and restores self and other.
class WithScope {
 public:
  WithScope(KVObjectBase** self, KVObjectBase** other, const RValue* target)
      : self_(self), other_(other) {
    passes_ = WithIterator_Begin(&iterator_, self, other, target);
  }
  ~WithScope() { WithIterator_End(&iterator_, self_, other_); }
  WithScope(const WithScope&) = delete;
  WithScope& operator=(const WithScope&) = delete;

  int32_t Passes() const { return passes_; }
  // Runs `body` once per target.
  template <typename Body>
  void Run(Body&& body) {
    if (passes_ <= 0) return;
    do {
      body();
    } while (WithIterator_Next(&iterator_, self_));
  }

 private:
  WithIterator iterator_;
  KVObjectBase** self_;
  KVObjectBase** other_;
  int32_t passes_ = 0;
};
