// The instance spatial index: one process-wide R-tree of the bounding boxes of the instances that
// collision events and queries may ask for, kept up to date lazily through a dirty list, and the
// collision list of instances whose collisions the next collision pass looks for.
//
// Invariants:
// - An instance carries flag 0x8000 exactly when the tree holds an entry for it (a rebuild or
//   reset drops entries and clears the flag before the instances are entered again).
// - An instance belongs in the tree when it is alive (none of 0x100003), its object carries 0x10,
//   and the object carries 0x08 (collision participant) or 0x20 (tracked), or the instance is solid
//   (0x20), or every object is tracked; never a managed instance (0x200000) while the skip mask
//   holds 0x200000 (a rollback session runs).
// - Moves and shape changes only link the instance at the head of the dirty list; every query and
//   the collision pass call InstanceTree_FlushDirty first, which refreshes each listed instance
//   once, with its latest box, and leaves the list empty.
// - Tracked flags of objects only grow between rebuilds that reset them.
// - An entry's kind mask holds the bits (object index mod 32) of the instance's object_index and
//   of every ancestor of its object, as they were at any time it was in the tree: a query for an
//   object passes over entries without its bit. Once a parent changes at run time the masks no
//   longer tell, and every query asks for all kinds until the tree is made anew.
// Main thread only; nothing here locks.
#pragma once
#include <cstdint>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/SpatialIndexTree.h"

// The tree; null until first needed.
extern RTree<CInstance>* g_InstanceTree;
// False once a parent changed at run time, until the tree is made anew: the kind masks hold.
extern bool g_InstanceTreeKindsHold;
// Set once a query named all objects: every object's instances then go into the tree.
extern bool g_AllObjectsInTree;
// Instances with any of these flags are not entered by a rebuild: 0x108003 (destroyed,
// deactivated, in the tree, destroy deferred), plus 0x200000 while a rollback session runs.
extern uint32_t g_InstanceTreeSkipMask;
// Heads of the dirty list and the collision list (intrusive, through the instances' nodes).
extern InstanceListNode g_InstanceDirtyList;
extern InstanceListNode g_InstanceCollisionList;

constexpr uint32_t INSTANCE_TREE_SKIP_MASK = 0x108003;
// A sweep that frees more instances than this drops the tree and rebuilds it afterwards.
constexpr int32_t INSTANCE_TREE_MASS_FREE_LIMIT = 250;

// The tree, made empty when there is none.
RTree<CInstance>* InstanceTree_Get();
// The kind mask of an instance's entry, and the kinds a query for target (an object index, an
// instance id, all, ...) asks the tree for.
uint32_t InstanceTree_KindsOf(const CInstance* instance);
uint32_t InstanceTree_KindsOfTarget(int32_t target);
// The instance's object or object_index changed: its entry, when it has one, takes the new kinds.
void InstanceTree_NoteObjectChange(CInstance* instance);
// A parent of an object changed: the kind masks are no longer consulted.
void InstanceTree_NoteParentChange();

// An instance's box as a tree rectangle (min and max of left/right and top/bottom).
RTreeRect InstanceTree_RectOf(const CInstance* instance);
// True when the instance should have an entry (see the invariants).
bool InstanceTree_Belongs(const CInstance* instance);

// An instance enters the room (or a game was loaded): box and entry recomputed, linked for the
// next collision pass.
void InstanceTree_Add(CInstance* instance);
// Refreshes the box and entry of every instance on the dirty list and empties it.
void InstanceTree_FlushDirty();
// Drops every entry (a new empty tree) and empties the dirty and collision lists.
void InstanceTree_Reset();
// A new tree from the current room's active instances; with resetTracked, objects lose their
// tracked flag first. Answers the tree.
RTree<CInstance>* InstanceTree_Rebuild(bool resetTracked);

// Around the room's sweep of `count` destroyed instances: above the limit the tree is deleted
// before the instances are freed (BeginMassFree answers true) and rebuilt after them.
bool InstanceTree_BeginMassFree(int32_t count);
void InstanceTree_EndMassFree(bool treeDropped);

// Rollback session start and end: managed instances leave (or rejoin) the tree.
void InstanceTree_ExcludeManaged();
void InstanceTree_IncludeManaged();
