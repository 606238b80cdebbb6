// Native libraries: loading one by its full path, finding a symbol, and unloading it; and the
// report of a library that host/ opens on first use (its call tables) but could not load.
#pragma once
#include <cstddef>

namespace host {

struct Library;

// Loads the library at `path` (a file name alone, such as "libX11.so.6", is searched for as the
// loader does); null on failure, with the system's reason in `error` (cut to `capacity`; when null,
// the reason stays for SayNotLoaded).
Library* LoadLibrary(const char* path, char* error, size_t capacity);
// The address of an exported symbol, or null.
void* FindSymbol(Library* library, const char* name);
void FreeLibrary(Library* library);
// Fills a call table's `slot` with the library's exported `name`; false when it is not there.
template <typename Call>
bool FindCall(Library* library, const char* name, Call** slot) {
  *slot = reinterpret_cast<Call*>(FindSymbol(library, name));
  return *slot != nullptr;
}

// Says on stderr that `what` (a library or one of its calls) could not be loaded, with the
// loader's last reason, and what goes without it ("video: ... : no video plays"); false.
bool SayNotLoaded(const char* area, const char* what, const char* without);

// Fills a call table from one library opened by its name: a Find after a call that is missing (or
// with a library that did not load) does nothing, and Loaded tells.
class CallTableLoader {
 public:
  explicit CallTableLoader(const char* library)
      : library_(LoadLibrary(library, nullptr, 0)), missing_(library_ ? nullptr : library) {}
  template <typename Call>
  void Find(Call** slot, const char* name) {
    if (missing_ == nullptr && !FindCall(library_, name, slot)) missing_ = name;
  }
  // True when every call was found; otherwise says which was not (SayNotLoaded) and false.
  bool Loaded(const char* area, const char* without) const {
    return missing_ == nullptr || SayNotLoaded(area, missing_, without);
  }

 private:
  Library* library_;
  const char* missing_;
};

// The call table `Fill` fills, filled once for the process at the first ask; null when it could
// not be (said once by Fill).
template <typename Table, bool (*Fill)(Table*)>
const Table* LoadedOnce() {
  static Table table{};
  static const bool loaded = Fill(&table);
  return loaded ? &table : nullptr;
}

}  // namespace host
