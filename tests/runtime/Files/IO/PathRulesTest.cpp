#include "IOTestSupport.h"

namespace io_test {
namespace {

class PathRulesTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    fs::create_directories(Save("sub"));
    WriteFile(Outside("f.txt"), "outside");
    fs::create_directory_symlink(Outside(""), Save("escape"));
    fs::create_directory_symlink(Save("sub"), Save("inner"));
    fs::create_symlink(Outside("f.txt"), Save("file_link"));
    fs::create_symlink(Outside("new.txt"), Save("dangling"));
    fs::create_directory_symlink("../../outside", Save("sub/up"));
    fs::create_directories(Root() + "/saveX");
  }
};

// Every write path lands inside the save area or is refused; "" below means refused.
TEST_F(PathRulesTest, WriteRulesKeepEveryPathInsideTheSaveArea) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const std::string save = Save("");
  const std::string cases_root = Root();
  const Case cases[] = {
      {"a.txt", Save("a.txt")},
      {"sub/a.txt", Save("sub/a.txt")},
      {"sub\\a.txt", Save("sub/a.txt")},  // both separators
      {"sub\\deeper/x.bin", Save("sub/deeper/x.bin")},
      {"./a.txt", Save("a.txt")},
      {"sub//./a.txt", Save("sub/a.txt")},
      {"sub/../a.txt", Save("a.txt")},
      {"inner/x.txt", Save("sub/x.txt")},  // a link that stays inside is followed
      {".", save.substr(0, save.size() - 1)},
      {Save("a.txt"), Save("a.txt")},  // already in the save area: unchanged
      {Save("sub/../a.txt"), Save("a.txt")},
      {Bundle("a.txt"), Save("a.txt")},  // under the current directory: redirected
      {"../a.txt", ""},
      {"sub/../../a.txt", ""},
      {"../../../../../../etc/passwd", ""},
      {"..\\..\\etc\\passwd", ""},
      {"/etc/passwd", ""},
      {"\\etc\\passwd", ""},
      {Save("../outside/x.txt"), ""},
      {Outside("x.txt"), ""},
      {cases_root + "/saveX/y.txt", ""},  // "save" is not a prefix of "saveX"
      {"escape/x.txt", ""},               // a link out of the save area
      {Save("escape/x.txt"), ""},
      {"escape/../a.txt", Save("a.txt")},  // ".." is taken away before links are followed
      {"file_link", ""},
      {"dangling", ""},  // writing would create the link's target outside
      {"sub/up/f.txt", ""},
      {"inner/up/x", ""},
  };
  for (const Case& c : cases) {
    debug.text.clear();
    EXPECT_EQ(ResolveWrite(c.name.c_str()), c.expected) << c.name;
    if (c.expected.empty()) {
      EXPECT_TRUE(debug.Has("Error! not allowing file operation with filename '")) << c.name;
    }
  }
}

TEST_F(PathRulesTest, WriteRulesAnswerMinusOneForNoNameAndRefuseWhatDoesNotFit) {
  char out[64] = "x";
  EXPECT_EQ(LoadSave_ResolveWritePath(out, sizeof out, ""), -1);
  EXPECT_STREQ(out, "");
  std::strcpy(out, "x");
  EXPECT_EQ(LoadSave_ResolveWritePath(out, sizeof out, nullptr), -1);
  EXPECT_STREQ(out, "");
  // A result longer than the caller's buffer is refused, never cut.
  EXPECT_EQ(ResolveWrite("a.txt", 16), "");
  EXPECT_EQ(ResolveWrite(std::string(5000, 'n').c_str()), "");
}

TEST_F(PathRulesTest, ReadRulesSendRelativeNamesIntoTheBundle) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"a.txt", Bundle("a.txt")},
      {"sub\\a.txt", Bundle("sub/a.txt")},
      {"sub/./../b.txt", Bundle("b.txt")},
      {Bundle("a.txt"), Bundle("a.txt")},
      {"../outside/f.txt", ""},
      {Outside("f.txt"), ""},
      {Save("a.txt"), ""},  // the save area is read through the write rules
      {"/etc/passwd", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveRead(c.name.c_str()), c.expected) << c.name;
  char out[16] = "x";
  EXPECT_EQ(LoadSave_ResolveReadPath(out, sizeof out, nullptr), -1);
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(debug.text.empty());  // read refusals are silent
}

// Reads hold the bundle as writes hold the save area: a link inside the bundle is followed only
// while it stays inside, so no name reads a file elsewhere through one.
TEST_F(PathRulesTest, ReadRulesFollowNoLinkOutOfTheBundle) {
  fs::create_directories(Bundle("sub"));
  WriteFile(Bundle("sub/a.txt"), "inside");
  fs::create_directory_symlink(Outside(""), Bundle("escape"));
  fs::create_symlink(Outside("f.txt"), Bundle("file_link"));
  fs::create_directory_symlink(Bundle("sub"), Bundle("inner"));
  fs::create_directory_symlink("../../outside", Bundle("sub/up"));
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"inner/a.txt", Bundle("sub/a.txt")},  // a link that stays inside is followed
      {"escape/f.txt", ""},
      {Bundle("escape/f.txt"), ""},
      {"file_link", ""},
      {Bundle("file_link"), ""},
      {"sub/up/f.txt", ""},
      {"inner/up/f.txt", ""},
      {"escape/../sub/a.txt", Bundle("sub/a.txt")},  // ".." is taken away before links are followed
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveRead(c.name.c_str()), c.expected) << c.name;
  // A name under the data file's folder (the working directory) is read from the bundle alike.
  fs::current_path(Outside(""));
  EXPECT_EQ(ResolveRead(Bundle("file_link").c_str()), "");
  EXPECT_EQ(ResolveRead(Bundle("inner/a.txt").c_str()), Bundle("sub/a.txt"));
}

// A relative name reaches the bundle and the save area whatever the current directory is.
TEST_F(PathRulesTest, RelativeNamesDoNotDependOnTheCurrentDirectory) {
  fs::current_path(Outside(""));
  EXPECT_EQ(ResolveRead("a.txt"), Bundle("a.txt"));
  EXPECT_EQ(ResolveWrite("a.txt"), Save("a.txt"));
  EXPECT_EQ(ResolveWrite(Bundle("x/y.txt").c_str()), Save("x/y.txt"));  // the working directory
  // A current directory inside the bundle (a test's folder beside the data file) changes nothing.
  fs::create_directories(Bundle("sub"));
  fs::current_path(Bundle("sub"));
  EXPECT_EQ(ResolveRead("a.txt"), Bundle("a.txt"));
  EXPECT_EQ(ResolveRead(Bundle("sub/a.txt").c_str()), Bundle("sub/a.txt"));
}

TEST_F(PathRulesTest, GrantsAreAbsoluteMatchOnlyAtSeparatorsAndCompareResolvedPaths) {
  EXPECT_FALSE(FileAccessList_Add(&g_FileWriteGrants, "", true));
  EXPECT_FALSE(FileAccessList_Add(&g_FileWriteGrants, "relative/folder", true));
  EXPECT_FALSE(FileAccessList_Add(&g_FileWriteGrants, "/", true));
  EXPECT_FALSE(FileAccessList_Add(&g_FileWriteGrants, "/tmp/..", true));
  EXPECT_EQ(g_FileWriteGrants.head, nullptr);

  ASSERT_TRUE(FileAccessList_Add(&g_FileWriteGrants, Outside("").c_str(), true));
  struct Case {
    std::string path;
    bool matches;
  };
  const Case cases[] = {
      {Outside("x.txt"), true},
      {Outside("deep/er/x.txt"), true},
      {Root() + "/outside", true},
      {Root() + "/outsideX/y.txt", false},
      {Outside("../save/x.txt"), false},
      {Save("escape/x.txt"), true},  // through a link into the granted folder
      {Root() + "/OUTSIDE/x.txt", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileAccessList_MatchesDir(&g_FileWriteGrants, c.path.c_str()), c.matches) << c.path;
  }

  FileAccessList_Clear(&g_FileWriteGrants);
  ASSERT_TRUE(FileAccessList_Add(&g_FileWriteGrants, (Outside("sub/../f.txt")).c_str(), false));
  EXPECT_TRUE(FileAccessList_Matches(&g_FileWriteGrants, Outside("f.txt").c_str()));
  EXPECT_FALSE(FileAccessList_Matches(&g_FileWriteGrants, Outside("F.TXT").c_str()));
  EXPECT_FALSE(FileAccessList_Matches(&g_FileWriteGrants, Outside("f.txt2").c_str()));
  EXPECT_FALSE(FileAccessList_MatchesDir(&g_FileWriteGrants, Outside("f.txt").c_str()));
  // A grant already held is not added again.
  EXPECT_TRUE(FileAccessList_Grant(&g_FileWriteGrants, Outside("f.txt").c_str(), false));
  EXPECT_EQ(g_FileWriteGrants.head->next, nullptr);
}

TEST_F(PathRulesTest, AGrantedPathElsewhereIsUsedAndOneUnderTheCurrentDirectoryIsRedirected) {
  ASSERT_TRUE(FileAccessList_Add(&g_FileWriteGrants, Outside("").c_str(), true));
  EXPECT_EQ(ResolveWrite(Outside("x.txt").c_str()), Outside("x.txt"));
  EXPECT_EQ(ResolveWrite("escape/x.txt"), "");  // a grant does not open links out of the save area
  ASSERT_TRUE(FileAccessList_Add(&g_FileWriteGrants, Bundle("chosen.txt").c_str(), false));
  debug.text.clear();
  EXPECT_EQ(ResolveWrite(Bundle("chosen.txt").c_str()), Save("chosen.txt"));
  EXPECT_TRUE(debug.Has("Warning! Save location - redirected to: '" + Save("chosen.txt") + "'"));

  ASSERT_TRUE(FileAccessList_Add(&g_FileReadGrants, Outside("f.txt").c_str(), false));
  EXPECT_EQ(ResolveRead(Outside("f.txt").c_str()), Outside("f.txt"));
  EXPECT_EQ(ResolveRead(Outside("g.txt").c_str()), "");
}

TEST_F(PathRulesTest, WithTheSandboxOffOtherPathsAreUsedUnchanged) {
  g_Options.SandboxOff = true;
  EXPECT_EQ(ResolveWrite(Outside("x.txt").c_str()), Outside("x.txt"));
  EXPECT_EQ(ResolveRead(Outside("f.txt").c_str()), Outside("f.txt"));
  EXPECT_EQ(ResolveWrite("a.txt"), Save("a.txt"));  // relative names still go to the save area
  EXPECT_EQ(ResolveWrite("escape/x.txt"), "");       // and never leave it
}

}  // namespace
}  // namespace io_test
