// Fixture for the file-layer tests: a sandbox in a fresh temporary folder with
//   <root>/bundle   the data file's folder, the working directory and the current directory
//   <root>/save     the save area
//   <root>/outside  a folder that belongs to neither
// Console lines and error reports are captured; the grants, the sandbox switch and the current
// directory are put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/IO/FileAccessList.h"
#include "runtime/Files/IO/FileHandles.h"
#include "runtime/Files/IO/FunctionFile.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/IO/LoadSavePaths.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/support/FileBytes.h"

namespace io_test {

namespace fs = std::filesystem;
using value_test::Value;

// Takes the place of the debug console and appends each message to one string, so Has can find a
// part that spans several calls. Tests clear the text before the step whose output they check.
struct CaptureConsole : tagIConsole {
  void Output(const char* format, ...) override {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 4095 characters and still terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    text += buffer;
  }
  bool Has(const std::string& part) const { return text.find(part) != std::string::npos; }
  std::string text;
};

class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The temporary folder may itself be a symbolic link; resolving it first keeps the paths built
    // here comparable with resolved ones. Suite and test name keep the folders of different tests
    // apart.
    root_ = fs::weakly_canonical(fs::temp_directory_path()) /
            (std::string("kv_io_") + info->test_suite_name() + "_" + info->name());
    // An aborted run may have left its folder behind, and the tests rely on starting with empty
    // ones.
    fs::remove_all(root_);
    for (const char* folder : {"bundle", "save", "outside"}) fs::create_directories(root_ / folder);
    savedCurrent_ = fs::current_path();
    fs::current_path(root_ / "bundle");
    LoadSave_OverrideSaveArea(Save("").c_str());
    LoadSave_OverrideBundleDirectory(Bundle("").c_str());
    // Takes the path of the data file and uses its folder; the file itself is not created.
    LoadSave_SetWorkingDirectory(Bundle("data.kvd").c_str());
    g_Options.SandboxOff = false;
    savedDebug_ = g_DebugConsole;
    g_DebugConsole = &debug;
  }

  void TearDown() override {
    // The console is a member of this fixture, so the global pointer must let go of it before the
    // fixture is destroyed.
    g_DebugConsole = savedDebug_;
    g_Options.SandboxOff = false;
    FileAccessList_Clear(&g_FileReadGrants);
    FileAccessList_Clear(&g_FileWriteGrants);
    LoadSave_OverrideSaveArea(nullptr);
    LoadSave_OverrideBundleDirectory(nullptr);
    LoadSave_SetWorkingDirectory(nullptr);
    // Leaves the bundle folder before it is deleted, so the process does not stay in a directory
    // that no longer exists.
    fs::current_path(savedCurrent_);
    fs::remove_all(root_);
  }

  // Paths inside the three folders ("" is the folder itself, ending in "/").
  std::string Bundle(const std::string& name) const { return In("bundle", name); }
  std::string Save(const std::string& name) const { return In("save", name); }
  std::string Outside(const std::string& name) const { return In("outside", name); }
  std::string Root() const { return root_.string(); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are in the file on
    // return. Binary mode keeps line endings as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    return test_files::ReadFile(path);
  }
  // Does not follow links: a link whose target is missing still counts as existing.
  static bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

  static std::string ResolveWrite(const char* name, int32_t capacity = 4096) {
    // Filled with 'x' so that an empty result shows that the resolver wrote the terminator itself.
    // A small capacity lets a test look at the limit.
    std::vector<char> out(size_t(capacity), 'x');
    LoadSave_ResolveWritePath(out.data(), capacity, name);
    return out.data();
  }
  static std::string ResolveRead(const char* name) {
    char out[4096];
    LoadSave_ResolveReadPath(out, sizeof out, name);
    return out;
  }

  CaptureConsole debug;
  value_test::ErrorCapture errors;

 private:
  std::string In(const char* folder, const std::string& name) const {
    // Joined as text because the path operator would drop the root for a name that starts with
    // "/". An empty name leaves the trailing slash.
    return (root_ / folder).string() + "/" + name;
  }

  fs::path root_;
  fs::path savedCurrent_;
  tagIConsole* savedDebug_ = nullptr;
};

inline std::string Text(const RValue* value) {
  // The marker keeps a number or undefined result from passing as an empty string.
  if (RValue_Kind(value) != KIND_STRING) return "<not a string>";
  return RValue_AsStringOrEmpty(value);
}
inline std::string Text(const Value& value) { return Text(&value.v); }
inline double Real(const Value& value) { return RValue_AsReal(&value.v); }
inline bool Bool(const Value& value) { return RValue_AsBool(&value.v); }

// The file group registered on an empty registry, with calls by name.
class FileBuiltinTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // The registry is global, so entries left by another test go before the file group is added.
    Function_FreeAll();
    FunctionFile_Register();
    FunctionFile_RegisterTail();
  }
  void TearDown() override {
    // Open handles are reset while the sandbox folders still exist; the base class deletes them
    // last.
    FileHandles_Reset();
    Function_FreeAll();
    SandboxTest::TearDown();
  }

  // Finds the handler by name and runs it directly, without a script. An unknown name fails the
  // test and gives undefined, so the caller can continue.
  Value Call(const char* name, std::initializer_list<Value> arguments = {}) {
    int32_t id = -1;
    Value result;
    RValue_InitUndefined(&result.v);
    if (!Function_FindByName(name, &id)) {
      ADD_FAILURE() << "no built-in " << name;
      return result;
    }
    BuiltinFunctionHandler handler = nullptr;
    Function_GetEntry(id, nullptr, &handler, nullptr);
    std::vector<Value> args(arguments);
    // One spare element keeps the pointer non-null when there are no arguments.
    std::vector<RValue> raw(args.size() + 1);
    // The handler reads the raw array, while args keeps the values alive until the call is over.
    for (size_t i = 0; i < args.size(); ++i) raw[i] = args[i].v;
    // Must be in place before the handler runs and last until it returns; it carries the name and
    // argument count of the call.
    BuiltinCallScope scope(name, int32_t(args.size()));
    handler(&result.v, nullptr, nullptr, int32_t(args.size()), raw.data());
    return result;
  }
};

inline Value S(const char* text) { return value_test::String(text); }
inline Value S(const std::string& text) { return value_test::String(text.c_str()); }
inline Value N(double number) { return value_test::Number(number); }

}  // namespace io_test
