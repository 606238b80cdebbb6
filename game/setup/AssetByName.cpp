#include "game/setup/AssetByName.h"

#include <cstring>

#include "runtime/Files/Function/AssetLookup.h"

namespace assets {

std::optional<ksl::Value> IndexOfJoinedName(std::initializer_list<const char*> parts) {
  char name[128];
  size_t length = 0;
  for (const char* part : parts) {
    const size_t n = std::strlen(part);
    if (length + n >= sizeof name) return std::nullopt;
    std::memcpy(name + length, part, n);
    length += n;
  }
  name[length] = '\0';
  int32_t type = -1;
  return ksl::Value(Asset_FindByName(name, &type));
}

}  // namespace assets
