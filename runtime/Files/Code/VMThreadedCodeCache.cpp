/*
 * Finds the translation made for a block of code words from the block's address. The slot array is
 * made on first use by an insert or a capacity query, and lookups, removals and the user count go
 * through the one probe in FindPosition. The cache holds bare pointers: removing a slot, replacing
 * its value or freeing the array neither deletes a translation nor changes its user count.
 */
#include "runtime/Files/Code/VMThreadedCodeCache.h"

#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

struct Slot {
  VMTranslation* value;
  uint64_t key;
  int32_t hash;  // 0: empty
};

struct Cache {
  int32_t capacity = 0;
  int32_t count = 0;
  int32_t mask = 0;
  int32_t threshold = 0;
  Slot* slots = nullptr;
};
Cache g_Cache;

int32_t HashOf(uint64_t key) { return int32_t((uint32_t(key) + 1) & 0x7FFFFFFF); }

// How far a slot lies from its hash's home, with wrap-around: at capacity 8, position 1 with home
// 6 gives (8 + 1 - 6) & 7 = 3.
int32_t Distance(const Cache& c, int32_t position, int32_t hash) {
  return (c.capacity + position - (hash & c.mask)) & c.mask;
}

void Allocate(Cache* c, int32_t capacity) {
  c->capacity = capacity;
  c->mask = capacity - 1;
  c->threshold = int32_t(float(capacity) * 0.6f);
  c->count = 0;
  c->slots = static_cast<Slot*>(KV_ALLOC_CLEAR(sizeof(Slot) * uint64_t(capacity)));
}

void EnsureMade() {
  if (g_Cache.slots == nullptr) Allocate(&g_Cache, 8);
}

void InsertSlot(Cache* c, VMTranslation* value, uint64_t key) {
  // Tested before the new entry is counted: capacity 8 has threshold 4, so five entries fit and
  // the sixth insert doubles the array.
  if (c->count > c->threshold) {
    Slot* old = c->slots;
    const int32_t oldCapacity = c->capacity;
    Allocate(c, oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].hash > 0) InsertSlot(c, old[i].value, old[i].key);
    }
    KV_FREE(old);
  }
  ++c->count;
  Slot carried{value, key, HashOf(key)};
  int32_t position = carried.hash & c->mask;
  int32_t distance = 0;
  while (c->slots[position].hash != 0) {
    Slot& resident = c->slots[position];
    const int32_t residentDistance = Distance(*c, position, resident.hash);
    // The resident is nearer its home than the carried entry, so it yields the slot and is carried
    // on instead. FindPosition relies on this order to stop early.
    if (residentDistance < distance) {
      Slot swapped = resident;
      resident = carried;
      carried = swapped;
      distance = residentDistance;
    } else if (residentDistance == distance && resident.hash == carried.hash && resident.key == carried.key) {
      resident.value = carried.value;
      // The key was already there: its value is replaced and the count taken above is given back.
      --c->count;
      return;
    }
    position = (position + 1) & c->mask;
    ++distance;
  }
  c->slots[position] = carried;
}

int32_t FindPosition(const uint8_t* words) {
  if (g_Cache.slots == nullptr) return -1;
  const uint64_t key = uint64_t(uintptr_t(words));
  const int32_t hash = HashOf(key);
  int32_t position = hash & g_Cache.mask;
  for (int32_t distance = 0; g_Cache.slots[position].hash != 0; ++distance) {
    const Slot& slot = g_Cache.slots[position];
    // The hash keeps only 31 bits of the address, so the whole key is compared too.
    if (slot.hash == hash && slot.key == key) return position;
    // An insert would have displaced this nearer resident, so the key cannot lie further on.
    if (Distance(g_Cache, position, slot.hash) < distance) return -1;
    position = (position + 1) & g_Cache.mask;
  }
  return -1;
}

}  // namespace

VMTranslation* ThreadedCodeCache_Find(const uint8_t* words) {
  const int32_t position = FindPosition(words);
  return position < 0 ? nullptr : g_Cache.slots[position].value;
}

void ThreadedCodeCache_Insert(const uint8_t* words, VMTranslation* translation) {
  EnsureMade();
  InsertSlot(&g_Cache, translation, uint64_t(uintptr_t(words)));
}

void ThreadedCodeCache_Remove(const uint8_t* words) {
  int32_t position = FindPosition(words);
  if (position < 0) return;
  Cache& c = g_Cache;
  c.slots[position] = Slot{};
  --c.count;
  // Backward shift: the followers that are away from home move back one slot.
  for (int32_t next = (position + 1) & c.mask; c.slots[next].hash != 0 && Distance(c, next, c.slots[next].hash) > 0;
       next = (next + 1) & c.mask) {
    c.slots[position] = c.slots[next];
    c.slots[next] = Slot{};
    position = next;
  }
}

int32_t ThreadedCodeCache_Capacity() {
  EnsureMade();
  return g_Cache.capacity;
}
int32_t ThreadedCodeCache_Count() { return g_Cache.count; }

int32_t ThreadedCodeCache_Users(const uint8_t* words) {
  const VMTranslation* translation = ThreadedCodeCache_Find(words);
  return translation != nullptr ? translation->users : 0;
}

void ThreadedCodeCache_Free() {
  KV_FREE(g_Cache.slots);
  g_Cache = Cache{};
}
