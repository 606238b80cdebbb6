#include "extensions/store/StoreFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/Files/Extension/KVExtensionAbi.h"

namespace store {

std::string SavePath(const KVRunnerInterface& runner, const char* name) {
  char path[1024];
  if (runner.WritePathResolve == nullptr || !runner.WritePathResolve(path, sizeof path, name)) return {};
  return path;
}

std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

namespace {

bool Replace(const std::string& path, const std::string& bytes, bool ownerOnly) {
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Narrowed while still empty, before the bytes go in.
    if (ownerOnly) {
      std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::replace, error);
    }
    if (!error) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out || error) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) std::remove(temporary.c_str());
  return !error;
}

}  // namespace

bool ReplaceWhole(const std::string& path, const std::string& bytes) { return Replace(path, bytes, false); }
bool ReplacePrivate(const std::string& path, const std::string& bytes) { return Replace(path, bytes, true); }

}  // namespace store
