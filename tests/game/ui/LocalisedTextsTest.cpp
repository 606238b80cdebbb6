// The localised text files, gtxt and font_set: how a line is read, how the English and the
// language's own file combine, what gtxt answers, and the fonts of the Japanese texts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/ui/LocLine.h"
#include "runtime/Files/Code/ScriptException.h"
#include "tests/game/ui/UiTextSupport.h"
#include "tests/support/TestPaths.h"

namespace game_test {
namespace {

// Runs one table of single lines through loc::ReadLine. The row's name is printed on failure, so a
// new format rule only needs a new row here.
TEST(LocLine, EachLineIsReadAsTheFileFormatSays) {
  // Longer than the 2000 characters a text may hold, so the last row shows the surplus 500 being
  // cut off rather than the line being refused.
  const std::string longText(2500, 'x');
  const struct {
    const char* what;
    std::string line;
    loc::Line::Kind kind;
    int32_t id;
    std::string text;
  } kCases[] = {
      {"the usual form", R"(12 = "Hello")", loc::Line::kText, 12, "Hello"},
      {"no blank before =: the id loses its last digit", R"(12= "Hello")", loc::Line::kText, 1, "Hello"},
      {"no blank after =", R"(12 ="Hello")", loc::Line::kText, 12, "Hello"},
      {"text behind the closing quote", R"(7 = "a" // note)", loc::Line::kText, 7, "a"},
      {"// inside the text stays", R"(7 = "a // b")", loc::Line::kText, 7, "a // b"},
      {"// before = drops the line", R"(// 7 = "a")", loc::Line::kIgnored, -1, ""},
      {"// before = even behind the id", R"(7 // = "a")", loc::Line::kIgnored, -1, ""},
      {"no =", R"(7 "a")", loc::Line::kIgnored, -1, ""},
      {"a blank line", "", loc::Line::kIgnored, -1, ""},
      {"an empty id", R"( = "a")", loc::Line::kIgnored, -1, ""},
      {"no closing quote", R"(9 = "abc)", loc::Line::kText, 9, ""},
      {"no quote at all", "9 = abc", loc::Line::kText, 9, ""},
      {"leading blanks before the id", R"(  9 = "a")", loc::Line::kText, 9, "a"},
      {"a line break escape", R"(5 = "a\nb")", loc::Line::kText, 5, "a\nb"},
      {"id 8099 is the last", R"(8099 = "a")", loc::Line::kText, 8099, "a"},
      {"id 8100 is skipped", R"(8100 = "a")", loc::Line::kIgnored, -1, ""},
      {"an id that is no number", R"(abc = "a")", loc::Line::kBadId, -1, "abc"},
      {"a negative id", R"(-4 = "a")", loc::Line::kBadId, -1, "-4"},
      {"a text beginning with 0", R"(3 = "0 gold")", loc::Line::kText, 3, "0 gold"},
      {"typographic quotes and dots", "4 = \"\xE2\x80\x9Chi\xE2\x80\x9D\xE2\x80\xA6\"", loc::Line::kText, 4, "\"hi\"..."},
      {"a bar becomes the prolonged sound mark", "4 = \"a\xE2\x80\x95\"", loc::Line::kText, 4, "a\xE3\x83\xBC"},
      {"@0 stays literal", R"(6 = "@0")", loc::Line::kText, 6, "@0"},
      {"@9000 stays literal", R"(6 = "@9000")", loc::Line::kText, 6, "@9000"},
      {"@x stays literal", R"(6 = "@x")", loc::Line::kText, 6, "@x"},
      {"2000 characters at most", "8 = \"" + longText + "\"", loc::Line::kText, 8, std::string(2000, 'x')},
  };
  // The kind decides which fields count. An ignored line promises nothing but its kind, a bad id
  // hands back the unreadable id in text ("abc", "-4"), and only a text line has both its id and
  // its text compared.
  for (const auto& c : kCases) {
    const loc::Line line = loc::ReadLine(c.line, false);
    EXPECT_EQ(line.kind, c.kind) << c.what;
    if (c.kind != loc::Line::kIgnored) {
      EXPECT_EQ(line.text, c.text) << c.what;
    }
    if (c.kind == loc::Line::kText) {
      EXPECT_EQ(line.id, c.id) << c.what;
    }
  }
  // An @ followed by a usable id makes the line a reference: 20 takes the text of 15, and the
  // target arrives in its own field instead of in text. The table's @0, @9000 and @x fall outside
  // that and stay plain text.
  const loc::Line reference = loc::ReadLine(R"(20 = "@15")", false);
  EXPECT_EQ(reference.kind, loc::Line::kReference);
  EXPECT_EQ(reference.id, 20);
  EXPECT_EQ(reference.reference, 15);
}

TEST(LocLine, ALineBreakCountsAsOneCharacterAndCutsFallOnWholeCharacters) {
  // 1998 letters, a break, then more: the break is character 1999.
  const loc::Line line = loc::ReadLine("1 = \"" + std::string(1998, 'a') + "\\nbcd\"", false);
  // The escape is two characters in the file but counts as one after conversion: 1998 letters, the
  // break and "b" make 2000, so "cd" is dropped. Counting before the conversion would lose the "b"
  // as well.
  EXPECT_EQ(line.text, std::string(1998, 'a') + "\nb");
  // Two-byte characters are never cut in half.
  std::string umlauts;
  // One character more than the limit. Since each takes two bytes, a limit counted in bytes would
  // keep only 1000 of them.
  for (int i = 0; i < 2001; ++i) umlauts += "\xC3\xA4";
  // size() counts bytes, so 2000 kept characters of two bytes each give 4000.
  EXPECT_EQ(loc::ReadLine("1 = \"" + umlauts + "\"", false).text.size(), 4000u);
}

// The second argument of ReadLine turns the Japanese rules on. The first tag gains a blank, the
// second already has one and gets no other, and the tag at the end gains a trailing blank once the
// symbol behind it is gone. With false the same line comes back untouched.
TEST(LocLine, JapaneseDropsTwoSymbolsAndGivesEverySizeTagOneBlank) {
  const std::string line = "1 = \"\xE2\x9A\xA1[s_lg]a [s_lg] b[t_sm]\xE2\x97\x8B\"";
  EXPECT_EQ(loc::ReadLine(line, true).text, "[s_lg] a [s_lg] b[t_sm] ");
  EXPECT_EQ(loc::ReadLine(line, false).text, "\xE2\x9A\xA1[s_lg]a [s_lg] b[t_sm]\xE2\x97\x8B");
}

// Adds a reload to the UI text fixture. A test writes its files to the save area first and then
// calls Load, because the files are read during that call and later changes to them need another
// Load.
class LocalisedTexts : public UiTextRun {
 protected:
  // The language must be set before gtxt_init, which picks the files by it. Calling this again in
  // the same test acts as a language switch on tables that are already filled.
  void Load(double language) {
    run->SetGlobal("g_language", language);
    Call("gtxt_init", {});
  }
};

// There is no Load here: the expectations hold for what the fixture's own start has read. The
// table has 8101 entries, indices 0 to 8100, although 8099 is the highest id a line can set.
TEST_F(LocalisedTexts, TheBootLoadsTheGamesEnglishTexts) {
  EXPECT_EQ(Gtxt({1}), "ATK");
  EXPECT_EQ(Gtxt({438}), "apple");
  EXPECT_STREQ(ArrayAt(run->Global("g_stat_names"), 4).Text(), "STA");
  EXPECT_EQ(ArrayLength(run->Global("txtg_data")), 8101);
}

// Walks the JSON as plain text instead of parsing it. That relies on each record starting with
// exactly {"id": and a blank, and on the first closing brace after it ending the record, so a
// change of the file's layout needs a change here.
TEST_F(LocalisedTexts, EveryTextIdTheCodeNamesIsSetInEnglishWithItsPlaceholders) {
  std::ifstream in(test_paths::Source("data/texts.json"));
  std::stringstream json;
  json << in.rdbuf();
  const std::string all = json.str();
  // A file that could not be opened also reads as an empty string, so this stops the test before
  // the loop finds nothing to check.
  ASSERT_FALSE(all.empty());
  size_t checked = 0;
  for (size_t at = all.find("{\"id\": "); at != std::string::npos; at = all.find("{\"id\": ", at + 1)) {
    // The search pattern is seven characters long, so the number starts at offset 7; stoi stops by
    // itself at the first character that is no digit.
    const int id = std::stoi(all.substr(at + 7));
    const size_t end = all.find('}', at);
    const std::string record = all.substr(at, end - at);
    const std::string text = Gtxt({id});
    EXPECT_NE(text, "missing text") << "text " << id;
    // A placeholder counts as required when the record lists it as a quoted string of its own,
    // such as "`2". The English text must then contain it, or the value passed to gtxt would have
    // no place to go.
    for (int n = 1; n <= 3; ++n) {
      const std::string placeholder = "`" + std::to_string(n);
      if (record.find("\"" + placeholder + "\"") != std::string::npos) {
        EXPECT_NE(text.find(placeholder), std::string::npos) << "text " << id << " keeps " << placeholder;
      }
    }
    // An empty text gets past this line, since text[0] of an empty std::string is the terminating
    // null character and not the digit 0.
    EXPECT_NE(text[0], '0') << "text " << id;
    // Wording of its own: not the id itself, nor the "T<id> <role>" of a placeholder table.
    const std::string marker = "T" + std::to_string(id);
    // For id 12 this rejects "T12", "T12 label" and "text 12". The blank after the marker matters:
    // without it a text starting with "T123" would be taken for a leftover of id 12.
    EXPECT_FALSE(text == marker || text.rfind(marker + " ", 0) == 0 || text == "text " + std::to_string(id))
        << "text " << id << " still reads " << text;
    ++checked;
  }
  // Guards the scan itself: if the pattern stopped matching, the loop would run zero times and
  // every expectation inside it would be skipped.
  EXPECT_GT(checked, 1000u);
}

// The lesson and the journal teach the battle's own rules: a die's colour gives its nest (red ATK,
// white DEF, green ACC, blue SPD); an attack lands when ACC reaches its number and ATK beats the
// other side's DEF; SPD only decides who strikes first. The colour rule binds both sides alike
// (off its colour a die adds only 1), and yellow and pink dice fit every nest.
TEST_F(LocalisedTexts, TheTaughtRulesAreTheBattles) {
  // Each row lists words that the text must contain and words that must not appear in it, which
  // catches a text that explains a rule with the wrong stat or colour.
  const struct {
    int32_t id;
    std::vector<const char*> says, never;
  } kCases[] = {
      {1029, {"Red", "ATK", "white", "DEF", "blue", "SPD"}, {"yellow"}},
      {1033, {"SPD", "blue"}, {"yellow"}},
      {1043, {"Green", "ACC", "blue", "SPD", "red", "ATK"}, {"yellow"}},
      {1028, {"ACC", "Green"}, {"SPD"}},
      {4103, {"only 1", "enemy", "Yellow", "pink"}, {"as it likes"}},
      {5021, {"Yellow", "any nest"}, {}},
      {5034, {"Pink", "any nest", "random"}, {}},
      {1027, {"ACC"}, {"SPD"}},
      {5025, {"ACC"}, {"SPD"}},
      {4105, {"ATK", "DEF"}, {"damage"}},
      {4107, {"ATK", "DEF"}, {}},
      {4109, {"ACC"}, {"SPD"}},
  };
  for (const auto& c : kCases) {
    const std::string text = Gtxt({c.id});
    // The search is case-sensitive and finds parts of words, so row 1029 needs "Red" while row
    // 1043 needs "red". Rewording a text can move a colour to the start of a sentence and then
    // needs the row changed too.
    for (const char* word : c.says) EXPECT_NE(text.find(word), std::string::npos) << c.id << " says " << word << ": " << text;
    for (const char* word : c.never) EXPECT_EQ(text.find(word), std::string::npos) << c.id << " never says " << word << ": " << text;
  }
}

TEST_F(LocalisedTexts, AFileInTheSaveAreaOverridesTheGamesAndKeepsWhatItDoesNotName) {
  // The file begins with a byte order mark and uses CRLF line ends, so neither may leak into an id
  // or a text. Its first line holds an = and a quoted text, yet is dropped because the // comes
  // before the =.
  WriteSaveFile("LOC_EN.txt",
                "\xEF\xBB\xBF// a translator's note = \"not a text\"\r\n"
                "15 = \"fifteen\"\r\n"
                "16 = \"@15\"\r\n"
                "17 = \"@7999\"\r\n"
                "18 = \"@0\"\r\n"
                "19 = \"unclosed\r\n"
                "12= \"goes to one\"\r\n"
                "8100 = \"too far\"\r\n"
                "20 = \"0 coins\"\r\n"
                "21 = \"a `1 and `1, `2\"\r\n");
  Load(0);
  EXPECT_EQ(Gtxt({15}), "fifteen");
  EXPECT_EQ(Gtxt({16}), "fifteen");
  // The reference is well formed, as 7999 is within range, but nothing has been set there. Compare
  // id 18, whose @0 is no reference and is shown as written.
  EXPECT_EQ(Gtxt({17}), "missing text") << "a reference to an empty entry copies its number 0";
  EXPECT_EQ(Gtxt({18}), "@0");
  EXPECT_EQ(Gtxt({19}), "") << "an unclosed text is empty, not missing";
  // The line "12= " has no blank before its =, so the id loses its last digit and the text lands
  // on 1, replacing "ATK".
  EXPECT_EQ(Gtxt({1}), "goes to one");
  EXPECT_EQ(Gtxt({"15"}), "fifteen") << "a numeric string names the same id";
  EXPECT_EQ(Gtxt({2}), "DEF") << "ids the file does not name keep their text";
  EXPECT_EQ(Gtxt({20}), "0 coins") << "a text may begin with 0";
  // Ids past the end, negative ids and strings that are no number all get the same answer from
  // gtxt instead of a script error. That is more lenient than a bad id inside a file, which stops
  // the load.
  EXPECT_EQ(Gtxt({8100}), "missing text");
  EXPECT_EQ(Gtxt({9999}), "missing text");
  EXPECT_EQ(Gtxt({-3}), "missing text");
  EXPECT_EQ(Gtxt({"x"}), "missing text");
  // The first occurrence of each placeholder, the surplus values ignored.
  EXPECT_EQ(Gtxt({21, 5, "b", 9}), "a 5 and `1, b");
  EXPECT_EQ(Gtxt({21}), "a `1 and `1, `2");
  // A fraction is written with two decimals, 2.5 as "2.50", while the whole number 5 above has
  // none. `2 stays because no value was given for it.
  EXPECT_EQ(Gtxt({21, 2.5}), "a 2.50 and `1, `2");
  EXPECT_STREQ(ArrayAt(run->Global("g_stat_names"), 0).Text(), "goes to one") << "the tables are refilled";
}

// A line whose id is no number stops the game with the conversion's script error.
TEST_F(LocalisedTexts, AnIdThatIsNoNumberRaisesTheConversionsScriptError) {
  // The valid line comes first, so the load is already under way when it meets the id "abc".
  WriteSaveFile("LOC_EN.txt", "15 = \"fifteen\"\nabc = \"no number\"\n");
  run->SetGlobal("g_language", 0);
  // Stays empty if gtxt_init throws nothing, so the expectation at the end fails in that case as
  // well.
  std::string report;
  try {
    Call("gtxt_init", {});
  } catch (const KVKSLException& error) {
    // The thrown value is a script struct, and its longMessage field holds the full wording that
    // is searched below.
    report = CallBuiltin("variable_struct_get", {ksl::Value(error.Value()), "longMessage"}).Text();
  }
  EXPECT_NE(report.find("unable to convert string \"abc\" to number"), std::string::npos) << report;
}

TEST_F(LocalisedTexts, ALanguageStartsFromEnglishAndKeepsItsOwnTextsAfterASwitchBack) {
  WriteSaveFile("LOC_EN.txt", "30 = \"Forge\"\n31 = \"Inn\"\n");
  WriteSaveFile("LOC_JP.txt", "30 = \"\xE9\x8D\x9B\xE5\x86\xB6\"\n32 = \"jp only\"\n");
  // Language 1 reads the English file first and its own file on top: 30 is overridden, and 31
  // keeps "Inn" because the Japanese file does not name it.
  Load(1);
  EXPECT_EQ(Gtxt({30}), "\xE9\x8D\x9B\xE5\x86\xB6");
  EXPECT_EQ(Gtxt({31}), "Inn");
  // Switching back does not clear the table first. The English file writes 30 again, but nothing
  // writes 32, so the text from the Japanese file remains.
  Load(0);
  EXPECT_EQ(Gtxt({30}), "Forge");
  EXPECT_EQ(Gtxt({32}), "jp only");
}

// Language 99 reads LOC_CUSTOM.txt. Text 0 is the language's name: it falls back to "CUSTOM" while
// the file has no line for id 0, and a line for it wins on the next load.
TEST_F(LocalisedTexts, TheCustomLanguageNamesItselfUnlessItsFileDoes) {
  WriteSaveFile("LOC_CUSTOM.txt", "33 = \"custom\"\n");
  Load(99);
  EXPECT_EQ(Gtxt({0}), "CUSTOM");
  EXPECT_EQ(Gtxt({33}), "custom");
  WriteSaveFile("LOC_CUSTOM.txt", "0 = \"Klingon\"\n");
  Load(99);
  EXPECT_EQ(Gtxt({0}), "Klingon");
}

// The load works in passes: the English file is applied to the texts, then the language's own file
// is looked for, and the tables built from texts are refilled only after that. Stopping at the
// missing file leaves text 1 new but g_stat_names still holding the old "ATK".
TEST_F(LocalisedTexts, AMissingFileEndsTheLoadQuietlyAndKeepsTheTables) {
  WriteSaveFile("LOC_EN.txt", "1 = \"English ATK\"\n");
  Load(2);  // no Russian file anywhere
  EXPECT_EQ(Gtxt({1}), "English ATK") << "the English pass stays";
  EXPECT_STREQ(ArrayAt(run->Global("g_stat_names"), 0).Text(), "ATK") << "the tables are not refilled";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(LocalisedTexts, ALanguageChangeKeepsTheJournalsUnlockFlags) {
  // Set before the reload: gtxt_init builds the journal's chapter tables again, and a flag that it
  // reset would lock an entry the player has already opened.
  CallBuiltin("array_set", {run->Global("g_journal_unlocked"), 3, true});
  Load(0);
  EXPECT_TRUE(ArrayAt(run->Global("g_journal_unlocked"), 3).Truth());
  EXPECT_EQ(ArrayLength(run->Global("g_journal_unlocked")), 29);
  EXPECT_EQ(ArrayLength(ArrayAt(run->Global("g_journal_chapters"), 1)), 9);
  EXPECT_EQ(ArrayAt(ArrayAt(run->Global("g_journal_chapters"), 5), 1).Real(), 28);
}

TEST_F(LocalisedTexts, InGamepadModeFourTextsReadAsTheirPadVersions) {
  WriteSaveFile("LOC_EN.txt", "357 = \"click `1\"\n5900 = \"press `1\"\n940 = \"map\"\n5901 = \"`1 `2 `3\"\n");
  Load(0);
  // The switch is read on each gtxt call, not at load time, so the same loaded texts give both
  // versions without another Load.
  run->SetGlobal("g_gamepad_mode_enabled", false);
  EXPECT_EQ(Gtxt({357, "here"}), "click here");
  run->SetGlobal("g_gamepad_mode_enabled", true);
  // Asks the game for the button prompt instead of spelling it out, so the test does not depend on
  // how a prompt is written.
  const std::string a = Text("get_cont_typeset", {4, 1});
  EXPECT_EQ(Gtxt({357, "here"}), "press " + a);
  // The map's hint names the button that opens the map (the map button's own prompt).
  EXPECT_EQ(Gtxt({940}), Text("get_cont_typeset", {14, 1}) + " " + a + " " + Text("get_cont_typeset", {12, 1}));
}

TEST_F(LocalisedTexts, FontSetPutsTheJapaneseFontsInPlaceUnlessKept) {
  // In Japanese, font 3 becomes 6, fonts 0 and 2 become 1, and 5 stays. A true keep argument
  // leaves the font alone, and false acts like leaving it out. DIP_use_jp_font brings the same
  // exchange to English, as the row with font 0 shows.
  const struct {
    double language;
    bool jpSwitch;
    double font;
    int keep;  // -1: not given
    double set;
  } kCases[] = {
      {1, false, 3, -1, 6}, {1, false, 3, 1, 3}, {1, false, 0, -1, 1}, {1, false, 2, -1, 1}, {1, false, 5, -1, 5},
      {0, false, 3, -1, 3}, {0, false, 5, -1, 5}, {0, true, 0, -1, 1},  {1, false, 3, 0, 6},
  };
  for (const auto& c : kCases) {
    run->SetGlobal("g_language", c.language);
    run->SetGlobal("DIP_use_jp_font", c.jpSwitch);
    // The argument is really left out for -1, since a missing keep and a false one are separate
    // cases for the script.
    const ksl::Value set = c.keep < 0 ? Call("font_set", {c.font}) : Call("font_set", {c.font, c.keep == 1});
    EXPECT_EQ(set.Real(), c.set) << "language " << c.language << ", font " << c.font << ", keep " << c.keep;
    // font_set both returns the font and makes it current, so the drawing state must agree with
    // the returned value.
    EXPECT_EQ(CallBuiltin("draw_get_font", {}).Real(), c.set);
  }
}

}  // namespace
}  // namespace game_test
