/*
 * Resolves a marked value to the map or list it names, and settles ownership by serial number.
 * Claiming and destroying share one path: read the mark, decode the id, look it up. Claiming then
 * writes the holder's serial, and destroying goes on only if that serial still matches.
 */
#include "runtime/Files/Support/DSNested.h"

#include "runtime/Files/Code/ValueParse.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"

namespace {

// The bounds are exclusive and one past the range because the cast truncates: 2147483647.9 passes
// and becomes 2147483647. NaN fails both comparisons.
bool FitsInt32(double number) { return number > -2147483649.0 && number < 2147483648.0; }

DSNestInfo* NestInfoOf(uint32_t mark, int32_t id) {
  if (mark == DS_MARK_MAP) {
    CDS_Map* map = DS_FindMap(id);
    return map ? &map->nest : nullptr;
  }
  CDS_List* list = DS_FindList(id);
  return list ? &list->nest : nullptr;
}

}  // namespace

// Read without reporting: this runs inside clears and destructors, where a script error must
// not be raised.
bool DS_NestedId(const RValue* value, int32_t* id) {
  switch (value->kind & RVALUE_KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
      if (!FitsInt32(value->real)) return false;
      *id = static_cast<int32_t>(value->real);
      return true;
    case KIND_INT32:
    case KIND_REF:
      *id = value->i32;
      return true;
    case KIND_INT64:
      // Without this check the cast would drop the high bits, and 4294967297 would name structure
      // 1.
      if (value->i64 < INT32_MIN || value->i64 > INT32_MAX) return false;
      *id = static_cast<int32_t>(value->i64);
      return true;
    case KIND_STRING:
      return value->str && Value_ParseInt32(value->str->text, id);
    default:
      return false;
  }
}

void DS_ClaimNested(const RValue* markedValue, uint64_t holderSerial) {
  uint32_t mark = DS_NestMarkOf(markedValue);
  int32_t id = 0;
  if (!mark || !DS_NestedId(markedValue, &id)) return;
  if (DSNestInfo* nest = NestInfoOf(mark, id)) nest->owner = holderSerial;
}

void DS_DestroyNested(const RValue* value, uint64_t holderSerial) {
  uint32_t mark = DS_NestMarkOf(value);
  int32_t id = 0;
  if (!mark || !DS_NestedId(value, &id)) return;
  DSNestInfo* nest = NestInfoOf(mark, id);
  // A reused id fails here, since the structure now behind it carries another owner's serial.
  if (!nest || nest->owner != holderSerial || nest->busy) return;
  if (mark == DS_MARK_MAP) {
    CDS_Map* map = DS_FindMap(id);
    g_DsMaps.Release(id);
    delete map;
  } else {
    CDS_List* list = DS_FindList(id);
    g_DsLists.Release(id);
    delete list;
  }
}
