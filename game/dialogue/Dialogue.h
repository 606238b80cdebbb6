// The dialogue box's shared numbers and the seams between its files: the conversation table, the
// end actions the box's Step hands a closed box to, and the objects, rooms and sounds it reaches.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace dialogue {

using assets::kObjBattle, assets::kObjBg, assets::kObjBtn, assets::kObjControl, assets::kObjDialog,
      assets::kObjDialogPointer, assets::kObjDie, assets::kObjGp, assets::kObjIngameMenu, assets::kObjInvBtn,
      assets::kObjMap, assets::kObjMapInteractable, assets::kObjMusic, assets::kObjStaminaBtn,
      assets::kObjTown, assets::kObjTutorial, assets::kObjTutorialHighlight, assets::kRoomBattle,
      assets::kRoomCredits, assets::kRoomMap, assets::kRoomSpoils, assets::kRoomTown, assets::kSprFill;

constexpr int32_t kWhite = 16777215;
constexpr int32_t kBlack = 0;
constexpr double kViewWidth = 480, kViewHeight = 270;

constexpr int32_t kBtnAdvance = 133;
constexpr int32_t kBtnSkip = 179;

constexpr int32_t kNoone = -4;

// One row of the conversation table: its lines and who speaks each.
struct ConversationRow {
  int32_t number;
  int32_t length;
  int32_t firstText;
  const char* speakers;  // "1x2 0 1": speaker codes line by line, a x n for n lines of a
  const char* emotes;    // per line "-" (keep) or a frame; nullptr when the row sets none
  const char* emotes2;   // the listener's, the same way
};

// Entry `line` of one of the box's per-line arrays (`self` the box); undefined outside it, or on a
// box that holds no conversation.
inline ksl::Value LineEntry(ksl::Context& ksl, const ksl::Name& array, int32_t line) {
  const ksl::Value lines = ksl.self[array].Get();
  RValue* entry = Array_TryElement(const_cast<RValue*>(lines.Raw()), line);
  return entry != nullptr ? ksl::Value(entry) : ksl::Value();
}

// The row whose key equals the number (the runtime's tolerance), or nullptr.
const ConversationRow* FindConversation(const ksl::Value& number);
// Every row in table order (92).
const ConversationRow* ConversationRows(int32_t* count);
// Calls `line(i, speaker)` for each line of a speaker list; answers the number of lines.
template <typename F>
int32_t ForEachCode(const char* list, F&& line) {
  int32_t i = 0;
  for (const char* p = list; p != nullptr && *p != '\0';) {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    if (*p == '-') {
      ++i;
      ++p;
      continue;
    }
    int32_t code = 0, times = 1;
    while (*p >= '0' && *p <= '9') code = code * 10 + (*p++ - '0');
    if (*p == 'x') {
      ++p;
      times = 0;
      while (*p >= '0' && *p <= '9') times = times * 10 + (*p++ - '0');
    }
    for (int32_t k = 0; k < times; ++k) line(i++, code);
  }
  return i;
}

// The speaker table: name text and portrait of each speaker code (0 to 17).
struct Speaker {
  int32_t nameText;
  int32_t portrait;
  bool left;
};
const Speaker* SpeakerOf(const ksl::Value& code);

// The line advance's cues for the line `line` the conversation `type` moves to (`self` the box):
// its music, the staged effects before and after `current_text` moves, and the reactions of the
// line shown, which answer the portrait they send away (0 right, 1 left, -1 none).
void LineMusicCue(ksl::Context& ksl, int32_t type, int32_t line);
void CuesBeforeAdvance(ksl::Context& ksl, int32_t type, int32_t line);
void CuesAfterAdvance(ksl::Context& ksl, int32_t type, int32_t line);
int32_t LineReactions(ksl::Context& ksl, int32_t type, int32_t line);
// Places a tiny line's pointer box by the room and the conversation.
void PlacePointer(ksl::Context& ksl, const ksl::Value& pointer, int32_t type);

// The line advance's tutorial hooks: the battle's highlight dots and circle, a highlight box and the
// pad cursor, for the line `line` the conversation `type` moves to (`self` the box).
void TutorialHighlightCues(ksl::Context& ksl, int32_t type, int32_t line);

// What one frame of the box's drawing works out first and its parts share.
struct DialogFrame {
  double viewX = 0, viewY = 0;
  double ease = 0;     // the opening curve at the box's time
  double opening = 0;  // 1 while speakers swap, else the ease
  double boxTop = 0;   // the text band's top, in room coordinates
  int32_t speaker = -1;
  int32_t sprite = -1;  // the speaker's portrait; -1 for a speaker outside the table
  bool left = false;    // the speaker stands on the left
  ksl::Value emote;     // the line's emote of the speaker (-1 keeps the one shown)
};

// The parts of the box's Draw event (`self` the box), in the order it runs them.
void DrawHighlightCutouts(ksl::Context& ksl);
void DrawFinaleBelow(ksl::Context& ksl, const DialogFrame& frame);
void DrawPortraits(ksl::Context& ksl, const DialogFrame& frame);
void DrawFinaleAbove(ksl::Context& ksl, const DialogFrame& frame);
void DrawFinaleFadeout(ksl::Context& ksl);

// Runs the end action of the box's conversation (`self` the box); false when it has none.
bool RunEndAction(ksl::Context& ksl, const ksl::Value& type);

}  // namespace dialogue
