// The frame of the conversation, seen from outside: file names, yes/no
// answers, the error messages of the figure file, and the end of input.
#include <gtest/gtest.h>

#include "console_session.h"

namespace soma::testing_support {
namespace {

// Status stays at its default of 0 in the whole table, so running out of input is expected to be a
// normal exit too.
struct DialogueCase {
  std::string name;
  std::string input;
  std::string out;
  std::string err;
  int status = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DialogueCase.
void PrintTo(const DialogueCase& c, std::ostream* os) {
  *os << c.name;
}

// bad.txt lacks a third coordinate; trailing.txt is the valid cube plus one line feed, so only
// that line feed can be the reason for its refusal.
const FigureFiles& figureFiles() {
  static const FigureFiles files = {
      {"bad.txt", "1,2\n"},
      {"trailing.txt", fullCube() + "\n"},
  };
  return files;
}

class DialogueSessionTest : public testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueSessionTest, TranscriptMatches) {
  const DialogueCase& c = GetParam();
  const SessionResult result = runSession(figureFiles(), c.input);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
}

using namespace say;

// Answers are words separated by blanks or line ends, and what follows the last needed word stays
// unread. kAnother already contains the first yes/no prompt, so a wrong word adds just
// kRetryYesNo: oui, Oui, yes, non, no, 0 and yy give seven of them before N ends the session. When
// input runs out, the transcript closes with a single line feed in place of the farewell.
std::vector<DialogueCase> dialogueCases() {
  const std::string bye = kAnother + kFarewell;
  return {
      {"MissingThenMalformedThenQuit", "missing.txt\nbad.txt\nn\n",
       kFileNamePrompt + kFileNamePrompt + bye, kMissingFile + kBadFormat},
      {"WrongYesNoWordsRepeatOnlyThePrompt", "bad.txt\noui\nOui\nyes\nnon\nno\n0\nyy\nN\n",
       kFileNamePrompt + kAnother + kRetryYesNo + kRetryYesNo + kRetryYesNo + kRetryYesNo +
           kRetryYesNo + kRetryYesNo + kRetryYesNo + kFarewell,
       kBadFormat},
      {"AllYesWordsAndLeadingBlanks", "bad.txt\n  o\nbad.txt\n\tO\nbad.txt y bad.txt Y bad.txt\nn",
       kFileNamePrompt + kAnother + kFileNamePrompt + kAnother + kFileNamePrompt + kAnother +
           kFileNamePrompt + kAnother + kFileNamePrompt + bye,
       kBadFormat + kBadFormat + kBadFormat + kBadFormat + kBadFormat},
      {"FileNameFollowedByMoreWords", "bad.txt n and more words\n", kFileNamePrompt + bye,
       kBadFormat},
      {"EmptyLinesAreNoAnswer", "\n\n   \nbad.txt\n\n\t\n\nn\n", kFileNamePrompt + bye, kBadFormat},
      {"FinalLineEndMakesTheFileMalformed", "trailing.txt\nn\n", kFileNamePrompt + bye, kBadFormat},
      {"DirectoryIsAMissingFile", ".\nmissing.txt\n/\nbad.txt\nn\n",
       kFileNamePrompt + kFileNamePrompt + kFileNamePrompt + kFileNamePrompt + bye,
       kMissingFile + kMissingFile + kMissingFile + kBadFormat},
      {"EndlessDeviceIsMalformed", "/dev/zero\nn\n", kFileNamePrompt + bye, kBadFormat},
      {"EndOfInputAtFileName", "", kFileNamePrompt + "\n", ""},
      {"EndOfInputAfterBlanks", "  \n\n ", kFileNamePrompt + "\n", ""},
      {"EndOfInputAfterMissingFile", "missing.txt", kFileNamePrompt + kFileNamePrompt + "\n",
       kMissingFile},
      {"EndOfInputAtAnotherFigure", "bad.txt\n", kFileNamePrompt + kAnother + "\n", kBadFormat},
      {"EndOfInputAfterWrongAnswer", "bad.txt\nmaybe\n",
       kFileNamePrompt + kAnother + kRetryYesNo + "\n", kBadFormat},
  };
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sessions, DialogueSessionTest, testing::ValuesIn(dialogueCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace soma::testing_support
