/*
 * Checks the Base64 encoder and decoder against known pairs, damaged or unpadded text, buffers
 * that are too small, and random round trips. The helpers Encode and Decode fill the output with
 * '#' before the call, so a test can see which bytes were written. Error reports are collected in
 * one string through a handler that the fixture installs before each test and removes afterwards.
 * Tests of valid input also require that string to stay empty.
 */
#include "runtime/Files/Base/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"

namespace {

// Global because the error handler is a plain function pointer and cannot carry a reference to the
// fixture.
std::string g_reported;
void CaptureReport(const char* text) { g_reported += text; }

class Base64Test : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reported.clear();
    Error_SetHandler(CaptureReport);
  }
  void TearDown() override { Error_SetHandler(nullptr); }
};

// Encodes into an exactly sized heap block, so a write past size is caught by the sanitizer.
std::string Encode(const std::string& bytes, int32_t size) {
  std::unique_ptr<char[]> out(new char[size > 0 ? size : 1]);
  // The fill tells "wrote an empty text" from "wrote nothing": an untouched buffer would come back
  // as '#' characters. A size of 0 still gets one byte, so the pointer is valid while the encoder
  // is told 0.
  std::memset(out.get(), '#', size > 0 ? size : 1);
  Base64_Encode(bytes.data(), static_cast<int32_t>(bytes.size()), out.get(), size);
  return size > 0 ? std::string(out.get(), strnlen(out.get(), size)) : "";
}

std::string Decode(const char* text, int32_t size, bool terminate) {
  std::vector<char> out(size > 0 ? size : 1, '#');
  Base64_Decode(text, size, out.data(), terminate);
  // Returns the full size, with the untouched '#' and any terminator, so the tests see exactly
  // where writing stopped.
  return std::string(out.data(), size > 0 ? size : 0);
}

const struct {
  const char* bytes;
  const char* text;
} kVectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                {"foobar", "Zm9vYmFy"}, {"Man", "TWFu"}, {"Ma", "TWE="},
                {"M", "TQ=="}};

TEST_F(Base64Test, StandardVectors) {
  for (const auto& v : kVectors) {
    std::string text = v.text;
    // The extra byte is for the terminator, the smallest buffer that fits the text.
    EXPECT_EQ(Encode(v.bytes, static_cast<int32_t>(text.size()) + 1), text);
    EXPECT_EQ(Base64_DecodedLength(v.text), static_cast<int32_t>(std::strlen(v.bytes))) << v.text;
    std::string decoded = Decode(v.text, 16, true);
    EXPECT_STREQ(decoded.c_str(), v.bytes);
  }
  EXPECT_TRUE(g_reported.empty());
}

TEST_F(Base64Test, DecodedLengthOfPaddedTexts) {
  EXPECT_EQ(Base64_DecodedLength("QUJD"), 3);
  EXPECT_EQ(Base64_DecodedLength("QUI="), 2);
  EXPECT_EQ(Base64_DecodedLength("QQ=="), 1);
  EXPECT_EQ(Base64_DecodedLength(""), 0);
  EXPECT_EQ(Base64_DecodedLength(nullptr), 0);
  EXPECT_EQ(Base64_DecodedLength("QUJDR"), 3);  // a lone last character gives no byte
}

TEST_F(Base64Test, DecodeStopsAtTheFirstRefusedCharacter) {
  EXPECT_EQ(Decode("TWFu!TWFu", 8, false).substr(0, 4), "Man#");
  EXPECT_EQ(Decode("TWE=TWFu", 8, false).substr(0, 3), "Ma#");
  // Two characters carry 12 bits, enough for one whole byte, even without padding. A single "T"
  // has only 6 bits and gives none, so just the terminator is written.
  EXPECT_EQ(Decode("TQ", 4, false), std::string("M###"));
  EXPECT_EQ(Decode("T", 4, true), std::string("\0###", 4));
}

TEST_F(Base64Test, DecodeWritesOnlyWhatFits) {
  // The terminator counts against the size: 4 bytes hold "foo" and a zero, or "foob" without one.
  // At size 1 only the terminator fits, and at size 0 nothing is written.
  EXPECT_EQ(Decode("Zm9vYmFy", 4, true), std::string("foo\0", 4));
  EXPECT_EQ(Decode("Zm9vYmFy", 4, false), "foob");
  EXPECT_EQ(Decode("Zm9vYmFy", 1, true), std::string("\0", 1));
  EXPECT_EQ(Decode("Zm9vYmFy", 0, true), "");
}

TEST_F(Base64Test, EncodeIntoTooSmallBufferReportsAndWritesNothingPastIt) {
  // "foobar" needs 8 characters and the terminator.
  EXPECT_EQ(Encode("foobar", 8), "");
  EXPECT_EQ(g_reported,
            "base64_encode:: error too small a buffer passed in to base64_encode, encoded size 8, "
            "buffer size 8\n");
  g_reported.clear();
  Encode("foobar", 3);
  EXPECT_NE(g_reported.find("encoded size 8, buffer size 3"), std::string::npos);
  g_reported.clear();
  Encode("foobar", 0);
  EXPECT_FALSE(g_reported.empty());
  g_reported.clear();
  // Empty input needs only the terminator, so one byte is enough and nothing is reported.
  EXPECT_EQ(Encode("", 1), "");
  EXPECT_TRUE(g_reported.empty());
}

TEST_F(Base64Test, RandomBytesRoundTrip) {
  // A fixed seed keeps a failure repeatable.
  std::mt19937 rng(3);
  for (int length = 0; length <= 70; ++length) {
    std::string bytes(length, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    // Every started group of three bytes takes four characters: length 4 gives 4 x (6 / 3) = 8.
    int32_t encodedSize = 4 * ((length + 2) / 3);
    std::string text = Encode(bytes, encodedSize + 1);
    ASSERT_EQ(static_cast<int32_t>(text.size()), encodedSize);
    ASSERT_EQ(Base64_DecodedLength(text.c_str()), length) << text;
    // The buffer has exactly the decoded length, so no terminator is asked for. The bytes may
    // include zeros, which is why whole strings are compared.
    ASSERT_EQ(Decode(text.c_str(), length, false), bytes) << text;
  }
  EXPECT_TRUE(g_reported.empty());
}

}  // namespace
