// obj_soundtest, User event 11: the track table of the 40 tracks in playlist order; the nine
// unlockable tracks are its last nine rows, in the order of `mus_unlocked`. The envelope texts and
// the lengths they were measured against come from the file beside the data that was made with
// the tracks ("<loop sound> <loop s> <intro s> <text>" a line); a row the file lacks holds the
// all-off text.
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "game/setup/SetupValues.h"
#include "game/soundtest/SoundTest.h"

KV_VARIABLE(volmap_name);
KV_VARIABLE(volmap_mus);
KV_VARIABLE(volmap_bg);
KV_VARIABLE(volmap_input);
KV_VARIABLE(volmap_a);
KV_VARIABLE(volmap_o);
KV_VARIABLE(volmap_v);
KV_VARIABLE(arr_len);
KV_VARIABLE(bg_def);
KV_FUNCTION(array_create);
KV_FUNCTION(file_exists);
KV_FUNCTION(file_text_open_read);
KV_FUNCTION(file_text_read_string);
KV_FUNCTION(file_text_readln);
KV_FUNCTION(file_text_eof);
KV_FUNCTION(file_text_close);

namespace {

constexpr int32_t kBgDef = -1;  // the screen's default backdrop, `bg_def`

struct Track {
  int32_t sound;
  int32_t background;
  bool a, o, v;         // debug marks beside the row
  double loop, intro;   // the lengths of the soundtrack's own recording
  const char* title;
};

constexpr Track kTracks[] = {
    {21, kBgDef, true, true, true, 57.18, 0, "Hollowry ~ Main Theme"},
    {86, kBgDef, true, true, true, 27.91, 9.23, "Victory"},
    {128, kBgDef, true, true, true, 54.01, 6.95, "The Story Begins"},
    {172, kBgDef, true, true, true, 129.99, 16.46, "The Town"},
    {85, kBgDef, true, true, true, 51.2, 4.8, "Challenge ~ Battle"},
    {116, kBgDef, true, true, true, 10.4, 18.09, "Night Falls"},
    {94, 1, false, true, true, 107.46, 6.92, "The Caves ~ Exploring"},
    {42, 1, true, true, true, 77.36, 5.5, "The Caves ~ Battle"},
    {20, 2, false, true, true, 67.99, 23.99, "Oasis ~ Exploring"},
    {171, 2, true, true, true, 50.26, 4.33, "Oasis ~ Battle"},
    {200, 4, true, true, true, 41.8, 23.46, "Mineral Mines ~ Exploring"},
    {0, 4, true, true, true, 43.35, 20.79, "Mineral Mines ~ Battle"},
    {181, 3, false, true, true, 38.4, 21.86, "Lava Depths ~ Exploring"},
    {95, 3, true, true, true, 73.24, 12.74, "Lava Depths ~ Battle"},
    {8, kBgDef, true, true, true, 17.08, 13.03, "A Rest"},
    {109, kBgDef, true, true, true, 44.79, 5.13, "At the Inn ~ A Warm Hearth and a Song for the Road"},
    {124, 1, false, true, true, 51.6, 9.29, "Boss Battle"},
    {129, kBgDef, true, true, true, 13.99, 17.74, "The Boss Falls"},
    {167, kBgDef, true, true, true, 59.73, 5.13, "An Omen"},
    {34, kBgDef, true, true, true, 51.2, 2.93, "The Journey"},
    {17, kBgDef, true, true, true, 67.2, 4.64, "The Shop"},
    {180, kBgDef, true, true, true, 7.9, 0, "A Rest ~ Jingle"},
    {117, kBgDef, true, true, true, 60.79, 7.26, "A Memory"},
    {24, kBgDef, true, true, true, 8.75, 0, "Corruption ~ Jingle"},
    {10, 5, true, true, true, 119.69, 12.66, "Crypts ~ Exploring"},
    {46, 5, true, true, true, 119.99, 10, "Crypts ~ Battle"},
    {100, 5, true, true, true, 35.98, 8.38, "Lament"},
    {33, 5, true, true, true, 28.81, 8.79, "The Crypt Hall"},
    {173, 5, true, true, true, 168.73, 11.18, "The Necromancer ~ Below the Crypts the Last Seal Waits"},
    {206, 1, true, true, true, 124.09, 15.58, "The Caves ~ Late"},
    {147, 1, true, true, true, 93, 6, "The Town in Ruins"},
    {48, 6, true, true, true, 76.26, 11.73, "Corruption ~ Exploring"},
    {111, 6, true, true, true, 140.39, 3.68, "Corruption ~ Battle"},
    {186, 6, true, true, true, 22.4, 12.7, "Greed"},
    {114, 6, true, true, true, 34.66, 4.33, "Ruins"},
    {23, 6, false, true, false, 65.33, 14.66, "Greed ~ Challenge"},
    {55, kBgDef, true, true, true, 96, 4, "Credits"},
    {59, kBgDef, true, true, true, 259.7, 0, "A Secret"},
    {104, kBgDef, true, true, true, 78.19, 0, "The Finale"},
    {188, kBgDef, true, true, true, 41.07, 11.72, "Epilogue"},
};

constexpr const char* kEnvelopeFile = "soundtest_levels.txt";

struct Envelope {
  double loop = 0, intro = 0;
  std::string text;
};

// The file's envelopes by loop sound; none when the file is missing. A line that does not read
// as three numbers and a text is passed over.
std::unordered_map<int32_t, Envelope> ReadEnvelopes(ksl::Context& ksl) {
  std::unordered_map<int32_t, Envelope> envelopes;
  if (!ksl.Call(f_file_exists, kEnvelopeFile).Truth()) return envelopes;
  const ksl::Value file = ksl.Call(f_file_text_open_read, kEnvelopeFile);
  while (!ksl.Call(f_file_text_eof, file).Truth()) {
    const ksl::Value line = ksl.Call(f_file_text_read_string, file);
    ksl.Call(f_file_text_readln, file);
    const char* at = line.Text();
    char* end = nullptr;
    const long sound = std::strtol(at, &end, 10);
    if (end == at) continue;
    Envelope e;
    at = end;
    e.loop = std::strtod(at, &end);
    if (end == at) continue;
    at = end;
    e.intro = std::strtod(at, &end);
    if (end == at || *end != ' ') continue;
    e.text = end + 1;
    envelopes[int32_t(sound)] = std::move(e);
  }
  ksl.Call(f_file_text_close, file);
  return envelopes;
}

}  // namespace

KV_OBJECT_EVENT(obj_soundtest, Other, 21) {
  using namespace soundtest;
  auto& s = ksl.self;
  const int32_t n = int32_t(std::size(kTracks));
  for (const ksl::Name* column : {&v_volmap_name, &v_volmap_mus, &v_volmap_bg, &v_volmap_input, &v_volmap_a,
                                  &v_volmap_o, &v_volmap_v, &v_arr_len}) {
    s[*column] = Filled(ksl, n, 0);
  }
  const std::unordered_map<int32_t, Envelope> envelopes = ReadEnvelopes(ksl);
  for (int32_t i = 0; i < n; ++i) {
    const Track& t = kTracks[i];
    const auto envelope = envelopes.find(t.sound);
    const bool measured = envelope != envelopes.end();
    s[v_volmap_name][i] = t.title;
    s[v_volmap_mus][i] = t.sound;
    s[v_volmap_bg][i] = t.background == kBgDef ? s[v_bg_def].Get() : ksl::Value(t.background);
    s[v_volmap_input][i] = measured ? envelope->second.text.c_str() : kAllOff;
    s[v_volmap_a][i] = t.a;
    s[v_volmap_o][i] = t.o;
    s[v_volmap_v][i] = t.v;
    s[v_arr_len][i] = measured ? setup::NewArray(ksl, f_array_create, {envelope->second.loop, envelope->second.intro})
                               : setup::NewArray(ksl, f_array_create, {t.loop, t.intro});
  }
}
