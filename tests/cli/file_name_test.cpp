// File names as the command line writes them: quoted only when a byte would
// break a line or hide what the name is, and recoverable from JSON.
#include <gtest/gtest.h>

#include <string>

#include "cli/file_name.h"
#include "render/utf8.h"

namespace soma::cli {
namespace {

TEST(FileName, IsQuotedOnlyWhenItMustBe) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"figures/cube.txt", "figures/cube.txt"},
      {"a b:c.txt", "a b:c.txt"},
      {"lat\xc3\xa9"
       "e.txt",
       "lat\xc3\xa9"
       "e.txt"},  // UTF-8 as it is
      {"two\nlines.txt", "\"two\\nlines.txt\""},
      {"a\tb\rc", "\"a\\tb\\rc\""},
      {"bell\a\b\v\f", "\"bell\\a\\b\\v\\f\""},
      {std::string("nul\0x", 5), "\"nul\\000x\""},
      {"esc\x1b[1m\x7f", "\"esc\\033[1m\\177\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"lat\xe9.txt", "\"lat\\351.txt\""},
      // Once quoted, well-formed letters stay and stray bytes do not.
      {"\xc3\xa9\n\xff", "\"\xc3\xa9\\n\\377\""},
  };
  for (const auto& [name, shown] : cases) {
    EXPECT_EQ(shownName(name), shown);
  }
}

TEST(FileName, TellsUtf8FromOtherBytes) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xc3\xa9", true},
      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x98\x80", true},
      {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF
      {"\xc3", false},              // cut short
      {"\xc0\xaf", false},          // overlong
      {"\xe0\x80\xaf", false},      // overlong
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\x80", false},              // a continuation byte alone
      {"\xe2\x82"
       "x",
       false},
  };
  for (const auto& [bytes, utf8] : cases) {
    EXPECT_EQ(isUtf8(bytes), utf8) << shownName(bytes);
  }
}

TEST(FileName, Base64FollowsTheStandard) {
  // The test vectors of RFC 4648.
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [bytes, encoded] : cases) {
    EXPECT_EQ(base64(bytes), encoded);
  }
  EXPECT_EQ(base64(std::string("\xff\xfe\x00\x80", 4)), "//4AgA==");
  EXPECT_EQ(nameJson("lat\xe9.txt"), nlohmann::json::parse(R"({"bytes": "bGF06S50eHQ="})"));
  EXPECT_EQ(nameJson("two\nlines"), nlohmann::json::parse(R"({"text": "two\nlines"})"));
}

}  // namespace
}  // namespace soma::cli
