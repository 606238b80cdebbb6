// What the operation files share: the held context of one operation.
#pragma once

#include "runtime/Files/Sound/KVOpenAL/ALTypes.h"

// Takes the current context's lock for a scope; context() is null (and nothing is held) when no
// context is current.
class ALContextLock {
 public:
  ALContextLock();
  ~ALContextLock();
  ALContextLock(const ALContextLock&) = delete;
  ALContextLock& operator=(const ALContextLock&) = delete;
  ALCcontext* context() const { return context_; }

 private:
  ALCcontext* context_;
};

// Frees one buffer record: its data when it owns it, its label, the record.
void AL_FreeBufferRecord(ALBufferRecord* buffer);
// Puts a source record back to the fields of a new source, keeping its id and links.
void AL_ResetSourceRecord(ALSourceRecord* source);
// Drops the source's current buffer and its whole queue (use counts and queue links included).
void AL_DetachSourceBuffers(ALSourceRecord* source);

inline void AL_Store3(float* to, float x, float y, float z) {
  to[0] = x;
  to[1] = y;
  to[2] = z;
}

// The context's source and buffer lists: doubly linked through next and previous.
template <typename Record>
void AL_ListAppend(Record** head, Record** tail, Record* record) {
  record->next = nullptr;
  record->previous = *tail;
  if (*tail) {
    (*tail)->next = record;
  } else {
    *head = record;
  }
  *tail = record;
}

template <typename Record>
void AL_ListUnlink(Record** head, Record** tail, Record* record) {
  if (record->previous) {
    record->previous->next = record->next;
  } else {
    *head = record->next;
  }
  if (record->next) {
    record->next->previous = record->previous;
  } else {
    *tail = record->previous;
  }
}
