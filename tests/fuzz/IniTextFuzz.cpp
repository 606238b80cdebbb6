// Fuzz target of the INI readers: the input as the text of ini_open_from_string (every section
// and key looked up, one written, the whole text written out and read again), and as the
// "options.ini" beside the data file that start-up reads. Seeds: INI texts (fuzz_seeds ini_text).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Files/Base/IniFile.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(ini_text) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    IniFile ini(nullptr);
    ini.OpenFromString(text.c_str());
    for (const IniSection* s = ini.Sections(); s != nullptr; s = s->next) {
      for (const IniKey* k = s->keys; k != nullptr; k = k->next) ini.FindKey(s->name, k->name);
    }
    ini.WriteKey("fuzz", "key", "value");
    char* written = ini.WriteOut();
    IniFile again(nullptr);
    again.OpenFromString(written);
    KV_FREE(written);
  }
  static const std::string path = [] {
    char folder[] = "/tmp/kv_fuzz_ini_XXXXXX";
    return std::string(mkdtemp(folder) ? folder : "/tmp") + "/options.ini";
  }();
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    if (OptionsIni* options = Options_OpenIniFile(path.c_str())) {
      for (int32_t i = 0; i < options->SectionCount(); ++i) options->Read(options->SectionName(i), "Debug");
      options->Read("Windows", "SleepMargin");
      delete options;
    }
  }
  return 0;
}
