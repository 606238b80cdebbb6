// SLinkedList: a doubly linked list of pointers in the order they were added (the object
// definitions' instance lists).
//
// Invariants: `first` is the oldest node and `last` the newest; each node's `newer` leads towards
// `last` and `older` towards `first`; count is the number of nodes. The list owns its nodes
// (memory-manager blocks) but never the items they hold.
#pragma once
#include <cstdint>

#include "runtime/Platform/MemoryManager.h"

template <typename T>
class SLinkedList {
 public:
  struct Node {
    Node* newer;  // the next node in walk order, null at the newest end
    Node* older;
    T* item;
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
    if (last_ != nullptr) last_->newer = node;
    else first_ = node;
    last_ = node;
    ++count_;
  }

  // Unlinks and frees the first node that holds the item; false when none does.
  bool Remove(const T* item) {
    for (Node* node = first_; node != nullptr; node = node->newer) {
      if (node->item == item) {
        Unlink(node);
        return true;
      }
    }
    return false;
  }

  // Frees every node; the items are left alone.
  void Clear() {
    for (Node* node = first_; node != nullptr;) {
      Node* newer = node->newer;
      KV_FREE(node);
      node = newer;
    }
    first_ = last_ = nullptr;
    count_ = 0;
  }

  Node* First() const { return first_; }
  Node* Last() const { return last_; }
  int32_t Count() const { return count_; }

 private:
  void Unlink(Node* node) {
    if (node->older != nullptr) node->older->newer = node->newer;
    else first_ = node->newer;
    if (node->newer != nullptr) node->newer->older = node->older;
    else last_ = node->older;
    KV_FREE(node);
    --count_;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  int32_t count_ = 0;
};
