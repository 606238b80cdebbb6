#include "runtime/Files/Code/CodeVariable.h"

#include <cstring>

#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/MemberCellHint.h"
#include "runtime/Files/Code/NameIndex.h"
#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/TextArena.h"

uint32_t g_VariableNameGeneration = 1;

namespace {

static_assert(sizeof(NameIndex::Map::Cell) == 16, "four name cells to a cache line");

constexpr int32_t kNameMapSlots = 128;
constexpr int32_t kFirstNameTableCapacity = 8;

// A growable table of owned name copies (count is one past the highest entry in use). It grows by
// half again, so that adding n names one by one copies O(n) entries. Entries are only ever filled
// (until the table is reset), so every entry below firstFree is known to be taken and the search
// for a free entry never looks at one twice. A table with an arena takes its copies from it and
// never frees one: they all go when the arena is reset.
struct NameTable {
  TextArena* arena = nullptr;
  char** names = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t firstFree = 0;
};

// The copies of the slot name table and the name map's keys: one copy per name, shared by both,
// and both tables are reset together.
constinit TextArena g_SlotNameArena;
constinit NameTable g_SlotNames{&g_SlotNameArena};
NameTable g_GlobalNames;
// The older layout's list: a name for each user id the compiled code binds, thousands each run,
// so its copies come from an arena of its own (reset with the table) rather than a block each.
constinit TextArena g_LegacyNameArena;
constinit NameTable g_LegacyNames{&g_LegacyNameArena};
NameIndex* g_NameMap = nullptr;             // never destroyed by a static destructor
bool g_NewLayout = true;

char* CopyName(const char* name) {
  size_t length = std::strlen(name) + 1;
  auto* copy = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(copy, name, length);
  return copy;
}

char* CopyFor(const NameTable& table, const char* name) {
  return table.arena != nullptr ? table.arena->Copy(name) : CopyName(name);
}

// Makes room for entry `index`; new entries are empty.
void EnsureEntry(NameTable& table, int32_t index) {
  if (index < table.capacity) return;
  int64_t capacity = table.capacity > 0 ? table.capacity + table.capacity / 2 : kFirstNameTableCapacity;
  if (capacity <= index) capacity = int64_t{index} + 1;
  table.names = static_cast<char**>(
      KV_REALLOC(table.names, sizeof(char*) * static_cast<uint64_t>(capacity)));
  for (int64_t i = table.capacity; i < capacity; ++i) table.names[i] = nullptr;
  table.capacity = static_cast<int32_t>(capacity);
}

// The lowest empty entry (possibly the one past the count).
int32_t FirstFreeEntry(NameTable& table) {
  while (table.firstFree < table.count && table.names[table.firstFree] != nullptr) ++table.firstFree;
  return table.firstFree;
}

// Puts a copy made for the table at entry `index` (freeing what was there unless the table has
// an arena) and covers it with the count.
void PlaceEntry(NameTable& table, int32_t index, char* copy) {
  EnsureEntry(table, index);
  if (table.arena == nullptr) KV_FREE(table.names[index]);
  table.names[index] = copy;
  if (table.count <= index) table.count = index + 1;
}

// Puts a copy of the name at entry `index`; the copy.
char* SetEntry(NameTable& table, int32_t index, const char* name) {
  char* copy = CopyFor(table, name);
  PlaceEntry(table, index, copy);
  return copy;
}

void ResetTable(NameTable& table, int32_t capacity) {
  if (table.arena == nullptr) {
    for (int32_t i = 0; i < table.count; ++i) KV_FREE(table.names[i]);
  }
  KV_FREE(table.names);
  table.names = nullptr;
  table.count = 0;
  table.capacity = 0;
  table.firstFree = 0;
  if (capacity > 0) EnsureEntry(table, capacity - 1);
}

int32_t FindInTable(const NameTable& table, const char* name) {
  for (int32_t i = 0; i < table.count; ++i) {
    if (table.names[i] != nullptr && std::strcmp(table.names[i], name) == 0) return i;
  }
  return -1;
}

NameIndex& Map() {
  if (g_NameMap == nullptr) g_NameMap = new NameIndex(kNameMapSlots);
  return *g_NameMap;
}

// The keys are the arena's (reset by the caller).
void FreeMap() {
  Variable_NamesChanged();
  delete g_NameMap;
  g_NameMap = nullptr;
}

// Enters a name's arena copy with its id, or gives the name's entry the id.
void RegisterCopy(const char* copy, int32_t id) {
  Variable_NamesChanged();
  NameIndex& map = Map();
  const uint32_t hash = NameIndex::Hash(copy);
  if (int32_t* known = map.Find(copy, hash)) {
    *known = id;
    return;
  }
  map.Insert(copy, id, hash);
}

int32_t MapFind(const char* name) {
  const int32_t* id = Map().Find(name, NameIndex::Hash(name));
  return id != nullptr ? *id : -1;
}

// A new user slot for a name the tables do not know: `slot`, entered in the slot name table and
// the name map.
int32_t TakeSlot(int32_t slot, const char* name) {
  RegisterCopy(SetEntry(g_SlotNames, slot, name), VARIABLE_USER_BASE + slot);
  return VARIABLE_USER_BASE + slot;
}

// The slot of a name known to be in neither the name map nor the built-ins, with its hash.
int32_t TakeFirstFreeSlot(const char* name, uint32_t hash) {
  int32_t slot = FirstFreeEntry(g_SlotNames);
  Map().Insert(SetEntry(g_SlotNames, slot, name), VARIABLE_USER_BASE + slot, hash);
  return VARIABLE_USER_BASE + slot;
}

// The name map's id of a name, else a built-in's, else a new slot; the name hashed once.
int32_t SlotForNameHashed(const char* name, uint32_t hash) {
  if (const int32_t* id = Map().Find(name, hash)) return *id;
  int32_t id = Variable_FindBuiltInHashed(name, hash);
  if (id >= 0) return id;
  return TakeFirstFreeSlot(name, hash);
}

// The same for a name known to be no built-in.
int32_t UserSlotForNameHashed(const char* name, uint32_t hash) {
  if (const int32_t* id = Map().Find(name, hash)) return *id;
  return TakeFirstFreeSlot(name, hash);
}

uint32_t g_NameTablesGeneration = 0;

}  // namespace

uint32_t Variable_NameTablesGeneration() { return g_NameTablesGeneration; }

void Variable_InitNameTables(int32_t globalCount, int32_t variableCount) {
  ++g_NameTablesGeneration;
  ResetTable(g_GlobalNames, globalCount);
  ResetTable(g_SlotNames, variableCount);
  FreeMap();
  g_SlotNameArena.Reset();
  Map();
}

void Variable_FreeNameTables() {
  ++g_NameTablesGeneration;
  ResetTable(g_GlobalNames, 0);
  ResetTable(g_SlotNames, 0);
  ResetTable(g_LegacyNames, 0);
  g_LegacyNameArena.Reset();
  FreeMap();
  g_SlotNameArena.Reset();
}

void Variable_SetNewLayout(bool newLayout) { g_NewLayout = newLayout; }
bool Variable_IsNewLayout() { return g_NewLayout; }

// A global declared before is found in the name map (or among the built-ins) with the id of its
// first declaration; its position in the global name table is not an id.
int32_t Variable_FindSlotForLoad(const char* name, int32_t) {
  if (name == nullptr) return -1;
  int32_t id = MapFind(name);
  if (id >= 0) return id;
  id = Variable_FindBuiltIn(name);
  if (id >= 0) return id;
  return TakeSlot(g_SlotNames.count, name);
}

// Names are found as the loader bound them for this data file's layout; nothing is added.
int32_t Variable_FindSlotByKind(const char* name, int32_t) {
  if (name == nullptr) return -1;
  if (g_NewLayout) {
    const int32_t id = MapFind(name);
    if (id >= 0) return id;
    return Variable_FindBuiltIn(name);
  }
  const int32_t id = Variable_FindBuiltIn(name);
  if (id >= 0) return id;
  const int32_t n = FindInTable(g_LegacyNames, name);
  return n >= 0 ? VARIABLE_USER_BASE + n : -1;
}

void Variable_AddGlobalName(const char* name) {
  if (name == nullptr) return;
  SetEntry(g_GlobalNames, FirstFreeEntry(g_GlobalNames), name);
}

int32_t Variable_GlobalNameCount() { return g_GlobalNames.count; }
int32_t Variable_SlotNameCount() { return g_SlotNames.count; }
const char* Variable_SlotName(int32_t slot) {
  return slot >= 0 && slot < g_SlotNames.count ? g_SlotNames.names[slot] : nullptr;
}

const char* Variable_GlobalName(int32_t n) {
  return n >= 0 && n < g_GlobalNames.count ? g_GlobalNames.names[n] : nullptr;
}

int32_t Variable_FindOrAddName(const char* name) {
  if (name == nullptr) return -1;
  int32_t id = Variable_FindBuiltIn(name);
  if (id >= 0) return id;
  int32_t n = FindInTable(g_LegacyNames, name);
  if (n >= 0) return VARIABLE_USER_BASE + n;
  n = g_LegacyNames.count;
  SetEntry(g_LegacyNames, n, name);
  return VARIABLE_USER_BASE + n;
}

void Variable_InitLegacyNames(int32_t capacity) {
  ResetTable(g_LegacyNames, capacity);
  g_LegacyNameArena.Reset();
}

void Variable_EnterPresetName(const char* name, int32_t id) {
  int32_t slot = id - VARIABLE_USER_BASE;
  if (name == nullptr || slot < 0) return;
  SetEntry(g_LegacyNames, slot, name);
  RegisterCopy(SetEntry(g_SlotNames, slot, name), id);
}

void Variable_RegisterName(const char* name, int32_t id) {
  if (name == nullptr) return;
  Variable_NamesChanged();
  NameIndex& map = Map();
  const uint32_t hash = NameIndex::Hash(name);
  if (int32_t* known = map.Find(name, hash)) {
    *known = id;
    return;
  }
  map.Insert(g_SlotNameArena.Copy(name), id, hash);
}

int32_t Variable_GetSlotForName(const char* name) {
  if (name == nullptr) return -1;
  return SlotForNameHashed(name, NameIndex::Hash(name));
}

int32_t Variable_SlotForWrite(const char* name) {
  if (name == nullptr) return -1;
  uint32_t hash = NameIndex::Hash(name);
  // What the name map reads of the name loads while the built-ins are asked.
  Map().Prefetch(hash);
  int32_t builtin = Variable_FindBuiltInHashed(name, hash);
  return builtin >= 0 ? builtin : UserSlotForNameHashed(name, hash);
}

int32_t Variable_SlotForWriteOfStringLooked(CountedString* name) {
  CountedStringBlock* block = CountedString_Block(name);
  if (block == nullptr) return Variable_SlotForWrite(name->text);
  MemberHint_Forget(block);
  const int32_t slot = Variable_SlotForWrite(name->text);
  if (slot >= 0) {
    const uint64_t word = uint64_t{g_VariableNameGeneration} << 32 | static_cast<uint32_t>(slot);
    __atomic_store_n(&block->slotAndGeneration, word, __ATOMIC_RELAXED);
  }
  return slot;
}

int32_t Variable_FindSlot(const char* name) { return name != nullptr ? MapFind(name) : -1; }

int32_t Variable_FindSlotFor(KVObjectBase*, const char* name) { return Variable_FindSlot(name); }

int32_t Variable_FindForScope(const char* name, int32_t scopeKind) {
  if (name == nullptr) return -1;
  int32_t id = Variable_FindBuiltIn(name);
  if (id >= 0) return id;
  switch (scopeKind) {
    case 0:
    case 1:
    case 2:
    case 4:
      return MapFind(name);
    default:
      return -1;
  }
}

const char* Variable_GetName(KVObjectBase*, int32_t id) {
  if (id < VARIABLE_USER_BASE) return Variable_BuiltInName(id);
  int32_t slot = id - VARIABLE_USER_BASE;
  if (!g_NewLayout && slot < g_LegacyNames.count) return g_LegacyNames.names[slot];
  // The older layout's list lacks the names added at run time; the slot name table has them.
  if (slot < g_SlotNames.count) return g_SlotNames.names[slot];
  const char* found = nullptr;
  if (g_NameMap != nullptr) {
    g_NameMap->ForEach([&](const char* key, int32_t value) {
      if (value == id) found = key;
    });
  }
  return found != nullptr ? found : "<unknown variable>";
}
