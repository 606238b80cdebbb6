// The writer of the game-state image: the room's managed instances and every script value they
// reach (structs, arrays, method values, animation curves), with shared objects written once and
// referred to by id afterwards, which also ends cycles.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/Files/Code/KVObjectBase.h"

class CAnimCurveChannel;
class CCurvePoint;
class CInstance;
class IBuffer;

class RollbackSerializer {
 public:
  // The writer context over the saved instances (empty for a single value); refs to listed
  // instances are written as their positions in the list whenever the list is not empty.
  explicit RollbackSerializer(const std::vector<CInstance*>& instances);

  // One instance record. `self` below is the instance whose record is being written (or null).
  bool WriteInstance(IBuffer* buffer, CInstance* instance);
  bool WriteValue(IBuffer* buffer, CInstance* self, const RValue* value);
  bool WriteObject(IBuffer* buffer, CInstance* self, const RValue* value);
  // The reference header of an array block or object; true when nothing more follows.
  bool WriteReference(IBuffer* buffer, CInstance* self, const void* address);
  // The set members in ascending slot id; `count` receives how many were written.
  bool WriteMembers(IBuffer* buffer, CInstance* self, const KVObjectBase* object, int32_t* count);
  bool WriteCurveChannel(IBuffer* buffer, CInstance* self, const CAnimCurveChannel* channel);
  bool WriteCurvePoint(IBuffer* buffer, CInstance* self, const CCurvePoint* point);

 private:
  bool WriteArray(IBuffer* buffer, CInstance* self, const RValue* value);
  bool WriteRef(IBuffer* buffer, const RValue* value);

  int32_t m_NextReferenceId = 0;
  std::unordered_map<const void*, int32_t> m_ReferenceIds;
  std::unordered_map<int32_t, int32_t> m_InstancePositions;
  std::vector<std::pair<int32_t, const RValue*>> m_MemberScratch;
};

// Writes the instance section of the current room at the buffer's position: int32 count, then a
// record per managed instance that is neither destroyed nor waiting for a deferred destroy, in
// the room's active order. `idList` receives [count, id 0, ..., id count-1], by which the reader
// pairs records with live instances.
bool Rollback_WriteInstances(IBuffer* buffer, std::vector<int32_t>* idList);
