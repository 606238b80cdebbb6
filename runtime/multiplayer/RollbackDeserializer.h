// The reader of the game-state image: restores the room's managed instances from the instance
// section, or fills detached instances for the diff report, or reads one value back. Every
// count, length, slot id, reference id, tag and string is checked against the image, so a cut
// or damaged image ends in false with one report, never in a read past the buffer.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Files/Code/KVObjectBase.h"

class CAnimCurve;
class CAnimCurveChannel;
class CCurvePoint;
class CInstance;
class IBuffer;

class RollbackDeserializer {
 public:
  // `mapping`: the instance ids of the image's id list (empty: refs read back as written).
  explicit RollbackDeserializer(std::vector<int32_t> mapping);

  // One record into `instance`; `bind` binds it to the recorded object first.
  bool ReadInstance(IBuffer* buffer, CInstance* instance, bool bind);
  // A value into `out` (storage that holds nothing); false when the image is cut or damaged.
  bool ReadValue(IBuffer* buffer, CInstance* self, KVObjectBase* container, RValue* out);
  // The image's int32 record count, checked against the bytes left.
  bool ReadRecordCount(IBuffer* buffer, int32_t* count);
  // Fills the instance references whose instance did not exist when they were read.
  void ResolveInstanceFixups();

  // Why the last read failed ("" when none did).
  const std::string& Failure() const { return m_Failure; }

 private:
  struct InstanceFixup {
    RValue* slot;
    int32_t id;
    int32_t objectIndex;
  };

  bool ReadObject(IBuffer* buffer, CInstance* self, KVObjectBase* container, RValue* out);
  // True with *done when the object is complete (found, self, back-reference); *out is the
  // object (null when none); false only when the image is cut or damaged.
  bool ReadReference(IBuffer* buffer, CInstance* self, KVObjectBase* container, int32_t objectKind,
                     KVObjectBase** out, bool* done);
  bool ReadArray(IBuffer* buffer, CInstance* self, KVObjectBase* container, RValue* out);
  bool ReadMembers(IBuffer* buffer, CInstance* self, KVObjectBase* object);
  bool ReadMember(IBuffer* buffer, CInstance* self, KVObjectBase* object);
  bool ReadAnimCurve(IBuffer* buffer, CInstance* self, CAnimCurve* curve);
  bool ReadCurveChannel(IBuffer* buffer, CInstance* self, CAnimCurveChannel* channel);
  bool ReadCurvePoint(IBuffer* buffer, CCurvePoint* point);
  KVObjectBase* CreateObject(int32_t objectKind, KVObjectBase* container);

  // Bounded field reads at the buffer's position.
  bool Raw(IBuffer* buffer, void* out, int32_t size, const char* what);
  bool I32(IBuffer* buffer, int32_t* out, const char* what) { return Raw(buffer, out, 4, what); }
  bool F32(IBuffer* buffer, float* out, const char* what) { return Raw(buffer, out, 4, what); }
  bool Text(IBuffer* buffer, const char** text, const char* what);
  // A count of items of at least `bytesEach` bytes each that the rest of the image can hold.
  bool Count(IBuffer* buffer, int32_t* out, int32_t bytesEach, const char* what);
  bool Fail(IBuffer* buffer, const char* what);

  std::vector<int32_t> m_Mapping;
  std::unordered_map<int32_t, KVObjectBase*> m_Objects;
  std::vector<InstanceFixup> m_Fixups;
  std::string m_Failure;
};

// Restores the instance section at the buffer's position into the current room; `idList` is
// what Rollback_WriteInstances returned for the image (null: none). False, reported, when the
// image is cut or damaged; when that is found before the first record the room is unchanged.
bool Rollback_ReadInstances(IBuffer* buffer, const std::vector<int32_t>* idList);
// Reads the instance section into new instances of no room (the caller deletes them).
bool Rollback_ReadDetachedInstances(IBuffer* buffer, std::vector<CInstance*>* instances);
