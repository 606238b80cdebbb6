// What the text element's files share: its cache name, the colour-name lookup of its setters and
// the pages of its model.
#pragma once
#include <string>

#include "runtime/Files/Code/KSL.h"

namespace typeset {

// The element cache's key of a (text, unique id) pair. A colon or backslash inside either part is
// escaped, so two different pairs never share a key.
std::string ElementCacheName(const std::string& text, const std::string& uniqueId);

// A colour number, or the number a colour name maps to in the colour table. An unknown name is
// fatal ("Colour name "<name>" not recognised"); `found` is false then.
ksl::Value ColourByName(ksl::Context& ksl, const ksl::Value& colour, bool* found);

// model.get_page_array(), with the model as self: a model or the null model.
ksl::Value ModelPages(ksl::Context& ksl, const ksl::Value& model);

}  // namespace typeset
