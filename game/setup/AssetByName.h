// asset_get_index of a name joined from texts, the name put together in a local buffer: for the
// names the dice look up every frame, where a text value for each part cost more than the lookup.
#pragma once
#include <initializer_list>
#include <optional>

#include "runtime/Files/Code/KSL.h"

namespace assets {

// The index of the asset the joined texts name (-1 when none does), as asset_get_index answers;
// nullopt when the name would be longer than 127 bytes (the caller then makes it the script's way).
std::optional<ksl::Value> IndexOfJoinedName(const ksl::Context& ksl, std::initializer_list<const char*> parts);

}  // namespace assets
