// Filter and effect definitions: the JSON schema, the "FEDS" chunk and the definition table.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NameKey.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/Json.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using DefinitionMap = HashMap<FilterEffectInfo*, HashMapNameKey>;
// Owns both the copied key and the definition in every cell. It is created on the first insertion,
// so code that only looks up or clears tests IsCreated first.
DefinitionMap g_Definitions;

// The cell holds its key as const, but the key is a copy made by InsertInfo and belongs to the
// table, hence the cast.
void DropDefinition(DefinitionMap::Cell* cell) {
  KV_FREE(const_cast<char*>(cell->key));
  FilterEffectInfo_Delete(cell->value);
}

DefinitionMap& Definitions() {
  if (!g_Definitions.IsCreated()) {
    g_Definitions.Init(DefinitionMap::kDefaultCapacity);
    g_Definitions.SetRemoveCallback(DropDefinition);
  }
  return g_Definitions;
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Unset and undefined members count as absent, so callers need only test for null. The value is
// borrowed from the object, which is why TextMember copies any text that must outlive the parsed
// JSON.
const RValue* Member(KVObjectBase* object, const char* name) {
  const RValue* v = object->FindOwnMemberByName(name);
  return v != nullptr && RValue_Kind(v) != KIND_UNSET && RValue_Kind(v) != KIND_UNDEFINED ? v : nullptr;
}

char* TextMember(KVObjectBase* object, const char* name) {
  const RValue* v = Member(object, name);
  const char* text = v != nullptr ? RValue_AsString(v) : nullptr;
  return text != nullptr ? Wad_CopyText(text) : nullptr;
}

// The match is exact and case-sensitive. An unknown text gives 0 and the parameter is still kept.
int32_t TypeOf(const char* text) {
  if (text == nullptr) return 0;
  if (std::strcmp(text, "float") == 0) return kEffectParamFloat;
  if (std::strcmp(text, "int") == 0) return kEffectParamInt;
  if (std::strcmp(text, "bool") == 0) return kEffectParamBool;
  if (std::strcmp(text, "sampler") == 0) return kEffectParamSampler;
  return 0;
}

// Must agree with the pointer types WriteElement casts to, since ReadValues sizes the block from
// here. A type without a case gives 0, and ReadValues then allocates nothing.
size_t ElementSize(int32_t type) {
  switch (type) {
    case kEffectParamFloat: return sizeof(float);
    case kEffectParamInt: return sizeof(int32_t);
    case kEffectParamBool: return 1;
    case kEffectParamSampler: return sizeof(char*);
    default: return 0;
  }
}

void WriteElement(void* block, int32_t type, int32_t i, const RValue* v) {
  switch (type) {
    case kEffectParamFloat: static_cast<float*>(block)[i] = float(RValue_ToReal(v)); break;
    case kEffectParamInt: static_cast<int32_t*>(block)[i] = RValue_ToInt32(v); break;
    case kEffectParamBool: static_cast<uint8_t*>(block)[i] = RValue_ToBool(v) ? 1 : 0; break;
    case kEffectParamSampler: {
      const char* text = RValue_AsString(v);
      // Each sampler element owns its own text, which FreeValues releases one by one before the
      // block.
      static_cast<char**>(block)[i] = Wad_CopyText(text != nullptr ? text : "");
      break;
    }
    default: break;
  }
}

// The type and count must be those the block was allocated with: for samplers they decide how many
// texts are freed.
void FreeValues(void* block, int32_t type, int32_t count) {
  if (block == nullptr) return;
  if (type == kEffectParamSampler) {
    for (int32_t i = 0; i < count; ++i) KV_FREE(static_cast<char**>(block)[i]);
  }
  KV_FREE(block);
}

// An array fills the first min(count, length) of `count` zeroed elements; a scalar is taken only
// by a scalar parameter (elements 1, not an array). The block is the parameter's (*out) before it
// is filled, so a value whose conversion raises leaves nothing unowned.
void ReadValues(const RValue* v, const EffectParameterDef& p, void** out) {
  const int32_t count = p.ValueCount();
  const size_t size = ElementSize(p.type);
  if (v == nullptr || count <= 0 || size == 0) return;
  if (RValue_Kind(v) == KIND_ARRAY) {
    RefDynamicArrayOfRValue* array = v->arr;
    void* block = *out = KV_ALLOC_CLEAR(size * size_t(count));
    // The shorter length wins. With count 4 and an array of 2, elements 0 and 1 are written and a
    // numeric parameter keeps 0 in the other two; with an array of 6, the last two values are
    // ignored.
    const int32_t n = array != nullptr && array->Length() < count ? array->Length() : count;
    for (int32_t i = 0; i < n && array != nullptr; ++i) WriteElement(block, p.type, i, array->ElementAt(i));
    // Sampler names not given are empty texts, so every element is a text.
    for (int32_t i = n; p.type == kEffectParamSampler && i < count; ++i) static_cast<char**>(block)[i] = Wad_CopyText("");
    return;
  }
  if (p.elements != 1 || p.arraySize != 0) return;
  void* block = *out = KV_ALLOC_CLEAR(size);
  WriteElement(block, p.type, 0, v);
}

// Both spellings are accepted; scalarFirst only decides which one wins when both are present.
const RValue* DefaultsOf(KVObjectBase* object, bool scalarFirst) {
  const RValue* plural = Member(object, "defaults");
  const RValue* single = Member(object, "default");
  if (scalarFirst) return single != nullptr ? single : plural;
  return plural != nullptr ? plural : single;
}

// Splits the text at each '|' and sets a flag for every word it knows. "repeat|filter" gives a
// word of length 6, steps over the bar and finds the second. Comparing the length as well keeps
// "repeats" from matching. Unknown and empty words are skipped.
void ParseOptions(const char* options, EffectParameterDef* p) {
  if (options == nullptr) return;
  while (*options != '\0') {
    const char* end = std::strchr(options, '|');
    const size_t length = end != nullptr ? size_t(end - options) : std::strlen(options);
    if (length == 6 && std::strncmp(options, "repeat", 6) == 0) p->repeat = 1;
    if (length == 6 && std::strncmp(options, "filter", 6) == 0) p->filter = 1;
    options += length;
    if (*options == '|') ++options;
  }
}

void ParseParameter(KVObjectBase* object, EffectParameterDef* p) {
  p->name = TextMember(object, "name");
  p->displayName = TextMember(object, "displayname");
  const RValue* type = Member(object, "type");
  // Type, elements and array size must all be set before any ReadValues call, which takes the
  // element size and the value count from them.
  p->type = TypeOf(type != nullptr ? RValue_AsString(type) : nullptr);
  const RValue* elements = Member(object, "elements");
  p->elements = elements != nullptr ? RValue_ToInt32(elements) : 0;
  const RValue* arraySize = Member(object, "arraysize");
  p->arraySize = arraySize != nullptr ? RValue_ToInt32(arraySize) : 0;
  // Negative sizes from the JSON are treated as 0, so they cannot turn into huge allocations.
  if (p->elements < 0) p->elements = 0;
  if (p->arraySize < 0) p->arraySize = 0;
  // A scalar "default" is the natural form of a scalar parameter: it goes first there.
  const bool scalar = p->elements == 1 && p->arraySize == 0;
  // The single "default" goes first only if it is present and not an array; otherwise "defaults"
  // is preferred and "default" is the fallback.
  const RValue* defaults = DefaultsOf(object, scalar && Member(object, "default") != nullptr &&
                                                  RValue_Kind(Member(object, "default")) != KIND_ARRAY);
  ReadValues(defaults, *p, &p->defaults);
  // Limits are read only for numeric types; bool and sampler parameters leave min and max as they
  // were initialised.
  if (p->type == kEffectParamFloat || p->type == kEffectParamInt) {
    ReadValues(Member(object, "min"), *p, &p->min);
    ReadValues(Member(object, "max"), *p, &p->max);
  }
  if (p->type == kEffectParamSampler) {
    const RValue* options = Member(object, "options");
    ParseOptions(options != nullptr ? RValue_AsString(options) : nullptr, p);
  }
}

void FreeParameter(EffectParameterDef* p) {
  KV_FREE(p->name);
  KV_FREE(p->displayName);
  // Recomputed from elements and arraySize, so neither may change once the value blocks have been
  // allocated.
  const int32_t count = p->ValueCount();
  FreeValues(p->defaults, p->type, count);
  FreeValues(p->min, p->type, count);
  FreeValues(p->max, p->type, count);
}

}  // namespace

// The memory comes from KV_ALLOC_CLEAR and the object is constructed in place, so it must be
// released with FilterEffectInfo_Delete and not with the delete operator.
FilterEffectInfo* FilterEffectInfo_Create() {
  void* block = KV_ALLOC_CLEAR(sizeof(FilterEffectInfo));
  return new (block) FilterEffectInfo();
}

void FilterEffectInfo_Delete(FilterEffectInfo* info) {
  if (info == nullptr) return;
  KV_FREE(info->name);
  KV_FREE(info->displayName);
  KV_FREE(info->programName);
  // Only the counted parameters are visited; the block may have room for more, because malformed
  // entries are not counted.
  for (int32_t i = 0; i < info->parameterCount; ++i) FreeParameter(&info->parameters[i]);
  KV_FREE(info->parameters);
  KV_FREE(info);
}

void FilterEffectInfo_ParseJSON(FilterEffectInfo* info, const char* text) {
  RValue root;
  root.flags = 0;
  RValue_InitUndefined(&root);
  if (text == nullptr || !Json_ParseValue(text, &root)) {
    Error_Report("JSON parse error");
    return;
  }
  // Frees the parsed tree on each return below and when a conversion raises. What the definition
  // keeps is copied out before then.
  struct Release {
    RValue* value;
    ~Release() { RValue_FreeIfRef(value); }
  } release{&root};
  if (RValue_Kind(&root) != KIND_STRUCT || root.obj == nullptr) return;
  KVObjectBase* object = root.obj;
  info->name = TextMember(object, "name");
  info->displayName = TextMember(object, "displayname");
  const RValue* type = Member(object, "type");
  const char* kind = type != nullptr ? RValue_AsString(type) : nullptr;
  // A missing or unknown type leaves the kind the definition already had.
  if (kind != nullptr && std::strcmp(kind, "filter") == 0) info->kind = kEffectKindFilter;
  if (kind != nullptr && std::strcmp(kind, "effect") == 0) info->kind = kEffectKindEffect;
  // Without a name there is nothing to draw with: the definition makes no effect.
  if (info->name == nullptr) info->kind = kEffectKindNone;
  if (info->name != nullptr) {
    if (info->kind == kEffectKindEffect) {
      info->programName = Wad_CopyText(info->name);
    } else {
      // The 8 extra bytes hold "_shader", 7 characters, and the terminator.
      char* program = static_cast<char*>(KV_ALLOC(std::strlen(info->name) + 8));
      std::sprintf(program, "%s_shader", info->name);
      info->programName = program;
    }
  }
  const RValue* list = Member(object, "parameters");
  if (list == nullptr || RValue_Kind(list) != KIND_ARRAY || list->arr == nullptr) return;
  RefDynamicArrayOfRValue* array = list->arr;
  // Sized for every entry, including those dropped later, so parameters never move while being
  // filled. The extra one keeps the request above zero for an empty array.
  info->parameters =
      static_cast<EffectParameterDef*>(KV_ALLOC_CLEAR(sizeof(EffectParameterDef) * size_t(array->Length() + 1)));
  for (int32_t i = 0; i < array->Length(); ++i) {
    const RValue* element = array->ElementAt(i);
    const bool isStruct = RValue_Kind(element) == KIND_STRUCT && element->obj != nullptr &&
                          element->obj->objectKind == OBJECT_KIND_STRUCT;
    // A parameter without a type cannot be uploaded: it is dropped like a malformed entry.
    if (!isStruct || Member(element->obj, "type") == nullptr) {
      if (g_DebugConsole) {
        g_DebugConsole->Output("Malformed parameter in filter/effect %s\n", info->name ? info->name : "");
      }
      continue;
    }
    // Counted before it is read: a value whose conversion raises leaves it to the definition.
    EffectParameterDef* p = &info->parameters[info->parameterCount++];
    *p = EffectParameterDef();
    ParseParameter(element->obj, p);
  }
}

namespace {

// Lets a unique_ptr release the definition through its own routine, together with its texts and
// parameters.
struct InfoDeleter {
  void operator()(FilterEffectInfo* info) const { FilterEffectInfo_Delete(info); }
};
using InfoOwner = std::unique_ptr<FilterEffectInfo, InfoDeleter>;

}  // namespace

namespace EffectsManager {

// Takes ownership of info in every case, even when a null name means it is deleted at once. The
// name is copied. When a definition is replaced, neither name nor info may belong to the old cell,
// which is freed first.
void InsertInfo(const char* name, FilterEffectInfo* info) {
  if (name == nullptr) {
    FilterEffectInfo_Delete(info);
    return;
  }
  DefinitionMap& map = Definitions();
  if (DefinitionMap::Cell* old = map.Find(name)) {
    // Replacing keeps the cell: the old key and definition go, the new ones take their place.
    KV_FREE(const_cast<char*>(old->key));
    FilterEffectInfo_Delete(old->value);
    old->key = Wad_CopyText(name);
    old->value = info;
    return;
  }
  map.Insert(Wad_CopyText(name), info);
}

// Does not create the table, so a lookup before the first insertion just finds nothing.
FilterEffectInfo* FindInfo(const char* name) {
  if (name == nullptr || !g_Definitions.IsCreated()) return nullptr;
  DefinitionMap::Cell* cell = g_Definitions.Find(name);
  return cell != nullptr ? cell->value : nullptr;
}

void FreeDefinitions() {
  if (g_Definitions.IsCreated()) g_Definitions.Clear();
}

bool LoadChunk(const WadChunk& chunk) {
  uint32_t count = 0;
  // The count is at offset 4 and the 4-byte record offsets start at 8. The product is taken in 64
  // bits because a count of 0x40000000 times 4 would wrap to 0 in 32 bits and pass the range
  // check.
  if (!chunk.ReadU32(4, &count, "definition count") || !chunk.CheckPayloadRange(8, uint64_t(count) * 4, "definitions")) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t record = 0, nameAt = 0, jsonAt = 0;
    const char* name = nullptr;
    const char* json = nullptr;
    if (!chunk.ReadU32(8 + 4 * i, &record, "definition offset")) return false;
    // A zero offset marks an empty entry, which is skipped without failing the load.
    if (record == 0) continue;
    // A record is two file offsets, the name first and the JSON text 4 bytes later. On failure the
    // definitions already inserted stay in the table.
    if (!chunk.FileU32(record, &nameAt, "definition name") || !chunk.FileU32(record + 4, &jsonAt, "definition text") ||
        !chunk.String(nameAt, &name, "definition name") || !chunk.String(jsonAt, &json, "definition text")) {
      return false;
    }
    // Held until the table takes it: a parse error raised out of the load frees it on the way.
    InfoOwner info(FilterEffectInfo_Create());
    FilterEffectInfo_ParseJSON(info.get(), json);
    // The key is the chunk's name, not the "name" inside the JSON. A later record with the same
    // name replaces the earlier one.
    InsertInfo(name, info.release());
  }
  return true;
}

// Looks in the table, then for a global variable called name plus "_info" holding JSON, and last
// makes a definition from the name alone. Whatever results is inserted, so the next call finds it
// at the first step. The table owns the returned pointer, which lasts until that name is replaced
// or the definitions are freed.
FilterEffectInfo* GetInfo(const char* name) {
  if (FilterEffectInfo* known = FindInfo(name)) return known;
  InfoOwner owned(FilterEffectInfo_Create());
  FilterEffectInfo* info = owned.get();
  const size_t length = std::strlen(name);
  char* variable = static_cast<char*>(KV_ALLOC(length + 6));
  std::sprintf(variable, "%s_info", name);
  const RValue* text = g_GlobalObject != nullptr ? g_GlobalObject->FindOwnMemberByName(variable) : nullptr;
  KV_FREE(variable);
  const char* json = text != nullptr ? RValue_AsString(text) : nullptr;
  if (json != nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("Info string found for filter/effect \"%s\":\n%s\n", name, json);
    FilterEffectInfo_ParseJSON(info, json);
  } else {
    info->name = Wad_CopyText(name);
    info->displayName = Wad_CopyText(name);
    // The prefix decides the kind: "effect_rain" keeps its own name as the program name, while
    // "blur" becomes a filter with the program "blur_shader", 11 characters and a terminator in 4
    // + 8 bytes.
    if (StartsWith(name, "effect_") || StartsWith(name, "_effect_")) {
      info->kind = kEffectKindEffect;
      info->programName = Wad_CopyText(name);
    } else {
      info->kind = kEffectKindFilter;
      char* program = static_cast<char*>(KV_ALLOC(length + 8));
      std::sprintf(program, "%s_shader", name);
      info->programName = program;
    }
  }
  InsertInfo(name, owned.release());
  return info;
}

}  // namespace EffectsManager
