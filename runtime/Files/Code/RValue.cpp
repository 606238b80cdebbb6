// String blocks, the slow paths of value construction and release, and the memory and text
// operations handed to compiled code and extensions.
#include "runtime/Files/Code/RValue.h"

#include <cstring>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Platform/MemoryManager.h"

static int32_t TextLength(const char* text) {
  return text ? static_cast<int32_t>(strlen(text)) : 0;
}

static CountedString* NewBlock(const char* text, int32_t lengthWord) {
  CountedString* block = static_cast<CountedString*>(KV_ALLOC(sizeof(CountedString)));
  block->text = text;
  block->refCount = 1;
  block->length = lengthWord;
  return block;
}

// A block with room for `length` bytes of text and the terminator, which is written; the caller
// fills the text. The text lives in the string's own block (CountedStringBlock), which a release
// frees whole.
static CountedString* NewTextBlock(int32_t length) {
  return CountedString_AdoptBlock(static_cast<CountedStringBlock*>(KV_ALLOC(
                                      kCountedStringTextOffset + static_cast<uint64_t>(length) + 1)),
                                  length);
}

CountedString* CountedString_CreateFromBytes(const char* text, int32_t length) {
  CountedString* block = NewTextBlock(length);
  if (length > 0) memcpy(const_cast<char*>(block->text), text, static_cast<size_t>(length));
  return block;
}

CountedString* CountedString_AdoptBlock(CountedStringBlock* block, int32_t length) {
  char* text = CountedString_BlockText(block);
  text[length] = '\0';
  block->header.text = text;
  block->header.refCount = 1;
  block->header.length = length;
  block->slotAndGeneration = 0;
  block->keyHint = 0;
  block->mapHashPlusOne = 0;
  return &block->header;
}

CountedString* CountedString_Concat(const char* a, const char* b) {
  if (!a && !b) return NewBlock(nullptr, 0);
  const size_t lengthA = a ? strlen(a) : 0;
  const size_t lengthB = b ? strlen(b) : 0;
  CountedString* block = NewTextBlock(static_cast<int32_t>(lengthA + lengthB));
  char* text = const_cast<char*>(block->text);
  if (lengthA > 0) memcpy(text, a, lengthA);
  if (lengthB > 0) memcpy(text + lengthA, b, lengthB);
  return block;
}

CountedString* CountedString_Create(const char* text) {
  if (!text) return NewBlock(nullptr, 0);
  return CountedString_CreateFromBytes(text, TextLength(text));
}

CountedString* CountedString_Adopt(char* text, int32_t length) { return NewBlock(text, length); }

// Releases take no lock: the count drops in one atomic step, so of two threads releasing one
// string at once exactly one sees the last reference go and frees the block.
void CountedString_Release(CountedString* block) {
  if (__atomic_sub_fetch(&block->refCount, 1, __ATOMIC_ACQ_REL) != 0) return;
  if (block->text && (block->length & COUNTED_STRING_LITERAL) == 0 && !CountedString_Block(block)) {
    KV_FREE(const_cast<char*>(block->text));
  }
  block->text = nullptr;
  block->length = 0;
  KV_FREE(block);
}

void RValue_DeleteOwnedPointer(RValue* value) {
  delete static_cast<OwnedPointerObject*>(value->ptr);
  value->ptr = nullptr;
}

void RValue_InitString(RValue* value, const char* text) {
  value->str = CountedString_Create(text);
  value->kind = KIND_STRING;
}

void RValue_InitLiteral(RValue* value, const char* text) {
  value->str = NewBlock(text, text ? (TextLength(text) | COUNTED_STRING_LITERAL) : 0);
  value->kind = KIND_STRING;
}

KVObjectBase* RValue_NewStruct(RValue* value) {
  KVObjectBase* object = Struct_Create();
  RValue_FromObject(value, object);
  return object;
}

void RValue_NewScriptRef(RValue* value) { RValue_FromObject(value, ScriptRef_Create()); }

void RValue_SetString(RValue* value, const char* text) {
  RValue_FreeIfRef(value);
  RValue_InitUndefined(value);
  RValue_InitString(value, text);
}

// The record describes a text the runtime keeps for the whole run. The copy is held by this one
// value (count 1) and is marked literal, so its release never frees the runtime's text.
void RValue_AssignStringRecord(RValue* value, const CountedString* record) {
  RValue_FreeIfRef(value);
  value->str = NewBlock(record->text, record->length | COUNTED_STRING_LITERAL);
  value->kind = KIND_STRING;
}

void* KVC_Alloc(uint64_t size) { return KV_ALLOC(size); }
void* KVC_Realloc(void* block, uint64_t size) { return KV_REALLOC(block, size); }
void KVC_Free(void* block) { KV_FREE(block); }

char* KVC_StrDup(const char* text) {
  if (!text) return nullptr;
  size_t length = strlen(text);
  char* copy = static_cast<char*>(KV_ALLOC(length + 1));
  memcpy(copy, text, length + 1);
  return copy;
}

char* KVC_StrConcat(const char* a, const char* b) {
  if (!a) return KVC_StrDup(b);
  if (!b) return KVC_StrDup(a);
  size_t lengthA = strlen(a);
  size_t lengthB = strlen(b);
  char* text = static_cast<char*>(KV_ALLOC(lengthA + lengthB + 1));
  memcpy(text, a, lengthA);
  memcpy(text + lengthA, b, lengthB + 1);
  return text;
}
