/*
 * Drives the ini_* built-ins by name and checks what they return, what they write into the save
 * area and which errors they raise. At most one INI file is open, held in the global g_IniFile:
 * opening another replaces it, reads and writes act on it, and ini_close returns its text and
 * saves it if it was changed. Most tests end with a file still open, so the fixture deletes it
 * before the sandbox is taken down.
 */
#include "IOTestSupport.h"
#include "runtime/Files/Base/IniFile.h"
#include "runtime/Files/Base/IniFileFast.h"

namespace io_test {
namespace {

class IniTest : public FileBuiltinTest {
 protected:
  void TearDown() override {
    delete g_IniFile;
    // Deleting null is harmless when a test has closed its file. The reset keeps the next test
    // from finding a pointer to freed memory.
    g_IniFile = nullptr;
    FileBuiltinTest::TearDown();
  }
  std::string Read(const char* section, const char* key) {
    return Text(Call("ini_read_string", {S(section), S(key), S("<none>")}));
  }
};

// What the parser makes of a text: the value of [s] k, or "<none>".
TEST_F(IniTest, TheParserKeepsTheFormatsQuirks) {
  // Each case is a whole file text, one lookup in it and the expected text. Section and key are
  // given separately because several quirks concern which section a key ends up in.
  struct Case {
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"[options]\r\nmusic_volume=0.5\r\n", "options", "music_volume", "0.5"},
      {"[s]\nk = hello ; note\n", "s", "k", "hello"},
      {"[s]\nk = hello # note\n", "s", "k", "hello"},
      {"[s]\nk = 'x ; y'\n", "s", "k", "x ; y"},
      {"[s]\nk = \"quoted\" trailing\n", "s", "k", "quoted"},
      {"[s]\nk = \"open to the end\n", "s", "k", "open to the end"},
      {"[s]\nk = plain \t \n", "s", "k", "plain"},
      {"[s]\nk =\nother=1\n", "s", "k", "<none>"},  // a value on a later line drops the key
      {"[s]\nk =\nother=1\n", "s", "other", "1"},
      {"[s]\nk=", "s", "k", ""},  // "=" at the very end: an empty value
      {"[s]\nx=1\nx=2\n", "s", "x", "2"},
      {"[s]\nx=1\n[s]\nx=2\n", "s", "x", "2"},  // the later section is found
      {"[Options]\nk=1\n", "options", "k", "<none>"},
      {"k=1\n[s]\n", "s", "k", "<none>"},  // keys before the first section are lost
      {"\xEF\xBB\xBF[s]\nk=bom\n", "s", "k", "bom"},
      {"; comment\n# another\n[s]\n; k=no\nk=yes\n", "s", "k", "yes"},
      {"[s]\njoined\nname=v\n", "s", "joined\nname", "v"},  // a line without "=" joins the next
      {"[s]\nk=1\n[broken\nk=2\n", "s", "k", "1"},  // "[" without "]" ends the parse
      {"[a b]\n  spaced key  =  v\n", "a b", "spaced key", "v"},
      {"[s]\r\nk=crlf\r\n", "s", "k", "crlf"},
  };
  for (const Case& c : cases) {
    // Each open replaces the text of the previous case, so no close is needed in between.
    Call("ini_open_from_string", {S(c.text)});
    EXPECT_EQ(Read(c.section, c.key), c.expected) << c.text;
  }
}

TEST_F(IniTest, ReadsConvertNumbersAndDefaults) {
  Call("ini_open_from_string", {S("[options]\r\nmusic_volume=0.5\r\nname=abc\r\n")});
  EXPECT_EQ(Real(Call("ini_read_real", {S("options"), S("music_volume"), N(1)})), 0.5);
  // The key exists but "abc" is no number, so the result is 0; the default 1 is used only when the
  // key is missing.
  EXPECT_EQ(Real(Call("ini_read_real", {S("options"), S("name"), N(1)})), 0);
  EXPECT_EQ(Real(Call("ini_read_real", {S("options"), S("missing"), N(7)})), 7);
  EXPECT_EQ(Text(Call("ini_read_string", {S("options"), S("missing"), N(3)})), "3");
  // A numeric default comes back as text: the whole number 3 as "3", 2.5 with two decimals.
  EXPECT_EQ(Text(Call("ini_read_string", {S("options"), S("missing"), N(2.5)})), "2.50");
  EXPECT_EQ(Real(Call("ini_key_exists", {S("options"), S("name")})), 1);
  EXPECT_EQ(Real(Call("ini_key_exists", {S("options"), S("nope")})), 0);
  EXPECT_EQ(Real(Call("ini_section_exists", {S("options")})), 1);
  // Section names are compared with their case.
  EXPECT_EQ(Real(Call("ini_section_exists", {S("OPTIONS")})), 0);
  // The direct C++ read uses the same open file as the built-ins.
  EXPECT_EQ(Ini_ReadRealFast("options", "music_volume", 9), 0.5);
}

TEST_F(IniTest, WritingReversesTheFilesOrderAndQuotesEveryValue) {
  // New entries go to the front, both while parsing and on a write. Reading a, b and adding c
  // gives c, b, a; keys x, y come out as y, x. Overwriting x changes its value but not its place.
  WriteFile(Save("order.ini"), "[a]\nx=1\ny=2\n[b]\nz=3\n");
  Call("ini_open", {S("order.ini")});
  Call("ini_write_string", {S("a"), S("x"), S("one")});
  // Reals are stored with six decimals, so 0.5 becomes "0.500000". Values that were only read,
  // such as z=3, gain quotes too when the file is written.
  Call("ini_write_real", {S("c"), S("r"), N(0.5)});
  EXPECT_EQ(Text(Call("ini_close")),
            "[c]\r\nr=\"0.500000\"\r\n[b]\r\nz=\"3\"\r\n[a]\r\ny=\"2\"\r\nx=\"one\"\r\n");
  EXPECT_EQ(ReadFile(Save("order.ini")),
            "[c]\r\nr=\"0.500000\"\r\n[b]\r\nz=\"3\"\r\n[a]\r\ny=\"2\"\r\nx=\"one\"\r\n");
}

TEST_F(IniTest, DeletesAndTheFlushCommand) {
  // The "cfg" folder does not exist yet; it is created when the file is first written.
  Call("ini_open", {S("cfg/flush.ini")});
  Call("ini_write_string", {S("s"), S("k"), S("v")});
  Call("ini_write_string", {S("t"), S("k"), S("v")});
  Call("ini_write_string", {S("SYSTEM_COMMAND"), S("INI_FILE_FLUSH"), S("now")});
  // The command's value is compared with its case, so "now" flushes nothing.
  EXPECT_FALSE(Exists(Save("cfg/flush.ini")));
  Call("ini_write_string", {S("SYSTEM_COMMAND"), S("INI_FILE_FLUSH"), S("NOW")});
  // Written while the file is still open; later changes go on from the same contents.
  EXPECT_EQ(ReadFile(Save("cfg/flush.ini")), "[t]\r\nk=\"v\"\r\n[s]\r\nk=\"v\"\r\n");
  // Neither spelling is stored as an ordinary entry, so the command leaves no trace in the file.
  EXPECT_EQ(Real(Call("ini_section_exists", {S("SYSTEM_COMMAND")})), 0);
  Call("ini_key_delete", {S("s"), S("k")});
  Call("ini_section_delete", {S("t")});
  // Deleting the only key keeps the empty section, while deleting a section removes its header as
  // well.
  EXPECT_EQ(Text(Call("ini_close")), "[s]\r\n");
  EXPECT_EQ(ReadFile(Save("cfg/flush.ini")), "[s]\r\n");
}

TEST_F(IniTest, OpeningWithoutChangesWritesNothingAndClosingNothingIsEmpty) {
  // Closing with no file open is allowed, unlike reading or writing, which raise an error.
  EXPECT_EQ(Text(Call("ini_close")), "");
  EXPECT_EQ(errors.Count(), 0u);
  Call("ini_open", {S("missing.ini")});
  EXPECT_EQ(Read("s", "k"), "<none>");
  Call("ini_close");
  EXPECT_FALSE(Exists(Save("missing.ini")));
  // Opening another file closes (and writes) the open one; an empty name changes nothing.
  Call("ini_open", {S("first.ini")});
  Call("ini_write_string", {S("s"), S("k"), S("1")});
  Call("ini_open", {S("")});
  // The unsaved value is still there, so the empty name neither closed nor reloaded the file.
  EXPECT_EQ(Read("s", "k"), "1");
  Call("ini_open", {S("second.ini")});
  EXPECT_EQ(ReadFile(Save("first.ini")), "[s]\r\nk=\"1\"\r\n");
}

TEST_F(IniTest, AFileInTheSaveAreaIsReadBeforeTheBundles) {
  WriteFile(Bundle("options.ini"), "[options]\nk=bundle\n");
  Call("ini_open", {S("options.ini")});
  EXPECT_EQ(Read("options", "k"), "bundle");
  WriteFile(Save("options.ini"), "[options]\nk=save\n");
  // The first open changed nothing, so closing it here writes nothing and the file just placed in
  // the save area survives to be read.
  Call("ini_open", {S("options.ini")});
  EXPECT_EQ(Read("options", "k"), "save");
}

TEST_F(IniTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
  fs::create_directories(Save("blocked.ini"));  // a folder where the file would go
  Call("ini_open", {S("blocked.ini")});
  Call("ini_write_string", {S("s"), S("k"), S("v")});
  // Cleared so that only output of the close itself can satisfy the check.
  debug.text.clear();
  Call("ini_close");
  EXPECT_TRUE(debug.Has("Failed to write INI file blocked.ini"));
  EXPECT_TRUE(fs::is_directory(Save("blocked.ini")));

  // An absolute path outside the sandbox: opening and writing in memory go through, and the
  // refusal shows only when the file is saved.
  Call("ini_open", {S(Outside("refused.ini"))});
  Call("ini_write_string", {S("s"), S("k"), S("v")});
  debug.text.clear();
  Call("ini_close");
  EXPECT_TRUE(debug.Has("Failed to write INI file"));
  EXPECT_FALSE(Exists(Outside("refused.ini")));
}

TEST_F(IniTest, UsingNoOpenFileRaisesTheErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"ini_read_string", "Trying to read from undefined INI file"},
      {"ini_read_real", "Trying to read from undefined INI file"},
      {"ini_key_exists", "Trying to read from undefined INI file"},
      {"ini_section_exists", "Trying to read from undefined INI file"},
      {"ini_write_string", "Trying to write to undefined INI file"},
      {"ini_write_real", "Trying to write to undefined INI file"},
      {"ini_key_delete", "Trying to change undefined INI file"},
      {"ini_section_delete", "Trying to change undefined INI file"},
  };
  for (const auto& [function, error] : cases) {
    errors.Clear();
    // All functions get the same three arguments, even those that use fewer, since with no open
    // file the arguments do not matter.
    Call(function, {S("s"), S("k"), S("v")});
    EXPECT_EQ(errors.Last(), error) << function;
  }
}

}  // namespace
}  // namespace io_test
