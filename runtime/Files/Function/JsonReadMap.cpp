// ds maps and lists read straight from a text through the engine's own reader (JsonTape.h), for
// json_decode and the secure map files: the maps, lists and values the json-c tree's conversion
// (JsonToValue.cpp) makes, made in its order, so each nested structure gets the same id.
#include <string_view>
#include <vector>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Function/JsonTape.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSNested.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

using json_tape::Member;
using json_tape::Tape;

// The key values of the names met last, each name's made once while it stays: a document's maps
// mostly repeat a few names, and each map holds a reference to the one string.
class NameCache {
 public:
  NameCache() = default;
  NameCache(const NameCache&) = delete;
  NameCache& operator=(const NameCache&) = delete;
  ~NameCache() {
    for (Entry& entry : entries_) RValue_FreeIfRef(&entry.key);
  }

  // `name` is followed by a zero byte and outlives the cache.
  const RValue* Key(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // A name takes the first free of a few slots from its own, so the names a document's maps
    // repeat (a font's glyph fields beside its hundred glyph numbers) are not evicted by others.
    Entry* free = nullptr;
    for (uint32_t probe = 0; probe < kProbes; ++probe) {
      Entry& entry = entries_[(hash + probe) % kEntries];
      if (RValue_Kind(&entry.key) != KIND_STRING) {
        if (free == nullptr) free = &entry;
      } else if (entry.name == name) {
        return &entry.key;
      }
    }
    Entry& entry = free != nullptr ? *free : entries_[hash % kEntries];
    RValue_FreeIfRef(&entry.key);
    RValue_InitString(&entry.key, name.data());
    entry.name = name;
    return &entry.key;
  }

 private:
  static constexpr uint32_t kEntries = 256, kProbes = 4;
  struct Entry {
    RValue key{};  // the number 0, holding nothing, until a name is made
    std::string_view name;
  };
  Entry entries_[kEntries];
};

// The caller holds "DsMutex".
class MapBuilder {
 public:
  explicit MapBuilder(Tape& tape) : tape_(tape) {}

  int32_t NewMap(uint32_t index) {
    const int32_t id = DS_MapCreateIndex(0);
    FillMap(index, DS_FindMap(id));
    return id;
  }

  void FillMap(uint32_t index, CDS_Map* map) {
    const size_t first = members_.size();
    tape_.AppendMembers(index, members_);
    for (size_t i = first; i < members_.size(); ++i) {
      const Member member = members_[i];  // a nested object appends past it
      AddToMap(map, member);
    }
    members_.resize(first);
  }

 private:
  // A key already in the map keeps its value; nothing is made for a nested member then.
  // The key is looked up again after a nested structure is built, which may have evicted it.
  void AddToMap(CDS_Map* map, const Member& member) {
    const json_tape::TokenKind kind = tape_[member.value].kind;
    const bool nested = kind == json_tape::kObject || kind == json_tape::kArray;
    if (nested && map->Find(names_.Key(member.name))) return;
    ScopedValue value;
    if (kind == json_tape::kObject) {
      RValue_FromReal(value.Get(), NewMap(member.value));
      map->AddNested(names_.Key(member.name), value.Get(), DS_MARK_MAP);
    } else if (kind == json_tape::kArray) {
      RValue_FromReal(value.Get(), NewList(member.value));
      map->AddNested(names_.Key(member.name), value.Get(), DS_MARK_LIST);
    } else {
      tape_.Scalar(member.value, value.Get());
      map->Add(names_.Key(member.name), value.Get());
    }
  }

  // A null element is undefined, as json-c's tree gives no object for it.
  int32_t NewList(uint32_t index) {
    const int32_t id = DS_ListCreateIndex();
    CDS_List* list = DS_FindList(id);
    const uint32_t end = tape_[index].end;
    for (uint32_t element = index + 1; element < end; element = tape_.After(element)) {
      ScopedValue value;
      switch (tape_[element].kind) {
        case json_tape::kNull: list->Add(value.Get()); break;
        case json_tape::kArray:
          RValue_FromReal(value.Get(), NewList(element));
          list->AddNested(value.Get(), DS_MARK_LIST);
          break;
        case json_tape::kObject:
          RValue_FromReal(value.Get(), NewMap(element));
          list->AddNested(value.Get(), DS_MARK_MAP);
          break;
        default:
          tape_.Scalar(element, value.Get());
          list->Add(value.Get());
          break;
      }
    }
    return id;
  }

  Tape& tape_;
  std::vector<Member> members_;
  NameCache names_;
};

}  // namespace

bool Json_ReadMapDirect(const char* text, int32_t mapIndex, int32_t* result) {
  Tape tape;
  if (!tape.Read(text)) return false;
  *result = -1;
  if (tape[0].kind != json_tape::kObject) return true;
  DsMutexLock lock;
  MapBuilder builder(tape);
  if (mapIndex < 0) {
    *result = builder.NewMap(0);
  } else if (CDS_Map* map = DS_FindMap(mapIndex)) {
    builder.FillMap(0, map);
  }
  return true;
}
