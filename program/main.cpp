// The program: without arguments the dialogue on the standard streams, with
// any argument the command line.
#include <iostream>

#include "dialogue/dialogue.h"
#include "cli/command_line.h"

int main(int argc, char* argv[]) {
  if (argc > 1) {
    return soma::cli::runCommandLine(argc, argv, std::cout, std::cerr);
  }
  soma::Console console(std::cin, std::cout, std::cerr);
  return soma::runDialogue(console);
}
