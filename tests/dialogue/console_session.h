// Runs the built console program as a user meets it: in a fresh working
// directory holding the given figure files, with a scripted standard input,
// and captures both output streams and the exit status byte for byte.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace soma::testing_support {

struct SessionResult {
  std::string out;
  std::string err;
  int status = -1;
};

using FigureFiles = std::map<std::string, std::string>;  // file name -> content

SessionResult runSession(const FigureFiles& files, const std::string& input);

// Builders for the program's texts, so that expected transcripts read like
// the console does.
namespace say {
inline std::string question(const std::string& text);
inline const std::string kFileNamePrompt =
    "\n  Veuillez entrer le nom du fichier contenant les coordonnees de la structure a resoudre : "
    " ";
inline const std::string kYesNoPrompt = "  Entrez y ou o pour oui, ou n pour non :  ";
inline const std::string kRetryYesNo = "\n" + kYesNoPrompt;  // the yes/no prompt asked again
inline const std::string kAnother =
    "\n  Voulez-vous tenter de resoudre une autre structure?\n" + kYesNoPrompt;
inline const std::string kFarewell = "\n  Merci d'avoir utilise ce programme.\n  A bientot!";
// Standard error.
inline const std::string kMissingFile =
    "\n  Le fichier specifie n'existe pas ou n'est pas accessible en lecture!\n";
inline const std::string kBadFormat = "\n  File format not valid!\n";

// A yes/no question and its prompt.
inline std::string question(const std::string& text) {
  return "\n" + text + "\n" + kYesNoPrompt;
}
// A report: line break, text, line break.
inline std::string line(const std::string& text) {
  return "\n" + text + "\n";
}
}  // namespace say

// The figure files of the tests, in the program's format (no final line end).
std::string figureText(const std::string& coordinateLines);
std::string fullCube();

}  // namespace soma::testing_support
