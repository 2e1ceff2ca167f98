#include "dialogue/dialogue.h"

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

#include "dialogue/solving_dialogue.h"
#include "structure/structure.h"

namespace soma {
namespace {

constexpr std::string_view kFileNamePrompt =
    "  Veuillez entrer le nom du fichier contenant les coordonnees de la structure a resoudre :  ";
constexpr std::string_view kAnotherFigureQuestion =
    "  Voulez-vous tenter de resoudre une autre structure?";
constexpr std::string_view kMissingFile =
    "  Le fichier specifie n'existe pas ou n'est pas accessible en lecture!";

enum class PassEnd { AskAnother, NextPassAtOnce, Abort };

void reportError(Console& console, const std::exception& error) {
  console.complain(std::string("  ") + error.what());
}

// Steps of one pass from the file-name prompt to the end of the solving
// dialogue; the pass's objects are gone by the time a handler runs.
//
// The type of the exception alone decides how the pass ends: a file that
// cannot be opened throws std::runtime_error and brings the file-name prompt
// back at once, a malformed file or matrix throws std::invalid_argument. That
// mapping is the dialogue's own contract; the command line reports its errors
// through its own types (with the line and column of a bad file) and does not
// go through it.
PassEnd runPass(Console& console) {
  try {
    console.prompt(kFileNamePrompt);
    const Structure structure(console.readWord());
    solveStructure(structure, console);
    return PassEnd::AskAnother;
  } catch (const std::out_of_range& error) {
    reportError(console, error);
    return PassEnd::AskAnother;
  } catch (const std::invalid_argument& error) {
    reportError(console, error);
    return PassEnd::AskAnother;
  } catch (const std::runtime_error&) {
    console.complain(kMissingFile);
    return PassEnd::NextPassAtOnce;
  } catch (const std::exception& error) {
    reportError(console, error);
    return PassEnd::Abort;
  }
}

int runPasses(Console& console) {
  for (;;) {
    const PassEnd end = runPass(console);
    if (end == PassEnd::Abort) {
      return -1;
    }
    if (end == PassEnd::AskAnother && !askYesNo(console, kAnotherFigureQuestion)) {
      console.lineBreak();
      console.out() << "  Merci d'avoir utilise ce programme.";
      console.lineBreak();
      console.out() << "  A bientot!" << std::flush;
      return 0;
    }
  }
}

}  // namespace

int runDialogue(Console& console) {
  try {
    return runPasses(console);
  } catch (const EndOfInput&) {
    // Nothing more can be asked: leave the user's shell on a fresh line.
    console.lineBreak();
    return 0;
  }
}

}  // namespace soma
