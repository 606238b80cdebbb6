// The conversation table's lines: per conversation its number of lines, the text of its first
// line (line i reads text first + i) and its speakers line by line; the telling rows carry the
// expressions of each line too. The speaker table gives each speaker code its name and portrait.
#include "game/dialogue/Dialogue.h"

namespace dialogue {
namespace {

// An emote list works by position: entry i belongs to line i of the conversation. A "-" still uses
// up its place, because ForEachCode raises its line index there without calling back. Dropping a
// dash would shift every later frame one line early. This list has 24 entries for the 24 lines of
// conversation 0.
constexpr const char* kEmotes0 = "3 - 2 4 7 3 1 1 0 3 2 0 7 2 - 1 2 0 6 2 0 7 2 0";
constexpr const char* kEmotes0Listener = "- - - - - - - - - - - - - - - 1";
constexpr const char* kEmotes1 = "1 0 - - 1 0 - 2 - 0 - 6 0 1 0 - 1 0 - - 6 0 2 - 1 7 0 - 6 1 0 3 -";
constexpr const char* kEmotes45 = "4 0 7 4 2 0 4 0 2 4 1 - - 0 1 - - 3 7 0";
constexpr const char* kEmotes62 = "2 3 - - - - 4 0 2 0 3 5 3 7 0 3 - 4 4 0 4 1 4 6 2 0 0 1 2 0 6";
constexpr const char* kEmotes62Listener = "- - - - - - 0 - - - - 1 - - - - - - - - - - - 3";

constexpr ConversationRow kRows[] = {
    {0, 24, 6000, "1x2 0 1x3 0 1 0 1 0x2 1 0x2 1 0x2 1 0x2 1 0 1", kEmotes0, kEmotes0Listener},
    {1, 33, 1013, "1x33", kEmotes1, nullptr},
    {2, 9, 6030, "0 1 0 1 0x2 1 0 1", nullptr, nullptr},
    {3, 1, 1062, "2", nullptr, nullptr},
    {4, 1, 1070, "1", nullptr, nullptr},
    {5, 11, 6040, "1 0x2 1 0 1x2 0 1 0 1", nullptr, nullptr},
    {6, 1, 1100, "0", nullptr, nullptr},
    {7, 3, 1071, "1 0 1", nullptr, nullptr},
    {8, 7, 2600, "4x7", nullptr, nullptr},
    {9, 9, 1077, "1 0 1 0x3 1 0 1", nullptr, nullptr},
    {10, 6, 1086, "1 5 1 5 1 5", nullptr, nullptr},
    {11, 1, 1101, "0", nullptr, nullptr},
    {12, 8, 6051, "5 1 5 1 5 1 5 1", nullptr, nullptr},
    {13, 12, 6060, "0 1 0 1 0 1 0x2 1 0 1 0", nullptr, nullptr},
    {14, 9, 1120, "6 1 6 1x2 6 1 6 1", nullptr, nullptr},
    {15, 18, 2700, "7x4 6 7 6 7 6 7 6 7 6 7 6 7 6 7", nullptr, nullptr},
    {16, 6, 2718, "7x6", nullptr, nullptr},
    {17, 4, 5700, "17 7 17 7", nullptr, nullptr},
    {18, 2, 1143, "7x2", nullptr, nullptr},
    {19, 20, 1145, "8 10 8 10 8 10 8 6 8 6 8x2 6 8 6 8 6 8 6 8", nullptr, nullptr},
    {20, 3, 2724, "8x3", nullptr, nullptr},
    {21, 4, 5704, "17 8 17 8", nullptr, nullptr},
    {22, 4, 2729, "8x4", nullptr, nullptr},
    {23, 14, 1165, "9x4 6 9 6 9 6 9 6 9 6 9", nullptr, nullptr},
    {24, 2, 1179, "9x2", nullptr, nullptr},
    {25, 4, 5708, "17 9 17 9", nullptr, nullptr},
    {26, 5, 5712, "9x5", nullptr, nullptr},
    {27, 12, 6075, "7 11 7 11 7 11 1 7 1 7 11 1", nullptr, nullptr},
    {28, 13, 6087, "12x2 8 12 8 12 1 8 1 8 1 8 1", nullptr, nullptr},
    {29, 17, 6100, "9 13 9x3 13 9 1 9 1 9x3 1 13 1 13", nullptr, nullptr},
    {30, 22, 6117, "6 1x3 6 1x2 6 1 6 1 0 1 0 1 0 1 0 1 0x2 1", nullptr, nullptr},
    {31, 6, 1196, "0 1 0 1 0 1", nullptr, nullptr},
    {32, 4, 2769, "7x4", nullptr, nullptr},
    {33, 11, 2758, "8 6 8 6 8 6 8 6 8 6 8", nullptr, nullptr},
    {34, 2, 2773, "9x2", nullptr, nullptr},
    {35, 14, 1202, "7 10x2 7 10x3 7 10 7x3 10 1", nullptr, nullptr},
    {36, 5, 1218, "1 7x3 10", nullptr, nullptr},
    {37, 3, 1215, "1 7 10", nullptr, nullptr},
    {38, 16, 1223, "8 10 8x2 10 8 10 8 10 8 10 8 10 8 10 1", nullptr, nullptr},
    {39, 5, 1243, "8x2 1 8 10", nullptr, nullptr},
    {40, 4, 1239, "8 1 8 10", nullptr, nullptr},
    {41, 9, 1248, "9 10 9 10 9 10 9x2 1", nullptr, nullptr},
    {42, 5, 1260, "1 9x3 10", nullptr, nullptr},
    {43, 3, 1257, "1 9 10", nullptr, nullptr},
    {44, 11, 1265, "1 6 1x3 6 1 6 1 6 1", nullptr, nullptr},
    {45, 20, 1276, "1 6 1x3 6 1 6 1x2 6x7 1 6 14", kEmotes45, nullptr},
    {46, 4, 1297, "1 2 1 2", nullptr, nullptr},
    {47, 4, 1301, "1 3 1x2", nullptr, nullptr},
    {48, 6, 1305, "8 1x2 8 1 8", nullptr, nullptr},
    {49, 6, 1311, "7 1x2 7x2 1", nullptr, nullptr},
    {50, 6, 1317, "9 1x2 9 1 9", nullptr, nullptr},
    {51, 19, 1323, "0 1 10 1 10 1 8 10x2 1 8 9 7 1 8 1x4", nullptr, nullptr},
    {52, 16, 8000, "1 8 1x2 8x2 1 8 1 8 1x2 8x2 1 8", nullptr, nullptr},
    {53, 14, 8016, "1 7 1 7 1 7 1 7 1 7 1 7 1 7", nullptr, nullptr},
    {54, 16, 8030, "9 1 9 1 9 1 9x2 1 9 1 9 1 9 1 9", nullptr, nullptr},
    {55, 25, 8046, "1 10 1 10 1 10 1 10 1 10x2 1 10x2 1 10x2 1 10 1 10 1x2 10 1", nullptr, nullptr},
    {56, 19, 8071, "1 0 1 0 1x2 0 1x2 0 1 0 1 0 1 0 1 0 1", nullptr, nullptr},
    {57, 6, 8090, "0 10 7 8 9 1", nullptr, nullptr},
    {58, 2, 1295, "14 1", nullptr, nullptr},
    {59, 5, 1342, "1 8 9 7 1", nullptr, nullptr},
    {60, 5, 7800, "14 8 1x2 14", nullptr, nullptr},
    {61, 8, 7820, "15x2 7 1 15x3 1", nullptr, nullptr},
    {62, 31, 7830, "15 1x2 7 8 9 7 8 1 9 7 1x3 8 9x3 7 1 8 1 7 1 9 1 7 1 7 8 9", kEmotes62, kEmotes62Listener},
    {63, 2, 2502, "8x2", nullptr, nullptr},
    {64, 2, 2500, "7x2", nullptr, nullptr},
    {65, 3, 2505, "9x3", nullptr, nullptr},
    {66, 1, 939, "1", nullptr, nullptr},
    {67, 2, 1102, "9x2", nullptr, nullptr},
    {68, 1, 1046, "1", nullptr, nullptr},
    {69, 6, 5000, "1x6", nullptr, nullptr},
    {70, 15, 5006, "1x15", nullptr, nullptr},
    {71, 3, 5016, "1x3", nullptr, nullptr},
    {72, 2, 5019, "1x2", nullptr, nullptr},
    {73, 1, 5021, "1", nullptr, nullptr},
    {74, 3, 5022, "1x3", nullptr, nullptr},
    {75, 1, 5025, "1", nullptr, nullptr},
    {76, 3, 5026, "1x3", nullptr, nullptr},
    {77, 1, 5029, "1", nullptr, nullptr},
    {78, 3, 5030, "1x3", nullptr, nullptr},
    {79, 1, 5033, "1", nullptr, nullptr},
    {80, 1, 954, "1", nullptr, nullptr},
    {81, 1, 2800, "16", nullptr, nullptr},
    {82, 1, 2801, "14", nullptr, nullptr},
    {83, 1, 5034, "1", nullptr, nullptr},
    {84, 1, 5035, "1", nullptr, nullptr},
    {88, 4, 7810, "14x2 16x2", nullptr, nullptr},
    {89, 1, 7862, "15", nullptr, nullptr},
    {90, 1, 7861, "15", nullptr, nullptr},
    {91, 9, 2510, "8x9", nullptr, nullptr},
    {92, 2, 2519, "8x2", nullptr, nullptr},
    {93, 5, 2521, "8x5", nullptr, nullptr},
    {94, 1, 2508, "1", nullptr, nullptr},
};
constexpr int32_t kRowCount = int32_t(sizeof kRows / sizeof kRows[0]);
// The numbers run from 0 to 94 without 85, 86 and 87, which gives 92 rows. From 88 on, a
// conversation's number is no longer its position (88 sits at index 85), so a row has to be looked
// up by its number. Adding or removing a row stops the build here until the count is updated too.
static_assert(kRowCount == 92);

// The position in this table is the speaker code used in the rows above, so inserting or
// reordering entries would change who speaks throughout. Codes 2 and 3 share name text 882 but
// have different portraits, 332 and 102.
constexpr Speaker kSpeakers[] = {
    {880, 235, false}, {881, 1037, true}, {882, 332, false}, {882, 102, false}, {883, 60, false},
    {884, 706, false}, {885, 946, false}, {886, 742, true},  {887, 268, true},  {888, 260, true},
    {889, 1053, false}, {890, 302, false}, {891, 126, false}, {892, 526, false}, {893, 627, false},
    {894, 97, false},  {895, 1050, true}, {896, 1044, false},
};

}  // namespace

// The result points into the constant table, so callers never free it and it stays valid for the
// whole run.
const ConversationRow* FindConversation(const ksl::Value& number) {
  // A value that is not a number, such as the undefined of a box without a conversation, is turned
  // away before any comparison.
  if (!number.IsNumber()) return nullptr;
  for (const ConversationRow& row : kRows) {
    if (number == ksl::Value(row.number)) return &row;
  }
  return nullptr;
}

// The count is written without a check, so the caller must pass a valid pointer.
const ConversationRow* ConversationRows(int32_t* count) {
  *count = kRowCount;
  return kRows;
}

// Compares the code with each index in turn instead of indexing with it, so a code outside 0 to 17
// ends in nullptr and never reads past the table. Callers must handle that result.
const Speaker* SpeakerOf(const ksl::Value& code) {
  for (int32_t i = 0; i < int32_t(sizeof kSpeakers / sizeof kSpeakers[0]); ++i) {
    if (code == ksl::Value(i)) return &kSpeakers[i];
  }
  return nullptr;
}

}  // namespace dialogue
