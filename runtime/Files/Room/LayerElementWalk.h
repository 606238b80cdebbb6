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

namespace layer_walk {

// The lines of an element's instance that the draw passes read first (addresses only: nothing is
// loaded here but the element's kind and instance).
inline void PrefetchInstanceOf(const CLayerElement* element) {
  if (element->kind != LAYER_ELEMENT_INSTANCE) return;
  if (const CInstance* instance = static_cast<const CLayerInstanceElement*>(element)->instance) {
    __builtin_prefetch(&instance->instanceFlags);
    __builtin_prefetch(&instance->object);
  }
}

}  // namespace layer_walk

// `visit(element)` answers whether to go on.
template <typename Visit>
void Layer_WalkElements(LayerElementList& list, Visit visit) {
  constexpr size_t kElementAhead = 8, kInstanceAhead = 4;
  static_assert(kInstanceAhead < kElementAhead);
  const std::vector<CLayerElement*>& order = list.InOrder();
  const uint64_t version = list.version;
  CLayerElement* const* items = order.data();
  const size_t count = order.size();
  // After a visit that changed the list: the rest by the links from the visited element's successor.
  auto byTheLinks = [&](CLayerElement* e) {
    for (e = e->next; e != nullptr; e = e->next) {
      if (!visit(e)) return;
    }
  };
  size_t i = 0;
  // Every element but the last kElementAhead has both of its look-aheads: no bound to test.
  for (const size_t ahead = count > kElementAhead ? count - kElementAhead : 0; i < ahead; ++i) {
    __builtin_prefetch(items[i + kElementAhead]);
    layer_walk::PrefetchInstanceOf(items[i + kInstanceAhead]);
    CLayerElement* e = items[i];
    if (!visit(e)) return;
    if (list.version == version) continue;
    byTheLinks(e);
    return;
  }
  for (; i < count; ++i) {
    if (i + kInstanceAhead < count) layer_walk::PrefetchInstanceOf(items[i + kInstanceAhead]);
    CLayerElement* e = items[i];
    if (!visit(e)) return;
    if (list.version == version) continue;
    byTheLinks(e);
    return;
  }
}
