// The English texts say what their place means: a wording is written for one place, not pasted
// over many, and the conversations tell their story without a line of one reappearing in another.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/dialogue/Dialogue.h"
#include "tests/game/ui/EnglishTexts.h"

namespace game_test {
namespace {

std::string Ids(const std::vector<int32_t>& ids) {
  std::string s;
  for (int32_t id : ids) s += (s.empty() ? "" : ", ") + std::to_string(id);
  return s;
}

TEST(EnglishWording, NoLongWordingIsSharedByMoreThanTwoTexts) {
  const std::map<int32_t, std::string> texts = EnglishTexts();
  ASSERT_GT(texts.size(), 1000u);
  std::map<std::string, std::vector<int32_t>> byWording;
  for (const auto& [id, text] : texts) {
    if (text.size() >= 20) byWording[text].push_back(id);
  }
  for (const auto& [text, ids] : byWording) {
    EXPECT_LE(ids.size(), 2u) << "\"" << text << "\" is shared by texts " << Ids(ids);
  }
}

TEST(EnglishWording, EveryConversationLineIsWrittenOnce) {
  const std::map<int32_t, std::string> texts = EnglishTexts();
  int32_t count = 0;
  const dialogue::ConversationRow* rows = dialogue::ConversationRows(&count);
  ASSERT_GT(count, 90);
  // A text id belongs to one conversation or, for the few ids two rows share, to both; a wording
  // read under another id is a repeated line.
  std::map<std::string, std::set<int32_t>> idsOfWording;
  std::map<int32_t, int32_t> conversationOfId;
  for (int32_t r = 0; r < count; ++r) {
    for (int32_t i = 0; i < rows[r].length; ++i) {
      const int32_t id = rows[r].firstText + i;
      const auto text = texts.find(id);
      ASSERT_NE(text, texts.end()) << "conversation " << rows[r].number << " line " << i << " has no text " << id;
      EXPECT_FALSE(text->second.empty()) << "text " << id;
      idsOfWording[text->second].insert(id);
      conversationOfId.emplace(id, rows[r].number);
    }
  }
  for (const auto& [text, ids] : idsOfWording) {
    if (ids.size() < 2) continue;
    std::string where;
    for (int32_t id : ids) where += " " + std::to_string(id) + " (conversation " + std::to_string(conversationOfId[id]) + ")";
    ADD_FAILURE() << "\"" << text << "\" is the line of" << where;
  }
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The rarity line of an item's panel names what the item is: equipment (a shield, a cloak) reads
// as gear, a gem as a gem.
TEST(EnglishWording, TheRarityLineNamesTheItemsKind) {
  const std::map<int32_t, std::string> texts = EnglishTexts();
  const struct {
    int32_t id;
    const char* kind;  // the items the line heads
    const char* says;
    const char* never;
  } lines[] = {{3204, "equipment", "gear", "gem"}, {3205, "gems", "gem", "weapon"}};
  for (const auto& line : lines) {
    ASSERT_TRUE(texts.count(line.id)) << line.id;
    const std::string& text = texts.at(line.id);
    EXPECT_NE(text.find(line.says), std::string::npos) << "the rarity line of " << line.kind << ": \"" << text << "\"";
    EXPECT_EQ(text.find(line.never), std::string::npos) << "the rarity line of " << line.kind << ": \"" << text << "\"";
  }
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// A hint box's headline names what its line speaks of (the enemy aiming at a trap is a trap's
// hint, not a chest's).
TEST(EnglishWording, AHintsHeadlineNamesWhatItsLineSpeaksOf) {
  const std::map<int32_t, std::string> texts = EnglishTexts();
  const auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const struct {
    int32_t headline, line;
  } hints[] = {{3516, 5034}, {3517, 5035}};
  for (const auto& hint : hints) {
    ASSERT_TRUE(texts.count(hint.headline) && texts.count(hint.line));
    std::string word = lower(texts.at(hint.headline));
    word = word.substr(0, word.find(' '));
    if (word.size() > 3 && word.back() == 's') word.pop_back();
    EXPECT_NE(lower(texts.at(hint.line)).find(word), std::string::npos)
        << "headline \"" << texts.at(hint.headline) << "\" over \"" << texts.at(hint.line) << "\"";
  }
}

}  // namespace
}  // namespace game_test
