/*
 * Builds an asset's name on the stack and asks the engine for its index.
 */
#include "game/setup/AssetByName.h"

#include <cstring>

KV_FUNCTION(asset_get_index);

namespace assets {

std::optional<ksl::Value> IndexOfJoinedName(const ksl::Context& ksl, std::initializer_list<const char*> parts) {
  char name[128];
  size_t length = 0;
  for (const char* part : parts) {
    const size_t n = std::strlen(part);
    // The >= keeps a byte for the closing zero: 127 characters fit, 128 do not.
    if (length + n >= sizeof name) return std::nullopt;
    std::memcpy(name + length, part, n);
    length += n;
  }
  name[length] = '\0';
  return ksl.Call(f_asset_get_index, static_cast<const char*>(name));
}

}  // namespace assets
