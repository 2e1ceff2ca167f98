// Answers no one should type, typed anyway: a word of a megabyte and words of
// control and non-ASCII bytes, at every question. Each is an ordinary wrong
// answer: the session must go exactly as with a short wrong word ("x"), which
// the session tests check in detail, so each case compares two runs of the
// program that differ only in that word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dialogue/console_session.h"

namespace soma::testing_support {
namespace {

struct BadAnswerCase {
  std::string name;
  // The input with "@" where the wrong answer goes; the word must be refused there.
  std::string script;
};

void PrintTo(const BadAnswerCase& c, std::ostream* os) {
  *os << c.name;
}

std::string withAnswer(std::string script, const std::string& answer) {
  script.replace(script.find('@'), 1, answer);
  return script;
}

const FigureFiles& figureFiles() {
  static const FigureFiles files = {{"cube.txt", fullCube()}, {"bad.txt", "1,2"}};
  return files;
}

const std::vector<std::string>& badWords() {
  static const std::vector<std::string> words = {
      std::string(1 << 20, 'o'),  // a yes word, a million times over
      std::string(1 << 20, '7'),  // a number far too large
      "007" + std::string(1 << 20, '0'),
      std::string("\x01\x7f\x1b[31m", 6),  // control bytes and a terminal escape
      "\xc3\xa9\xff\xfe",                  // non-ASCII bytes
      std::string("y\0", 2),               // yes, followed by a NUL byte
  };
  return words;
}

class BadAnswerSessionTest : public testing::TestWithParam<BadAnswerCase> {};

TEST_P(BadAnswerSessionTest, SessionGoesAsWithAShortWrongWord) {
  const BadAnswerCase& c = GetParam();
  const SessionResult reference = runSession(figureFiles(), withAnswer(c.script, "x"));
  ASSERT_EQ(reference.status, 0);
  ASSERT_FALSE(reference.out.empty());
  for (std::size_t i = 0; i < badWords().size(); ++i) {
    SCOPED_TRACE("bad word " + std::to_string(i));
    const SessionResult result = runSession(figureFiles(), withAnswer(c.script, badWords()[i]));
    EXPECT_EQ(result.out, reference.out);
    EXPECT_EQ(result.err, reference.err);
    EXPECT_EQ(result.status, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Questions, BadAnswerSessionTest,
                         testing::Values(BadAnswerCase{"FileName", "@ bad.txt n"},
                                         BadAnswerCase{"AnotherFigure", "bad.txt @ n"},
                                         BadAnswerCase{"AllSolutions", "cube.txt @ n 1 n n"},
                                         BadAnswerCase{"Cap", "cube.txt n @ 2 n n"},
                                         BadAnswerCase{"Display", "cube.txt n 2 @ n n"},
                                         BadAnswerCase{"SolutionNumber", "cube.txt n 2 o @ 2 n n"},
                                         BadAnswerCase{"EndOfInputAfterIt", "cube.txt n 2 o @"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace soma::testing_support
