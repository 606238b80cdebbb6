// gtxt_init(): reads the localised texts of the current language into `txtg_data` (English
// first, then the language's own file over it) and refills the named text tables the screens
// index directly. A missing file ends the load quietly; a line whose id is no number stops the
// game with the number conversion's script error, as any script's would. The journal's unlock flags are cleared only by the boot's load, so a language
// change keeps what the player unlocked.
#include <string>

#include "game/ui/LocLine.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(txtg_data);
KV_GLOBAL(g_language);
KV_GLOBAL(data_rebuild_ok);
KV_GLOBAL(gtxt_init);
KV_GLOBAL(g_stat_names);
KV_GLOBAL(g_building_name);
KV_GLOBAL(g_building_desc);
KV_GLOBAL(g_building_upg_info);
KV_GLOBAL(g_bunker_words);
KV_GLOBAL(g_quest_name);
KV_GLOBAL(g_quest_desc);
KV_GLOBAL(g_zone_name);
KV_GLOBAL(shopkeep_dialog);
KV_GLOBAL(g_journal_entry_name);
KV_GLOBAL(g_journal_entry_desc);
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(g_tutorial_entry_name);
KV_GLOBAL(g_tutorial_entry_desc);
KV_GLOBAL(g_journal_chapters);
KV_FUNCTION(file_exists);
KV_FUNCTION(file_text_open_read);
KV_FUNCTION(file_text_read_string);
KV_FUNCTION(file_text_readln);
KV_FUNCTION(file_text_eof);
KV_FUNCTION(file_text_close);
KV_FUNCTION(array_create);
KV_FUNCTION(show_error);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(build_data);

namespace {

constexpr int32_t kJapanese = 1;
constexpr int32_t kCustom = 99;

const char* FileCode(const ksl::Value& language) {
  if (language == ksl::Value(1)) return "JP";
  if (language == ksl::Value(2)) return "RU";
  if (language == ksl::Value(kCustom)) return "CUSTOM";
  return "EN";
}

// One file into the table; false when it does not exist.
bool LoadFile(ksl::Context& ksl, const std::string& name, bool japanese) {
  if (!ksl.Call(f_file_exists, name.c_str()).Truth()) return false;
  const ksl::Value file = ksl.Call(f_file_text_open_read, name.c_str());
  int32_t lineNumber = 0;
  while (!ksl.Call(f_file_text_eof, file).Truth()) {
    ++lineNumber;
    const ksl::Value text = ksl.Call(f_file_text_read_string, file);
    ksl.Call(f_file_text_readln, file);
    loc::Line line = loc::ReadLine(text.Text(), japanese);
    switch (line.kind) {
      case loc::Line::kIgnored:
        break;
      case loc::Line::kBadId: {
        // The runtime's own conversion raises the error for an id that is no number.
        const double id = ksl::Value(line.text.c_str()).Real();
        if (id < 0) {
          const std::string error = name + ": line " + std::to_string(lineNumber) + ": text id " + line.text +
                                    " lies outside the table";
          ksl.Call(f_show_error, error.c_str(), true);
        }
        break;
      }
      case loc::Line::kText:
        ksl.global[v_txtg_data][line.id] = ksl::Value(line.text.c_str());
        break;
      case loc::Line::kReference:
        ksl.global[v_txtg_data][line.id] = ksl.global[v_txtg_data][line.reference].Get();
        break;
    }
  }
  ksl.Call(f_file_text_close, file);
  return true;
}

ksl::Value Text(ksl::Context& ksl, int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }

// A new array of the whole numbers first..last.
ksl::Value Range(ksl::Context& ksl, int32_t first, int32_t last) {
  ksl::Value list = ksl.Call(f_array_create, last - first + 1, 0);
  for (int32_t i = first; i <= last; ++i) {
    const ksl::Value element = i;
    Array_SetValue(list.Raw(), element.Raw(), ksl.self.Object(), i - first);
  }
  return list;
}

void FillTables(ksl::Context& ksl, bool clearJournalFlags) {
  auto& g = ksl.global;
  for (int32_t i = 0; i < 5; ++i) g[v_g_stat_names][i] = Text(ksl, 1 + i);
  for (int32_t i = 0; i < 6; ++i) {
    g[v_g_building_name][i] = Text(ksl, 30 + i);
    g[v_g_building_desc][i] = Text(ksl, 36 + i);
    if (i < 5) {
      g[v_g_building_upg_info][i].SetInner(1, Text(ksl, 42 + 2 * i));
      g[v_g_building_upg_info][i].SetInner(2, Text(ksl, 43 + 2 * i));
    }
  }
  for (int32_t i = 0; i < 6; ++i) g[v_g_bunker_words][i] = Text(ksl, 52 + i);
  for (int32_t i = 0; i < 13; ++i) {
    g[v_g_quest_name][i] = Text(ksl, 60 + i);
    g[v_g_quest_desc][i] = Text(ksl, 75 + i);
  }
  for (int32_t i = 0; i < 6; ++i) g[v_g_zone_name][i] = Text(ksl, 22 + i);
  for (int32_t k = 0; k < 5; ++k) {
    ksl::Value lines = ksl.Call(f_array_create, 5, 0);
    for (int32_t j = 0; j < 5; ++j) {
      const ksl::Value line = Text(ksl, 970 + 5 * k + j);
      Array_SetValue(lines.Raw(), line.Raw(), ksl.self.Object(), j);
    }
    g[v_shopkeep_dialog][k] = lines;
  }
  for (int32_t i = 0; i < 29; ++i) {
    g[v_g_journal_entry_name][i] = Text(ksl, 4000 + 2 * i);
    g[v_g_journal_entry_desc][i] = Text(ksl, 4001 + 2 * i);
    if (clearJournalFlags) g[v_g_journal_unlocked][i] = false;
  }
  for (int32_t i = 0; i < 15; ++i) {
    g[v_g_tutorial_entry_name][i] = Text(ksl, 4100 + 2 * i);
    g[v_g_tutorial_entry_desc][i] = Text(ksl, 4101 + 2 * i);
  }
  constexpr int32_t kChapters[][2] = {{0, 4}, {5, 13}, {14, 19}, {20, 22}, {23, 26}, {27, 28}};
  for (int32_t c = 0; c < 6; ++c) g[v_g_journal_chapters][c] = Range(ksl, kChapters[c][0], kChapters[c][1]);
}

}  // namespace

KV_SCRIPT(gtxt_init) {
  ksl.global[v_txtg_data][loc::kTextCount] = 0;
  const ksl::Value language = ksl.global[v_g_language].Get();
  const bool japanese = language == ksl::Value(kJapanese);
  const bool twoPasses = language > ksl::Value(0);
  for (int32_t pass = 0; pass < (twoPasses ? 2 : 1); ++pass) {
    const char* code = pass == 0 ? "EN" : FileCode(language);
    if (pass == 1 && language == ksl::Value(kCustom)) ksl.global[v_txtg_data][0] = "CUSTOM";
    if (!LoadFile(ksl, std::string("LOC_") + code + ".txt", japanese)) return ksl::Value();
  }
  const bool booting = !ksl.global[v_data_rebuild_ok].Get().Truth();
  FillTables(ksl, booting);
  if (!booting) ksl.Call(ksl_Script_build_data, 1);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(gtxt_init) {
  ksl.self[v_gtxt_init] = ksl.Method(ksl_Script_gtxt_init, ksl.self.Object());
  return ksl::Value();
}
