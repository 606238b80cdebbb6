/*
 * Checks saving and loading buffers as files, called by name as scripts do. Save, Bundle and
 * Outside turn names into paths in the save area, in the bundle and outside both, so a test can
 * prepare or inspect the files behind a call. Saves write to the save area, and loads look there
 * first and then in the bundle. File failures appear on the debug console and not as script
 * errors, which is why the tests end by expecting Reports() to be empty.
 */
#include <gtest/gtest.h>

#include "BufferBuiltinsTestSupport.h"

namespace {

using BufferBuiltinsFilesTest = BufferFilesTest;

}  // namespace

TEST_F(BufferBuiltinsFilesTest, SaveThenLoadGivesBackTheSameBytes) {
  // With alignment 4 the u8 sits at 0, the u32 at 4 to 7 after three bytes of padding, and "end"
  // with its terminator at 8 to 11, which makes the 12 bytes expected below.
  const int32_t buffer = Create(4, buffer_grow, 4);
  Call("buffer_write", {Real(buffer), Real(buffer_u8), Real(1)});
  Call("buffer_write", {Real(buffer), Real(buffer_u32), Real(0xDEADBEEF)});
  Call("buffer_write", {Real(buffer), Real(buffer_string), Text("end")});
  const CallResult saved = Call("buffer_save", {Real(buffer), Text("slot/round.bin")});
  EXPECT_EQ(saved.Kind(), KIND_NUMBER);
  EXPECT_EQ(saved.Number(), 0);
  EXPECT_EQ(ReadFile(Save("slot/round.bin")), UsedBytes(buffer));  // into the save area
  EXPECT_EQ(ReadFile(Save("slot/round.bin")).size(), 12u);  // no header: exactly the used bytes

  const int32_t loaded = static_cast<int32_t>(Call("buffer_load", {Text("slot/round.bin")}).Number());
  ASSERT_NE(Buffer_Get(loaded), nullptr);
  EXPECT_EQ(UsedBytes(loaded), UsedBytes(buffer));
  // Kind and alignment are not stored in the file: a loaded buffer is a grow buffer with alignment
  // 1, although this one was saved with 4.
  EXPECT_EQ(Call("buffer_get_type", {Real(loaded)}).Number(), buffer_grow);
  EXPECT_EQ(Call("buffer_get_alignment", {Real(loaded)}).Number(), 1);
  EXPECT_EQ(Call("buffer_tell", {Real(loaded)}).Number(), 0);
  EXPECT_EQ(Call("buffer_read", {Real(loaded), Real(buffer_u8)}).Number(), 1);

  // A range of the used bytes; a buffer with nothing used writes an empty file.
  Call("buffer_save_ext", {Real(buffer), Text("part.bin"), Real(4), Real(4)});
  EXPECT_EQ(ReadFile(Save("part.bin")), "\xEF\xBE\xAD\xDE");
  // The second save to the same name replaces the four bytes written before, leaving none of them
  // behind.
  Call("buffer_save", {Real(Create(8, buffer_fixed)), Text("part.bin")});
  EXPECT_EQ(ReadFile(Save("part.bin")), "");
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsFilesTest, LoadReadsTheSaveAreaBeforeTheBundle) {
  WriteFile(Bundle("both.bin"), "bundle");
  WriteFile(Save("both.bin"), "save");
  WriteFile(Bundle("shipped.bin"), "shipped");
  // Both folders hold this name, and the copy in the save area wins.
  EXPECT_EQ(UsedBytes(static_cast<int32_t>(Call("buffer_load", {Text("both.bin")}).Number())), "save");
  EXPECT_EQ(UsedBytes(static_cast<int32_t>(Call("buffer_load", {Text("shipped.bin")}).Number())),
            "shipped");
}

TEST_F(BufferBuiltinsFilesTest, LoadIntoExistingBuffers) {
  WriteFile(Save("ten.bin"), "0123456789");
  struct Case {
    const char* what;
    int32_t size, kind;
    std::vector<RValue> (*tail)();  // the arguments after the buffer
    const char* builtin;
    std::string bytes;  // the used bytes afterwards
  };
  // A fixed buffer of 8 has room for two bytes from offset 6, "01", and none from offset 8. The
  // wrap buffer of 4 takes "012" from offset 3: "0" lands at 3, "1" at 0 and "2" at 1, giving
  // "12.0". The first expected text contains zero bytes, so it needs an explicit length, and its
  // literal is split to keep the digits out of the last "\0" escape.
  const Case cases[] = {
      {"ext into a grow buffer at 6", 4, buffer_grow,
       [] { return std::vector<RValue>{Text("ten.bin"), Real(6)}; }, "buffer_load_ext",
       std::string("\0\0\0\0\0\0" "0123456789", 16)},
      {"ext into a fixed buffer clips", 8, buffer_fixed,
       [] { return std::vector<RValue>{Text("ten.bin"), Real(6)}; }, "buffer_load_ext",
       "......01"},
      {"ext into a fixed buffer past its end", 8, buffer_fixed,
       [] { return std::vector<RValue>{Text("ten.bin"), Real(8)}; }, "buffer_load_ext",
       "........"},
      {"partial: 3 bytes from 5 at 1", 8, buffer_fixed,
       [] { return std::vector<RValue>{Text("ten.bin"), Real(5), Real(3), Real(1)}; },
       "buffer_load_partial", ".567...."},
      {"partial into a wrap buffer across its end", 4, buffer_wrap,
       [] { return std::vector<RValue>{Text("ten.bin"), Real(0), Real(3), Real(3)}; },
       "buffer_load_partial", "12.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t buffer = Create(c.size, c.kind);
    // Dots show which bytes a load left alone. The grow buffer is filled with zeros to match the
    // gap that opens before offset 6.
    const int fill = c.kind == buffer_grow ? 0 : '.';
    // Filling also marks the whole buffer as used, so UsedBytes shows every byte.
    Call("buffer_fill", {Real(buffer), Real(0), Real(buffer_u8), Real(fill), Real(-1)});
    std::vector<RValue> args{Real(buffer)};
    for (RValue& arg : c.tail()) args.push_back(arg);
    Call(c.builtin, std::move(args));
    EXPECT_EQ(UsedBytes(buffer), c.bytes);
    EXPECT_EQ(Call("buffer_tell", {Real(buffer)}).Number(), 0);  // loads never move the position
  }
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsFilesTest, MissingFilesAndUrlsLoadNothing) {
  DebugConsoleCapture console;
  EXPECT_EQ(Call("buffer_load", {Text("missing.bin")}).Number(), -1);
  EXPECT_EQ(console.text, "ERROR!!! :: Failed to open file: missing.bin for buffer_load()\n");
  EXPECT_EQ(Call("buffer_load", {Text("http://example.invalid/data.bin")}).Number(), -1);
  // Getting index 0 shows that no slot was taken, and the load below relies on this buffer having
  // that index.
  EXPECT_EQ(Create(4, buffer_fixed), 0);  // the failed loads took no slot

  Call("buffer_load_ext", {Real(0), Text("missing.bin"), Real(0)});
  // A missing file leaves an existing buffer as it was, with nothing used.
  EXPECT_EQ(Buffer_Get(0)->UsedSize(), 0);
  EXPECT_EQ(Reports(), "");
}

// A save that cannot be written says so on the console, naming the file and the reason; the
// results stay those scripts rely on, and an existing file is left whole.
TEST_F(BufferBuiltinsFilesTest, FailedSaveNamesTheFileAndTheReason) {
  const int32_t buffer = Create(4, buffer_grow);
  WriteBytes(buffer, "data");
  std::filesystem::create_directories(Save("taken.bin"));  // a folder where the file would go
  const std::string outside = Outside("outside.bin");
  struct Case {
    const char* builtin;
    std::string name;
    const char* reason;  // null: any reason the system gives
  };
  // Two kinds of failure are covered: a name refused before anything is written, with a fixed
  // reason, and a write that fails in the system, whose wording varies by platform.
  const Case cases[] = {
      {"buffer_save", outside, "the file name is not allowed"},
      {"buffer_save_ext", outside, "the file name is not allowed"},
      {"buffer_save", "taken.bin", nullptr},
      {"buffer_save_ext", "taken.bin", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.builtin) + " " + c.name);
    DebugConsoleCapture console;
    std::vector<RValue> args{Real(buffer), Text(c.name.c_str())};
    if (std::string(c.builtin) == "buffer_save_ext") {
      args.push_back(Real(0));
      args.push_back(Real(2));
    }
    const CallResult result = Call(c.builtin, std::move(args));
    const std::string line = "Failed to save buffer to file " + c.name + ": ";
    // Other output may come before the message, but nothing may follow it, as the rest of the text
    // is taken as the reason.
    const size_t at = console.text.find(line);
    ASSERT_NE(at, std::string::npos) << console.text;
    const std::string reason = console.text.substr(at + line.size());
    if (c.reason) {
      EXPECT_EQ(reason, std::string(c.reason) + "\n");
    } else {
      // More than one character means there is some text besides the line break.
      EXPECT_GT(reason.size(), 1u);
    }
    // buffer_save returns 0 here just as it does on success, so only the console tells a script's
    // author of the failure.
    if (std::string(c.builtin) == "buffer_save") {
      EXPECT_EQ(result.Number(), 0);
    } else {
      EXPECT_TRUE(result.IsUndefined());
    }
  }
  // No file may appear at the refused path, and the folder in the way must still be a folder.
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_TRUE(std::filesystem::is_directory(Save("taken.bin")));
  EXPECT_EQ(Reports(), "");
}
