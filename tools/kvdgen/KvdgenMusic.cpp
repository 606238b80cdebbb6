/*
 * Synthesises looping music from small recipes, stores it as Ogg Vorbis and records how loud each
 * voice is, frame by frame. WriteMusic shares the jobs among threads; for each, MakeTrack compares
 * the stored recipe line and, if it differs, runs SynthesiseMusic, EncodeVorbis and LevelText and
 * writes the results. WriteSoundTestLevels reads the .levels files back from the same folder, so
 * it has to run after WriteMusic. LevelText and ParseLevelText are two halves of one text format
 * and must change together.
 */
#include "tools/kvdgen/KvdgenMusic.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>

namespace kvdgen {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kPilotLevel = 0.12;
constexpr int32_t kFramesPerSecond = 60;
// A symbol's position is its value, 0 to 63, for levels and run lengths alike. '|' and '*' are not
// among the symbols, which lets the level text use them as marks.
constexpr const char* kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

// Major scale steps; the tunes stay on it.
constexpr int32_t kScale[] = {0, 2, 4, 5, 7, 9, 11};

enum class Wave { Sine, Triangle, Square, Kick, Snare, Hat, OpenHat, Tom, Clap, Wash };

// SynthesiseMusic also picks melody rules by a voice's row number in kVoices, so moving a row
// changes what it plays as well as its channel.
struct Voice {
  Wave wave;
  double level;
  int32_t stepsPerBar;  // note slots a bar
  int32_t octave;       // semitones from the key's A at 110 Hz
  double density;       // chance a slot sounds
  double decay;         // seconds to fall to a third
};

// The channel order the sound test's visualiser reads: six tonal, three square, six drums, noise.
constexpr Voice kVoices[kMusicVoices] = {
    {Wave::Sine, 0.10, 8, 24, 0.8, 0.25},     {Wave::Triangle, 0.08, 4, 19, 0.7, 0.40},
    {Wave::Sine, 0.05, 1, 12, 1.0, 1.50},     {Wave::Sine, 0.05, 1, 16, 1.0, 1.50},
    {Wave::Sine, 0.05, 1, 19, 1.0, 1.50},     {Wave::Sine, 0.09, 4, 0, 1.0, 0.35},
    {Wave::Square, 0.035, 8, 0, 0.9, 0.15},   {Wave::Square, 0.025, 16, 24, 0.8, 0.08},
    {Wave::Square, 0.025, 4, 12, 0.6, 0.30},  {Wave::Kick, 0.20, 4, 0, 1.0, 0.12},
    {Wave::Snare, 0.07, 4, 0, 1.0, 0.10},     {Wave::Hat, 0.025, 8, 0, 0.9, 0.03},
    {Wave::OpenHat, 0.02, 2, 0, 0.7, 0.15},   {Wave::Tom, 0.08, 8, 0, 0.25, 0.12},
    {Wave::Clap, 0.04, 4, 0, 0.3, 0.06},      {Wave::Wash, 0.02, 1, 0, 1.0, 0.8},
};

// Equal temperament: 12 semitones double the frequency, so 0 is 110 Hz and 12 is 220 Hz.
double NoteHz(int32_t semitones) { return 110.0 * std::pow(2.0, semitones / 12.0); }

// One sample of a note `t` seconds after its start.
double NoteSample(const Voice& v, double hz, double t, std::minstd_rand& noise) {
  // The second factor is a short attack, reaching full level after 1/400 s (2.5 ms); without it a
  // square or noise note would start with a click.
  const double envelope = std::exp(-t / v.decay) * std::min(1.0, t * 400.0);
  // Drawn for tonal waves too, so the noise generator moves on by one step a sample whatever the
  // wave. Drawing it only where used would change the noise of existing tracks.
  const double white = std::uniform_real_distribution<double>(-1.0, 1.0)(noise);
  switch (v.wave) {
    case Wave::Sine: return envelope * std::sin(kTwoPi * hz * t);
    // asin(sin) swings between -π/2 and π/2; the factor 2/π brings that to -1..1.
    case Wave::Triangle: return envelope * (2.0 / M_PI) * std::asin(std::sin(kTwoPi * hz * t));
    case Wave::Square: return envelope * (std::sin(kTwoPi * hz * t) >= 0 ? 1.0 : -1.0);
    // The bracket is the integral of a falling pitch, 40 + 80·e^(-t/decay) Hz: the kick slides
    // from 120 Hz down towards 40. Putting the changing pitch straight into sin(hz * t) would bend
    // it wrongly. The tom falls from 200 to 100 Hz in the same way.
    case Wave::Kick: return envelope * std::sin(kTwoPi * (40.0 * t + 80.0 * v.decay * (1 - std::exp(-t / v.decay))));
    case Wave::Tom: return envelope * std::sin(kTwoPi * (100.0 * t + 100.0 * v.decay * (1 - std::exp(-t / v.decay))));
    case Wave::Snare: return envelope * (0.6 * white + 0.4 * std::sin(kTwoPi * 180.0 * t));
    case Wave::Hat:
    case Wave::OpenHat:
    // The three share one formula and differ only by level, decay and rhythm in kVoices.
    case Wave::Clap: return envelope * white;
    // Swells and fades by a half sine instead of the envelope: with decay 0.8 it peaks at 0.8 s
    // and is silent from 1.6 s.
    case Wave::Wash: return std::sin(M_PI * std::min(1.0, t / (2 * v.decay))) * white;
  }
  return 0;
}

}  // namespace

// A bar is four beats, 240 / tempo seconds: 2 seconds at tempo 120. A tempo below 1 counts as 1,
// which avoids a division by zero.
int32_t MusicBarSamples(const MusicRecipe& r) {
  return int32_t(std::lround(kMusicRate * 240.0 / std::max(r.tempo, 1)));
}

// Moves the pilot to the nearest pitch with whole cycles in a bar, so the tone joins itself where
// the track loops. At tempo 100 a bar lasts 2.4 s; a pilot of 441 would make 1058.4 cycles, is
// rounded to 1058 and sounds at about 440.8 Hz.
double MusicPilotHz(const MusicRecipe& r) {
  const int32_t bar = MusicBarSamples(r);
  const double cycles = std::round(double(r.pilot) * bar / kMusicRate);
  return cycles * kMusicRate / bar;
}

// MakeTrack compares this text byte for byte with the stored one. A change to the synthesis that
// leaves the line the same does not remake tracks already written; any change to the text remakes
// them all.
std::string MusicRecipeLine(const MusicRecipe& r) {
  char line[128];
  std::snprintf(line, sizeof line, "music 1: tempo %d bars %d key %d pilot %d intro %d rate %d\n", int(r.tempo),
                int(r.bars), int(r.key), int(r.pilot), r.intro ? 1 : 0, int(kMusicRate));
  return line;
}

int32_t MusicSamples(const MusicRecipe& r) { return MusicBarSamples(r) * std::max(r.bars, 1); }

MusicTrack SynthesiseMusic(const MusicRecipe& r) {
  const int32_t bar = MusicBarSamples(r);
  const int32_t n = MusicSamples(r);
  MusicTrack track;
  track.samples.assign(size_t(n), 0.0f);
  // Rounded up, so a last, partly filled frame gets a level too.
  const int32_t frames = (n * kFramesPerSecond + kMusicRate - 1) / kMusicRate;
  track.levels.assign(kMusicVoices, std::vector<int32_t>(size_t(frames), 0));
  // The same track's intro and loop share the ground; the intro's figures are drawn anew.
  std::minstd_rand pick(uint32_t(r.key * 7919 + r.tempo * 131 + r.pilot + (r.intro ? 17 : 0)));
  // Separate from `pick`, so that the number of noise samples drawn does not shift the choice of
  // notes.
  std::minstd_rand noise(uint32_t(r.pilot));
  std::vector<float> voice(static_cast<size_t>(n));
  // The chord roots by bar (scale degrees), the same for intro and loop.
  constexpr int32_t kProgression[] = {0, 5, 3, 4};
  for (int32_t c = 0; c < kMusicVoices; ++c) {
    const Voice& v = kVoices[c];
    std::fill(voice.begin(), voice.end(), 0.0f);
    // The division may leave a few samples over at the end of a bar. They do not add up, because
    // each start is counted from its own bar.
    const int32_t slot = bar / v.stepsPerBar;
    // Three decays, where the envelope is down to about 5%. The limit of n keeps a note from
    // wrapping round the track more than once.
    const int32_t tail = std::min(n, int32_t(v.decay * 3 * kMusicRate));
    for (int32_t b = 0; b < r.bars; ++b) {
      const int32_t root = kProgression[b % 4];
      for (int32_t s = 0; s < v.stepsPerBar; ++s) {
        const bool downbeat = s == 0;
        const bool backbeat = v.wave == Wave::Snare || v.wave == Wave::Clap;
        // Snare and clap sound on odd slots only, which with four slots a bar are the second and
        // fourth beats.
        if (backbeat && s % 2 == 0) continue;
        // The first slot of a bar always sounds and draws no number. `pick` is shared by all
        // voices in turn, so an extra draw here changes the figures of every voice after it.
        if (!downbeat && std::uniform_real_distribution<double>(0, 1)(pick) > v.density) continue;
        int32_t degree = root;
        if (c == 0 || c == 1 || c == 7 || c == 8) degree += int32_t(pick() % 5);
        if (c == 3) degree += 2;
        if (c == 4) degree += 4;
        if (c == 6 && s % 2 == 1) degree += 4;
        // Degrees past the seventh step go up an octave: root 5 plus 4 is degree 9, so kScale[2] +
        // 12 = 16 semitones. The drum and noise waves ignore the resulting pitch.
        const int32_t semis = r.key + v.octave + kScale[degree % 7] + 12 * (degree / 7);
        const double hz = NoteHz(semis);
        const int32_t start = b * bar + s * slot;
        // Notes ring on past the end into the start: the loop joins without a gap.
        for (int32_t i = 0; i < tail; ++i) {
          voice[size_t((start + i) % n)] += float(v.level * NoteSample(v, hz, double(i) / kMusicRate, noise));
        }
      }
    }
    // Starts just above zero, so a voice that played nothing gets levels of 0 instead of a
    // division by zero.
    float peak = 1e-6f;
    for (float x : voice) peak = std::max(peak, std::abs(x));
    for (int32_t f = 0; f < frames; ++f) {
      // Multiplying before dividing makes each frame begin where the one before ended, without
      // drift when the rate is no multiple of 60.
      const int32_t from = f * kMusicRate / kFramesPerSecond;
      const int32_t to = std::min(n, (f + 1) * kMusicRate / kFramesPerSecond);
      float high = 0;
      for (int32_t i = from; i < to; ++i) high = std::max(high, std::abs(voice[size_t(i)]));
      // Relative to the voice's own peak, not to the mix, so quiet voices use the full range as
      // well. Levels are even, 0 to 126: half the peak gives 31.5, rounded to 32, stored as 64.
      track.levels[size_t(c)][size_t(f)] = 2 * int32_t(std::lround(63.0 * high / peak));
    }
    for (int32_t i = 0; i < n; ++i) track.samples[size_t(i)] += voice[size_t(i)];
  }
  const double pilot = MusicPilotHz(r);
  for (int32_t i = 0; i < n; ++i) {
    const double x = track.samples[size_t(i)] + kPilotLevel * std::sin(kTwoPi * pilot * i / kMusicRate);
    // tanh bends the sum softly into -1..1 where the voices pile up, instead of cutting it off.
    track.samples[size_t(i)] = float(std::tanh(x));
  }
  return track;
}

// Encodes one channel at a low variable-bitrate quality. An empty result means that the encoder
// refused the settings, and MakeTrack reports it as a failure.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int32_t rate) {
  std::vector<uint8_t> out;
  // Copies at once, because a page only points into the stream's own buffers, which later calls
  // reuse.
  auto append = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The serial number is fixed, as the file holds a single stream; a random one would make the
  // bytes differ from run to run.
  ogg_stream_init(&os, 1);
  ogg_packet header, comments, codebooks;
  // A Vorbis stream opens with these three packets in this order. The flush after them ends their
  // page, so that audio starts on a fresh one.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) append(page);
  // Passes on all that the encoder has ready: blocks become packets, packets become pages. It runs
  // after every chunk and once more after the end mark.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) append(page);
      }
    }
  };
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < samples.size(); at += kChunk) {
    const size_t count = std::min(kChunk, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&vd, int(count));
    std::copy_n(samples.data() + at, count, buffer[0]);
    vorbis_analysis_wrote(&vd, int(count));
    drain();
  }
  // Zero samples mark the end of the input; the encoder then releases its last blocks, which the
  // drain and the final flush write out.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page)) append(page);
  // Cleared in reverse order of set-up: the block and the analysis state refer to `vi`, so it goes
  // last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Channels are joined by '|'. Four or more equal levels become symbol, '*', length: ten frames of
// 126 are "_*A", while three zeros stay "000". A run stops at 63, the highest length one symbol
// can hold, so 64 zeros give "0*_0".
std::string LevelText(const std::vector<std::vector<int32_t>>& levels) {
  std::string text;
  for (size_t c = 0; c < levels.size(); ++c) {
    if (c > 0) text += '|';
    const std::vector<int32_t>& field = levels[c];
    for (size_t f = 0; f < field.size();) {
      const char symbol = kAlphabet[std::clamp(field[f] / 2, 0, 63)];
      size_t run = 1;
      while (f + run < field.size() && field[f + run] == field[f] && run < 63) ++run;
      if (run >= 4) {
        text += symbol;
        text += '*';
        text += kAlphabet[run];
      } else {
        text.append(run, symbol);
      }
      f += run;
    }
  }
  return text;
}

// Undoes LevelText and expects text in that form. Levels come back exactly because they are even;
// empty text gives one empty channel.
std::vector<std::vector<int32_t>> ParseLevelText(const std::string& text) {
  const std::string_view alphabet(kAlphabet);
  std::vector<std::vector<int32_t>> levels(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|') {
      levels.emplace_back();
      continue;
    }
    const int32_t level = 2 * int32_t(alphabet.find(text[i]));
    size_t run = 1;
    if (i + 2 < text.size() && text[i + 1] == '*') {
      run = alphabet.find(text[i + 2]);
      // Skips the mark and the length; the loop's own step passes the symbol.
      i += 2;
    }
    levels.back().insert(levels.back().end(), run, level);
  }
  return levels;
}

namespace {

// A file that cannot be opened reads as empty text, which equals no recipe line, so MakeTrack then
// makes the track.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteBytes(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  return bool(out);
}

// The track's files; the recipe goes last, so a run cut short makes the track again.
bool MakeTrack(const MusicJob& job, const std::string& folder, std::string* error) {
  char stem[16];
  std::snprintf(stem, sizeof stem, "/%04d", int(job.index));
  const std::string base = folder + stem;
  const std::string recipe = MusicRecipeLine(job.recipe);
  if (ReadText(base + ".recipe") == recipe && std::ifstream(base + ".ogg").good()) return true;
  const MusicTrack track = SynthesiseMusic(job.recipe);
  const std::vector<uint8_t> ogg = EncodeVorbis(track.samples, kMusicRate);
  const std::string levels = LevelText(track.levels);
  if (ogg.empty() || !WriteBytes(base + ".ogg", ogg.data(), ogg.size()) ||
      !WriteBytes(base + ".levels", levels.data(), levels.size()) ||
      !WriteBytes(base + ".recipe", recipe.data(), recipe.size())) {
    *error = "cannot write the music of sound slot " + std::to_string(job.index) + " in " + folder;
    return false;
  }
  return true;
}

}  // namespace

// The folder must exist, as opening a file creates no directories, and job indices must differ,
// since two threads would otherwise write the same files. `error` may be null.
bool WriteMusic(const std::vector<MusicJob>& jobs, const std::string& folder, std::string* error) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  auto work = [&] {
    // Each worker claims the next index atomically, so no job is done twice. After a failure no
    // new job starts, but those under way run to their end.
    for (size_t i = next++; i < jobs.size() && !failed; i = next++) {
      std::string why;
      if (!MakeTrack(jobs[i], folder, &why)) {
        std::lock_guard<std::mutex> held(lock);
        // exchange returns the old value, so only the first failure leaves its message.
        if (!failed.exchange(true) && error) *error = why;
      }
    }
  };
  // hardware_concurrency may return 0 when unknown; the clamp then gives one worker.
  const size_t count = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> workers;
  for (size_t t = 0; t < count; ++t) workers.emplace_back(work);
  // The workers use this function's locals by reference, so all must be joined before it returns.
  for (std::thread& w : workers) w.join();
  return !failed;
}

namespace {

std::string ReadLevels(const std::string& folder, int32_t index) {
  char stem[16];
  std::snprintf(stem, sizeof stem, "/%04d.levels", int(index));
  return ReadText(folder + stem);
}

// Cuts down instead of rounding, so the stated length never passes the real one: 1.239 s becomes
// 1.23.
double Hundredths(int32_t samples) { return std::floor(double(samples) / kMusicRate * 100) / 100; }

}  // namespace

// Writes one line a track: the loop's index, the loop's and the intro's seconds, then the levels
// with the intro's frames in front. Without an intro its length is 0.00.
bool WriteSoundTestLevels(const std::vector<SoundTestTrack>& tracks, const std::string& folder,
                          const std::string& out, std::string* error) {
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  for (const SoundTestTrack& t : tracks) {
    std::vector<std::vector<int32_t>> levels = ParseLevelText(ReadLevels(folder, t.loop.index));
    double intro = 0;
    if (t.hasIntro) {
      const int32_t samples = MusicSamples(t.intro.recipe);
      intro = Hundredths(samples);
      // The loop's frames begin where the reader takes the loop to begin.
      const size_t loopStart = size_t(std::floor(double(samples) / kMusicRate * kFramesPerSecond));
      std::vector<std::vector<int32_t>> open = ParseLevelText(ReadLevels(folder, t.intro.index));
      for (size_t c = 0; c < levels.size() && c < open.size(); ++c) {
        // SynthesiseMusic rounds the frame count up and loopStart is rounded down, so an intro of
        // 143.4 frames has 144 levels and loses the last. Otherwise the loop's levels would run
        // one frame late.
        open[c].resize(loopStart, 0);
        levels[c].insert(levels[c].begin(), open[c].begin(), open[c].end());
      }
    }
    char lengths[64];
    std::snprintf(lengths, sizeof lengths, "%d %.2f %.2f ", int(t.loop.index), Hundredths(MusicSamples(t.loop.recipe)), intro);
    file << lengths << LevelText(levels) << "\n";
  }
  // One check after the loop also covers a failed opening, since writes to a failed stream do
  // nothing. `error` must not be null here, unlike in WriteMusic.
  if (!file) return *error = "cannot write " + out, false;
  return true;
}

}  // namespace kvdgen
