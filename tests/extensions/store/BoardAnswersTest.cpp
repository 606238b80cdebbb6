// The store's online texts: which service addresses it talks to, the friend codes it reads from
// the options, the display name it registers, and the answers it takes or refuses whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/store/BoardAnswers.h"

namespace store {
namespace {

TEST(BoardAnswers, OnlyHttpsOrThisMachinesHttpCarriesTheToken) {
  const std::pair<const char*, bool> urls[] = {
      {"https://board.example.org", true},   {"https://board.example.org:8443/base", true},
      {"http://127.0.0.1:8650", true},       {"http://localhost", true},
      {"http://[::1]:8650/", true},          {"http://board.example.org", false},
      {"http://127.0.0.1.example.org", false}, {"http://localhost@example.org", false},
      {"ftp://127.0.0.1", false},            {"https://", false},
      {"", false},                           {"file:///etc/passwd", false},
  };
  for (const auto& [url, safe] : urls) EXPECT_EQ(SafeServiceUrl(url), safe) << url;
}

TEST(BoardAnswers, FriendCodesAreReadAsTypedAndTheRestLeftOut) {
  // Spaces and commas both separate codes. K3PAQQ2M gains its hyphen after the fourth character,
  // 7WTJ-Y8WNX is dropped for its extra character rather than cut to a valid code, and AAAA-AAA0
  // falls out because of its 0.
  EXPECT_EQ(FriendCodes("7wtj-y8wn, K3PAQQ2M  bad  7WTJ-Y8WNX,AAAA-AAA0"),
            (std::vector<std::string>{"7WTJ-Y8WN", "K3PA-QQ2M"}));
  EXPECT_TRUE(FriendCodes("").empty());
  std::string many;
  // The same code 150 times also shows that repeats are not merged: they count towards the limit
  // of 100.
  for (int i = 0; i < 150; ++i) many += "AAAA-AAAA ";
  EXPECT_EQ(FriendCodes(many).size(), 100u) << "as many as the service takes";
}

TEST(BoardAnswers, TheDisplayNameIsOneTheServiceTakes) {
  // The length limit counts characters, not bytes: sixteen two-byte letters are kept, 32 bytes in
  // all. The control-character literal is split because b and c are hex digits and would otherwise
  // be read as part of the escapes.
  const std::pair<const char*, const char*> names[] = {
      {"Wren", "Wren"},
      {"  Wren  ", "Wren"},
      {"", "Player"},
      {"   ", "Player"},
      {"a\x01" "b\x7f" "c", "abc"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
  };
  for (const auto& [typed, kept] : names) EXPECT_EQ(DisplayName(typed), kept) << typed;
}

TEST(BoardAnswers, RowsAreTakenWholeOrRefused) {
  const auto rows = ParseRows(
      R"({"rows":[{"rank":1,"name":"Ann","score":309990,"time":5},{"rank":2,"name":"a\u0007b","score":0,"time":6}],"total":2})");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[1].name, "ab") << "control characters dropped";
  EXPECT_EQ(EntriesText(*rows),
            R"({"entries":[{"name":"Ann","rank":1,"score":309990},{"name":"ab","rank":2,"score":0}]})");
  // Most of these miss being valid by one detail, such as a rank below 1 or text after the closing
  // brace. 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold exactly.
  const char* refused[] = {
      "",
      "not json",
      R"({"rows":{}})",
      R"({"rows":[{"rank":0,"name":"A","score":1}]})",
      R"({"rows":[{"rank":1,"name":"A","score":-1}]})",
      R"({"rows":[{"rank":1,"name":"A","score":1.5}]})",
      R"({"rows":[{"rank":1,"name":5,"score":1}]})",
      R"({"rows":[{"rank":1,"score":1}]})",
      R"({"rows":[1]})",
      R"({"rows":[]} trailing)",
      R"({"rows":[{"rank":1,"name":"A","score":9007199254740993}]})",
      R"({"rows":[[[[[[[[[[]]]]]]]]]]})",
  };
  for (const char* body : refused) EXPECT_FALSE(ParseRows(body)) << body;
  std::string many = R"({"rows":[)";
  // Each row is valid by itself, so only their number, 101, can cause the refusal.
  for (int i = 1; i <= 101; ++i) many += (i > 1 ? "," : "") + std::string(R"({"rank":)") + std::to_string(i) + R"(,"name":"x","score":1})";
  EXPECT_FALSE(ParseRows(many + "]}")) << "more rows than any call gives";
  // The row list is empty and well formed here, which leaves the padding's length as the reason to
  // refuse.
  EXPECT_FALSE(ParseRows(R"({"rows":[],"pad":")" + std::string(kAnswerLimit, ' ') + "\"}")) << "too large";
}

TEST(BoardAnswers, RegistrationsAndUploadsAreTakenOnlyAsTheServiceGivesThem) {
  const std::string token(64, 'a');
  const auto r = ParseRegistration(R"({"token":")" + token + R"(","friend_code":"7wtj-y8wn","name":"Wren"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->friendCode, "7WTJ-Y8WN");
  // One digit short at 63, then the right length but with g, which is no hexadecimal digit.
  EXPECT_FALSE(ParseRegistration(R"({"token":")" + token.substr(1) + R"(","friend_code":"7WTJ-Y8WN"})"));
  EXPECT_FALSE(ParseRegistration(R"({"token":")" + std::string(64, 'g') + R"(","friend_code":"7WTJ-Y8WN"})"));
  EXPECT_FALSE(ParseRegistration(R"({"token":")" + token + R"(","friend_code":"0000-0000"})"));
  const auto u = ParseUpload(R"({"success":true,"updated":false,"score":5,"rank":3})");
  ASSERT_TRUE(u);
  // An upload that did not replace the stored score is still a good answer, whereas success false
  // is refused even with every other field in place.
  EXPECT_FALSE(u->updated);
  EXPECT_EQ(u->rank, 3);
  EXPECT_FALSE(ParseUpload(R"({"success":false,"updated":true,"score":5,"rank":3})"));
  EXPECT_FALSE(ParseUpload(R"({"error":"rate_limited","message":"wait"})"));
}

TEST(BoardAnswers, BoardNamesGoEscapedIntoThePath) {
  EXPECT_EQ(PathSegment("Challenge Hollowry Top Scores"), "Challenge%20Hollowry%20Top%20Scores");
  // Left bare, a slash would split the segment and ? or # would end the path. The percent sign is
  // escaped too, so that it cannot be read as the start of an escape.
  EXPECT_EQ(PathSegment("a/b?c#d%"), "a%2Fb%3Fc%23d%25");
  EXPECT_EQ(JsonString("say \"hi\"\\\n"), R"("say \"hi\"\\\u000a")");
}

}  // namespace
}  // namespace store
