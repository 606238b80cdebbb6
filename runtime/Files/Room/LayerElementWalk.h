// A draw pass's walk over a layer's elements in their order, as a walk by the links that reads
// each element's successor after visiting it: while the list stays as it was the walk runs over
// its array (LayerElementList::InOrder), the elements and their instances a few places ahead
// prefetched, so their loads overlap where the links would wait for each in turn (a floor of the
// map puts 6,000 instances on its layers, and each draw pass passes them all); once a visit
// changed the list, it goes on by the links from the visited element's successor.
#pragma once
#include <cstddef>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Layer.h"

// `visit(element)` answers whether to go on.
template <typename Visit>
void Layer_WalkElements(LayerElementList& list, Visit visit) {
  constexpr size_t kElementAhead = 8, kInstanceAhead = 4;
  const std::vector<CLayerElement*>& order = list.InOrder();
  const uint64_t version = list.version;
  CLayerElement* const* items = order.data();
  const size_t count = order.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kElementAhead < count) __builtin_prefetch(items[i + kElementAhead]);
    if (i + kInstanceAhead < count && items[i + kInstanceAhead]->kind == LAYER_ELEMENT_INSTANCE) {
      if (const CInstance* ahead = static_cast<const CLayerInstanceElement*>(items[i + kInstanceAhead])->instance) {
        __builtin_prefetch(&ahead->instanceFlags);
        __builtin_prefetch(&ahead->object);
      }
    }
    CLayerElement* e = items[i];
    if (!visit(e)) return;
    if (list.version == version) continue;
    for (e = e->next; e != nullptr; e = e->next) {
      if (!visit(e)) return;
    }
    return;
  }
}
