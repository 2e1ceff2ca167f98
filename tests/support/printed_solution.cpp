/*
 * Runs printSolution on a console made of string streams with empty input and returns the output
 * text; error text fails the test without stopping it.
 */
#include "tests/support/printed_solution.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/solution_display.h"

namespace soma::samples {

std::string printedSolution(const Structure& structure, const PieceCells& solution) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  Console console(in, out, err);
  printSolution(structure, solution, console);
  EXPECT_EQ(err.str(), "");
  return out.str();
}

}  // namespace soma::samples
