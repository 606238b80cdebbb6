// The options chunk in both layouts, its constants, the options reset, and the keys of
// options.ini with their precedence against the command line and the data file.
#include <map>
#include <string>

#include "runtime/Files/Runner/DataFileFixture.h"

using datafile_test::DataFileFixture;
using datafile_test::SmallGame;

namespace {

// The cast comes before the shift, so the shift is done in 64 bits and n may be 0 to 63. Bit(12)
// is 0x1000.
uint64_t Bit(uint32_t n) { return uint64_t(1) << n; }

// Records what the options hand to the window, the error dialog, debug mode and the libraries.
struct HookLog {
  uint32_t windowColour = 0;
  int errorsShown = 0;
  int debugMode = 0;
  // -1 means the hook was not called, which a call with false (0) could not be told from.
  // codeWatchdog starts at -1 for the same reason.
  int traceOn = -1;
  int32_t codeWatchdog = -1;
  std::vector<std::pair<std::string, std::string>> libraries;
};
// Global because the recording lambdas capture nothing and so can only reach state with static
// lifetime.
HookLog g_Hooks;

void InstallRecordingHooks() {
  // Each test gets a new fixture, so counts and values recorded by an earlier test are dropped
  // here.
  g_Hooks = HookLog{};
  g_OptionsHooks.setWindowColour = [](uint32_t c) { g_Hooks.windowColour = c; };
  g_OptionsHooks.showErrorsInDialog = [] { ++g_Hooks.errorsShown; };
  g_OptionsHooks.enableDebugMode = [] { ++g_Hooks.debugMode; };
  g_OptionsHooks.setScriptTrace = [](bool on) { g_Hooks.traceOn = on; };
  g_OptionsHooks.setCodeWatchdog = [](int32_t seconds) { g_Hooks.codeWatchdog = seconds; };
  g_OptionsHooks.runPreGraphicsInit = [](const char* file, const char* arg) {
    // The strings are copied into the log, so it stays valid after the INI object that supplied
    // them is gone.
    g_Hooks.libraries.emplace_back(file, arg);
  };
}

// An INI file given as its sections and keys.
struct FakeIni : OptionsIni {
  // A vector keeps the sections in the order given and allows repeated names; the map inside sorts
  // the keys.
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> sections;
  // The first section of that name decides: a key missing there gives null even if a later section
  // of the same name has it. The returned text belongs to this object and lasts only while its
  // sections are unchanged.
  const char* Read(const char* section, const char* key) const override {
    for (const auto& [name, keys] : sections) {
      if (name != section) continue;
      auto k = keys.find(key);
      return k == keys.end() ? nullptr : k->second.c_str();
    }
    return nullptr;
  }
  int32_t SectionCount() const override { return int32_t(sections.size()); }
  // No range check: i must be from 0 to SectionCount() - 1.
  const char* SectionName(int32_t i) const override { return sections[size_t(i)].first.c_str(); }
};

FakeIni Ini(const char* section, std::map<std::string, std::string> keys) {
  FakeIni ini;
  ini.sections.emplace_back(section, std::move(keys));
  return ini;
}

struct OptionsFixture : DataFileFixture {
  // Runs after the base fixture's constructor and before the test body, so every load in a test
  // reports to g_Hooks.
  OptionsFixture() { InstallRecordingHooks(); }
  // Works on a fresh SmallGame and copies o, so a test can alter the same Options and load again.
  kvd::DataFile WithOptions(const kvd::Options& o) {
    kvd::DataFile d = SmallGame();
    d.options = o;
    return d;
  }
};

}  // namespace

TEST_F(OptionsFixture, WithoutAnOptionsChunkTheResetDefaultsHold) {
  // The first three start at the opposite of their expected defaults, so the checks pass only if
  // the load really writes them.
  g_Options.ShowCursor = false;
  g_Options.AltEnterFullscreen = false;
  g_Options.ErrorsEndGame = true;
  g_ArrayCopyOnWrite = true;
  kvd::DataFile d = SmallGame();
  d.options.reset();
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_TRUE(g_Options.ShowCursor);
  EXPECT_TRUE(g_Options.AltEnterFullscreen);
  EXPECT_FALSE(g_Options.ErrorsEndGame);
  EXPECT_TRUE(g_ArrayCopyOnWrite);    // not reset
  EXPECT_EQ(g_Hooks.errorsShown, 1);  // errors are shown again even after "-noerrors"
}

TEST_F(OptionsFixture, NewLayoutFlagBitsSetTheirSettings) {
  struct Case {
    uint32_t bit;
    // A pointer to member lets one loop check every bit against its own field.
    bool OptionSettings::*field;
  };
  const Case cases[] = {
      {WadOptionBit::AudioGroups, &OptionSettings::AudioGroupsEnabled},
      {WadOptionBit::ShowCursor, &OptionSettings::ShowCursor},
      {WadOptionBit::AltEnterFullscreen, &OptionSettings::AltEnterFullscreen},
      {WadOptionBit::FreezeWhenInactive, &OptionSettings::FreezeWhenInactive},
      {WadOptionBit::ErrorsEndGame, &OptionSettings::ErrorsEndGame},
      {WadOptionBit::IntegerCollisionPositions, &OptionSettings::IntegerCollisionPositions},
      {WadOptionBit::SandboxOff, &OptionSettings::SandboxOff},
      {WadOptionBit::Fullscreen, &OptionSettings::startFullscreen},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      kvd::Options o;
      // On sets the tested bit alone; off sets bits 0 to 29 except that one. For bit 3 these would
      // be 0x8 and 0x3FFFFFF7, so a field wired to a neighbouring bit fails one of the two. The
      // off load comes second and must also clear what the on load set.
      o.flags = on ? Bit(c.bit) : ~Bit(c.bit) & 0x3FFFFFFF;
      Use(WithOptions(o));
      ASSERT_TRUE(LoadBoth()) << Errors();
      EXPECT_EQ(g_Options.*c.field, on) << "bit " << c.bit;
    }
  }
  // This switch is a global and not a member of OptionSettings, so it cannot join the table.
  // Loading with the bit and then without it shows that a chunk writes both values, while a load
  // with no chunk leaves the switch alone.
  kvd::Options o;
  o.flags = Bit(WadOptionBit::ArrayCopyOnWrite);
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth());
  EXPECT_TRUE(g_ArrayCopyOnWrite);
  o.flags = 0;
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth());
  EXPECT_FALSE(g_ArrayCopyOnWrite);
}

TEST_F(OptionsFixture, InAWindowKeepsTheGameOutOfFullscreen) {
  g_WadLaunchSettings.inAWindow = true;
  kvd::Options o;
  o.flags = Bit(WadOptionBit::Fullscreen);
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth());
  EXPECT_FALSE(g_Options.startFullscreen);
  o.oldLayout = true;
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth());
  EXPECT_FALSE(g_Options.startFullscreen);
}

// The alpha byte is forced to 0xFF in both layouts: 0x123456 becomes 0xFF123456, in the stored
// setting and in the value handed to the window hook.
TEST_F(OptionsFixture, WindowColourIsStoredWithFullAlpha) {
  for (bool old : {false, true}) {
    kvd::Options o;
    o.oldLayout = old;
    o.windowColour = 0x123456;
    Use(WithOptions(o));
    ASSERT_TRUE(LoadBoth()) << Errors();
    EXPECT_EQ(g_Options.WindowColour, 0xFF123456u);
    EXPECT_EQ(g_Hooks.windowColour, 0xFF123456u);
  }
}

TEST_F(OptionsFixture, OtherLayoutVersionIsIgnoredAndTheResetValuesStay) {
  kvd::Options o;
  o.version = 3;
  o.flags = Bit(WadOptionBit::FreezeWhenInactive);
  o.constants = {{"@@DrawColour", "0x10"}};
  // If the constant were applied this would become 16. The flag word is ignored as well: its
  // freeze bit has no effect, and the cursor stays shown although its bit is not set.
  g_Options.DrawColour = 0xFFFFFFFF;
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth()) << Errors();  // not a load failure
  EXPECT_FALSE(g_Options.FreezeWhenInactive);
  EXPECT_TRUE(g_Options.ShowCursor);
  EXPECT_EQ(g_Options.DrawColour, 0xFFFFFFFFu);
}

TEST_F(OptionsFixture, OldLayoutReadsItsWordsAndLeavesTheNewerSwitches) {
  // These three are on before the load and their bits are missing from the flags below, so they
  // stay on only if the old layout does not write them.
  g_Options.SandboxOff = true;
  g_Options.IntegerCollisionPositions = true;
  g_ArrayCopyOnWrite = true;
  kvd::Options o;
  o.oldLayout = true;
  o.flags = Bit(WadOptionBit::AudioGroups) | Bit(WadOptionBit::FreezeWhenInactive) |
            Bit(WadOptionBit::ErrorsEndGame) | Bit(12);
  o.constants = {{"@@DrawColour", "12"}, {"Title", "x"}};
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_TRUE(g_Options.oldLayout);
  EXPECT_TRUE(g_Options.AudioGroupsEnabled);
  EXPECT_FALSE(g_Options.ShowCursor);
  EXPECT_FALSE(g_Options.AltEnterFullscreen);
  EXPECT_TRUE(g_Options.FreezeWhenInactive);
  EXPECT_TRUE(g_Options.ErrorsEndGame);
  EXPECT_TRUE(g_Options.SandboxOff);
  EXPECT_TRUE(g_Options.IntegerCollisionPositions);
  EXPECT_TRUE(g_ArrayCopyOnWrite);
  // The stored word keeps bit 12, which was given, and leaves bits 24 and 25 clear, which were
  // not.
  EXPECT_NE(g_Options.storedFlags & Bit(12), 0u);
  EXPECT_EQ(g_Options.storedFlags & (Bit(24) | Bit(25)), 0u);
  EXPECT_EQ(g_Options.DrawColour, 12u);
  // Two constants went in; "@@DrawColour" is consumed as a setting and only "Title" is listed.
  ASSERT_EQ(g_Options.constantCount, 1);
  EXPECT_STREQ(g_Options.constantNames[0], "Title");
}

// The prefix picks the base: "0xFF" is hexadecimal, "010" is octal and gives 8. The largest 32-bit
// value must not be clamped to the signed range, and text that is no number gives 0.
TEST_F(OptionsFixture, DrawColourConstantIsReadInCNotation) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"0xFF", 255}, {"12", 12}, {"010", 8}, {"4294967295", 0xFFFFFFFF}, {"red", 0}};
  for (const auto& [text, colour] : cases) {
    kvd::Options o;
    o.constants = {{"@@DrawColour", text}};
    Use(WithOptions(o));
    ASSERT_TRUE(LoadBoth()) << Errors();
    EXPECT_EQ(g_Options.DrawColour, colour) << text;
  }
}

TEST_F(OptionsFixture, ConstantListsKeepEveryOtherConstantInOrder) {
  kvd::Options o;
  o.constants = {{"VersionMajor", "1"},
                 {"@@DrawColour", "0xFF"},
                 {"VersionMinor", "9"},
                 {"Empty", std::nullopt},
                 {"Studio", "dice"}};
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth()) << Errors();
  // Five constants less "@@DrawColour" leave four, and the later ones close the gap:
  // "VersionMinor" moves from index 2 to 1.
  ASSERT_EQ(g_Options.constantCount, 4);
  const char* names[] = {"VersionMajor", "VersionMinor", "Empty", "Studio"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(g_Options.constantNames[i], names[i]);
  EXPECT_STREQ(g_Options.constantValues[0], "1");
  // A constant without a value keeps its place with a null value, so names and values still share
  // one index. Readers of the list must expect that null.
  EXPECT_EQ(g_Options.constantValues[2], nullptr);
  EXPECT_EQ(g_Options.VersionMajor, 1);
  EXPECT_EQ(g_Options.VersionMinor, 9);

  // A second load replaces the lists.
  o.constants = {{"Only", "one"}};
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth());
  ASSERT_EQ(g_Options.constantCount, 1);
  EXPECT_STREQ(g_Options.constantNames[0], "Only");
}

TEST_F(OptionsFixture, WindowsKeysOfOptionsIni) {
  struct Case {
    const char* key;
    const char* value;
    int32_t margin;
    bool first, second, altSync;
  };
  const Case cases[] = {
      {"SleepMargin", "-5", 0, true, false, false},
      {"SleepMargin", "7", 7, true, false, false},
      {"SleepMargin", "soon", 0, true, false, false},
      {"VertexBufferMethod", "0", 10, true, false, false},
      {"VertexBufferMethod", "1", 10, false, false, false},
      {"VertexBufferMethod", "2", 10, false, true, false},
      {"VertexBufferMethod", "3", 10, true, false, false},
      {"AlternateSyncMethod", "1", 10, true, false, true},
      {"AlternateSyncMethod", "0", 10, true, false, false},
  };
  for (const Case& c : cases) {
    // Clears what the previous row set. The margin of 10 below is a marker: rows for other keys
    // must leave it, while "-5" is raised to 0 and "soon" reads as 0.
    g_Options = OptionSettings{};
    g_SleepMargin = 10;
    FakeIni ini = Ini("Windows", {{c.key, c.value}});
    Options_ReadRunnerIni(&ini);
    EXPECT_EQ(g_SleepMargin, c.margin) << c.key << "=" << c.value;
    EXPECT_EQ(g_Options.vertexBufferFirst, c.first) << c.key << "=" << c.value;
    EXPECT_EQ(g_Options.vertexBufferSecond, c.second) << c.key << "=" << c.value;
    EXPECT_EQ(g_Options.alternateSync, c.altSync) << c.key << "=" << c.value;
  }
  // The seconds interpreted code may run without finishing.
  g_Options = OptionSettings{};
  FakeIni watchdog = Ini("Windows", {{"CodeWatchdog", "3"}});
  Options_ReadRunnerIni(&watchdog);
  EXPECT_EQ(g_Hooks.codeWatchdog, 3);
}

TEST_F(OptionsFixture, CommandLineWinsOverOptionsIniAndTheDataFileWinsOverBoth) {
  // "-sleepmargin 8", "-novb" and "-manualvsync" were given.
  g_SleepMargin = 8;
  // The Fixed flags mark values given on the command line, and the INI reader must then skip the
  // matching key. Method "1" would otherwise turn vertexBufferFirst off, and the watchdog hook
  // would receive 2 instead of staying at -1.
  g_Options.sleepMarginFixed = true;
  g_Options.vertexBufferSecond = true;
  g_Options.vertexBufferFixed = true;
  g_Options.alternateSync = true;
  g_Options.alternateSyncFixed = true;
  g_Options.codeWatchdogFixed = true;  // "-codewatchdog" too
  FakeIni ini = Ini("Windows", {{"SleepMargin", "2"}, {"VertexBufferMethod", "1"}, {"AlternateSyncMethod", "0"},
                                {"CodeWatchdog", "2"}});
  Options_ReadRunnerIni(&ini);
  EXPECT_EQ(g_SleepMargin, 8);
  EXPECT_EQ(g_Hooks.codeWatchdog, -1);
  EXPECT_TRUE(g_Options.vertexBufferFirst);
  EXPECT_TRUE(g_Options.vertexBufferSecond);
  EXPECT_TRUE(g_Options.alternateSync);

  kvd::Options o;
  // The data file ignores sleepMarginFixed: the margin goes from 8 to 4. The constant is consumed,
  // so the list ends up empty.
  o.constants = {{"@@SleepMargin", "4"}};
  Use(WithOptions(o));
  ASSERT_TRUE(LoadBoth()) << Errors();
  EXPECT_EQ(g_SleepMargin, 4);
  EXPECT_EQ(g_Options.constantCount, 0);
}

TEST_F(OptionsFixture, DefaultKeysOfOptionsIni) {
  FakeIni ini = Ini("DEFAULT", {{"OrientLandscape", "True"},
                                {"OrientLandscapeFlipped", "false"},
                                {"OrientPortrait", "1"},
                                {"OrientPortraitFlipped", "False"},
                                {"Debug", "1"},
                                {"Trace", "0"}});
  // Starts on, so the check below shows that "False" writes the setting and is not merely skipped.
  g_Options.orientPortraitFlipped = true;
  Options_ReadRunnerIni(&ini);
  EXPECT_TRUE(g_Options.orientLandscape);
  EXPECT_FALSE(g_Options.orientLandscapeFlipped);  // not the exact word, and its number is 0
  EXPECT_TRUE(g_Options.orientPortrait);
  EXPECT_FALSE(g_Options.orientPortraitFlipped);
  EXPECT_EQ(g_Hooks.debugMode, 1);
  EXPECT_EQ(g_Hooks.traceOn, 0);

  // Debug "0" makes no call, so the count stays at 1 from the first file. Trace is passed on
  // either way, and any non-zero number such as 2 means on.
  FakeIni quiet = Ini("DEFAULT", {{"Debug", "0"}, {"Trace", "2"}});
  Options_ReadRunnerIni(&quiet);
  EXPECT_EQ(g_Hooks.debugMode, 1);
  EXPECT_EQ(g_Hooks.traceOn, 1);

  // The pre-graphics reader alone does not read the DEFAULT section.
  g_Options.orientLandscape = false;
  Options_ReadPreGraphics(&ini);
  EXPECT_FALSE(g_Options.orientLandscape);
}

// Sections count whatever their name, but a file name with a slash, backslash or drive colon, the
// name "..", and an empty name are all refused. That leaves two of the eight, reported in section
// order.
TEST_F(OptionsFixture, PreGraphicsLibrariesAreNamedOnlyByPlainFileNames) {
  FakeIni ini;
  ini.sections = {{"Steam", {{"PreGraphicsInitFile", "overlay.so"}, {"PreGraphicsInitArg", "-x"}}},
                  {"Other", {{"PreGraphicsInitFile", "plain.so"}}},
                  {"Abs", {{"PreGraphicsInitFile", "/tmp/evil.so"}}},
                  {"Up", {{"PreGraphicsInitFile", "..\\evil.dll"}}},
                  {"Sub", {{"PreGraphicsInitFile", "lib/x.so"}}},
                  {"Drive", {{"PreGraphicsInitFile", "C:evil.dll"}}},
                  {"Dots", {{"PreGraphicsInitFile", ".."}}},
                  {"Empty", {{"PreGraphicsInitFile", ""}}}};
  Options_ReadPreGraphics(&ini);
  ASSERT_EQ(g_Hooks.libraries.size(), 2u);
  EXPECT_EQ(g_Hooks.libraries[0], std::make_pair(std::string("overlay.so"), std::string("-x")));
  // This section has no argument key, and the hook then receives an empty string.
  EXPECT_EQ(g_Hooks.libraries[1], std::make_pair(std::string("plain.so"), std::string("")));
}

TEST_F(OptionsFixture, OptionsIniFileIsParsedFromDisk) {
  std::string path = ::testing::TempDir() + "kv_options_test.ini";
  // The text opens with a UTF-8 byte order mark. A hex escape swallows every hex digit after it,
  // so the character following \xBF must not be 0-9 or a-f; the semicolon ends it.
  std::string text =
      "\xEF\xBB\xBF; comment\nstray=1\n[Windows]\nSleepMargin = 6   ; trailing comment\n"
      "[DEFAULT]\nOrientLandscape = \"True\"  rest\nTrace=\n[Windows]\nSleepMargin=5\n";
  ASSERT_TRUE(kvd::WriteFile(path, std::vector<uint8_t>(text.begin(), text.end())));
  OptionsIni* ini = Options_OpenIniFile(path.c_str());
  ASSERT_NE(ini, nullptr);
  // The repeated "Windows" section is counted again and not merged: two of that name plus
  // "DEFAULT".
  EXPECT_EQ(ini->SectionCount(), 3);
  EXPECT_STREQ(ini->Read("Windows", "SleepMargin"), "5");  // the later section wins
  // A quoted value ends at its closing quote; the quotes and the text after them are dropped.
  EXPECT_STREQ(ini->Read("DEFAULT", "OrientLandscape"), "True");
  EXPECT_EQ(ini->Read("DEFAULT", "Trace"), nullptr);  // an empty value makes no key
  EXPECT_EQ(ini->Read("", "stray"), nullptr);
  // The caller owns the object that Options_OpenIniFile returns. Opening the path again once the
  // file is removed gives null.
  delete ini;
  std::remove(path.c_str());
  EXPECT_EQ(Options_OpenIniFile(path.c_str()), nullptr);
}
