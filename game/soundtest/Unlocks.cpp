// The nine tracks the sound test keeps locked until heard, and their one stored number: bit
// n-1-i of "soundtest_data" in options.ini belongs to row i. Reading only ever unlocks. The
// stored bits are read in at start-up too, so an options save before the first opening of the
// sound test writes them back instead of clearing them.
#include <cmath>
#include <string>

#include "game/setup/SetupValues.h"
#include "game/soundtest/SoundTest.h"

KV_GLOBAL(mus_unlocked);
KV_VARIABLE(sound_save_enabled);
KV_VARIABLE(os_type);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_FUNCTION(ini_open);
KV_FUNCTION(ini_close);
KV_FUNCTION(ini_read_real);
KV_FUNCTION(ini_write_string);
KV_FUNCTION(switch_save_data_commit);

namespace {

using ksl::Value;
using namespace soundtest;

constexpr int32_t kTracks[] = {48, 111, 186, 114, 23, 55, 59, 104, 188};
constexpr int32_t kOsConsole = 21;
constexpr const char* kFile = "options.ini";
constexpr const char* kSection = "options";
constexpr const char* kKey = "soundtest_data";

// Saving counts as enabled by the last obj_music read; with none it is disabled.
bool SavingEnabled(ksl::Context& ksl) {
  bool enabled = false;
  ksl.With(soundtest::kObjMusic, [&] { enabled = ksl.self[v_sound_save_enabled].Get().Truth(); });
  return enabled;
}

// Joins the file's bits into column 2: a set bit unlocks a row not yet unlocked.
void ReadStoredBits(ksl::Context& ksl) {
  ksl.Call(f_ini_open, kFile);
  const int64_t bits = soundtest::StoredBits(ksl.Call(f_ini_read_real, kSection, kKey, 0).Real());
  ksl::Member rows = ksl.global[v_mus_unlocked];
  const int32_t n = soundtest::Length(ksl, rows.Get());
  for (int32_t i = 0; i < n; ++i) {
    if (soundtest::At(rows[i].Get(), soundtest::kColHeard).Truth()) continue;
    rows[i].SetInner(soundtest::kColHeard, setup::Int64((bits >> (n - 1 - i)) & 1));
  }
  ksl.Call(f_ini_close);
}

}  // namespace

double soundtest::Modn(double a, double n) {
  if (a < 0) return a + n * -std::floor(a / n);
  return std::fmod(a, n);
}

int64_t soundtest::StoredBits(double stored) {
  constexpr double kLargest = 9007199254740992.0;  // 2^53: every whole number below is exact
  if (!std::isfinite(stored) || stored < 0 || stored > kLargest) return 0;
  return int64_t(stored);
}

// stt_init(): the table afresh, every track locked; then the stored unlocks join it.
KV_SCRIPT(stt_init) {
  const int32_t n = int32_t(std::size(kTracks));
  Value rows = ksl.Call(f_array_create, n, 0);
  ksl.global[v_mus_unlocked] = rows;
  ksl::Member table = ksl.global[v_mus_unlocked];
  for (int32_t i = 0; i < n; ++i) {
    table[i] = ksl.Call(f_array_create, 1, kTracks[i]);
    table[i].SetInner(kColRow, -1);
    table[i].SetInner(kColHeard, 0);
    table[i].SetInner(kColOpened, 0);
  }
  ReadStoredBits(ksl);
  return Value();
}

// bgm_save_ini(): "soundtest_data" from column 2, when saving is enabled.
KV_SCRIPT(bgm_save_ini) {
  if (!SavingEnabled(ksl)) return Value();
  const Value rows = ksl.global[v_mus_unlocked].Get();
  const int32_t n = soundtest::Length(ksl, rows);
  int64_t bits = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (soundtest::At(soundtest::At(rows, i), kColHeard).Truth()) bits |= int64_t(1) << (n - 1 - i);
  }
  ksl.Call(f_ini_open, kFile);
  ksl.Call(f_ini_write_string, kSection, kKey, std::to_string(bits).c_str());
  ksl.Call(f_ini_close);
  if (ksl::BuiltInVariable(v_os_type) == Value(kOsConsole)) ksl.Call(f_switch_save_data_commit);
  return Value();
}

// bgm_open_ini(): the stored bits join column 2.
KV_SCRIPT(bgm_open_ini) {
  ReadStoredBits(ksl);
  return Value();
}

// modn(a, n): the playlist's wrapping modulo.
KV_SCRIPT(modn) { return soundtest::Modn(args[0].Real(), args[1].Real()); }
