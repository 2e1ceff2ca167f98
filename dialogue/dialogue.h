// The conversation with the user: one pass per figure, until the user
// declines another one.
//
// A pass asks for a figure file, loads it, hands it to the solving dialogue
// and asks whether to go on. Failures of the model arrive here as standard
// exceptions and become messages: a file that cannot be opened asks for a
// name again at once, a malformed file or matrix is shown and the pass ends
// normally, and any other standard exception ends the program.
#pragma once

#include "dialogue/console.h"

namespace soma {

// Runs the dialogue to its end and returns the exit status: 0 after the
// farewell or at the end of input, -1 after an unexpected standard exception.
int runDialogue(Console& console);

}  // namespace soma
