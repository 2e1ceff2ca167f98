// The dialogue's last-resort handler, which no console input can reach: a
// standard exception of an unexpected type ends the program with -1 and its
// message, without the farewell.
#include "dialogue/dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>

namespace soma {
namespace {

// Serves `text`, then fails the next read with `Error`.
template <typename Error>
class FailingInput : public std::streambuf {
 public:
  explicit FailingInput(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw Error("Unexpected failure"); }

 private:
  std::string text_;
};

template <typename Error>
int runWithFailingInput(const std::string& text, std::string& out, std::string& err) {
  FailingInput<Error> buffer(text);
  std::istream in(&buffer);
  in.exceptions(std::ios::badbit);  // let the buffer's exception through
  std::ostringstream outStream;
  std::ostringstream errStream;
  Console console(in, outStream, errStream);
  const int status = runDialogue(console);
  out = outStream.str();
  err = errStream.str();
  return status;
}

const std::string kFileNamePrompt =
    "\n  Veuillez entrer le nom du fichier contenant les coordonnees de la structure a resoudre : "
    " ";

TEST(DialogueTest, UnexpectedExceptionEndsTheProgram) {
  std::string out;
  std::string err;
  EXPECT_EQ(runWithFailingInput<std::logic_error>("", out, err), -1);
  EXPECT_EQ(out, kFileNamePrompt);
  EXPECT_EQ(err, "\n  Unexpected failure\n");
}

TEST(DialogueTest, UnexpectedExceptionAfterAMissingFile) {
  std::string out;
  std::string err;
  EXPECT_EQ(runWithFailingInput<std::domain_error>("no-such-file.txt ", out, err), -1);
  EXPECT_EQ(out, kFileNamePrompt + kFileNamePrompt);
  EXPECT_EQ(err,
            "\n  Le fichier specifie n'existe pas ou n'est pas accessible en lecture!\n"
            "\n  Unexpected failure\n");
}

}  // namespace
}  // namespace soma
