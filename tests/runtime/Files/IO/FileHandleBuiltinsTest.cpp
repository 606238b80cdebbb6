/*
 * Exercises the script functions for text and binary files by name through Call and compares their
 * results with the files on disk. Writes go to the save area; reads look there first and then in
 * the bundle. Text and binary files have separate handle tables, each giving out 1 to 31, and an
 * open that fails returns -1 and takes no handle. Misuse shows up either as a script error in
 * `errors` or as a line in `debug`. Written content is checked after the close, or after
 * File_Shutdown for files left open.
 */
#include "IOTestSupport.h"

namespace io_test {
namespace {

class TextFileTest : public FileBuiltinTest {};
class BinaryFileTest : public FileBuiltinTest {};

// A lone \n becomes \r\n, while a \r\n already in the text stays as it is and gains no second \r.
// A real number is followed by one space, so that the next number written stays apart from it.
TEST_F(TextFileTest, WrittenTextGetsCrLfLineEndsAndNumbersASpace) {
  Value file = Call("file_text_open_write", {S("out/notes.txt")});
  ASSERT_GE(Real(file), 1);
  Call("file_text_write_string", {file, S("a\nb")});
  Call("file_text_writeln", {file});
  Call("file_text_write_string", {file, S("kept\r\n")});
  Call("file_text_write_real", {file, N(1.5)});
  EXPECT_FALSE(Exists(Save("out/notes.txt")));  // the file reaches the disk at its close
  Call("file_text_close", {file});
  EXPECT_EQ(ReadFile(Save("out/notes.txt")), "a\r\nb\r\nkept\r\n1.5 ");
}

TEST_F(TextFileTest, ReadStringStopsBeforeTheLineEndAndReadlnTakesIt) {
  WriteFile(Bundle("lines.txt"), "abc\r\ndef");
  Value file = Call("file_text_open_read", {S("lines.txt")});
  ASSERT_GE(Real(file), 1);
  EXPECT_EQ(Text(Call("file_text_read_string", {file})), "abc");
  EXPECT_TRUE(Bool(Call("file_text_eoln", {file})));
  // At a line end the read returns empty text and does not move on; only file_text_readln gets
  // past it. A loop that calls read_string alone would never reach "def".
  EXPECT_EQ(Text(Call("file_text_read_string", {file})), "");
  EXPECT_EQ(Text(Call("file_text_readln", {file})), "\r\n");
  EXPECT_EQ(Text(Call("file_text_read_string", {file})), "def");
  EXPECT_TRUE(Bool(Call("file_text_eof", {file})));
  // At the end of the file readln returns empty text and raises nothing.
  EXPECT_EQ(Text(Call("file_text_readln", {file})), "");
  Call("file_text_close", {file});
}

// Each line as its text, whichever way the reader makes it: 0xFF bytes are left out, an empty
// line reads as the empty text, the line end stays with the line.
TEST_F(TextFileTest, ReadStringLeavesOutFfBytesAndReadsEmptyAndShortLines) {
  // The literal is split because b is a hex digit: "\xFFb" would be read as one longer escape.
  WriteFile(Bundle("marks.txt"), "a\xFF" "b\xFF\n\nx\nlong line\n");
  Value file = Call("file_text_open_read", {S("marks.txt")});
  ASSERT_GE(Real(file), 1);
  for (const char* line : {"ab", "", "x", "long line"}) {
    EXPECT_EQ(Text(Call("file_text_read_string", {file})), line);
    EXPECT_EQ(Text(Call("file_text_readln", {file})), "\n") << line;
  }
  EXPECT_TRUE(Bool(Call("file_text_eof", {file})));
  EXPECT_EQ(Text(Call("file_text_read_string", {file})), "");
  Call("file_text_close", {file});
}

TEST_F(TextFileTest, NumbersAreReadOneAfterAnother) {
  // Reading a number skips the white space before it, line ends included, so -0.5e1 on the second
  // line is found without a readln and gives -5.
  Value file = Call("file_text_open_from_string", {S("12 34\n-0.5e1 x")});
  EXPECT_EQ(Real(Call("file_text_read_real", {file})), 12);
  EXPECT_EQ(Real(Call("file_text_read_real", {file})), 34);
  EXPECT_EQ(Real(Call("file_text_read_real", {file})), -5);
  EXPECT_EQ(Real(Call("file_text_read_real", {file})), 0);  // nothing parses
  // The failed read returned 0 and went past the space but left the x, so the text can still be
  // read.
  EXPECT_EQ(Text(Call("file_text_read_string", {file})), "x");
  Call("file_text_close", {file});
}

TEST_F(TextFileTest, TheUtf8SignatureIsSkippedInTextModeOnly) {
  WriteFile(Bundle("bom.txt"), "\xEF\xBB\xBFhi");
  Value text = Call("file_text_open_read", {S("bom.txt")});
  EXPECT_EQ(Text(Call("file_text_read_string", {text})), "hi");
  Value binary = Call("file_bin_open", {S("bom.txt"), N(0)});
  // Three signature bytes and "hi" make 5: binary mode counts and returns the signature like other
  // bytes.
  EXPECT_EQ(Real(Call("file_bin_size", {binary})), 5);
  EXPECT_EQ(Real(Call("file_bin_read_byte", {binary})), 0xEF);
}

TEST_F(TextFileTest, ASaveAreaFileIsReadBeforeTheBundlesAndAMissingOneFails) {
  WriteFile(Bundle("both.txt"), "bundle");
  WriteFile(Save("both.txt"), "save");
  // The same name exists in both places with different content, so the text shows which one was
  // opened.
  Value file = Call("file_text_open_read", {S("both.txt")});
  EXPECT_EQ(Text(Call("file_text_read_string", {file})), "save");
  EXPECT_EQ(Real(Call("file_text_open_read", {S("missing.txt")})), -1);
  EXPECT_TRUE(debug.Has("ERROR!!! :: Failed to open file: missing.txt\n"));
}

TEST_F(TextFileTest, AppendCopiesABundleFileIntoTheSaveAreaFirst) {
  WriteFile(Bundle("log.txt"), "old\r\n");
  Value file = Call("file_text_open_append", {S("log.txt")});
  ASSERT_GE(Real(file), 1);
  Call("file_text_write_string", {file, S("new")});
  Call("file_text_close", {file});
  EXPECT_EQ(ReadFile(Save("log.txt")), "old\r\nnew");
  // The bundle's file stays unchanged; the old content and the new text meet only in the save
  // area's copy.
  EXPECT_EQ(ReadFile(Bundle("log.txt")), "old\r\n");
}

TEST_F(TextFileTest, AWriteTheSandboxRefusesFailsAtOpen) {
  for (const char* open : {"file_text_open_write", "file_text_open_append"}) {
    // Cleared on each round, so that the message of the first function cannot satisfy the check
    // for the second.
    debug.text.clear();
    EXPECT_EQ(Real(Call(open, {S(Outside("x.txt"))})), -1) << open;
    EXPECT_TRUE(debug.Has("ERROR!!! :: Failed to open file: ")) << open;
  }
  // Modes 1 and 2 both open for writing, so both are refused outside the save area.
  for (double mode : {1.0, 2.0}) {
    EXPECT_EQ(Real(Call("file_bin_open", {S(Outside("x.bin")), N(mode)})), -1);
  }
  EXPECT_TRUE(debug.Has("Error opening binary file "));
  // The lowest free entry is still 1, in the text table here and in the binary table below.
  EXPECT_EQ(FileHandles_FreeText(), 1);  // no handle was taken
  EXPECT_EQ(FileHandles_FreeBinary(), 1);
}

TEST_F(TextFileTest, TheThirtySecondOpenFileIsRefused) {
  // Handles are given out in rising order from 1, which needs an empty table at the start of the
  // test.
  for (int i = 1; i <= 31; ++i) {
    EXPECT_EQ(Real(Call("file_text_open_from_string", {S("x")})), i);
  }
  EXPECT_EQ(Real(Call("file_text_open_from_string", {S("x")})), -1);
  EXPECT_EQ(errors.Last(), "Cannot open another file (maximum exceeded).");
  Call("file_text_close", {N(7)});
  // The lowest free entry is used again: after closing 7, the next open gets 7 and not a new
  // number.
  EXPECT_EQ(Real(Call("file_text_open_from_string", {S("y")})), 7);
}

TEST_F(TextFileTest, MisusedHandlesRaiseTheirErrors) {
  Value reading = Call("file_text_open_from_string", {S("x")});
  Value writing = Call("file_text_open_write", {S("w.txt")});
  struct Case {
    const char* function;
    Value handle;
    const char* error;
  };
  // For close, 0 and 32 lie just outside the valid range of 1 to 31 and raise an error. For
  // reading, an unused handle inside the range, such as 9, raises one too.
  const Case cases[] = {
      {"file_text_read_string", writing, "File is not opened for reading."},
      {"file_text_eof", N(9), "File is not opened for reading."},
      {"file_text_writeln", reading, "File not opened for writing."},
      {"file_text_close", N(0), "Trying to close text file that has not been opened."},
      {"file_text_close", N(32), "Trying to close text file that has not been opened."},
  };
  for (const Case& c : cases) {
    errors.Clear();
    Call(c.function, {c.handle});
    EXPECT_EQ(errors.Last(), c.error) << c.function;
  }
  errors.Clear();
  Call("file_text_close", {N(9)});  // a free entry inside the range: nothing happens
  EXPECT_EQ(errors.Count(), 0u);
  debug.text.clear();
  // A number as the text is reported on the debug console and as -1, not as a script error.
  EXPECT_EQ(Real(Call("file_text_open_from_string", {N(3)})), -1);
  EXPECT_TRUE(debug.Has("ERROR!!! :: wrong type for filename\n"));
}

TEST_F(TextFileTest, FilesStillOpenAtExitAreWritten) {
  Value text = Call("file_text_open_write", {S("t.txt")});
  Call("file_text_write_string", {text, S("text")});
  Value binary = Call("file_bin_open", {S("b.bin"), N(1)});
  // Only the low byte is written: 0x141 becomes 0x41, which is 'A'.
  Call("file_bin_write_byte", {binary, N(0x141)});
  // Stands for the exit of the program: it writes and closes what is open and frees the handles.
  File_Shutdown();
  EXPECT_EQ(ReadFile(Save("t.txt")), "text");
  EXPECT_EQ(ReadFile(Save("b.bin")), "A");
  EXPECT_EQ(FileHandles_FreeText(), 1);
}

TEST_F(BinaryFileTest, BytesAreWrittenAtThePositionAndReadBack) {
  Value file = Call("file_bin_open", {S("data.bin"), N(1)});
  ASSERT_GE(Real(file), 1);
  // 260 is 0x104, so its low byte 4 is stored.
  for (double byte : {1.0, 2.0, 3.0, 260.0}) Call("file_bin_write_byte", {file, N(byte)});
  Call("file_bin_seek", {file, N(1)});
  Call("file_bin_write_byte", {file, N(9)});
  // The seek went to 1 and the write moved on by one byte. It replaced the 2 and inserted nothing,
  // so the size stays 4.
  EXPECT_EQ(Real(Call("file_bin_position", {file})), 2);
  EXPECT_EQ(Real(Call("file_bin_size", {file})), 4);
  Call("file_bin_close", {file});
  EXPECT_EQ(ReadFile(Save("data.bin")), std::string("\x01\x09\x03\x04", 4));

  Value reader = Call("file_bin_open", {S("data.bin"), N(0)});
  Call("file_bin_write_byte", {reader, N(7)});  // mode 0 writes nothing
  // Still the first byte: the ignored write did not move the position either.
  EXPECT_EQ(Real(Call("file_bin_read_byte", {reader})), 1);
  // Position 4 is the end of the four bytes. Seeking there is allowed; it is the read that raises
  // the error and returns 0.
  Call("file_bin_seek", {reader, N(4)});
  errors.Clear();
  EXPECT_EQ(Real(Call("file_bin_read_byte", {reader})), 0);
  EXPECT_EQ(errors.Last(), "Error reading byte.");
  Call("file_bin_close", {reader});
  EXPECT_EQ(ReadFile(Save("data.bin")), std::string("\x01\x09\x03\x04", 4));
}

TEST_F(BinaryFileTest, ReadWriteModeKeepsTheContentAndRewriteEmptiesIt) {
  WriteFile(Save("keep.bin"), "content");
  // Mode 2 reads and writes without emptying the file, so closing it unchanged leaves the content
  // as it was.
  Value file = Call("file_bin_open", {S("keep.bin"), N(2)});
  EXPECT_EQ(Real(Call("file_bin_read_byte", {file})), 'c');
  Call("file_bin_close", {file});
  EXPECT_EQ(ReadFile(Save("keep.bin")), "content");

  file = Call("file_bin_open", {S("keep.bin"), N(2)});
  Call("file_bin_rewrite", {file});
  EXPECT_EQ(Real(Call("file_bin_size", {file})), 0);
  // After the rewrite the position is at the start, so the file holds just this byte.
  Call("file_bin_write_byte", {file, N('z')});
  Call("file_bin_close", {file});
  EXPECT_EQ(ReadFile(Save("keep.bin")), "z");
}

TEST_F(BinaryFileTest, TheThirtySecondFileAndUnopenedHandlesAreRefused) {
  WriteFile(Save("f.bin"), "f");
  // One file may be open many times; the limit counts handles, not names.
  for (int i = 1; i <= 31; ++i) EXPECT_EQ(Real(Call("file_bin_open", {S("f.bin"), N(0)})), i);
  EXPECT_EQ(Real(Call("file_bin_open", {S("f.bin"), N(0)})), -1);
  EXPECT_EQ(errors.Last(), "Cannot open another file (maximum exceeded).");
  const std::pair<const char*, const char*> cases[] = {
      {"file_bin_close", "Trying to close unopened file."},
      {"file_bin_rewrite", "Trying to rewrite unopened file."},
      {"file_bin_size", "File is not opened."},
      {"file_bin_read_byte", "File is not opened."},
  };
  for (const auto& [function, error] : cases) {
    errors.Clear();
    Call(function, {N(32)});
    EXPECT_EQ(errors.Last(), error) << function;
  }
  EXPECT_EQ(Real(Call("file_bin_open", {S("missing.bin"), N(0)})), -1);
}

}  // namespace
}  // namespace io_test
