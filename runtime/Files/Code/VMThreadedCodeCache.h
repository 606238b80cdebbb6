// The translations of blocks of code words, keyed by the block's address: open addressing with
// Robin Hood displacement, a power-of-two capacity (8 at first) doubled when the count passes
// 0.6 of it, backward-shift removal. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMHandler.h"

// One translation: the tables of a block of code words and the buffers that use them.
struct VMTranslation {
  VMHandler* handlers = nullptr;
  int32_t* indexTable = nullptr;
  uint8_t* joins = nullptr;
  VMThreadSlot* thread = nullptr;
  int32_t users = 0;
};

VMTranslation* ThreadedCodeCache_Find(const uint8_t* words);
void ThreadedCodeCache_Insert(const uint8_t* words, VMTranslation* translation);
void ThreadedCodeCache_Remove(const uint8_t* words);
