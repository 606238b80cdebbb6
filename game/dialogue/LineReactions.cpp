// The box's reactions to the line it shows, per conversation: shakes, flashes, waits, sounds and
// the few music and portrait changes that belong to one line. Each row reads as the line's cues
// in the order they run: "3 flinch hush; 4 wait 30" is a flinch and a silent flash at line 3 and
// a 30-step wait at line 4.
#include "game/dialogue/CueText.h"
#include "game/dialogue/Dialogue.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(dialog_wait);
KV_VARIABLE(dialog_wait_bgm);
KV_VARIABLE(dialog_force_countdown);
KV_VARIABLE(temp_shift_dest);
KV_VARIABLE(right_flipped);
KV_VARIABLE(imgcharR_spr);
KV_VARIABLE(imgcharR_exit_spr);
KV_VARIABLE(flash);
KV_VARIABLE(box);
KV_VARIABLE(typewriter_skip);
KV_FUNCTION(audio_sound_pitch);

KV_DECLARE_SCRIPT(dialog_shudder);
KV_DECLARE_SCRIPT(dialog_flinch);
KV_DECLARE_SCRIPT(dialog_smack);
KV_DECLARE_SCRIPT(dialog_thud);
KV_DECLARE_SCRIPT(dialog_flash);
KV_DECLARE_SCRIPT(screen_flash);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgm_bookmark_set);

namespace dialogue {

namespace {

// Cue words: shudder, flinch, smack, thud, flash (with its sound), hush (the flash alone),
// screen (a flash of the whole screen), wait n, sound n, low n p (a sound at pitch p), bgm n
// (music when the wait runs out), queue n (music behind a fade), mark (the music's bookmark),
// stopnow (the music stops at once), blow (the thud's shake alone), shift (the box slides away),
// force n, force+ n (the forced countdown, n past the wait), flashed (the staged flash is spent),
// reveal (the whole line at once), rspr n (the right portrait), rkeep (the next right portrait
// replaces this one without its exit), unflip (the right portrait faces left), rout and lout
// (the right or left portrait walks out, once the line's other cues have run).
struct ReactionRow {
  int32_t conversation;
  const char* cues;
};

constexpr ReactionRow kReactions[] = {
    {0, "2 unflip; 3 smack; 4 wait 30; 5 flinch; 6 flash; 15 flash; 16 shudder; 19 wait 15; 22 wait 30"},
    {2, "1 flash; 7 shudder"},
    {5, "3 flinch; 7 shudder"},
    {8, "1 flash"},
    {9, "2 flinch; 6 flash"},
    {10, "2 flash; 3 shudder; 4 flinch hush"},
    {12, "2 shudder; 3 flinch; 6 shudder; 7 flash"},
    {13, "1 flash; 6 shudder; 10 shudder"},
    {14, "0 wait 45; 1 wait 30; 3 shudder flash"},
    {15, "4 wait 30; 7 shudder flash; 15 screen sound 18 wait 90"},
    {17, "2 shudder; 3 flinch flash"},
    {19, "1 wait 45 bgm 167; 3 flinch hush; 6 rout wait 90; 7 wait 30; 8 shudder; 13 screen sound 18 wait 90; "
         "15 shudder wait 30; 16 mark stopnow thud wait 60; 17 flinch rout; 18 queue 10; 19 wait 30"},
    {20, "1 wait 30"},
    {21, "2 shudder; 3 flinch hush"},
    {22, "3 shudder"},
    {23, "5 shudder; 7 screen sound 18 wait 90"},
    {25, "2 shudder; 3 flinch flash"},
    {27, "2 flash; 5 shudder; 6 smack; 10 lout; 11 wait 30"},
    {28, "2 wait 15 shudder; 3 smack wait 30; 6 flinch flash"},
    {29, "4 shudder; 6 smack; 7 flinch; 9 shudder; 10 flash"},
    {30, "2 shudder; 8 flash; 10 rout; 11 wait 45; 12 wait 15; 15 wait 15; 21 flash"},
    {32, "2 flash"},
    {33, "0 wait 30; 2 shudder; 4 flash; 6 flinch; 10 shudder rout"},
    {35, "10 flash; 11 shudder"},
    {36, "1 shudder; 2 flash; 3 flinch"},
    {38, "0 wait 15; 1 shudder wait 30; 2 wait 15; 10 flash"},
    {39, "1 flash"},
    {41, "2 hush; 4 shudder; 5 flash"},
    {42, "0 shudder; 2 flash; 3 thud"},
    {44, "8 flash"},
    {45, "0 shudder wait 30; 3 flinch; 9 flash; 10 hush wait 30 bgm 33; 14 flinch; 15 flinch; 16 flinch; "
         "18 sound 151 hush shudder wait 45 force+ 150 lout rkeep; "
         "19 stopnow sound 157 sound 176 blow screen flashed force 90 reveal"},
    {46, "2 hush"},
    {47, "1 shudder; 2 flinch"},
    {48, "0 wait 30 shudder; 3 hush; 4 flinch; 5 flash wait 30"},
    {49, "0 wait 30; 1 shudder; 4 flash"},
    {50, "0 wait 30 shudder; 1 flinch; 4 hush; 5 wait 15"},
    {51, "0 flash wait 30; 2 hush; 3 shudder; 9 flash; 15 hush flinch"},
    {52, "0 rspr 268; 1 shudder; 2 flash; 10 hush; 12 flash"},
    {53, "4 flash; 8 shudder"},
    {54, "1 shudder; 2 thud wait 15; 3 hush; 5 shudder; 8 flinch hush; 11 flash; 12 shudder; 13 wait 15; 14 hush"},
    {55, "4 flash; 8 shudder; 11 hush; 12 shudder; 17 flash"},
    {56, "2 flash; 4 shudder; 10 shudder; 13 flash; 17 hush"},
    {58, "1 hush shudder"},
    {59, "2 shudder; 4 hush"},
    {60, "1 shudder wait 15; 3 flash; 4 thud wait 30"},
    {61, "0 wait 1 bgm 114; 1 wait 15; 2 rout hush shudder wait 15; 3 flinch wait 15; 4 lout shift wait 110; 7 hush"},
    {62, "0 shudder; 1 flinch hush wait 15; 9 hush; 10 shudder; 16 shudder; 23 flash; 24 shudder; 28 flash"},
    {65, "2 shudder"},
    {88, "0 low 3 0.2 shudder wait 30; 1 hush flinch wait 15; 2 hush rout"},
};

// Runs one cue word; answers the portrait it sends away (0 right, 1 left) or -1.
int32_t RunCue(ksl::Context& ksl, const char* word, CueReader& in) {
  auto& s = ksl.self;
  if (CueIs(word, "shudder")) ksl.Call(ksl_Script_dialog_shudder);
  else if (CueIs(word, "flinch")) ksl.Call(ksl_Script_dialog_flinch);
  else if (CueIs(word, "smack")) ksl.Call(ksl_Script_dialog_smack);
  else if (CueIs(word, "thud")) ksl.Call(ksl_Script_dialog_thud);
  else if (CueIs(word, "blow")) ksl.Call(ksl_Script_dialog_thud, 0, 0);
  else if (CueIs(word, "flash")) ksl.Call(ksl_Script_dialog_flash);
  else if (CueIs(word, "hush")) ksl.Call(ksl_Script_dialog_flash, 0);
  else if (CueIs(word, "screen")) ksl.Call(ksl_Script_screen_flash);
  else if (CueIs(word, "wait")) s[v_dialog_wait] = in.Number();
  else if (CueIs(word, "sound")) ksl.Call(ksl_Script_sound_play, in.Number());
  else if (CueIs(word, "low")) {
    const double sound = in.Number(), pitch = in.Number();
    ksl.Call(f_audio_sound_pitch, ksl.Call(ksl_Script_sound_play, sound), pitch);
  } else if (CueIs(word, "bgm")) s[v_dialog_wait_bgm] = in.Number();
  else if (CueIs(word, "queue")) ksl.Call(ksl_Script_bgm_play, in.Number());
  else if (CueIs(word, "mark")) ksl.Call(ksl_Script_bgm_bookmark_set);
  else if (CueIs(word, "stopnow")) ksl.Call(ksl_Script_bgm_stop, 1);
  else if (CueIs(word, "shift")) s[v_temp_shift_dest] = 1;
  else if (CueIs(word, "force")) s[v_dialog_force_countdown] = in.Number();
  else if (CueIs(word, "force+")) s[v_dialog_force_countdown] = s[v_dialog_wait].Get() + ksl::Value(in.Number());
  else if (CueIs(word, "flashed")) s[v_flash] = true;
  else if (CueIs(word, "reveal")) {
    const ksl::Value box = s[v_box].Get();
    if (box.Object() != nullptr) buttons::CallOn(ksl, box, v_typewriter_skip);
  } else if (CueIs(word, "rspr")) s[v_imgcharR_spr] = in.Number();
  else if (CueIs(word, "rkeep")) s[v_imgcharR_exit_spr] = -2;
  else if (CueIs(word, "unflip")) s[v_right_flipped] = false;
  else if (CueIs(word, "rout")) return 0;
  else if (CueIs(word, "lout")) return 1;
  return -1;
}

}  // namespace

int32_t LineReactions(ksl::Context& ksl, int32_t type, int32_t line) {
  for (const ReactionRow& row : kReactions) {
    if (row.conversation != type) continue;
    CueReader in{row.cues};
    if (!in.FindLine(line)) return -1;
    int32_t exit = -1;
    char word[12];
    while (in.Word(word)) {
      const int32_t sent = RunCue(ksl, word, in);
      if (sent >= 0) exit = sent;
    }
    return exit;
  }
  return -1;
}

}  // namespace dialogue
