// Global variables of the legacy game state (score, lives, health, their display switches and
// captions, the cursor sprite, the room transition), the game's identity and folders, and the
// instances of the current room.
#include <cstring>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Variable/VariableHandlers.h"
#include "runtime/Files/Variable/VariableRules.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Answered in place of an instance id when a position holds no instance.
constexpr int32_t kNoOne = -4;

// Every getter and setter of score, lives, health, captions, cursor and transition goes through
// this one shared object, so a write is seen by the next read from whichever instance makes it.
VariableGameState& State() { return g_VariableGameState; }

// A folder as scripts see it: ending with a separator. An unknown (empty) folder stays empty.
bool AnswerDirectory(RValue* out, const char* folder, size_t length) {
  // Folders that are null or of length 0 leave here, which is also what makes reading the last
  // character below valid.
  if (folder == nullptr || length == 0) {
    RValue_InitString(out, "");
    return true;
  }
  const char last = folder[length - 1];
  // Either kind of slash counts as an ending, so "C:\game\" is kept as it is, while "/tmp" (length
  // 4) becomes "/tmp/".
  const bool ends = last == '/' || last == '\\';
  // Two bytes beyond the text: one for a separator that may be added and one for the terminator.
  // The copy goes by length, not up to a terminator, because the folder may be just the front part
  // of a longer path, as VarGet_program_directory passes it.
  auto* text = static_cast<char*>(KV_ALLOC(length + 2));
  std::memcpy(text, folder, length);
  if (!ends) text[length++] = '/';
  text[length] = '\0';
  RValue_InitString(out, text);
  KV_FREE(text);
  return true;
}
// The length of a null folder is taken as 0, since strlen must not be given null; the other
// overload then answers an empty string.
bool AnswerDirectory(RValue* out, const char* folder) {
  return AnswerDirectory(out, folder, folder != nullptr ? std::strlen(folder) : 0);
}

}  // namespace

// --- Score, lives and health ----------------------------------------------------------------------

bool VarGet_score(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, State().score); }
// Stored as a rounded whole number, so a fraction written by a script is not read back.
bool VarSet_score(CInstance*, int32_t, const RValue* value) {
  State().score = Variable_RoundValue(value);
  return true;
}

// Running out of lives (from above 0 to 0 or less) raises No More Lives on every instance.
bool VarGet_lives(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, State().lives); }
// The new count is stored before the event runs, so handlers already read it. Only the crossing
// counts: 3 to 0 raises the event, 0 to -1 does not. A handler that sets lives back to 5 enters
// this setter again with an old value of 0 or less, so it does not raise the event a second time.
bool VarSet_lives(CInstance*, int32_t, const RValue* value) {
  const int32_t old = State().lives;
  State().lives = Variable_RoundValue(value);
  if (old > 0 && State().lives <= 0) Event_PerformAll(EVENT_OTHER, EVENT_OTHER_NO_MORE_LIVES);
  return true;
}

bool VarGet_health(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, State().health); }
bool VarSet_health(CInstance*, int32_t, const RValue* value) {
  const double old = State().health;
  State().health = Variable_Number(value);
  if (old > 0 && State().health <= 0) Event_PerformAll(EVENT_OTHER, EVENT_OTHER_NO_MORE_HEALTH);
  return true;
}

bool VarGet_show_score(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerFlag(out, State().showScore);
}
bool VarSet_show_score(CInstance*, int32_t, const RValue* value) {
  State().showScore = Variable_SwitchValue(value);
  // Marked on every write, even one that switches the display off; the switches for lives and
  // health keep no such mark.
  State().scoreDisplaySet = true;
  return true;
}
bool VarGet_show_lives(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerFlag(out, State().showLives);
}
bool VarSet_show_lives(CInstance*, int32_t, const RValue* value) {
  State().showLives = Variable_SwitchValue(value);
  return true;
}
bool VarGet_show_health(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerFlag(out, State().showHealth);
}
bool VarSet_show_health(CInstance*, int32_t, const RValue* value) {
  State().showHealth = Variable_SwitchValue(value);
  return true;
}

bool VarGet_caption_score(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerSharedText(out, State().captionScore);
}
bool VarSet_caption_score(CInstance*, int32_t, const RValue* value) {
  Variable_StoreSharedText(&State().captionScore, value);
  return true;
}
bool VarGet_caption_lives(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerSharedText(out, State().captionLives);
}
bool VarSet_caption_lives(CInstance*, int32_t, const RValue* value) {
  Variable_StoreSharedText(&State().captionLives, value);
  return true;
}
bool VarGet_caption_health(CInstance*, int32_t, RValue* out) {
  return Variable_AnswerSharedText(out, State().captionHealth);
}
bool VarSet_caption_health(CInstance*, int32_t, const RValue* value) {
  Variable_StoreSharedText(&State().captionHealth, value);
  return true;
}

bool VarGet_cursor_sprite(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, State().cursorSprite);
}
bool VarSet_cursor_sprite(CInstance*, int32_t, const RValue* value) {
  State().cursorSprite = Variable_RoundValue(value);
  return true;
}

// Room transitions are not supported: the kind is always put back to 0.
bool VarGet_transition_kind(CInstance*, int32_t, RValue* out) {
  return Variable_Answer(out, State().transitionKind);
}
bool VarSet_transition_kind(CInstance*, int32_t, const RValue* value) {
  State().transitionKind = Variable_RoundValue(value);
  // The console may be absent, and then the message is skipped; the reset below happens either
  // way.
  if (g_DebugConsole) {
    g_DebugConsole->Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
        "SV_TransitionKind() .\n");
  }
  // Must stay after the store above, so that a later read of transition_kind gives 0 whatever was
  // written.
  State().transitionKind = 0;
  return true;
}
bool VarGet_transition_steps(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, 0); }
// Writes are accepted and dropped, so a script that sets the steps goes on running and still reads
// 0.
bool VarSet_transition_steps(CInstance*, int32_t, const RValue*) { return true; }

// --- Identity and folders ---------------------------------------------------------------------------

bool VarGet_debug_mode(CInstance*, int32_t, RValue* out) {
  const uint8_t* header = g_WadHeader.header;
  // Debugging is on when the lowest bit of the first header byte is clear: a first byte of 16
  // answers true, 17 false. A missing header or one shorter than 4 bytes answers false.
  const bool debugging = header != nullptr && g_WadHeader.headerLength >= 4 && (header[0] & 1) == 0;
  return Variable_AnswerFlag(out, debugging);
}
bool VarGet_game_id(CInstance*, int32_t, RValue* out) { return Variable_Answer(out, g_WadHeader.gameId); }
bool VarGet_game_display_name(CInstance*, int32_t, RValue* out) {
  const char* name = g_WadHeader.displayName;
  // The fixed text stands in only for a null name; an empty name is answered as empty.
  RValue_InitString(out, name != nullptr ? name : "Made with Kilnworks");
  return true;
}
bool VarGet_game_project_name(CInstance*, int32_t, RValue* out) {
  RValue_InitString(out, g_WadHeader.gameName != nullptr ? g_WadHeader.gameName : "");
  return true;
}
bool VarGet_game_save_id(CInstance*, int32_t, RValue* out) {
  return AnswerDirectory(out, LoadSave_SaveArea());
}
bool VarGet_working_directory(CInstance*, int32_t, RValue* out) {
  return AnswerDirectory(out, LoadSave_WorkingDirectory());
}
// The folder string belongs to this getter once the call returns it, so it is freed after the
// answer has been built from it.
bool VarGet_temp_directory(CInstance*, int32_t, RValue* out) {
  char* folder = Support_GetTempDirectory();
  AnswerDirectory(out, folder);
  KV_FREE(folder);
  return true;
}
// The executable's folder: its path up to the last separator.
bool VarGet_program_directory(CInstance*, int32_t, RValue* out) {
  const char* path = Runner_GetExecutablePath();
  const char* cut = path != nullptr ? std::strrchr(path, '/') : nullptr;
  // The separator itself is counted in: for "/opt/game/run" the last one is at offset 9, the
  // length is 10 and the answer is "/opt/game/". With no path or no '/' in it the length is 0 and
  // the answer is empty.
  return AnswerDirectory(out, path, cut != nullptr ? size_t(cut - path) + 1 : 0);
}

// --- Instances of the current room --------------------------------------------------------------

bool VarGet_instance_count(CInstance*, int32_t, RValue* out) {
  // Without a room the count is -1, which a script can tell from an empty room's 0.
  return Variable_Answer(out, Run_CurrentRoom ? Run_CurrentRoom->activeCount : -1);
}
// The id at position i of the room's active list; noone outside it (a plain access counts as a
// negative index).
bool VarGet_instance_id(CInstance*, int32_t index, RValue* out) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr || index < 0 || index >= room->activeCount) return Variable_Answer(out, kNoOne);
  CInstance* at = room->activeFirst;
  // The list has no direct access, so position 2 takes two hops from the first entry and a script
  // loop over all ids costs quadratic time. The null test ends the walk if the list is shorter
  // than activeCount, and noone is answered then. Positions are not stable: unlinking an entry
  // moves the later ones forward.
  for (int32_t i = 0; i < index && at != nullptr; ++i) at = at->roomNext;
  return Variable_Answer(out, at != nullptr ? at->id : kNoOne);
}
