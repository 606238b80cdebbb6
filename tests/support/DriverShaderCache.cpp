// The software rasteriser's shader cache for a whole test pass. Every process that starts the
// game compiles the same shaders again, which costs about half of a short game test's CPU; a
// pass that names a folder of its own in KV_TEST_SHADER_CACHE (scripts/test makes one and removes
// it after) lets each process take the shaders an earlier one compiled. Without it the cache
// stays off (the tests' environment says so), so that no test writes into the user's ~/.cache.
// Linked into every test program; it runs before main, ahead of any driver.
#include <cstdlib>

namespace {

const bool g_shaderCacheSet = [] {
  const char* folder = std::getenv("KV_TEST_SHADER_CACHE");
  if (folder == nullptr || folder[0] == '\0') return false;
  setenv("MESA_SHADER_CACHE_DIR", folder, 1);
  unsetenv("MESA_SHADER_CACHE_DISABLE");
  return true;
}();

}  // namespace
