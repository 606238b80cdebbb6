// The chip's channels at the upper left: ten level bars with their fade layers, peak caps and
// fade markers, six rhythm pads that glow with their channels and their drum sounds, and the
// polyphony read-out. A channel the state does not hold (a chip with fewer channels) is drawn off.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/soundtest/ScreenDraw.h"

// Draws one frame of the channel display from a single snapshot of the playback state and one
// reading of the music volume, both taken in ChannelBars and handed to the three parts. Bars shows
// channels 0 to 8 and 15, Pads shows 9 to 14, so together they cover sixteen. Levels are scaled by
// 128 and the volume, so the display sinks as the music fades. Polyphony also writes: it eases
// polyphony_cur a little on every call, so an extra call per frame would speed up its fall.
KV_VARIABLE(arr_vis_main);
KV_VARIABLE(arr_vis_hold);
KV_VARIABLE(arr_vis_fade);
KV_VARIABLE(arr_vis_channels_enabled);
KV_VARIABLE(vis_channel_count);
KV_VARIABLE(mus_is_playing);
KV_VARIABLE(mus_seeking);
KV_VARIABLE(fade_volume);
KV_VARIABLE(arr_rhythm_snd);
KV_VARIABLE(arr_rhythm_len);
KV_VARIABLE(st_mouse_btn);
KV_VARIABLE(mouse_count_dynamic);
KV_VARIABLE(mouse_count_media);
KV_VARIABLE(col);
KV_VARIABLE(col_dk);
KV_VARIABLE(polyphony_cur);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_sprite_part);
KV_FUNCTION(draw_sprite_part_ext);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_text_color);
KV_FUNCTION(draw_text_ext_color);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_get_track_position);
KV_FUNCTION(string_upper);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(gtxt);

namespace soundtest {
namespace {

using ksl::Value;

constexpr int32_t kSprSlot = 660, kSprCap = 810, kSprLabel = 129, kSprPlate = 1000;
constexpr int32_t kBars = 10, kPads = 6, kFirstPadChannel = 9, kAdpcmChannel = 15;
constexpr double kBarW = 12, kBarH = 72;
constexpr int32_t kWhite = 0xFFFFFF, kGrey = 0x808080;
constexpr int32_t kHalignLeft = 0;

// A channel's state as the drawing reads it; a channel past the arrays reads off and silent.
struct Channel {
  bool on = false;
  double shown = 0, fade = 0;
};

// Reads the arrays and the two flags once, so every part of the frame sees the same playing and
// seeking state. While seeking, the held levels stand in for the main ones.
class Channels {
 public:
  explicit Channels(ksl::Context& ksl)
      : main_(ksl.self[v_arr_vis_main].Get()),
        hold_(ksl.self[v_arr_vis_hold].Get()),
        fade_(ksl.self[v_arr_vis_fade].Get()),
        enabled_(ksl.self[v_arr_vis_channels_enabled].Get()),
        playing_(ksl.self[v_mus_is_playing].Get().Truth()),
        seeking_(ksl.self[v_mus_seeking].Get().Truth()) {}
  Channel Of(int32_t ch) const {
    Channel c;
    c.on = playing_ && TruthAt(enabled_, ch);
    c.shown = NumberAt(seeking_ ? hold_ : main_, ch);
    c.fade = NumberAt(fade_, ch);
    // A NaN would pass through the comparison in Share and reach the sprite coordinates, so it
    // counts as silence.
    if (std::isnan(c.shown)) c.shown = 0;
    if (std::isnan(c.fade)) c.fade = 0;
    return c;
  }

 private:
  Value main_, hold_, fade_, enabled_;
  bool playing_, seeking_;
};

// Turns a level into the filled part of a bar. Level 64 at volume 1 gives 0.5; level 1 gives
// exactly 1/128, which already counts as empty.
double Share(double level, double volume) {
  const double t = level / 128 * volume;
  return t <= 1.0 / 128 ? 0 : t;
}

void Bars(ksl::Context& ksl, const Offsets& o, const Channels& channels, double volume) {
  const Value col = ksl.self[v_col].Get(), dark = ksl.self[v_col_dk].Get();
  const double y = 62 + o.top;
  for (int32_t i = 0; i < kBars; ++i) {
    // The tenth bar skips the channels that the pads show and takes channel 15. The kind (0 for
    // bars 0 to 5, 1 for 6 to 8, 2 for the last) picks the sprite frames and the label colour.
    const int32_t ch = i == 9 ? kAdpcmChannel : i;
    const int32_t kind = i == 9 ? 2 : i >= 6 ? 1 : 0;
    const Channel c = channels.Of(ch);
    const double x = 36 + 20 * i, x2 = x + 4;
    ksl.Call(f_draw_sprite, kSprSlot, c.on ? 0 : 1, x, y);
    const double fadeT = Share(c.fade, volume);
    double gap = std::floor(kBarH * (1 - fadeT));
    // The grey fade layer goes down before the white level so that the level covers it. A share of
    // 0.5 gives a gap of 36: the top 36 rows are cut off and the lower 36 drawn, shifted down by
    // the same amount, which keeps the bar's foot in place.
    ksl.Call(f_draw_sprite_part_ext, kSprSlot, 5 + kind, 0, gap, kBarW, kBarH - gap, x2, y + 2 + gap, 1, 1, kGrey, 1);
    const double t = Share(c.shown, volume);
    gap = std::floor(kBarH * (1 - t));
    ksl.Call(f_draw_sprite_part_ext, kSprSlot, 2 + kind, 0, gap, kBarW, kBarH - gap, x2, y + 2 + gap, 1, 1, kWhite, 1);
    if (c.on || c.fade > 0) {
      // The cap needs more than one pixel of bar below it and is left out on a full bar. At volume
      // 1, level 2 gives 1.125 pixels and gets a cap.
      if (t * kBarH > 1 && t > 0 && t < 1) ksl.Call(f_draw_sprite_ext, kSprCap, 3 + kind, x2, y + 2 + gap, 1, 1, 0, kWhite, 1);
      double marker = c.fade / 128 * volume;
      if (marker < 1.0 / 128) marker = 0;
      ksl.Call(f_draw_sprite_ext, kSprCap, kind, x2, std::floor(y + kBarH - kBarH * marker), 1, 1, 0, kWhite, 1);
    }
    const Value label = c.on ? At(col, kind + 1) : At(dark, kind + 1);
    ksl.Call(f_draw_sprite_ext, kSprLabel, i, x, y, 1, 1, 0, label, 1);
  }
}

void Pads(ksl::Context& ksl, const Offsets& o, const Channels& channels, double volume) {
  auto& s = ksl.self;
  // The pads' rows in st_mouse_btn follow the dynamic and media rows, so the drawing uses the same
  // positions as the mouse test.
  const int32_t first = s[v_mouse_count_dynamic].Get().Int() + s[v_mouse_count_media].Get().Int();
  const Value dark = s[v_col_dk].Get();
  for (int32_t i = 0; i < kPads; ++i) {
    const Value voice = s[v_arr_rhythm_snd][i].Get();
    const bool playing = ksl.Call(f_audio_is_playing, voice).Truth();
    const double pos = playing ? ksl.Call(f_audio_sound_get_track_position, voice).Real() : 0;
    const Channel c = channels.Of(kFirstPadChannel + i);
    const Value target = s[v_st_mouse_btn][first + i].Get();
    const double x = At(target, 1).Real();
    // A pad sits one pixel lower for the first 0.05 seconds of its sound, which reads as a strike.
    const double y = At(target, 2).Real() + o.top + (playing && pos < 0.05 ? 1 : 0);
    ksl.Call(f_draw_sprite, kSprPad, c.on ? 0 : 7, x, y);
    double a = c.fade / 128 * (0.75 * volume) + c.shown / 128 * (2 * volume);
    int32_t glow = 8;
    if (playing) {
      glow = 9;
      const double length = s[v_arr_rhythm_len][i].Get().Real();
      // The sound's glow falls in a line from 1.5 to 0: a 0.6 second sound at 0.2 seconds gives
      // 1.0. The larger of channel glow and sound glow wins, and the length test avoids a division
      // by zero.
      if (length > 0) a = std::max(a, 1.5 * (length - pos) / length);
    }
    if (a > 0 || playing) ksl.Call(f_draw_sprite_ext, kSprPad, glow, x, y, 1, 1, 0, kWhite, a);
    if (c.on) {
      ksl.Call(f_draw_sprite_ext, kSprPad, i + 1, x + 1, y + 1, 1, 1, 0, At(dark, 4), 1);
      ksl.Call(f_draw_sprite_ext, kSprPad, i + 1, x, y, 1, 1, 0, kWhite, 1);
    } else {
      ksl.Call(f_draw_sprite_ext, kSprPad, i + 1, x, y, 1, 1, 0, At(dark, 6), 1);
    }
  }
}

void Polyphony(ksl::Context& ksl, const Offsets& o, const Channels& channels, double volume) {
  auto& s = ksl.self;
  int32_t count = 0;
  if (volume > 0) {
    for (int32_t c = 0, n = s[v_vis_channel_count].Get().Int(); c < n; ++c) count += channels.Of(c).shown > 0;
  }
  double shown = s[v_polyphony_cur].Get().Real();
  // A rising count shows at once; a falling one closes 5% of the distance per call while music
  // plays. From 8 towards 4 the first step gives 7.8, still shown as 8 because of the ceil below.
  // Without the snap under half a voice, the ceil would hold the read-out one too high for a long
  // time.
  if (count < shown && s[v_mus_is_playing].Get().Truth()) {
    shown -= (shown - count) * 0.05;
    if (shown < count + 0.5) shown = count;
  } else {
    shown = count;
  }
  s[v_polyphony_cur] = shown;
  const int32_t n = std::clamp(int32_t(std::ceil(shown)), 0, 16);
  const Value dark = At(s[v_col_dk].Get(), 4);
  // A leading zero is dark, and at a count of zero the ones digit and the label go dark too.
  const Value tensColour = n / 10 == 0 ? dark : Value(kWhite), onesColour = n == 0 ? dark : Value(kWhite);
  const double x = 40, y = 40 + o.top;
  ksl.Call(f_draw_set_halign, kHalignLeft);
  ksl.Call(f_draw_sprite_part, kSprPlate, 0, 0, 0, 20, 16, x, y);
  ksl.Call(ksl_Script_font_set, 3, true);
  const Value label = ksl.Call(f_string_upper, ksl.Call(ksl_Script_gtxt, 5805));
  ksl.Call(f_draw_text_ext_color, x + 21, y + 1, label, -1, 60, onesColour, onesColour, onesColour, onesColour, 1);
  ksl.Call(ksl_Script_font_set, 5, true);
  const std::string tens = std::to_string(n / 10), ones = std::to_string(n % 10);
  ksl.Call(f_draw_text_color, x + 3, y, tens.c_str(), tensColour, tensColour, tensColour, tensColour, 1);
  ksl.Call(f_draw_text_color, x + 9, y, ones.c_str(), onesColour, onesColour, onesColour, onesColour, 1);
}

}  // namespace

void ChannelBars(ksl::Context& ksl, const Offsets& o) {
  const Channels channels(ksl);
  const double volume = ksl::TargetMember(kObjMusic, v_fade_volume.Id()).Get().Real();
  Bars(ksl, o, channels, volume);
  Pads(ksl, o, channels, volume);
  Polyphony(ksl, o, channels, volume);
}

}  // namespace soundtest
