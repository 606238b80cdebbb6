// A damaged "options.ini" in the save area is set aside before the boot reads it: renamed with the
// suffix ".damaged" (".damaged2" ... when that name is taken), so nothing of it is lost, and the
// game starts on the default options. Damaged means the file holds a zero byte (no text does:
// a file cut short by a crash often ends in zeros) or has text but no "options" section.
#include <string>

#include "game/setup/BootSteps.h"

KV_VARIABLE(game_save_id);
KV_FUNCTION(file_exists);
KV_FUNCTION(file_rename);
KV_FUNCTION(buffer_load);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_get_size);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(string_byte_length);
KV_FUNCTION(ini_open);
KV_FUNCTION(ini_section_exists);
KV_FUNCTION(ini_close);
KV_FUNCTION(show_debug_message);

namespace {

constexpr const char* kFile = "options.ini";
constexpr int32_t kBufferString = 11;
constexpr int32_t kSuffixTries = 9;

// The problem with the file, or "" when it reads as options (or is missing or empty).
std::string Problem(ksl::Context& ksl) {
  if (!ksl.Call(f_file_exists, kFile).Truth()) return "";
  const ksl::Value buffer = ksl.Call(f_buffer_load, kFile);
  if (buffer < ksl::Value(0)) return "it cannot be read";
  const double size = ksl.Call(f_buffer_get_size, buffer).Real();
  // An empty file has no text to read (a read would run past its end): it holds the defaults.
  const double text = size == 0 ? 0 : ksl.Call(f_string_byte_length, ksl.Call(f_buffer_read, buffer, kBufferString)).Real();
  ksl.Call(f_buffer_delete, buffer);
  if (size == 0) return "";
  if (text < size) return "it holds bytes that are not text";
  ksl.Call(f_ini_open, kFile);
  const bool options = ksl.Call(f_ini_section_exists, "options").Truth();
  ksl.Call(f_ini_close);
  return options ? "" : "it has no [options] section";
}

}  // namespace

void Boot_SetAsideDamagedOptions(ksl::Context& ksl) {
  const std::string problem = Problem(ksl);
  if (problem.empty()) return;
  const std::string folder = ksl::BuiltInVariable(v_game_save_id).Text();
  for (int32_t n = 1; n <= kSuffixTries; ++n) {
    const std::string aside = std::string(kFile) + ".damaged" + (n > 1 ? std::to_string(n) : "");
    if (ksl.Call(f_file_exists, aside.c_str()).Truth()) continue;
    if (!ksl.Call(f_file_rename, kFile, aside.c_str()).Truth()) break;
    const std::string line = folder + kFile + " is damaged (" + problem + "): set aside as " + aside +
                             "; the game starts on the default options";
    ksl.Call(f_show_debug_message, line.c_str());
    return;
  }
  const std::string line = folder + kFile + " is damaged (" + problem +
                           ") and cannot be set aside; the game starts on the default options";
  ksl.Call(f_show_debug_message, line.c_str());
}
