// Placeholder music: each track a small tune of 16 voices in a fixed channel order (six tonal,
// three square, six drums, one noise) at its own tempo and key, over a steady pilot tone that no
// other track uses (tests tell the tracks apart by it). A loop is a whole number of bars whose end
// runs into its start; an intro ("_open") shares its track's tempo, key and pilot. Written as Ogg
// Vorbis, mono at 22,050 Hz, with each voice's level per 1/60 s beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvdgen {

constexpr int32_t kMusicRate = 22050;
constexpr int32_t kMusicVoices = 16;

struct MusicRecipe {
  int32_t tempo = 120;  // beats a minute, four beats a bar
  int32_t bars = 4;
  int32_t key = 0;      // semitones above A
  int32_t pilot = 3000; // Hz, rounded to whole cycles a bar
  bool intro = false;   // the intro part: other figures over the same ground
};

// Samples in one bar, and the length of the part.
int32_t MusicBarSamples(const MusicRecipe& r);
// The recipe as one line, which the cache compares before making the track again.
std::string MusicRecipeLine(const MusicRecipe& r);
// The pilot's exact frequency (whole cycles a bar, so the loop joins without a click).
double MusicPilotHz(const MusicRecipe& r);

struct MusicTrack {
  std::vector<float> samples;  // -1..1
  // Per voice, its level in each 1/60 s (even numbers 0 to 126).
  std::vector<std::vector<int32_t>> levels;
};

MusicTrack SynthesiseMusic(const MusicRecipe& r);
// The Ogg Vorbis file of mono samples at the rate.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int32_t rate);
// The levels as the sound test's envelope text: 16 fields joined by "|", a symbol a frame of the
// alphabet "0-9A-Za-z-_" (symbol i is level 2i), runs of four or more as symbol, "*", count.
std::string LevelText(const std::vector<std::vector<int32_t>>& levels);

// The levels an envelope text holds (the reverse of LevelText).
std::vector<std::vector<int32_t>> ParseLevelText(const std::string& text);
// The samples of a part of the recipe.
int32_t MusicSamples(const MusicRecipe& r);

// One music slot to make into <folder>/NNNN.ogg, with NNNN.levels (the envelope text) and
// NNNN.recipe beside it; a slot whose recipe file already says the same is left as it is.
struct MusicJob {
  int32_t index = 0;
  MusicRecipe recipe;
};
// Makes the slots on several threads; false with the first failure in `error`.
bool WriteMusic(const std::vector<MusicJob>& jobs, const std::string& folder, std::string* error);

// A track as the sound test plays it: its loop slot and, when it has one, its intro slot.
struct SoundTestTrack {
  MusicJob loop;
  bool hasIntro = false;
  MusicJob intro;
};
// The sound test's envelope file: a line a track, "<loop slot> <loop s> <intro s> <text>", the
// lengths cut down to hundredths and the text the intro's frames (up to where the loop begins)
// followed by the loop's, from the slots' level files in `folder`.
bool WriteSoundTestLevels(const std::vector<SoundTestTrack>& tracks, const std::string& folder,
                          const std::string& out, std::string* error);

}  // namespace kvdgen
