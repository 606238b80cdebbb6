// SLinkedList: a doubly linked list of pointers in the order they were added (the object
// definitions' instance lists).
//
// An item keeps a chain of the nodes that hold it, in every list, through its `listNodes` member
// (a Node*, null when no list holds it), so removing it visits the few lists the item is on and
// never walks a list. T must provide that member and leave it to the lists.
//
// Invariants: `first` is the oldest node and `last` the newest; each node's `newer` leads towards
// `last` and `older` towards `first`; count is the number of nodes. Every node is on its item's
// chain, newest first, and knows its list. The list owns its nodes (memory-manager blocks) but
// never the items they hold; an item must outlive its nodes or leave its lists (DropItem) first.
#pragma once
#include <cstdint>

#include "runtime/Platform/MemoryManager.h"

template <typename T>
class SLinkedList {
 public:
  // What a walk reads (newer, item) comes first, within one 16-byte step of the node.
  struct Node {
    Node* newer;  // the next node in walk order, null at the newest end
    T* item;
    Node* older;
    SLinkedList* list;
    Node* nextOfItem;  // the item's chain: towards its older nodes
    Node* previousOfItem;
  };

  SLinkedList() = default;
  ~SLinkedList() { Clear(); }
  SLinkedList(const SLinkedList&) = delete;
  SLinkedList& operator=(const SLinkedList&) = delete;

  // Adds the item at the newer end.
  void Add(T* item) {
    Node* node = static_cast<Node*>(KV_ALLOC(sizeof(Node)));
    node->newer = nullptr;
    node->older = last_;
    node->item = item;
    node->list = this;
    node->previousOfItem = nullptr;
    node->nextOfItem = item->listNodes;
    if (item->listNodes != nullptr) item->listNodes->previousOfItem = node;
    item->listNodes = node;
    if (last_ != nullptr) last_->newer = node;
    else first_ = node;
    last_ = node;
    ++count_;
    ++version_;
  }

  // Unlinks and frees the oldest node of this list that holds the item; false when none does.
  // The item's chain is newest first, so the last match on it is the oldest in this list.
  bool Remove(T* item) {
    Node* oldest = nullptr;
    for (Node* node = item->listNodes; node != nullptr; node = node->nextOfItem) {
      if (node->list == this) oldest = node;
    }
    if (oldest == nullptr) return false;
    Unlink(oldest);
    return true;
  }

  // Takes the item off every list that still holds it.
  static void DropItem(T* item) {
    while (item->listNodes != nullptr) item->listNodes->list->Unlink(item->listNodes);
  }

  // Frees every node; the items are left alone (but leave their chains).
  void Clear() {
    for (Node* node = first_; node != nullptr;) {
      Node* newer = node->newer;
      UnchainFromItem(node);
      KV_FREE(node);
      node = newer;
    }
    first_ = last_ = nullptr;
    count_ = 0;
    ++version_;
  }

  Node* First() const { return first_; }
  Node* Last() const { return last_; }
  int32_t Count() const { return count_; }
  // Counts the list's changes: a copy of its order holds while this stays the same.
  uint64_t Version() const { return version_; }

 private:
  static void UnchainFromItem(Node* node) {
    if (node->previousOfItem != nullptr) node->previousOfItem->nextOfItem = node->nextOfItem;
    else node->item->listNodes = node->nextOfItem;
    if (node->nextOfItem != nullptr) node->nextOfItem->previousOfItem = node->previousOfItem;
  }

  void Unlink(Node* node) {
    if (node->older != nullptr) node->older->newer = node->newer;
    else first_ = node->newer;
    if (node->newer != nullptr) node->newer->older = node->older;
    else last_ = node->older;
    UnchainFromItem(node);
    KV_FREE(node);
    --count_;
    ++version_;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  int32_t count_ = 0;
  uint64_t version_ = 0;
};
