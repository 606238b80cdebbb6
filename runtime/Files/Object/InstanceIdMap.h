// InstanceIdMap: the map from instance id to CInstance, 512 buckets chosen by id AND 511, each a
// doubly linked chain of nodes in insertion order, plus a count. The room enters an instance when
// it joins the room and takes it out when it frees it; lookups answer the first node with the id
// (in its chain's order), found through an index of each id's first node. Main thread only.
#pragma once
#include <cstdint>

class CInstance;

// The instance with that id, destroyed and deactivated ones included; null for a negative id or
// an id not in the map.
CInstance* Instance_FindById(int32_t id);

// Appends the instance at the end of its bucket's chain.
void InstanceIdMap_Add(CInstance* instance);
// Unlinks and frees the first node with the instance's id; nothing when there is none.
void InstanceIdMap_Remove(CInstance* instance);
int32_t InstanceIdMap_Count();
// Frees every node without touching the instances (tests and game load).
void InstanceIdMap_Clear();

// At shutdown: deletes every instance still in the map and frees every node.
void Instance_ClearIdMap();
