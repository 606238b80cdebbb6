#include "runtime/Files/Support/DSMap.h"

#include <cstdarg>

#include "runtime/Files/Base/Checksum.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Support/DSProxy.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

using EntryTable = ChainedHashMap<CDS_MapEntry>;

uint32_t HashOfReal(double number) { return CRC32_Buffer(&number, sizeof number); }

// The number a key of the converted kinds stands for; kinds with no number give 0 (a hash
// never raises an error).
double KeyNumber(const RValue* key) {
  switch (key->kind & RVALUE_KIND_MASK) {
    case KIND_BOOL: return key->real;
    case KIND_INT32:
    case KIND_REF: return key->i32;
    case KIND_INT64: return static_cast<double>(key->i64);
    default: return 0.0;
  }
}

bool IsIllegalSetKey(const RValue* key) {
  uint32_t kind = key->kind & RVALUE_KIND_MASK;
  return kind > KIND_REF || kind == KIND_VEC3 || kind == KIND_VEC4 || kind == KIND_VEC44 ||
         kind == KIND_ACCESSOR || kind == KIND_NULL || kind == KIND_ITERATOR;
}

bool KeysEqual(const RValue* a, const RValue* b) {
  // One counted string is one text: equal without reading it (a key is usually the same string
  // value that was stored).
  if (a->kind == KIND_STRING && b->kind == KIND_STRING && a->str == b->str && a->str) return true;
  return RValue_Compare(a, b, g_DsPrecision, false) == 0;
}

// previous receives a copy of value with the marks cleared.
void CopyOut(RValue* previous, const RValue* value) {
  RValue_Assign(previous, value);
  previous->kind &= RVALUE_KIND_MASK;
}

}  // namespace

uint32_t CDS_Map_KeyHash(const RValue* key) {
  switch (key->kind & RVALUE_KIND_MASK) {
    case KIND_NUMBER:
      return HashOfReal(key->real);
    case KIND_STRING:
      return CRC32_String(key->str ? key->str->text : nullptr);
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_VEC3:
    case KIND_STRUCT:
    case KIND_VEC4:
    case KIND_VEC44:
    case KIND_ACCESSOR:
      return CRC32_Buffer(&key->i64, sizeof key->i64);
    case KIND_UNDEFINED:
    case KIND_UNSET:
      return 0;
    default:
      return HashOfReal(KeyNumber(key));
  }
}

CDS_Map::CDS_Map() : table(EntryTable::Create(kDefaultBuckets)) {
  CRC32_InitTable();
  nest.serial = DS_NextSerial();
}

CDS_Map::~CDS_Map() {
  Clear();
  delete table;
}

// The nodes (normally none yet) move over with their hashes, in iteration order.
void CDS_Map::InitWithBuckets(int32_t n) {
  EntryTable* resized = EntryTable::Create(n >= 1 ? n : kDefaultBuckets);
  for (ChainedHashNode* node = table->FirstNode(); node;) {
    ChainedHashNode* next = table->NextNode(node);
    resized->LinkNode(node->key, node, node->value);
    node = next;
  }
  table->ForgetNodes();
  delete table;
  table = resized;
  RebuildIndex();
}

void CDS_Map::RebuildIndex() {
  index_.Free();
  for (ChainedHashNode* node = table->FirstNode(); node; node = table->NextNode(node)) {
    IndexInsertedNode(static_cast<uint32_t>(node->key), node);
  }
}

// A node just appended at the tail of its bucket: the first of its hash unless one was there.
void CDS_Map::IndexInsertedNode(uint32_t hash, ChainedHashNode* node) {
  bool inserted = false;
  auto* cell = index_.FindOrInsertHashed(hash, node, CDS_MapIndexKey::Hash(hash), &inserted);
  if (inserted) {
    node->tag = 1;
  } else {
    ++cell->value->tag;
  }
}

// Unlinks and frees a node of the table; its hash's first node moves on to the next with that
// hash further along the same bucket, which takes over the count.
void CDS_Map::RemoveIndexedNode(ChainedHashNode* node) {
  uint32_t hash = static_cast<uint32_t>(node->key);
  if (auto* cell = index_.Find(hash)) {
    ChainedHashNode* first = cell->value;
    if (first != node) {
      --first->tag;
    } else if (node->tag <= 1) {
      index_.RemoveCell(cell);
    } else {
      ChainedHashNode* next = node->next;
      while (next && static_cast<uint32_t>(next->key) != hash) next = next->next;
      if (next) next->tag = node->tag - 1;
      cell->value = next;
    }
  }
  table->RemoveNode(node);
}

CDS_MapEntry* CDS_Map::FindHashed(const RValue* key, uint32_t hash,
                                  ChainedHashNode** found) const {
  const auto* cell = index_.Find(hash);
  if (!cell) return nullptr;
  for (ChainedHashNode* node = cell->value; node; node = node->next) {
    if (static_cast<uint32_t>(node->key) != hash) continue;
    auto* entry = static_cast<CDS_MapEntry*>(node->value);
    if (!KeysEqual(&entry->key, key)) continue;
    if (found) *found = node;
    return entry;
  }
  return nullptr;
}

CDS_MapEntry* CDS_Map::Find(const RValue* key) const {
  return FindHashed(key, CDS_Map_KeyHash(key), nullptr);
}

void CDS_Map::AppendEntry(uint32_t hash, const RValue* key, const RValue* value) {
  auto* block = static_cast<CDS_MapNode*>(KV_ALLOC(sizeof(CDS_MapNode)));
  if (!block) return;
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, key);
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, value);
  DSStoreContext context(proxy);
  CDS_MapEntry* entry = &block->entry;
  RValue_CopyConstruct(&entry->key, key);
  entry->key.kind &= RVALUE_KIND_MASK;
  RValue_CopyConstruct(&entry->value, value);
  block->node.tag = 0;
  table->LinkNode(static_cast<int32_t>(hash), &block->node, entry);
  IndexInsertedNode(hash, &block->node);
}

bool CDS_Map::Add(const RValue* key, const RValue* value) {
  uint32_t hash = CDS_Map_KeyHash(key);
  if (FindHashed(key, hash, nullptr)) return false;
  AppendEntry(hash, key, value);
  return true;
}

void CDS_Map::Set(const RValue* key, const RValue* value, RValue* previous) {
  if (IsIllegalSetKey(key)) {
    Error_Report("Illegal key type for ds_map");
    return;
  }
  uint32_t hash = CDS_Map_KeyHash(key);
  CDS_MapEntry* entry = FindHashed(key, hash, nullptr);
  if (!entry) {
    if (previous) CopyOut(previous, value);
    AppendEntry(hash, key, value);
    return;
  }
  if (previous) CopyOut(previous, &entry->value);
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, key);
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, value);
  DSStoreContext context(proxy);
  RValue_Assign(&entry->key, key);
  entry->key.kind &= RVALUE_KIND_MASK;
  RValue_Assign(&entry->value, value);
}

bool CDS_Map::Replace(const RValue* key, const RValue* value) {
  uint32_t hash = CDS_Map_KeyHash(key);
  CDS_MapEntry* entry = FindHashed(key, hash, nullptr);
  if (!entry) {
    AppendEntry(hash, key, value);
    return false;
  }
  DS_ProxyFor(&proxy, DS_KIND_MAP, this, value);
  DSStoreContext context(proxy);
  RValue_Assign(&entry->value, value);
  return true;
}

void CDS_Map::Delete(const RValue* key) {
  ChainedHashNode* node = nullptr;
  CDS_MapEntry* entry = FindHashed(key, CDS_Map_KeyHash(key), &node);
  if (!entry) return;
  RValue_FreeIfRef(&entry->key);
  RValue_FreeIfRef(&entry->value);
  RemoveIndexedNode(node);  // frees the entry with its node
}

// While the walk runs the map is busy: a mark that leads back to it is skipped.
void CDS_Map::ReleaseEntries(bool destroyNested) {
  bool wasBusy = nest.busy;
  nest.busy = true;
  table->DrainNodes(
      [&](ChainedHashNode* node) {  // each entry goes with its node
        auto* entry = static_cast<CDS_MapEntry*>(node->value);
        if (destroyNested && DS_NestMarkOf(&entry->value)) {
          DS_DestroyNested(&entry->value, nest.serial);
        }
        RValue_FreeIfRef(&entry->key);
        RValue_FreeIfRef(&entry->value);
      },
      [](ChainedHashNode* next) {  // the shared block a key releases lies anywhere
        const RValue& key = static_cast<const CDS_MapEntry*>(next->value)->key;
        if (RValue_IsRefKind(key.kind)) __builtin_prefetch(key.ptr, 1);
      });
  index_.Free();
  nest.busy = wasBusy;
}

void CDS_Map::Clear() {
  DsMutexLock lock;
  ReleaseEntries(true);
  DS_DetachProxy(&proxy);
}

void CDS_Map::Assign(const CDS_Map* source) {
  if (source == this) return;
  ReleaseEntries(false);
  if (!proxy && source->proxy) DS_MakeProxy(&proxy, DS_KIND_MAP, this);
  const EntryTable* from = source->table;
  for (ChainedHashNode* node = from->FirstNode(); node; node = from->NextNode(node)) {
    auto* entry = static_cast<const CDS_MapEntry*>(node->value);
    AppendEntry(static_cast<uint32_t>(node->key), &entry->key, &entry->value);
  }
}

bool CDS_Map::AddNested(const RValue* key, const RValue* id, uint32_t mark) {
  RValue marked;
  RValue_CopyConstruct(&marked, id);
  marked.kind = (marked.kind & RVALUE_KIND_MASK) | mark;
  bool added = Add(key, &marked);
  if (added) DS_ClaimNested(&marked, nest.serial);
  RValue_FreeIfRef(&marked);
  return added;
}

bool CDS_Map::ReplaceNested(const RValue* key, const RValue* id, uint32_t mark) {
  RValue marked;
  RValue_CopyConstruct(&marked, id);
  marked.kind = (marked.kind & 0x0FFFFFFFu) | mark;
  bool existed = Replace(key, &marked);
  DS_ClaimNested(&marked, nest.serial);
  RValue_FreeIfRef(&marked);
  return existed;
}

bool CDS_Map::AddStringOrReal(const char* key, double number, const char* text) {
  RValue keyValue;
  keyValue.flags = 0;
  RValue_InitString(&keyValue, key);
  RValue value;
  value.flags = 0;
  if (text) {
    RValue_InitString(&value, text);
  } else {
    RValue_FromReal(&value, number);
  }
  bool added = Add(&keyValue, &value);
  RValue_FreeIfRef(&keyValue);
  RValue_FreeIfRef(&value);
  return added;
}

CDS_MapEntry* CDS_Map::FindFirst() const {
  ChainedHashNode* node = table->FirstNode();
  return node ? static_cast<CDS_MapEntry*>(node->value) : nullptr;
}

CDS_MapEntry* CDS_Map::FindLast() const {
  ChainedHashNode* node = table->LastNode();
  return node ? static_cast<CDS_MapEntry*>(node->value) : nullptr;
}

CDS_MapEntry* CDS_Map::FindNext(const RValue* key) const {
  for (ChainedHashNode* node = table->FirstNode(); node; node = table->NextNode(node)) {
    if (!KeysEqual(&static_cast<CDS_MapEntry*>(node->value)->key, key)) continue;
    ChainedHashNode* next = table->NextNode(node);
    return next ? static_cast<CDS_MapEntry*>(next->value) : nullptr;
  }
  return nullptr;
}

CDS_MapEntry* CDS_Map::FindPrevious(const RValue* key) const {
  CDS_MapEntry* previous = nullptr;
  for (ChainedHashNode* node = table->FirstNode(); node; node = table->NextNode(node)) {
    auto* entry = static_cast<CDS_MapEntry*>(node->value);
    if (KeysEqual(&entry->key, key)) return previous;
    previous = entry;
  }
  return nullptr;
}

// The map is built without the lock and becomes visible, complete, when its id is stored.
int32_t DS_CreateMapFromPairs(int32_t n, ...) {
  auto* map = new CDS_Map();
  va_list args;
  va_start(args, n);
  for (int32_t i = 0; i < n; ++i) {
    const char* key = va_arg(args, const char*);
    double number = va_arg(args, double);
    const char* text = va_arg(args, const char*);
    map->AddStringOrReal(key, number, text);
  }
  va_end(args);
  DsMutexLock lock;
  int32_t id = DSTable_Store(&g_DsMaps, map);
  if (id < 0) delete map;
  return id;
}
