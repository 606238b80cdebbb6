// Reading the layout and room files of a fixed floor into the floor generation state.
#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/map/generation/Floor.h"
#include "game/map/generation/FloorLayout.h"

KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_types);
KV_GLOBAL(g_enemy_names);
KV_GLOBAL(g_journal_index);
KV_GLOBAL(g_whirlpools);
KV_GLOBAL(g_volcano);
KV_GLOBAL(g_connection);
KV_GLOBAL(g_bunker_hints);
KV_GLOBAL(g_pearl_x);
KV_GLOBAL(g_pearl_y);
KV_GLOBAL(g_bridges);
KV_GLOBAL(g_geodes);
KV_GLOBAL(g_keys);
KV_GLOBAL(g_doors);
KV_GLOBAL(g_loading_level);
KV_GLOBAL(g_tilemap_width);
KV_GLOBAL(g_tilemap_height);
KV_FUNCTION(file_exists);
KV_FUNCTION(file_text_open_read);
KV_FUNCTION(file_text_read_real);
KV_FUNCTION(file_text_read_string);
KV_FUNCTION(file_text_readln);
KV_FUNCTION(file_text_eof);
KV_FUNCTION(file_text_close);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(spawn_cell);
KV_DECLARE_SCRIPT(is_boss_floor);
KV_DECLARE_SCRIPT(get_enemy_name);
KV_DECLARE_SCRIPT(generation_stack_add);

using ksl::Value;

namespace floor_gen {

namespace {

// One room per grid cell: 9 * 9 = 81.
constexpr int32_t kMaxRooms = kGrid * kGrid;

// The next UTF-8 code point of `text` from `at` (moved past it); a broken sequence reads as one
// unknown character per byte.
char32_t NextCodePoint(std::string_view text, size_t* at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4.
  // Anything else, such as a stray continuation byte, gives 0.
  int32_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || *at + length > text.size()) {
    ++*at;
    return 0xFFFD;
  }
  // The shift leaves just the lead's payload bits. For U'Ā' (bytes C4 80) the mask is 0x1F, so the
  // lead gives 4, and 4 << 6 with a zero continuation makes 0x100.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int32_t i = 1; i < length; ++i) {
    // Only the lead is consumed here, so the bytes after it are read again as possible leads and a
    // valid character following a broken one is kept.
    if ((byte(*at + i) & 0xC0) != 0x80) {
      ++*at;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(*at + i) & 0x3F);
  }
  *at += length;
  return c;
}

void Debug(ksl::Context& ksl, const std::string& line) { ksl.Call(f_show_debug_message, line.c_str()); }

// The state of one pass over a layout file: section and journal carry over from line to line. The
// file name is held by reference, so the string must outlive the reader.
struct LayoutReader {
  ksl::Context& ksl;
  const std::string& file;
  LayoutRead read;
  double journal = 0;  // counted up from the file's first number, which may be the int32 top
  int32_t section = 0;

  void Cell(std::string_view character, char32_t c, int32_t x, int32_t y) {
    ksl.Call(ksl_Script_spawn_cell, x * 10 + y, 1);
    ++read.cells;
    int32_t type = LayoutType(c);
    auto& g = ksl.global;
    switch (c) {
      case U'@':
        // With g_quick_save set, the hero's position stays as it is instead of moving to the start
        // cell.
        if (!g[v_g_quick_save].Get().Truth()) {
          g[v_g_hero_x] = x;
          g[v_g_hero_y] = y;
        }
        break;
      case U'E':
        // 'E' is not in the legend, so LayoutType gave -1 and the type is settled here by the kind
        // of floor.
        type = ksl.Call(ksl_Script_is_boss_floor).Truth() ? kBoss : kStairsDown;
        break;
      case U'J':
        SetCell(ksl, v_g_journal_index, x, y, journal);
        journal += 1;
        break;
      case U'Ā': case U'Ĉ': case U'Ď':
        // All three characters share structure type 20; this number is what tells them apart.
        SetCell(ksl, v_g_whirlpools, x, y, c == U'Ā' ? 1 : c == U'Ĉ' ? 2 : 3);
        break;
      case U'○': case U'◐': case U'●':
        SetCell(ksl, v_g_volcano, x, y, c == U'○' ? 1 : c == U'◐' ? 2 : 3);
        break;
      default:
        break;
    }
    if (type == 30) {
      // The view is a slice of the whole line with no terminator of its own, so it is copied
      // before c_str() hands it on.
      const std::string text(character);
      SetCell(ksl, v_g_enemy_names, x, y, ksl.Call(ksl_Script_get_enemy_name, text.c_str()));
      ++read.enemies;
    }
    SetCell(ksl, v_g_types, x, y, type);
  }

  // Opens passages from this cell only; the way back needs the neighbour's own character. At (3,
  // 4), cell 34, a '┐' opens 35 to the south and 24 to the west.
  void Passages(char32_t c, int32_t x, int32_t y) {
    const int32_t bits = PassageBits(c);
    const int32_t cell = x * 10 + y;
    const auto open = [&](int32_t to) { ksl.global[v_g_connection][cell].SetInner(to, true); };
    if (bits & 1) open(cell + 10);
    // West and north need a guard: x = 0 would give a negative number, and y = 0 would land in the
    // previous column, 30 - 1 = 29. East and south reach at most 98 and 89, inside the 100-wide
    // matrix.
    if ((bits & 2) && x > 0) open(cell - 10);
    if (bits & 4) open(cell + 1);
    if ((bits & 8) && y > 0) open(cell - 1);
  }

  void Character(std::string_view character, char32_t c, int32_t x, int32_t y, int32_t line) {
    // x counts up from 0, so it needs no lower test. The row is -1 for whatever follows a '#' on
    // the same line, and such characters are rejected here.
    if (x >= kGrid || y < 0 || y >= kGrid) {
      Debug(ksl, file + ": line " + std::to_string(line) + ": \"" + std::string(character) + "\" at column " +
                     std::to_string(x) + ", row " + std::to_string(y) + " lies off the 9 x 9 grid; skipped");
      return;
    }
    switch (section) {
      case 0:
        Cell(character, c, x, y);
        break;
      case 1:
        Passages(c, x, y);
        break;
      case 2:
        if (c < U'1' || c > U'3') {
          Debug(ksl, file + ": line " + std::to_string(line) + ": bunker hint \"" + std::string(character) +
                         "\" is not 1, 2 or 3; skipped");
          return;
        }
        SetCell(ksl, v_g_bunker_hints, x, y, int32_t(c - U'0'));
        break;
      case 3:
        // A single pair of globals, not a grid: a later mark in this section replaces an earlier
        // one.
        ksl.global[v_g_pearl_x] = x;
        ksl.global[v_g_pearl_y] = y;
        break;
      case 4:
        SetCell(ksl, v_g_bridges, x, y, c == U'S' ? 2 : 1);
        break;
      case 5:
        if (c == U'G') SetCell(ksl, v_g_geodes, x, y, true);
        break;
      case 6:
        if (c == U'K') SetCell(ksl, v_g_keys, x, y, true);
        break;
      case 7:
        // Any character other than '.' and '#' marks a door.
        SetCell(ksl, v_g_doors, x, y, true);
        break;
      default:
        break;
    }
  }

  // Columns count code points, not bytes, so a multi-byte character takes one column. A '.' takes
  // a column too but is not passed on.
  void Line(std::string_view text, int32_t* row, int32_t line) {
    size_t at = 0;
    for (int32_t x = 0; at < text.size(); ++x) {
      const size_t start = at;
      const char32_t c = NextCodePoint(text, &at);
      if (c == U'#') {
        *row = -1;
        ++section;
      } else if (c != U'.') {
        Character(text.substr(start, at - start), c, x, *row, line);
      }
    }
    // After a '#' this turns -1 into 0, so the next line is row 0 of the new section. An empty
    // line also uses up a row.
    ++*row;
  }
};

std::string Number(const Value& v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v.Real());
  return text;
}

// The range is tested first: a file's NaN, infinity or 1e300 never reaches the conversion.
bool WholeIn(const Value& v, double low, double high) {
  const double d = v.Real();
  return d >= low && d <= high && d == std::floor(d);
}

}  // namespace

LayoutRead ReadLayoutFile(ksl::Context& ksl, const std::string& name) {
  const std::string file = name + ".txt";
  LayoutReader reader{ksl, file, {}};
  const Value handle = ksl.Call(f_file_text_open_read, file.c_str());
  // opened is still false here, which tells a file that did not open from one that held no cells.
  if (handle.Real() < 0) return reader.read;
  reader.read.opened = true;
  reader.journal = ksl.Call(f_file_text_read_real, handle).Int();
  ksl.Call(f_file_text_readln, handle);
  int32_t row = 0;
  for (int32_t line = 2; !ksl.Call(f_file_text_eof, handle).Truth(); ++line) {
    const Value text = ksl.Call(f_file_text_read_string, handle);
    // Reading a string stops at the line's end; without this step the loop would never get past
    // the first line.
    ksl.Call(f_file_text_readln, handle);
    reader.Line(text.Text(), &row, line);
  }
  ksl.Call(f_file_text_close, handle);
  return reader.read;
}

void ReadRoomFile(ksl::Context& ksl, const std::string& name) {
  const std::string file = "r" + name + ".txt";
  // Most floors have no room file: its absence is no failure to report.
  if (!ksl.Call(f_file_exists, file.c_str()).Truth()) return;
  const Value handle = ksl.Call(f_file_text_open_read, file.c_str());
  if (handle.Real() < 0) return;
  // Set as soon as the file opens, even if every room in it is then skipped.
  ksl.global[v_g_loading_level] = true;
  const double width = ksl.global[v_g_tilemap_width].Get().Real();
  const double height = ksl.global[v_g_tilemap_height].Get().Real();
  const Value count = ksl.Call(f_file_text_read_real, handle);
  // The end-of-file test stops the loop when the stated count is larger than the rooms present.
  for (int32_t i = 0; Value(i) < count && !ksl.Call(f_file_text_eof, handle).Truth(); ++i) {
    Value v[6];
    // All six numbers are read before any check, so a skipped room still leaves the file at the
    // start of the next one.
    for (Value& number : v) number = ksl.Call(f_file_text_read_real, handle);
    const std::string which = file + ": room " + std::to_string(i + 1);
    if (i >= kMaxRooms) {
      Debug(ksl, which + ": a floor holds at most 81 rooms; skipped");
    } else if (!WholeIn(v[0], 0, kGrid - 1) || !WholeIn(v[1], 0, kGrid - 1)) {
      Debug(ksl, which + ": cell (" + Number(v[0]) + ", " + Number(v[1]) + ") lies off the 9 x 9 grid; skipped");
    } else if (!WholeIn(v[4], 3, width) || !WholeIn(v[5], 3, height) || !WholeIn(v[2], 0, width - v[4].Real()) ||
               !WholeIn(v[3], 0, height - v[5].Real())) {
      // The size is tested before the position, whose limit depends on it: on a tilemap 40 wide, a
      // room 5 wide may start at 35 at most.
      Debug(ksl, which + ": the rectangle does not fit the tilemap with at least 3 x 3 tiles; skipped");
    } else {
      // The file gives cell, position, size; the script takes position, cell, size.
      ksl.Call(ksl_Script_generation_stack_add, v[2], v[3], v[0], v[1], v[4], v[5]);
    }
  }
  ksl.Call(f_file_text_close, handle);
}

}  // namespace floor_gen
