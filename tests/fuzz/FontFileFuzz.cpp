// Fuzz target of the font loader: the input is a font file that font_add finds in the save
// area, loaded at a size from its first byte and drawn into the glyph cache character by
// character. A file that cannot be read is refused (font_add gives -1 and text keeps the default
// font). Seeds: tiny TrueType fonts of the test writer (fuzz_seeds font_file).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "tests/fuzz/FuzzTarget.h"

KV_FUZZ_TARGET(font_file) {
  if (size < 1 || size > 1 << 20) return 0;
  static const std::string file = [] {
    static char folder[] = "/tmp/kv_fuzz_font_XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    // The font file the inputs are written to goes with its folder when the fuzzer ends.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    const std::string area = std::string(folder) + "/";
    LoadSave_OverrideSaveArea(area.c_str());
    TextureTable_InstallHooks();
    Font_InitFreeType();
    return area + "fuzz.ttf";
  }();
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, out);
  std::fclose(out);
  const float points = 1.0f + float(data[0] % 64);
  const int32_t index = Font_AddFile("fuzz.ttf", points, (data[0] & 64) != 0, false, 32, 127);
  if (CFontKW* font = index >= 0 ? Font_Get(index) : nullptr) {
    for (uint32_t code : {uint32_t(' '), uint32_t('A'), uint32_t('g'), 0x25AFu, 0xE000u}) font->GetGlyph(code);
    font->SetSDF(true);
    font->GetGlyph('B');
  }
  Font_FreeAll();
  Texture_FreeAll();
  return 0;
}
