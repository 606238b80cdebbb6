// What the text element's files share: its cache name, the colour-name lookup of its setters and
// the pages of its model.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/Files/Code/KSL.h"

namespace typeset {

// The element cache's key of a (text, unique id) pair. A colon or backslash inside either part is
// escaped, so two different pairs never share a key.
std::string ElementCacheName(const std::string& text, const std::string& uniqueId);

// A colour number, or the number a colour name maps to in the colour table. An unknown name is
// fatal ("Colour name "<name>" not recognised"); `found` is false then.
ksl::Value ColourByName(ksl::Context& ksl, const ksl::Value& colour, bool* found);

// The model cache's generation: moved on by every change of the model map (an entry set or
// deleted, the map cleared or made anew). An element's model found in the map stays the map's
// entry for the element's cache name while the generation stands.
uint64_t ModelCacheGeneration();
void ModelCacheChanged();

// The element cache's generation: moved on by every change of the element map (an entry set or
// deleted, the map cleared or made anew). A weak reference found in the map stays the map's entry
// for its name while the generation stands.
uint64_t ElementCacheGeneration();
void ElementCacheChanged();

// model.get_page_array(), with the model as self: a model or the null model.
ksl::Value ModelPages(ksl::Context& ksl, const ksl::Value& model);

}  // namespace typeset
