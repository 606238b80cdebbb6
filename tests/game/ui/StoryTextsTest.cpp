// The story's texts name what their place gives them: each hero by its class, each conversation's
// foe as the fight that follows it, each setting as the zone the quest is played in, each keeper's
// talk in its own house, and each text with the values its caller fills in.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "game/dialogue/Dialogue.h"
#include "tests/game/ui/EnglishTexts.h"

namespace game_test {
namespace {

struct Hero {
  int32_t heroClass;
  const char* id;
  int32_t nameText;  // the roster's display text of the id
};
// The class numbers and the roster's display texts of the four playable ids.
constexpr Hero kHeroes[] = {{0, "fleet", 700}, {1, "hamir", 703}, {2, "slade", 701}, {3, "artemis", 702}};

const Hero& HeroOfClass(int32_t heroClass) {
  for (const Hero& h : kHeroes) {
    if (h.heroClass == heroClass) return h;
  }
  ADD_FAILURE() << "no class " << heroClass;
  return kHeroes[0];
}

// The zones' subjects, as a line names them (word starts, lower case).
const char* const kZoneWords[] = {"caves?", "oasis|spring", "lava", "mines", "crypts?"};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Names(const std::string& text, const std::string& pattern) {
  return std::regex_search(Lower(text), std::regex("\\b(" + pattern + ")\\b"));
}

// Whether the text calls `name` as one speaks to a companion: "Name, ..." or "..., Name!".
bool Addresses(const std::string& text, const std::string& name) {
  return std::regex_search(text, std::regex("(^|[.!?] )" + name + ",|, " + name + "[.!?]"));
}

struct Story {
  std::map<int32_t, std::string> texts = EnglishTexts();
  std::map<int32_t, const dialogue::ConversationRow*> rows;
  Story() {
    int32_t count = 0;
    const dialogue::ConversationRow* all = dialogue::ConversationRows(&count);
    for (int32_t r = 0; r < count; ++r) rows[all[r].number] = &all[r];
  }
  std::string Text(int32_t id) const {
    const auto t = texts.find(id);
    return t == texts.end() ? std::string() : t->second;
  }
  std::string Name(const Hero& h) const { return Text(h.nameText); }
  std::string PlateOf(int32_t speaker) const { return Text(dialogue::SpeakerOf(ksl::Value(speaker))->nameText); }
  struct Line {
    int32_t index, textId, speaker;
    std::string text;
  };
  std::vector<Line> Lines(int32_t conversation) const {
    std::vector<Line> lines;
    const auto row = rows.find(conversation);
    if (row == rows.end()) {
      ADD_FAILURE() << "no conversation " << conversation;
      return lines;
    }
    dialogue::ForEachCode(row->second->speakers, [&](int32_t i, int32_t code) {
      lines.push_back({i, row->second->firstText + i, code, Text(row->second->firstText + i)});
    });
    return lines;
  }
};

// The heroes of the story by class, and the texts that stand for one class each.
TEST(StoryTexts, EveryTextOfAHeroClassNamesThatClassesHero) {
  const Story story;
  for (const Hero& h : kHeroes) {
    std::string word = h.id;
    word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
    EXPECT_EQ(story.Name(h), word) << "the display name of \"" << h.id << "\" (text " << h.nameText << ")";
  }
  const struct {
    const char* what;
    int32_t text;
    int32_t heroClass;
  } kByClass[] = {
      {"class 1's passive", 3057, 1},         {"class 2's passive", 3059, 2},
      {"class 3's passive", 3061, 3},         {"class 1's passive, told", 3058, 1},
      {"class 2's passive, told", 3060, 2},   {"class 3's passive, told", 3062, 3},
      {"class 1's gem word", 5561, 1},        {"class 2's gem word", 5562, 2},
      {"class 3's gem word", 5563, 3},        {"class 3's arrival popup", 5116, 3},
      {"quest 3 (class 2's box)", 63, 2},     {"quest 4 (class 1's box)", 64, 1},
      {"quest 5 (class 3's box)", 65, 3},     {"quest 6 (class 2's box)", 66, 2},
      {"quest 7 (class 1's box)", 67, 1},     {"quest 8 (class 3's box)", 68, 3},
      {"quest 3, told", 78, 2},               {"quest 4, told", 79, 1},
      {"quest 5, told", 80, 3},               {"quest 6, told", 81, 2},
      {"quest 7, told", 82, 1},               {"quest 8, told", 83, 3},
  };
  for (const auto& c : kByClass) {
    const std::string text = story.Text(c.text);
    for (const Hero& other : kHeroes) {
      if (other.heroClass != c.heroClass && other.heroClass != 0) {
        EXPECT_FALSE(Names(text, Lower(story.Name(other)))) << c.what << " (text " << c.text << ", \"" << text
                                                             << "\") names " << story.Name(other);
      }
    }
  }
  // The conversations that bring a hero in (the shutters' table) and the hero's boss talks (the
  // chapter-3 stairs, chosen by class): their first speaker is that hero.
  const struct {
    int32_t conversation, heroClass;
  } kHeroTalks[] = {{15, 2}, {19, 1}, {23, 3}, {32, 2}, {33, 1}, {34, 3}, {35, 2}, {38, 1}, {41, 3}};
  for (const auto& c : kHeroTalks) {
    const auto lines = story.Lines(c.conversation);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(story.PlateOf(lines[0].speaker), story.Name(HeroOfClass(c.heroClass)))
        << "conversation " << c.conversation << " is class " << c.heroClass << "'s";
  }
}

// The popup of a new hero fills text 5120 with the name of that hero's quest.
TEST(StoryTexts, ATextHoldsThePlaceholdersItsCallerFills) {
  const Story story;
  const struct {
    int32_t text, values;
  } kFilled[] = {{5120, 1}, {958, 0}, {990, 1}, {5110, 0}, {5113, 0}, {5116, 0}};
  for (const auto& c : kFilled) {
    const std::string text = story.Text(c.text);
    for (int32_t v = 1; v <= 3; ++v) {
      EXPECT_EQ(text.find("`" + std::to_string(v)) != std::string::npos, v <= c.values)
          << "text " << c.text << " \"" << text << "\" and value " << v;
    }
  }
}

// A talk before a fight gives the foe the plate of the one fought, and calls no one fought a friend.
TEST(StoryTexts, ATalkBeforeAFightNamesItsOpponentAsTheFoe) {
  const Story story;
  const struct {
    int32_t conversation, foeSpeaker;
    int32_t opponentName;  // the roster's display text of the opponent the end action names
  } kFights[] = {{35, 10, 700}, {38, 10, 700}, {41, 10, 700}, {10, 5, 716}, {45, 6, 717}};
  for (const auto& c : kFights) {
    const std::string opponent = story.Text(c.opponentName);
    EXPECT_NE(story.PlateOf(c.foeSpeaker).find(opponent), std::string::npos)
        << "conversation " << c.conversation << ": the foe's plate \"" << story.PlateOf(c.foeSpeaker)
        << "\" before the fight against " << opponent;
    for (const auto& line : story.Lines(c.conversation)) {
      EXPECT_FALSE(Addresses(line.text, opponent))
          << "conversation " << c.conversation << " line " << line.index << " (text " << line.textId
          << ") speaks to " << opponent << " as a friend: \"" << line.text << "\"";
    }
  }
}

// No one introduces themselves by another's name or calls to themselves by their own.
TEST(StoryTexts, NoSpeakerNamesThemselfAsAnother) {
  const Story story;
  for (const auto& [number, row] : story.rows) {
    for (const auto& line : story.Lines(number)) {
      const std::string plate = story.PlateOf(line.speaker);
      for (const Hero& h : kHeroes) {
        const std::string name = story.Name(h);
        if (name != plate) {
          EXPECT_FALSE(std::regex_search(line.text, std::regex("\\b(I'm|I am) " + name + "\\b")))
              << plate << " says \"" << line.text << "\" (conversation " << number << ", text " << line.textId << ")";
        } else {
          EXPECT_FALSE(Addresses(line.text, name))
              << plate << " speaks to themself: \"" << line.text << "\" (conversation " << number << ")";
        }
      }
    }
  }
}

// A talk or a quest text names the zone it is played in, not another: the quest board's zones,
// the chapter-5 stairs (in the caves), the crypts of chapter 4 and Kohler's caves.
TEST(StoryTexts, ASettingIsTheZoneTheStoryIsPlayedIn) {
  const Story story;
  const struct {
    int32_t conversation, zone;
  } kTalks[] = {{10, 0}, {15, 1}, {19, 3}, {23, 2}, {32, 3}, {33, 2}, {34, 1}, {35, 3}, {38, 2},
                {41, 1}, {44, 4}, {45, 4}, {48, 0}, {49, 0}, {50, 0}, {51, 0}};
  for (const auto& c : kTalks) {
    for (const auto& line : story.Lines(c.conversation)) {
      for (int32_t z = 0; z < 5; ++z) {
        EXPECT_FALSE(z != c.zone && Names(line.text, kZoneWords[z]))
            << "conversation " << c.conversation << " (zone " << c.zone << ") line " << line.index << " (text "
            << line.textId << "): \"" << line.text << "\"";
      }
    }
  }
  // Quest number to the zone its box gives (chapters 1 and 5 in the caves, 4 in the crypts).
  const int32_t kQuestZone[] = {0, 0, 0, 1, 3, 2, 3, 2, 1, 4, 4, 0, 0};
  for (int32_t q = 0; q < 13; ++q) {
    for (int32_t text : {60 + q, 75 + q}) {
      for (int32_t z = 0; z < 5; ++z) {
        EXPECT_FALSE(z != kQuestZone[q] && Names(story.Text(text), kZoneWords[z]))
            << "quest " << q << " (zone " << kQuestZone[q] << "), text " << text << ": \"" << story.Text(text) << "\"";
      }
    }
  }
  // The journal's page of the vault and the necromancer's answer say where quest 11 is played.
  for (int32_t text : {4055, 6124, 1300}) {
    EXPECT_FALSE(Names(story.Text(text), kZoneWords[4])) << "text " << text << ": \"" << story.Text(text) << "\"";
  }
}

// The keepers' introductions are told in their own house, and the elevator's prompt in none.
TEST(StoryTexts, AKeeperSpeaksOfTheirOwnHouse) {
  const char* const kHouse[] = {"smithy", "bank", "witch"};
  const char* const kHouseWords[] = {"smith(y)?|forge|anvil", "bank", "witch|brews?"};
  const struct {
    int32_t conversation, house, keeper;
  } kKeepers[] = {{27, 0, 11}, {28, 1, 12}, {29, 2, 13}};
  const Story story;
  for (const auto& c : kKeepers) {
    bool ownHouse = false;
    for (const auto& line : story.Lines(c.conversation)) {
      if (line.speaker == c.keeper && Names(line.text, kHouseWords[c.house])) ownHouse = true;
      for (int32_t other = 0; other < 3; ++other) {
        EXPECT_FALSE(other != c.house && Names(line.text, kHouseWords[other]))
            << "conversation " << c.conversation << " in the " << kHouse[c.house] << " names the " << kHouse[other]
            << ": \"" << line.text << "\"";
      }
    }
    EXPECT_TRUE(ownHouse) << "the keeper of the " << kHouse[c.house] << " never speaks of it (conversation "
                          << c.conversation << ")";
  }
  for (int32_t other = 0; other < 3; ++other) {
    EXPECT_FALSE(Names(story.Text(958), kHouseWords[other])) << "the elevator's prompt: \"" << story.Text(958) << "\"";
  }
}

}  // namespace
}  // namespace game_test
