// Calls built-ins the way compiled code does: the name is resolved once through the registry and
// the handler runs through the call by id, with its argument count and name in force. Reports
// and debug-console lines are collected by the captures of BufferTestSupport.h.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BufferTestSupport.h"
#include "runtime/Files/Buffer/BufferBuiltins.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/HashBuiltins.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "tests/support/FileBytes.h"

// Argument values. The call releases them.
inline RValue Real(double number) {
  RValue value{};
  RValue_FromReal(&value, number);
  return value;
}
inline RValue Int32(int32_t number) {
  RValue value{};
  RValue_FromInt32(&value, number);
  return value;
}
inline RValue Int64(int64_t number) {
  RValue value{};
  RValue_FromInt64(&value, number);
  return value;
}
inline RValue Bool(bool truth) {
  RValue value{};
  RValue_FromBool(&value, truth ? 1 : 0);
  return value;
}
inline RValue Text(const char* text) {
  RValue value{};
  RValue_InitUndefined(&value);
  RValue_InitString(&value, text);
  return value;
}
inline RValue Undefined() {
  RValue value{};
  RValue_InitUndefined(&value);
  return value;
}
inline RValue ArrayOf(double element) {
  RValue value{};
  value.arr = Array_CreateEmpty();
  value.kind = KIND_ARRAY;
  value.flags = 0;
  value.arr->Grow(1);
  RValue_FromReal(value.arr->ElementAt(0), element);
  return value;
}

// A built-in's result, released with it.
class CallResult {
 public:
  CallResult() { RValue_InitUndefined(&value); }
  CallResult(CallResult&& other) noexcept : value(other.value) { RValue_InitUndefined(&other.value); }
  CallResult(const CallResult&) = delete;
  CallResult& operator=(const CallResult&) = delete;
  ~CallResult() { RValue_FreeIfRef(&value); }

  uint32_t Kind() const { return RValue_Kind(&value); }
  bool IsUndefined() const { return Kind() == KIND_UNDEFINED; }
  double Number() const { return RValue_ToReal(&value); }
  std::string String() const { return RValue_AsStringOrEmpty(&value); }

  RValue value{};
};

// The buffer and hash built-ins, registered once for the whole test program.
inline void EnsureBufferBuiltinsRegistered() {
  int32_t id = -1;
  if (!Function_FindByName("buffer_create", &id)) Buffer_RegisterBuiltins();
  if (!Function_FindByName("md5_string_utf8", &id)) {
    Function_Register("md5_string_unicode", HashBuiltin_Md5StringUnicode, 1);
    Function_Register("md5_string_utf8", HashBuiltin_Md5StringUtf8, 1);
    Function_Register("md5_file", HashBuiltin_Md5File, 1);
    Function_Register("sha1_string_unicode", HashBuiltin_Sha1StringUnicode, 1);
    Function_Register("sha1_string_utf8", HashBuiltin_Sha1StringUtf8, 1);
    Function_Register("sha1_file", HashBuiltin_Sha1File, 1);
  }
}

inline CallResult Call(const char* name, std::vector<RValue> args) {
  EnsureBufferBuiltinsRegistered();
  CallResult result;
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id)) << name << " is not registered";
  if (id >= 0) {
    KVC_CallBuiltinArray(nullptr, nullptr, &result.value, static_cast<int32_t>(args.size()), id,
                         args.data());
  }
  for (RValue& arg : args) RValue_FreeIfRef(&arg);
  return result;
}

// Every buffer test starts and ends with an empty table and collects the error reports.
class BufferBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureBufferBuiltinsRegistered();
    Buffer_DeleteAll();
  }
  void TearDown() override { Buffer_DeleteAll(); }

  // A new buffer through buffer_create; its index.
  int32_t Create(int32_t size, int32_t kind, int32_t alignment = 1) {
    return static_cast<int32_t>(Call("buffer_create", {Real(size), Real(kind), Real(alignment)}).Number());
  }
  // Puts raw bytes at the position (no alignment), as the starting state of a case.
  static void WriteBytes(int32_t buffer, const std::string& bytes) {
    Buffer_Get(buffer)->WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()), 1);
  }
  // The used bytes of a buffer.
  static std::string UsedBytes(int32_t index) {
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer || !buffer->Data()) return "";
    return std::string(reinterpret_cast<const char*>(buffer->Data()), buffer->UsedSize());
  }
  std::string Reports() const { return ErrorCapture::Reports(); }

  ErrorCapture errors_;
};

// File names of scripts resolve into a save area and a bundle of the test's own:
//   <root>/save    where writes go and reads look first
//   <root>/bundle  where reads look next
class BufferFilesTest : public BufferBuiltinsTest {
 protected:
  void SetUp() override {
    BufferBuiltinsTest::SetUp();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::weakly_canonical(std::filesystem::temp_directory_path()) /
            ("kv_buffer_builtins_" + std::string(test->test_suite_name()) + "_" + test->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "save");
    std::filesystem::create_directories(root_ / "bundle");
    LoadSave_OverrideSaveArea(Save("").c_str());
    LoadSave_OverrideBundleDirectory(Bundle("").c_str());
  }
  void TearDown() override {
    LoadSave_OverrideSaveArea(nullptr);
    LoadSave_OverrideBundleDirectory(nullptr);
    std::filesystem::remove_all(root_);
    BufferBuiltinsTest::TearDown();
  }

  // Full paths inside the two folders ("" is the folder itself, ending in "/").
  std::string Save(const std::string& name) const { return (root_ / "save").string() + "/" + name; }
  std::string Bundle(const std::string& name) const {
    return (root_ / "bundle").string() + "/" + name;
  }
  std::string Outside(const std::string& name) const { return root_.string() + "/" + name; }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    return test_files::ReadFile(path);
  }

 private:
  std::filesystem::path root_;
};
