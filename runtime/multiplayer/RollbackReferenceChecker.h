// The persistent-reference check: persistent managed instances that came into a room may hold
// refs to instances outside the saved set, which a saved state turns into undefined. The check
// walks everything they reach and warns once per such ref on the debug console.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/Files/Code/KVObjectBase.h"

class CInstance;

class RollbackReferenceChecker {
 public:
  // The ids of the saved instances (the managed ones that are alive).
  explicit RollbackReferenceChecker(const std::vector<CInstance*>& instances);

  void CheckInstance(CInstance* instance);
  void CheckMembers(CInstance* root, const KVObjectBase* object);
  void CheckValue(CInstance* root, int32_t slotId, const RValue* value);
  // Marks the address visited; true when it was already (the root always counts as visited).
  bool IsVisited(CInstance* root, const void* address);

  // Every warning printed so far.
  const std::string& Text() const { return m_Text; }

 private:
  std::unordered_set<const void*> m_Visited;
  std::unordered_set<int32_t> m_Ids;
  std::string m_Text;
};
