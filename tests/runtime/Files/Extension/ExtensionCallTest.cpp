// Extension functions bound to the test library and called by id: every call form, argument
// conversions, the initialise entry and its runner interface, what binding passes over, and the
// limits of a definition.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "ExtensionTestSupport.h"
#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "tests/support/TestPaths.h"

namespace extension_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t S = EXTENSION_TYPE_STRING;
constexpr int32_t N = EXTENSION_TYPE_NUMBER;

struct Declared {
  const char* name;
  int32_t id;
  std::vector<int32_t> args;
  int32_t returns;
};

// The functions of the test library, each under its id.
const Declared kFunctions[] = {
    {"kv_zero", 0, {}, N},
    {"kv_add", 1, {N, N}, N},
    {"kv_mix", 2, {S, N, S, N}, N},
    {"kv_is_null", 3, {S}, N},
    {"kv_concat", 4, {S, S}, S},
    {"kv_null_text", 5, {}, S},
    {"kv_five", 6, {N, N, N, N, N}, N},
    {"kv_sixteen", 7, std::vector<int32_t>(16, N), N},
    {"kv_seven_text", 8, std::vector<int32_t>(7, N), S},
    {"kv_values", 9, {N}, N},
    {"kv_init_state", 10, {}, N},
    {"kv_registrations", 11, {}, N},
    {"kv_missing_symbol", 12, {N}, N},
};

RValue Num(double n) {
  RValue v{};
  RValue_FromReal(&v, n);
  return v;
}
RValue Str(const char* text) {
  RValue v{};
  RValue_InitString(&v, text);
  return v;
}

class ExtensionCallTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    ASSERT_EQ(fs::path(test_paths::ExtensionTestLibrary()).parent_path().string() + "/",
              DLL_ProgramFolder());
  }

  static CExtensionFile* Declare(CExtensionPackage* package, const char* library) {
    CExtensionFile* file = ExtensionPackage_AddFile(package, library);
    for (const Declared& d : kFunctions) {
      CExtensionFunction* f = ExtensionFile_AddFunction(
          file, d.name, d.name, int32_t(d.args.size()), d.args.data(), d.returns);
      f->id = d.id;
    }
    return file;
  }

  // Calls extension function n with the values (released after).
  static double Call(int32_t n, std::vector<RValue> args) {
    Result result;
    EXPECT_TRUE(Extension_CallById(nullptr, nullptr, FUNCTION_ID_EXTENSION_BASE + n,
                                   int32_t(args.size()), args.data(), &result.v));
    for (RValue& a : args) RValue_FreeIfRef(&a);
    EXPECT_EQ(RValue_Kind(&result.v), KIND_NUMBER);
    return RValue_ToReal(&result.v);
  }
  static std::string CallText(int32_t n, std::vector<RValue> args) {
    Result result;
    EXPECT_TRUE(Extension_CallById(nullptr, nullptr, FUNCTION_ID_EXTENSION_BASE + n,
                                   int32_t(args.size()), args.data(), &result.v));
    for (RValue& a : args) RValue_FreeIfRef(&a);
    return Text(result.v);
  }
};

TEST_F(ExtensionCallTest, EveryCallFormPassesTheDeclaredArguments) {
  Declare(Extension_AddPackage("TestExt"), kLibrary);
  Extension_BindLibraries();
  EXPECT_EQ(Call(10, {}), 1) << "the initialise entry saw 792 bytes and a null slot 31";
  EXPECT_EQ(Call(0, {}), 42);
  EXPECT_EQ(Call(1, {Num(2), Num(3.5)}), 5.5);
  EXPECT_EQ(Call(2, {Str("abc"), Num(4), Str("de"), Num(7)}), 3427);
  EXPECT_EQ(CallText(4, {Str("ab"), Str("cd")}), "ab+cd");
  EXPECT_EQ(CallText(5, {}), "");  // a null text reads as the empty string
  EXPECT_EQ(Call(6, {Num(1), Num(2), Num(3), Num(4), Num(5)}), 54321);
  std::vector<RValue> sixteen;
  double expected = 0;
  for (int i = 0; i < 16; ++i) {
    sixteen.push_back(Num(i + 0.5));
    expected += (i + 0.5) * (i + 1);
  }
  EXPECT_EQ(Call(7, sixteen), expected);
  EXPECT_EQ(CallText(8, {Num(1), Num(2), Num(3), Num(4), Num(5), Num(6), Num(7)}), "1 2 3 4 5 6 7");
  // The value signature takes any count, the values as they stand, and sets its own result.
  EXPECT_EQ(Call(9, {Num(5), Str("x"), Num(1)}), 305);
}

TEST_F(ExtensionCallTest, ArgumentsConvertToTheDeclaredKind) {
  Declare(Extension_AddPackage("TestExt"), kLibrary);
  Extension_BindLibraries();
  RValue yes{};
  RValue_FromBool(&yes, true);
  RValue big{};
  RValue_FromInt64(&big, int64_t(1) << 40);
  RValue undefined{};
  RValue_InitUndefined(&undefined);
  EXPECT_EQ(Call(1, {yes, big}), 1 + std::ldexp(1.0, 40));
  EXPECT_EQ(Call(1, {Str("5"), Num(2)}), 2);  // a string where a number is declared: 0
  EXPECT_EQ(Call(1, {undefined, Num(2)}), 2);
  EXPECT_EQ(Call(3, {Num(5)}), 1);  // a number where a string is declared: a null text
  EXPECT_EQ(Call(3, {undefined}), 1);
  EXPECT_EQ(Call(3, {Str("")}), 0);
  EXPECT_EQ(Call(1, {Num(1), Num(2), Num(3)}), 0);  // not the declared count: no call
}

TEST_F(ExtensionCallTest, BindingPassesOverTheMakersPackagesAndScriptFiles) {
  CExtensionPackage* makers = Extension_AddPackage("Makers");
  Extension_SetText(&makers->tag, "VexoGames");
  Declare(makers, kLibrary);
  CExtensionPackage* scripts = Extension_AddPackage("Scripts");
  CExtensionFile* file = ExtensionPackage_AddFile(scripts, "funcs.kslx");
  ExtensionFile_AddFunction(file, "in_script", "in_script", 0, nullptr, N)->id = 20;
  Extension_BindLibraries();
  EXPECT_EQ(Extension_IdCount(), 21);  // script files count toward the largest id
  for (int32_t n : {0, 10, 20}) {
    Result result;
    EXPECT_FALSE(
        Extension_CallById(nullptr, nullptr, FUNCTION_ID_EXTENSION_BASE + n, 0, nullptr, &result.v))
        << n;
  }
  EXPECT_EQ(output_.text, "");  // nothing was loaded or looked up
}

TEST_F(ExtensionCallTest, FailedBindingsAnswerZeroAndSayWhy) {
  Declare(Extension_AddPackage("TestExt"), kLibrary);
  Extension_BindLibraries();
  int32_t index = 0;
  EXPECT_EQ(Extension_DescribeId(12, &index), EXTENSION_CALL_LIBRARY);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(Call(12, {Num(1)}), 0);
  EXPECT_NE(output_.text.find("Could not find function \"kv_missing_symbol\" in \"" +
                              std::string(DLL_ProgramFolder()) + kLibrary +
                              "\" with argument types [0]."),
            std::string::npos)
      << output_.text;
}

TEST_F(ExtensionCallTest, ALibraryThatDoesNotLoadIsNamedOnceHoweverManyFunctionsItDeclares) {
  for (const char* symbol : {"kv_first", "kv_second", "kv_third"}) {
    EXPECT_EQ(DLL_Define("libkv_absent.so", symbol, 0, 0, nullptr, false), -1) << symbol;
  }
  const std::string line = "dlopen(\"" + std::string(DLL_ProgramFolder()) + "libkv_absent.so\") failed";
  const size_t first = output_.text.find(line);
  ASSERT_NE(first, std::string::npos) << output_.text;
  EXPECT_EQ(output_.text.find(line, first + 1), std::string::npos) << "one line\n" << output_.text;
  EXPECT_NE(output_.text.find("File doesn't exist. The functions it declares (\"kv_first\" first) do nothing.\n"),
            std::string::npos)
      << output_.text;
}

TEST_F(ExtensionCallTest, DefinitionLimits) {
  const int32_t numbers[17] = {};
  int32_t oneText[5] = {0, 0, 1, 0, 0};
  EXPECT_EQ(DLL_Define(kLibrary, "kv_sixteen", 0, 17, numbers, false), -1);
  EXPECT_EQ(DLL_Define(kLibrary, "kv_five", 0, 5, oneText, false), -1);
  EXPECT_EQ(
      debug_.text,
      "ERROR :: DLL_Define :: function kv_sixteen has too many parameters (limit 16) - has 17\n"
      "ERROR :: DLL_Define :: function kv_five has more than 4 parameters and they are not all "
      "numbers\n");
  EXPECT_EQ(output_.text, "");  // refused before the library was touched
  const int32_t first = DLL_Define(kLibrary, "kv_sixteen", 0, 16, numbers, false);
  EXPECT_GE(first, 0);
  EXPECT_EQ(DLL_Define(kLibrary, "kv_sixteen", 1, 2, numbers, true), first);  // reused, retyped
  bool resultIsString = false;
  int32_t count = 0;
  ASSERT_TRUE(DLL_GetSignature(first, &count, nullptr, &resultIsString));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(resultIsString);
}

TEST_F(ExtensionCallTest, SymbolNamesTriedAfterThePlainOne) {
  const int32_t twoNumbers[] = {0, 0};
  const int32_t numberAndText[] = {0, 1};
  char name[128];
  DLL_DecoratedName("f", 2, twoNumbers, name, sizeof name);
  EXPECT_STREQ(name, "_f@16");
  DLL_DecoratedName("f", 2, numberAndText, name, sizeof name);
  EXPECT_STREQ(name, "_f@12");
  DLL_DecoratedName("f", 0, nullptr, name, sizeof name);
  EXPECT_STREQ(name, "_f@0");
  DLL_ValueSignatureName("kv_values", name, sizeof name);
  EXPECT_STREQ(name, "_Z9kv_valuesR6RValueP9CInstanceS2_iPS_");
}

TEST_F(ExtensionCallTest, LibrariesLoadOnlyFromTheProgramsFolder) {
  // A copy in the save area, in the working folder, or named by a path is never loaded.
  const fs::path home =
      fs::temp_directory_path() /
      ("kv_ext_home_" +
       std::to_string(std::hash<std::string>{}(fs::read_symlink("/proc/self/exe").string())));
  fs::create_directories(home / "game");
  fs::copy_file(test_paths::ExtensionTestLibrary(), home / "game" / "libkv_planted.so",
                fs::copy_options::overwrite_existing);
  const std::string absolute = (home / "game" / "libkv_planted.so").string();
  const char* refused[] = {"libkv_planted.so",
                           absolute.c_str(),
                           "../tests/libkv_extension_test.so",
                           "sub/libkv_extension_test.so",
                           "..",
                           "."};
  for (const char* library : refused) {
    EXPECT_EQ(DLL_Define(library, "kv_zero", 0, 0, nullptr, false), -1) << library;
  }
  EXPECT_NE(output_.text.find("File doesn't exist."), std::string::npos) << output_.text;
  EXPECT_NE(output_.text.find("Refused to load \"" + absolute + "\""), std::string::npos);
  // A ".dll" name that does not load is tried as the variants, in the same folder.
  EXPECT_GE(DLL_Define("kv_extension_test.dll", "kv_zero", 0, 0, nullptr, false), 0);
  fs::remove_all(home);
}

TEST_F(ExtensionCallTest, CallbacksAreRegisteredOnlyForTheExactNameOfADeclaredLibrary) {
  const int32_t four[4] = {};
  // Not declared by the game: the entry is defined but not handed the runtime's routines.
  EXPECT_GE(DLL_Define(kLibrary, "RegisterCallbacks", 0, 4, four, false), 0);
  const int32_t count = DLL_Define(kLibrary, "kv_registrations", 0, 0, nullptr, false);
  Result result;
  DLL_Call(nullptr, nullptr, count, 0, nullptr, &result.v);
  EXPECT_EQ(RValue_ToReal(&result.v), 0);
  Declare(Extension_AddPackage("TestExt"), kLibrary);
  EXPECT_GE(DLL_Define(kLibrary, "RegisterCallbacks", 0, 4, four, false), 0);
  DLL_Call(nullptr, nullptr, count, 0, nullptr, &result.v);
  EXPECT_EQ(RValue_ToReal(&result.v), 1);
}

TEST_F(ExtensionCallTest, PreGraphicsCallGoesToTheFirstLibraryThatExists) {
  DLL_PreGraphicsInit("libkv_absent.so|libkv_absent_too.so", "PreGraphicsInitialisation", "x");
  EXPECT_EQ(debug_.text,
            "Failed to initialized extension, tried files: libkv_absent.so|libkv_absent_too.so.\n");
  DLL_PreGraphicsInit("libkv_absent.so||libkv_extension_test.so", "PreGraphicsInitialisation",
                      "-fast start");
  const int32_t seen = DLL_Define(kLibrary, "kv_pre_graphics", 0, 0, nullptr, true);
  Result result;
  DLL_Call(nullptr, nullptr, seen, 0, nullptr, &result.v);
  EXPECT_EQ(Text(result.v), "-fast start");
}

TEST_F(ExtensionCallTest, InitAndFinalFunctionsTheirPackageLacksAreRuntimeErrors) {
  CExtensionFile* file = Declare(Extension_AddPackage("TestExt"), kLibrary);
  Extension_SetText(&file->initFunction, "kv_init_state");
  Extension_SetText(&file->finalFunction, "no_such_final");
  CExtensionFile* later = ExtensionPackage_AddFile(Extension_PackageAt(0), "other.so");
  Extension_SetText(&later->initFunction, "no_such_init");
  Extension_BindLibraries();
  EXPECT_FALSE(Extension_Initialize());
  EXPECT_EQ(g_Errors, "Could not locate initialization function no_such_init\n");
  g_Errors.clear();
  EXPECT_FALSE(Extension_Finalize());
  EXPECT_EQ(g_Errors, "Could not locate finalization function no_such_final\n");
}

TEST_F(ExtensionCallTest, AFreedLibraryAnswersZero) {
  Declare(Extension_AddPackage("TestExt"), kLibrary);
  Extension_BindLibraries();
  EXPECT_EQ(Call(0, {}), 42);
  DLL_Free(kLibrary);
  EXPECT_EQ(Call(0, {}), 0);
}

}  // namespace
}  // namespace extension_test
