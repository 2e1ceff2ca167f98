// The console program: no arguments, the dialogue on the standard streams.
#include <iostream>

#include "app/dialogue.h"

int main() {
  soma::Console console(std::cin, std::cout, std::cerr);
  return soma::runDialogue(console);
}
