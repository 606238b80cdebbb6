// The store's files in the save area: read whole, and written whole through a temporary file
// renamed over the old one, so a crash mid-write leaves the previous file as it was.
#pragma once
#include <optional>
#include <string>

struct KVRunnerInterface;

namespace store {

// The file's path in the save area through the runner's write rules; empty when refused.
std::string SavePath(const KVRunnerInterface& runner, const char* name);
// The file's bytes; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadWhole(const std::string& path);
// Replaces the file with `bytes` (its folder made when missing); false on any failure.
bool ReplaceWhole(const std::string& path, const std::string& bytes);
// The same for a file of secrets: readable and writable by the player alone (mode 0600).
bool ReplacePrivate(const std::string& path, const std::string& bytes);

}  // namespace store
