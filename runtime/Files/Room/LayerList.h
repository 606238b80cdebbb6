// The intrusive doubly linked lists of the layer system (a room's layers, a layer's elements):
// a list has first, last and count; a node has next and previous. A list with a Counted(node,
// change) member is told of each node that joins or leaves it.
#pragma once

template <typename List, typename Node>
void LayerList_LinkBefore(List& list, Node* node, Node* before) {
  node->next = before;
  node->previous = before != nullptr ? before->previous : list.last;
  if (node->previous != nullptr) node->previous->next = node;
  else list.first = node;
  if (before != nullptr) before->previous = node;
  else list.last = node;
  ++list.count;
  if constexpr (requires { list.Counted(node, 1); }) list.Counted(node, 1);
}

template <typename List, typename Node>
void LayerList_Unlink(List& list, Node* node) {
  if (node->previous != nullptr) node->previous->next = node->next;
  else list.first = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  else list.last = node->previous;
  node->next = node->previous = nullptr;
  --list.count;
  if constexpr (requires { list.Counted(node, -1); }) list.Counted(node, -1);
}
