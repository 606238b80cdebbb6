// obj_credits, Create: the scene's mode (full credits after the finale, short ones from the menu),
// the credits pages, the panel and subtitle timelines that drive the roll, the skip button of the
// full credits, the journal's completion line, the star field and every counter's start.
#include <initializer_list>
#include <iterator>
#include <string>

#include "game/scenes/Credits.h"
#include "game/scenes/StarField.h"

// Builds, once at creation, the data that the two draw events read each frame: pages of prefixed
// rows, lists of start times paired by index with entry types or subtitle texts, and the counters.
// Pages and subtitle texts are built the same way in both modes; the mode decides the timelines,
// the skip button and the logo shift. The order of calls matters, because the full timelines take
// their length from the subtitle texts and StartValues copies one field that its own table has
// just set.
KV_GLOBAL(full_credits);
KV_GLOBAL(g_journal_unlocked);
KV_VARIABLE(application_surface);
KV_VARIABLE(depth);
KV_VARIABLE(gp_dim_a);
KV_VARIABLE(force_fadein_countdown);
KV_VARIABLE(full_credits_ext);
KV_VARIABLE(arr_credits_text);
KV_VARIABLE(arr_subtitles_text);
KV_VARIABLE(arr_subtitles_text2);
KV_VARIABLE(arr_subtitles_timer);
KV_VARIABLE(arr_subtitles_timer2);
KV_VARIABLE(arr_panels_timer);
KV_VARIABLE(arr_panels_type);
KV_VARIABLE(arr_panels_timer2);
KV_VARIABLE(arr_panels_type2);
KV_VARIABLE(skip_btn);
KV_VARIABLE(surf_screen);
KV_VARIABLE(surf_town);
KV_VARIABLE(percent_text);
KV_VARIABLE(star_x);
KV_VARIABLE(star_y);
KV_VARIABLE(star_vsp);
KV_VARIABLE(star_a);
KV_VARIABLE(d_logo_yshift);
KV_VARIABLE(exit_countdown);
KV_VARIABLE(exit_countdown_def);
KV_FUNCTION(surface_resize);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_FUNCTION(array_length);
KV_FUNCTION(is_array);
KV_FUNCTION(string);
KV_FUNCTION(floor);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(texture_load);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);

namespace {

using ksl::Value;
using namespace credits;

constexpr int32_t kTextCompletion = 5816;
constexpr int32_t kJournalEntries = 29;
// star_count in kStarts repeats this number, so the two have to change together.
constexpr int32_t kStars = 80;

// The credited people and teams, in the order of the pages' name rows: the designer tests too,
// the programmer records sound, the artist builds the tools (credited twice each); the thanks go
// to the projects whose libraries and fonts ship in the game.
constexpr const char* kNames[] = {
    // the game, production, music and voices
    "Maren Holloway", "Tobias Feld", "Ines Varga", "Kofi Mensah", "Della Ruiz", "Oskar Lindqvist", "Priya Natarajan",
    "Lotte Vermeer", "Hugo Castell", "Yuna Sato", "Bram de Wit", "Celine Aubert", "Rafael Montoya", "Greta Haas",
    "Jonah Whitlock", "Mila Kowalczyk",
    // the music engine
    "Anders Bakke", "Sofia Reyes", "Dario Conti", "Hana Novak",
    // special thanks
    "SDL developers", "FreeType Project", "zlib authors", "libpng authors", "libjpeg-turbo", "giflib authors",
    "bzip2 authors", "libzip authors", "Xiph.Org", "Box2D authors", "OpenSSL Project", "curl project", "FFmpeg team",
    "json-c authors", "Misaki font", "DejaVu fonts",
};
// The pages use up exactly this many: 4 + 9 + 5 + 5 on pages 0 to 3 and 8 on each of pages 4 and
// 5. One more Credit or Names call needs another entry in kOrder, or Name reads past its end.
constexpr int32_t kNameRows = 39;
// Name row n credits name kOrder[n] (from 1).
constexpr int32_t kOrder[kNameRows] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 1,  11, 12, 13, 14, 15, 2,  16, 17, 18,
                                       3,  19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
static_assert(std::size(kNames) == 36);

// n counts from 0, while the entries of kOrder count from 1, hence the - 1. Row 10 holds 1 and so
// credits kNames[0] a second time.
Value Name(int32_t n) { return Value(kNames[kOrder[n] - 1]); }

// The rows of one page, its localised texts looked up now.
struct PageBuilder {
  PageBuilder(ksl::Context& ksl, int32_t& names) : ksl(ksl), names(names) {}
  ksl::Context& ksl;
  // A reference to the counter in CreditsPages, so that a new page goes on in kOrder where the
  // page before it stopped.
  int32_t& names;
  // The initialiser uses the member ksl, which therefore has to be declared above it: members are
  // initialised in the order of their declaration.
  Value page = ksl.Call(f_array_create, 0);
  int32_t rows = 0;

  void Row(const Value& row) { ksl.Call(f_array_set, page, rows++, row); }
  Value Text(int32_t id) { return ksl.Call(ksl_Script_gtxt, id); }
  void Heading(int32_t id) { Row(Value("$") + Text(id)); }
  // The name goes in before its title because the ">" row moves the drawing down a line and the
  // "<" row is then drawn on that same line.
  void Credit(int32_t title) {
    Row(Value(">") + Name(names++));
    Row(Value("<") + Text(title));
  }
  // For the two-column pages: both halves of the line are names, so one call takes two entries of
  // kOrder.
  void Names() {
    Row(Value(">") + Name(names++));
    Row(Value("<") + Name(names++));
  }
  // Empty rows add no height but take their slots in the schedule, a pause of 1.5 s at 0.5 s each.
  // Three of them and the next heading make four rows, which keeps the ">" rows on odd indices;
  // the drawing derives a pair's number from (i + 1) / 2 and needs both its rows to agree.
  void Spacers() {
    for (int32_t i = 0; i < 3; ++i) Row(Value(""));
  }
};

Value CreditsPages(ksl::Context& ksl) {
  Value pages = ksl.Call(f_array_create, 6);
  int32_t names = 0;
  // Pages have to be filled in rising order, since each call moves the shared name counter on.
  auto page = [&](int32_t index, auto fill) {
    PageBuilder b(ksl, names);
    fill(b);
    ksl.Call(f_array_set, pages, index, b.page);
  };
  page(0, [](PageBuilder& b) {
    b.Heading(5920);
    for (int32_t title : {5921, 5922, 5923, 5923}) b.Credit(title);
  });
  page(1, [](PageBuilder& b) {
    b.Heading(5930);
    for (int32_t title : {5931, 5932, 5933, 5934, 5935, 5936, 5937, 5937, 5938}) b.Credit(title);
  });
  page(2, [](PageBuilder& b) {
    b.Heading(5940);
    b.Credit(5943);
    b.Spacers();
    b.Heading(5941);
    b.Credit(5944);
    b.Credit(5945);
    b.Spacers();
    b.Heading(5942);
    b.Credit(5946);
    b.Credit(5946);
  });
  page(3, [&](PageBuilder& b) {
    b.Row(Value("$") + ksl.Call(ksl_Script_gtxt, 5950, "TANQUELLE"));
    for (int32_t title : {5951, 5952, 5953, 5954, 5955}) b.Credit(title);
  });
  // Both pages carry the same heading and line above different names. The drawing shows these two
  // rows of page 5 at full strength from its start, so that they seem to stay while the names
  // change.
  for (int32_t index : {4, 5}) {
    page(index, [](PageBuilder& b) {
      b.Heading(5960);
      b.Row(b.Text(5961));
      for (int32_t i = 0; i < 4; ++i) b.Names();
    });
  }
  return pages;
}

Value Array(ksl::Context& ksl, std::initializer_list<Value> values) {
  Value array = ksl.Call(f_array_create, int32_t(values.size()));
  int32_t i = 0;
  for (const Value& v : values) ksl.Call(f_array_set, array, i++, v);
  return array;
}

// Appends `with` to the field's array until it is as long as `length`.
void FillUp(ksl::Context& ksl, const ksl::Name& field, int32_t length, const Value& with) {
  // Filling starts at the present length and leaves existing elements alone; an array that is long
  // enough already is not touched.
  const Value array = ksl.self[field].Get();
  for (int32_t i = ksl.Call(f_array_length, array).Int(); i < length; ++i) ksl.self[field][i] = with;
}

int32_t Length(ksl::Context& ksl, const ksl::Name& field) {
  return ksl.Call(f_array_length, ksl.self[field].Get()).Int();
}

// Subtitle lines, one text id each; "" shows nothing.
void Subtitles(ksl::Context& ksl) {
  auto& s = ksl.self;
  auto text = [&](int32_t id) { return ksl.Call(ksl_Script_gtxt, id); };
  // The next index to write, shared by every add call, so it has to go back to 0 before the second
  // array is begun.
  int32_t k = 0;
  auto add = [&](const ksl::Name& field, const Value& v) { s[field][k++] = v; };
  s[v_arr_subtitles_text] = ksl.Call(f_array_create, 0);
  for (int32_t i = 0; i < 6; ++i) add(v_arr_subtitles_text, "");
  struct Block {
    int32_t title, first, count;
  };
  // Each block gives a title, a blank, its lines and a blank: 13, 10 and 10 entries. With 6 blanks
  // before and 2 after, that makes 41, and FullTimelines has to produce a time for each of them in
  // the same order.
  const Block blocks[] = {{7900, 7901, 10}, {7920, 7921, 7}, {7930, 7931, 7}};
  for (const Block& b : blocks) {
    add(v_arr_subtitles_text, text(b.title));
    add(v_arr_subtitles_text, "");
    for (int32_t i = 0; i < b.count; ++i) add(v_arr_subtitles_text, text(b.first + i));
    add(v_arr_subtitles_text, "");
  }
  // The last block closes on the three entries of the last pages.
  for (int32_t i = 0; i < 2; ++i) add(v_arr_subtitles_text, "");
  k = 0;
  s[v_arr_subtitles_text2] = ksl.Call(f_array_create, 0);
  add(v_arr_subtitles_text2, "");
  add(v_arr_subtitles_text2, text(7940));
  add(v_arr_subtitles_text2, "");
  for (int32_t i = 0; i < 11; ++i) add(v_arr_subtitles_text2, text(7941 + i));
  for (int32_t i = 0; i < 4; ++i) add(v_arr_subtitles_text2, "");
  // 18 entries are set above; blanks bring the second list up to the 41 of the first.
  FillUp(ksl, v_arr_subtitles_text2, Length(ksl, v_arr_subtitles_text), "");
}

void FullTimelines(ksl::Context& ksl) {
  auto& s = ksl.self;
  // The second stretch begins at 23 s. Entry 7, for example, starts at 23 - 0.25 = 22.75 s and
  // entry 8 at 33 s.
  const double first = 11, second = 12 + first;
  s[v_arr_panels_timer] = Array(ksl, {0, 0, 0, 0, 0, 0, first, second - 0.25, second + 10, second + 70 - 0.25,
                                      second + 87, second + 128 - 0.25, second + 145, second + 188 - 0.25,
                                      second + 203, second + 217, second + 233});
  // One type for each of the 17 start times above; inserting an entry in one list means inserting
  // it in the other and shifting the indices passed to panel() below.
  s[v_arr_panels_type] = Array(ksl, {1, 1, 1, 1, 1, 13, 10, 4, 2, 5, 2, 6, 2, 7, 8, 8, 12});
  s[v_arr_panels_timer2] = Array(ksl, {0, 61, 68, kNever});
  s[v_arr_panels_type2] = Array(ksl, {2, 3, 9});
  // Padding both lists to 17 entries keeps the second pair as long as the first; the added entries
  // have kNever as their start.
  FillUp(ksl, v_arr_panels_timer2, Length(ksl, v_arr_panels_timer), kNever);
  FillUp(ksl, v_arr_panels_type2, Length(ksl, v_arr_panels_type), kTypeThankYou);

  // Reads the start times back from the array just stored, so subtitles tied to a panel follow
  // when its time is edited.
  auto panel = [&](int32_t entry) { return s[v_arr_panels_timer][entry].Get().Real(); };
  int32_t k = 0;
  auto at = [&](double time) { s[v_arr_subtitles_timer][k++] = time; };
  s[v_arr_subtitles_timer] = ksl.Call(f_array_create, 0);
  for (double time : {0, 1, 2, 3}) at(time);
  at(panel(6));
  at(panel(7));
  struct Block {
    int32_t picture, lines, next;
    double spacing;
  };
  // Picture and next are panel indices, lines has to equal the count of the matching block in
  // Subtitles, and spacing is the seconds from one line to the next.
  const Block blocks[] = {{8, 10, 9, 5.1}, {10, 7, 11, 5.3}, {12, 7, 13, 5.1}};
  for (const Block& b : blocks) {
    const double p = panel(b.picture);
    at(p + 1);
    at(p + 4.5);
    // First block: its picture starts at 33 s, so the title comes at 34, the blank at 37.5 and the
    // lines from 38 to 38 + 9 * 5.1 = 83.9. The closing blank falls on the next panel, at 92.75.
    for (int32_t i = 0; i < b.lines; ++i) at(p + 5 + i * b.spacing);
    at(panel(b.next));
  }
  at(panel(14));
  at(panel(15));

  k = 0;
  s[v_arr_subtitles_timer2] = ksl.Call(f_array_create, 0);
  auto at2 = [&](double time) { s[v_arr_subtitles_timer2][k++] = time; };
  at2(0);
  at2(1);
  at2(4.5);
  for (int32_t i = 0; i < 4; ++i) at2(5 + i * 5.25);
  // The count resumes at 3 with a base 3 s later: the fourth line comes at 20.75 s and the fifth
  // at 23.75 instead of 26. These seven and the four before them match the 11 lines of
  // arr_subtitles_text2.
  for (int32_t i = 3; i < 10; ++i) at2(8 + i * 5.25);
  at2(8 + 10 * 5.25);
  at2(61);
  at2(68);
  at2(kNever);
  FillUp(ksl, v_arr_subtitles_timer2, Length(ksl, v_arr_subtitles_text), kNever);
}

void ShortTimeline(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Eleven times but ten types: the last time only closes the tenth entry, which starts at 99 s.
  s[v_arr_panels_timer] = Array(ksl, {0, 5, 15, 30, 45, 59, 70, 81, 88, 99, kNever});
  s[v_arr_panels_type] = Array(ksl, {10, 4, 5, 6, 7, 8, 8, 3, 9, 11});
  // Placeholders, one per panel; Draw End leaves subtitles out unless the credits are the full
  // ones.
  s[v_arr_subtitles_timer] = ksl.Call(f_array_create, Length(ksl, v_arr_panels_timer), "");
}

// The journal line: "<text>: N%", N the share of the first 29 journal entries unlocked.
Value CompletionLine(ksl::Context& ksl) {
  const Value unlocked = ksl.global[v_g_journal_unlocked].Get();
  int32_t n = 0;
  // Anything but an array counts as nothing unlocked and gives 0%; a shorter array is read up to
  // its own end.
  if (ksl.Call(f_is_array, unlocked).Truth()) {
    const int32_t length = ksl.Call(f_array_length, unlocked).Int();
    for (int32_t i = 0; i < kJournalEntries && i < length; ++i) {
      n += ksl.global[v_g_journal_unlocked][i].Get().Truth() ? 1 : 0;
    }
  }
  // Rounding down keeps 100% for a complete journal: 20 of 29 gives 68.9 and shows 68, 28 of 29
  // shows 96.
  const Value percent = ksl.Call(f_floor, Value(n) / Value(kJournalEntries) * Value(100));
  return ksl.Call(ksl_Script_gtxt, kTextCompletion) + Value(": ") + ksl.Call(f_string, percent) + Value("%");
}

// Counters, flags and drawing state that start the same in both modes.
struct Start {
  ksl::Name name;
  double value;
  // Tells StartValues to store a boolean instead of a number; value is then 0 or 1.
  bool flag;
};
Start kStarts[] = {
    {{"credits_countdown", CODE_NAME_VARIABLE}, 0.5, false},
    {{"timer", CODE_NAME_VARIABLE}, 0, false},
    {{"timer_raw", CODE_NAME_VARIABLE}, 0, false},
    {{"timer_part2", CODE_NAME_VARIABLE}, 0, true},
    {{"full_song_ended", CODE_NAME_VARIABLE}, 0, true},
    {{"credits_progress", CODE_NAME_VARIABLE}, -1, false},
    {{"credits_page", CODE_NAME_VARIABLE}, -1, false},
    {{"panel_page", CODE_NAME_VARIABLE}, -1, false},
    {{"manual_wait", CODE_NAME_VARIABLE}, 0, false},
    {{"fade_out", CODE_NAME_VARIABLE}, 1, true},
    {{"fade_value", CODE_NAME_VARIABLE}, 0, false},
    {{"fade_speed", CODE_NAME_VARIABLE}, 0.02, false},
    {{"credits_are_ending", CODE_NAME_VARIABLE}, 0, true},
    {{"exit_countdown_def", CODE_NAME_VARIABLE}, 1.5, false},
    {{"click_countdown", CODE_NAME_VARIABLE}, 0, false},
    {{"dots_countdown_def", CODE_NAME_VARIABLE}, 3, false},
    {{"dots_countdown", CODE_NAME_VARIABLE}, 0, false},
    {{"d_logo_y_rate", CODE_NAME_VARIABLE}, 0.925, false},
    {{"lerp_xstart", CODE_NAME_VARIABLE}, 32, false},
    {{"lerp_ystart", CODE_NAME_VARIABLE}, 32, false},
    {{"thankyou_started", CODE_NAME_VARIABLE}, 0, true},
    {{"end0_wait", CODE_NAME_VARIABLE}, 1.25, false},
    {{"end0_len", CODE_NAME_VARIABLE}, 0.1, false},
    {{"end1_wait", CODE_NAME_VARIABLE}, 6, false},
    {{"end1_len", CODE_NAME_VARIABLE}, 2, false},
    {{"percent_wait", CODE_NAME_VARIABLE}, 6, false},
    {{"percent_len", CODE_NAME_VARIABLE}, 2, false},
    {{"star_count", CODE_NAME_VARIABLE}, 80, false},
    {{"gp_skip_toggle", CODE_NAME_VARIABLE}, 0, true},
    {{"gp_skip_a", CODE_NAME_VARIABLE}, 0, false},
    {{"gp_skip_fade_countdown_def", CODE_NAME_VARIABLE}, 180, false},
    {{"gp_skip_fade_countdown", CODE_NAME_VARIABLE}, 0, false},
    {{"skip_fade_rate", CODE_NAME_VARIABLE}, 0.05, false},
    {{"gp_text_offset_max", CODE_NAME_VARIABLE}, 6, false},
    {{"gp_text_offset", CODE_NAME_VARIABLE}, 6, false},
    {{"surface_is_used", CODE_NAME_VARIABLE}, 0, true},
    {{"fade_y", CODE_NAME_VARIABLE}, 0, false},
    {{"bg_bright", CODE_NAME_VARIABLE}, 0, false},
    {{"bg_y", CODE_NAME_VARIABLE}, 0, false},
    {{"town_bg_prog", CODE_NAME_VARIABLE}, 0.5, false},
    {{"fx_a", CODE_NAME_VARIABLE}, 0, false},
    {{"shine_frame", CODE_NAME_VARIABLE}, 0, false},
};

void StartValues(ksl::Context& ksl, bool full) {
  auto& s = ksl.self;
  for (const Start& start : kStarts) {
    s[start.name] = start.flag ? Value(start.value > 0.5) : Value(start.value);
  }
  // Has to follow the loop, which sets exit_countdown_def to 1.5.
  s[v_exit_countdown] = s[v_exit_countdown_def].Get();
  s[v_d_logo_yshift] = full ? 20 : 80;
}

}  // namespace

KV_OBJECT_EVENT(obj_credits, Create, 0) {
  auto& s = ksl.self;
  const bool full = ksl.global[v_full_credits].Get().Truth();
  s[v_full_credits] = full;
  // The request is used up here, after its copy into the instance. Without this the next credits
  // would be full ones too, even when started without asking for them.
  ksl.global[v_full_credits] = false;
  s[v_full_credits_ext] = true;
  ksl.Call(ksl_Script_texture_load, "bg_title");
  s[v_arr_credits_text] = CreditsPages(ksl);
  Subtitles(ksl);
  // Stays -1 in the short credits, which get no skip button.
  s[v_skip_btn] = -1;
  if (full) {
    const Value button = ksl.Call(ksl_Script_create_bottom_bar_btn, kSkipButton);
    s[v_skip_btn] = button;
    // Inside With, ksl.self is the button, so these three fields are set on it and not on the
    // credits object.
    ksl.With(button, [&] {
      ksl.self[v_depth] = -101;
      ksl.self[v_gp_dim_a] = 0;
      ksl.self[v_force_fadein_countdown] = 0;
    });
  }
  // No surface yet: the Draw event finds that this handle does not exist and creates one.
  s[v_surf_screen] = -1;
  ksl.Call(f_surface_resize, ksl::BuiltInVariable(v_application_surface), kWideW, kWideH);
  s[v_surf_town] = -1;
  StartValues(ksl, full);
  s[v_percent_text] = CompletionLine(ksl);
  // Subtitles has to have run by now, since FullTimelines pads its second list of times to the
  // length of the subtitle texts.
  if (full) {
    FullTimelines(ksl);
  } else {
    ShortTimeline(ksl);
  }
  // Entry 80 first: it gives the arrays their length.
  for (const ksl::Name* field : {&v_star_x, &v_star_y, &v_star_vsp, &v_star_a}) s[*field][kStars] = 0;
  stars::Make(ksl, kStars);
}
