// The state diff report: where two game-state images differ, field by field and value by value,
// printed to the debug console when a re-simulated frame does not match the saved one.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

#include "runtime/Files/Code/KVObjectBase.h"

class CAnimCurve;
class CAnimCurveChannel;
class CCurvePoint;

class RollbackStateDiff {
 public:
  // Prints the report of the base image against the rollback one and answers its text.
  std::string Report(const uint8_t* first, int32_t firstLength, const uint8_t* second, int32_t secondLength);

  // One comparison each at instance position `position` of object `name`, under `label`.
  void DiffValue(int32_t position, const char* name, const std::string& label, const RValue* a, const RValue* b);
  void DiffObject(int32_t position, const char* name, const std::string& label, const RValue* a, const RValue* b);
  void DiffMembers(int32_t position, const char* name, const std::string& label, const KVObjectBase* a,
                   const KVObjectBase* b);
  void DiffArray(int32_t position, const char* name, const std::string& label, const RValue* a, const RValue* b);
  void DiffAnimCurve(int32_t position, const char* name, const std::string& label, const CAnimCurve* a,
                     const CAnimCurve* b);
  void DiffCurveChannel(int32_t position, const char* name, const std::string& label, const CAnimCurveChannel* a,
                        const CAnimCurveChannel* b);
  void DiffCurvePoint(int32_t position, const char* name, const std::string& label, const CCurvePoint* a,
                      const CCurvePoint* b);
  void DiffFloat(int32_t position, const char* name, const std::string& label, float a, float b);
  void DiffInt(int32_t position, const char* name, const std::string& label, int32_t a, int32_t b);
  void DiffUInt(int32_t position, const char* name, const std::string& label, uint32_t a, uint32_t b);
  void DiffRaw64(int32_t position, const char* name, const std::string& label, uint64_t a, uint64_t b);
  void DiffString(int32_t position, const char* name, const std::string& label, const char* a, const char* b);

  // One line of the report (kept and printed on the debug console).
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:

  std::unordered_set<const RValue*> m_Visited;
  std::string m_Text;
};
