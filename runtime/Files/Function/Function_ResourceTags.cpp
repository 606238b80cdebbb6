// The asset tag built-ins and the asset lookup by name (asset_get_index, asset_get_type).
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/AssetLookup.h"
#include "runtime/Files/Function/FunctionMathArraySupport.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Tags/TagManager.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The asset argument (argument 0): a text by name, any other kind an index whose type is
// argument `typeArg`. False (with the error raised) when an index comes without its type.
bool ReadAsset(RValue* args, int32_t argc, int32_t typeArg, const char* function, int32_t* index,
               int32_t* type) {
  // A name carries its own type, so a type argument given along with it is ignored. The type is
  // preset to -1 to be defined whatever the lookup finds, and an unknown name still returns true:
  // callers get the lookup's index and no error is raised here.
  if (const char* name = RValue_AsString(&args[0])) {
    *type = -1;
    *index = Asset_FindByName(name, type);
    return true;
  }
  // Arguments count from 0, so typeArg 2 needs argc of at least 3. With two arguments and a
  // numeric asset, the error is raised before args[2] is read.
  if (argc <= typeArg) {
    Error_Report("%s() - asset type argument is required", function);
    return false;
  }
  *index = KVGI32(args, 0);
  *type = KVGI32(args, typeArg);
  return true;
}

bool CountIs(int32_t argc, int32_t low, int32_t high, const char* function) {
  // Both ends are included: limits 2 and 3 accept two or three arguments.
  if (argc >= low && argc <= high) return true;
  Error_Report("%s() - wrong number of arguments", function);
  return false;
}

// The tags argument as a list owned for the scope of a call.
class TagList {
 public:
  TagList(RValue* args, int32_t index, const char* function)
      : texts_(Arg_GetStringList(args, index, function, &count_)) {}
  // Frees the array of pointers on each way out of a built-in, so the early returns need no
  // cleanup. The texts themselves are not freed here.
  ~TagList() { KV_FREE(texts_); }
  // A copy would hold the same array, and the second destructor would free it again.
  TagList(const TagList&) = delete;
  TagList& operator=(const TagList&) = delete;
  bool Valid() const { return texts_ != nullptr; }
  const char** Texts() { return texts_; }
  int32_t Count() const { return count_; }

 private:
  // Has to stay declared before texts_. Members are initialised in declaration order, and the call
  // that fills texts_ also writes this count; the other way round, the 0 would overwrite it.
  int32_t count_ = 0;
  const char** texts_;
};

using TagOperation = bool (*)(int32_t index, int32_t type, const char** texts, int32_t count);

// asset_add_tags and asset_remove_tags: asset, tags [, type]; `errorName` names the call in errors.
void ChangeTags(RValue* result, int32_t argc, RValue* args, const char* name, const char* errorName,
                TagOperation operation) {
  // Failure is the preset answer, so wrong counts, a missing type and unreadable tags all leave 0.
  RValue_FromReal(result, 0);
  if (!CountIs(argc, 2, 3, errorName)) return;
  int32_t index, type;
  if (!ReadAsset(args, argc, 2, errorName, &index, &type)) return;
  TagList tags(args, 1, name);
  // The operation runs only with a valid list, because && stops at the first false. The answer
  // becomes 1 only when the operation itself reports success.
  if (tags.Valid() && operation(index, type, tags.Texts(), tags.Count())) RValue_FromReal(result, 1);
}

void HasTags(RValue* result, int32_t argc, RValue* args, const char* name, const char* errorName, bool all) {
  RValue_FromReal(result, 0);
  if (!CountIs(argc, 2, 3, errorName)) return;
  int32_t index, type;
  if (!ReadAsset(args, argc, 2, errorName, &index, &type)) return;
  TagList tags(args, 1, name);
  // The flag decides how several tags combine. For an asset tagged a and b, asking for a and c
  // fails when all is true and succeeds when it is false.
  if (tags.Valid() && Tags_AssetHasTags(index, type, tags.Texts(), tags.Count(), all)) RValue_FromReal(result, 1);
}

KV_BUILTIN(F_AssetAddTags) {
  ChangeTags(result, argc, args, "asset_add_tags", "asset_add_tags", Tags_AddToAsset);
}

KV_BUILTIN(F_AssetRemoveTags) {
  ChangeTags(result, argc, args, "asset_remove_tags", "asset_remove_tags", Tags_RemoveFromAsset);
}

KV_BUILTIN(F_AssetHasTags) { HasTags(result, argc, args, "asset_has_tags", "asset_has_tag", true); }

KV_BUILTIN(F_AssetHasAnyTag) { HasTags(result, argc, args, "asset_has_any_tag", "asset_has_any_tag", false); }

KV_BUILTIN(F_AssetGetTags) {
  // The array is made before the checks, so a failed call still answers with an array, an empty
  // one.
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  if (!CountIs(argc, 1, 2, "asset_get_tags")) return;
  int32_t index, type;
  if (!ReadAsset(args, argc, 1, "asset_get_tags", &index, &type)) return;
  const AssetTagList* list = Tags_GetForAsset(index, type);
  // An asset without a tag list and one with an empty list give the same empty array.
  if (list == nullptr || list->count == 0) return;
  array->Grow(list->count);
  for (int32_t i = 0; i < list->count; ++i) RValue_SetString(array->ElementAt(i), list->tags[i]);
}

KV_BUILTIN(F_AssetClearTags) {
  RValue_FromReal(result, 0);
  if (!CountIs(argc, 1, 2, "asset_clear_tags")) return;
  int32_t index, type;
  if (!ReadAsset(args, argc, 1, "asset_clear_tags", &index, &type)) return;
  if (Tags_ClearAsset(index, type)) RValue_FromReal(result, 1);
}

KV_BUILTIN(F_TagGetAssets) {
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  if (!CountIs(argc, 1, 1, "tag_get_assets")) return;
  TagList tags(args, 0, "tag_get_assets");
  if (!tags.Valid()) return;
  const char** names = nullptr;
  const int32_t count = Tags_GetAssetNames(tags.Texts(), tags.Count(), &names);
  // The array is grown to full size before the loop writes by position. With a count of 0 or less,
  // both the growth and the loop are skipped.
  if (count > 0) array->Grow(count);
  for (int32_t i = 0; i < count; ++i) RValue_SetString(array->ElementAt(i), names[i]);
  // The lookup hands over an array that this function must free. It starts as null, so the pointer
  // is defined even if nothing was filled in.
  KV_FREE(names);
}

KV_BUILTIN(F_TagGetAssetIds) {
  RefDynamicArrayOfRValue* array = math_arrays::Result_NewArray(result);
  if (!CountIs(argc, 2, 2, "tag_get_asset_ids")) return;
  const int32_t type = KVGI32(args, 1);
  TagList tags(args, 0, "tag_get_asset_ids");
  if (!tags.Valid()) return;
  int32_t* ids = nullptr;
  // The type sits between the texts and the count here, unlike in Tags_GetAssetNames. Both are
  // int32_t, so the compiler would not notice a swap.
  const int32_t count = Tags_GetAssetIds(tags.Texts(), type, tags.Count(), &ids);
  if (count > 0) array->Grow(count);
  for (int32_t i = 0; i < count; ++i) RValue_FromReal(array->ElementAt(i), ids[i]);
  KV_FREE(ids);
}

KV_BUILTIN(F_AssetGetIndex) {
  int32_t type = -1;
  // The lookup needs somewhere to put the type, but only the index is answered. asset_get_type
  // below does the reverse.
  RValue_FromReal(result, Asset_FindByName(KVGS(args, 0), &type));
}

KV_BUILTIN(F_AssetGetType) {
  int32_t type = -1;
  Asset_FindByName(KVGS(args, 0), &type);
  RValue_FromReal(result, type);
}

constexpr BuiltinTableEntry kAssetLookupBuiltins[] = {
    {"asset_get_index", F_AssetGetIndex, 1},
    {"asset_get_type", F_AssetGetType, 1},
};

// The calls with an optional type list their smaller count: asset_add_tags has 2 here, while
// CountIs also lets 3 through.
constexpr BuiltinTableEntry kTagBuiltins[] = {
    {"asset_add_tags", F_AssetAddTags, 2},       {"asset_remove_tags", F_AssetRemoveTags, 2},
    {"asset_has_tags", F_AssetHasTags, 2},       {"asset_has_any_tag", F_AssetHasAnyTag, 2},
    {"asset_get_tags", F_AssetGetTags, 1},       {"asset_clear_tags", F_AssetClearTags, 1},
    {"tag_get_assets", F_TagGetAssets, 1},       {"tag_get_asset_ids", F_TagGetAssetIds, 2},
};

}  // namespace

// The lookup rows and the tag rows are handed out separately, so each group can be registered
// without the other.
BuiltinRows Resource_AssetLookupRows() { return RowsOf(kAssetLookupBuiltins); }

BuiltinRows Resource_TagRows() { return RowsOf(kTagBuiltins); }
