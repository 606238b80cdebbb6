// external_define and external_call: only libraries that the game's extensions declare, loaded
// from the program's folder, with the declared signature; and calls checked against it.
#include <cmath>
#include <filesystem>
#include <system_error>

#include "runtime/Files/Function/MiscTestSupport.h"

namespace misc_test {

namespace {

constexpr const char* kLibrary = "libkv_misc_test_m.so";

// The C maths library of this system, copied beside the test program under a name of our own.
class ExternalCallTest : public MiscBuiltinsTest {
 protected:
  void SetUp() override {
    MiscBuiltinsTest::SetUp();
    CExtensionPackage* package = Extension_AddPackage("Maths");
    CExtensionFile* file = ExtensionPackage_AddFile(package, kLibrary);
    const int32_t number[] = {EXTENSION_TYPE_NUMBER};
    const int32_t text[] = {EXTENSION_TYPE_STRING};
    ExtensionFile_AddFunction(file, "maths_cos", "cos", 1, number, EXTENSION_TYPE_NUMBER);
    ExtensionFile_AddFunction(file, "maths_nan", "nan", 1, text, EXTENSION_TYPE_NUMBER);
    ExtensionFile_AddFunction(file, "maths_missing", "no_such_symbol", 0, nullptr,
                              EXTENSION_TYPE_NUMBER);
    ExtensionPackage_AddFile(Extension_AddPackage("Other"), "libdeclared_elsewhere.so");
  }
  void TearDown() override {
    if (!copied_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(copied_, ignored);
    }
    MiscBuiltinsTest::TearDown();
  }

  // Copies the maths library into the program's folder; false when this system has none.
  bool PlaceLibrary() {
    const char* candidates[] = {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                                "/lib/aarch64-linux-gnu/libm.so.6", "/usr/lib64/libm.so.6",
                                "/lib64/libm.so.6"};
    for (const char* path : candidates) {
      std::error_code error;
      if (!std::filesystem::exists(path, error)) continue;
      copied_ = std::filesystem::path(DLL_ProgramFolder()) / kLibrary;
      std::filesystem::copy_file(path, copied_, std::filesystem::copy_options::overwrite_existing,
                                 error);
      return !error;
    }
    return false;
  }

  static Value Define(const char* library, const char* symbol, int32_t resultType,
                      std::initializer_list<int32_t> types) {
    std::vector<Value> args = {String(library), String(symbol), Number(0), Number(resultType),
                               Number(static_cast<double>(types.size()))};
    for (int32_t type : types) args.push_back(Number(type));
    return CallVector("external_define", args);
  }
  static Value CallVector(const char* name, const std::vector<Value>& arguments) {
    std::vector<RValue> args;
    for (const Value& argument : arguments) args.push_back(argument.v);
    Value result;
    RValue_InitUndefined(&result.v);
    KVC_CallBuiltinArray(nullptr, nullptr, &result.v, static_cast<int32_t>(args.size()),
                         IdOf(name), args.data());
    return result;
  }

  std::filesystem::path copied_;
};

}  // namespace

TEST_F(ExternalCallTest, DefinitionsTheGameDoesNotDeclareAreRefused) {
  struct Case {
    const char* library;
    const char* symbol;
    int32_t resultType;
    std::vector<int32_t> types;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"/tmp/libkv_misc_test_m.so", "cos", 0, {0},
       "external_define() - library \"/tmp/libkv_misc_test_m.so\" refused: native libraries load "
       "only from the program's folder"},
      {"../libkv_misc_test_m.so", "cos", 0, {0}, nullptr},
      {"..", "cos", 0, {0}, nullptr},
      {"libundeclared.so", "cos", 0, {0},
       "external_define() - library \"libundeclared.so\" is not declared by the game's extensions"},
      {kLibrary, "sin", 0, {0},
       "external_define() - function \"sin\" is not declared for library \"libkv_misc_test_m.so\""},
      {kLibrary, "cos", 0, {0, 0},
       "external_define() - function \"cos\" is declared with 1 arguments, not 2"},
      {kLibrary, "cos", 0, {1},
       "external_define() - argument 0 of function \"cos\" is declared as a number"},
      {kLibrary, "cos", 1, {0},
       "external_define() - function \"cos\" is declared to return a number"},
  };
  for (const Case& c : cases) {
    errors.Clear();
    std::vector<Value> args = {String(c.library), String(c.symbol), Number(0),
                               Number(c.resultType), Number(static_cast<double>(c.types.size()))};
    for (int32_t type : c.types) args.push_back(Number(type));
    EXPECT_EQ(Real(CallVector("external_define", args)), -1) << c.library << " " << c.symbol;
    ASSERT_EQ(errors.Count(), 1u) << c.library << " " << c.symbol;
    if (c.message != nullptr) {
      EXPECT_EQ(errors.Last(), c.message);
    } else {
      EXPECT_NE(errors.Last().find("refused"), std::string::npos) << c.library;
    }
  }
}

TEST_F(ExternalCallTest, ArgumentListShapesAreChecked) {
  std::vector<Value> args = {String(kLibrary), String("cos"), Number(0), Number(0), Number(21)};
  for (int i = 0; i < 21; ++i) args.push_back(Number(0));
  CallVector("external_define", args);
  EXPECT_EQ(errors.Last(), "DLL functions can have at most 16 arguments");

  Define(kLibrary, "cos", 0, {0, 0, 1, 0, 0});
  EXPECT_EQ(errors.Last(), "DLL functions with more than 4 arguments cannot have string arguments");

  CallVector("external_define", {String(kLibrary), String("cos"), Number(0), Number(0), Number(2),
                                 Number(0)});
  EXPECT_EQ(errors.Last(), "Wrong number of arguments to external_define()");
  CallVector("external_define", {String(kLibrary)});
  EXPECT_EQ(errors.Last(), "Wrong number of arguments to external_define()");
}

TEST_F(ExternalCallTest, CallsOfUndefinedIds) {
  EXPECT_EQ(Real(CallVector("external_call", {Number(-1)})), -1);
  EXPECT_EQ(Real(CallVector("external_call", {Number(3), Number(1)})), 0);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(ExternalCallTest, DeclaredFunctionIsCalledWithItsSignature) {
  if (!PlaceLibrary()) GTEST_SKIP() << "no C maths library to copy";
  const Value cosine = Define(kLibrary, "cos", 0, {0});
  ASSERT_GE(Real(cosine), 0) << errors.Last();
  EXPECT_EQ(Real(CallVector("external_call", {cosine, Number(0)})), 1.0);
  EXPECT_EQ(Real(Define(kLibrary, "cos", 0, {0})), Real(cosine));  // the same record again

  const Value notANumber = Define(kLibrary, "nan", 0, {1});
  ASSERT_GE(Real(notANumber), 0) << errors.Last();
  EXPECT_TRUE(std::isnan(Real(CallVector("external_call", {notANumber, String("")}))));

  errors.Clear();
  EXPECT_EQ(Real(CallVector("external_call", {cosine, Number(0), Number(1)})), 0);
  EXPECT_EQ(errors.Last(), "external_call() - function 0 takes 1 arguments, 2 given");
  EXPECT_EQ(Real(CallVector("external_call", {cosine, String("0")})), 0);
  EXPECT_EQ(errors.Last(), "external_call() - argument 0 of function 0 must be a number");
  EXPECT_EQ(Real(CallVector("external_call", {notANumber, Number(1)})), 0);
  EXPECT_EQ(errors.Last(), "external_call() - argument 0 of function 1 must be a string");

  errors.Clear();
  EXPECT_EQ(Real(Define(kLibrary, "no_such_symbol", 0, {})), -1);
  EXPECT_EQ(errors.Last(), "Error defining an external function.");

  CallVector("external_free", {String(kLibrary)});
  EXPECT_EQ(Real(CallVector("external_call", {cosine, Number(0)})), 0);  // unloaded
}

}  // namespace misc_test
