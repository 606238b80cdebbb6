// The three small containers: stack (last in, first out), queue (first in, first out) and
// priority queue (values taken out by smallest or largest priority).
//
// Invariants:
// - Storage grows to count + 16 slots when full; new storage reads number 0. Slots outside the
//   live part hold no reference (number 0, or undefined after a queue clear), so copying every
//   slot of a container copies only plain values there.
// - The queue holds items head .. end-1, 0 <= head <= end <= capacity. Once more than 16 items
//   have been taken out and more than half of end, the live part moves back to slot 0.
// - The priority queue keeps its entries (values[i], priorities[i]) unsorted; every query scans
//   them in storage order, so the earliest of equal priorities wins.
// - "Moves out" results hand the caller ownership of the value: out must be storage that holds
//   a value (it is released first).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class DS_GCProxy;

class CDS_Stack {
 public:
  CDS_Stack() = default;
  virtual ~CDS_Stack();
  CDS_Stack(const CDS_Stack&) = delete;
  CDS_Stack& operator=(const CDS_Stack&) = delete;

  void Push(const RValue* value);
  // False when empty; else the top value moves into out.
  bool Pop(RValue* out);
  // The top value, or null when empty.
  RValue* Top() const;
  // Releases the items, frees the storage, detaches the proxy.
  void Clear();
  void Assign(const CDS_Stack* source);
  int32_t Size() const { return count; }
  bool Empty() const { return count == 0; }

  // The text form (DSTextForm.h); ReadText is false, changing nothing, for a refused text.
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int32_t count = 0;
  int32_t capacity = 0;
  RValue* items = nullptr;
  DS_GCProxy* proxy = nullptr;
};

class CDS_Queue {
 public:
  CDS_Queue() = default;
  virtual ~CDS_Queue();
  CDS_Queue(const CDS_Queue&) = delete;
  CDS_Queue& operator=(const CDS_Queue&) = delete;

  void Enqueue(const RValue* value);
  // False when empty; else the head value moves into out (and the queue may compact).
  bool Dequeue(RValue* out);
  RValue* Head() const;
  RValue* Tail() const;
  // head = end = 0, every slot released to undefined, capacity 0 (the block stays for the next
  // enqueue to grow); detaches the proxy.
  void Clear();
  void Assign(const CDS_Queue* source);
  int32_t Size() const { return end - head; }
  bool Empty() const { return head == end; }

  // The text form (DSTextForm.h); ReadText is false, changing nothing, for a refused text.
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int32_t end = 0;
  int32_t head = 0;
  int32_t capacity = 0;
  RValue* items = nullptr;
  DS_GCProxy* proxy = nullptr;
};

class CDS_Priority {
 public:
  CDS_Priority() = default;
  virtual ~CDS_Priority();
  CDS_Priority(const CDS_Priority&) = delete;
  CDS_Priority& operator=(const CDS_Priority&) = delete;

  void Add(const RValue* value, const RValue* priority);
  void ChangePriority(const RValue* value, const RValue* priority);
  void DeleteValue(const RValue* value);
  // The value of the largest / smallest priority, or null when empty.
  RValue* FindMax() const;
  RValue* FindMin() const;
  // The chosen value moves into out; an empty queue gives number 0.
  void DeleteMax(RValue* out);
  void DeleteMin(RValue* out);
  // The priority of the first entry holding the value, or null.
  RValue* FindPriority(const RValue* value) const;
  void Clear();
  void Assign(const CDS_Priority* source);
  int32_t Size() const { return count; }
  bool Empty() const { return count == 0; }

  // The text form (DSTextForm.h); ReadText is false, changing nothing, for a refused text.
  char* WriteText() const;
  bool ReadText(const char* text, bool legacy);

  int32_t count = 0;
  int32_t valueCapacity = 0;
  RValue* values = nullptr;
  int32_t priorityCapacity = 0;
  RValue* priorities = nullptr;
  DS_GCProxy* proxy = nullptr;

 private:
  // The entry of the largest (sign 1) / smallest (sign -1) priority, or -1 when empty.
  int32_t Extreme(int32_t sign) const;
  int32_t IndexOfValue(const RValue* value) const;
  void RemoveEntry(int32_t index, RValue* movedValue);
};

int32_t DS_GetCount(const CDS_Stack* stack);
int32_t DS_GetCount(const CDS_Priority* priority);
