/*
 * Turns a command's FILE argument into a figure checked against a piece set, or into a
 * FigureProblem that diagnosticOf makes a line of. A name goes to readFigureFor with a reader that
 * takes a cube limit; a figure's code skips the reader and goes straight to checkFigureFor. One
 * predicate decides what counts as standard input for the lock, the repeat check and the test for
 * a missing file, so the three agree.
 */
#include "cli/figure_input.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "cli/file_name.h"
#include "soma/figure_code.h"
#include "soma/pieces.h"
#include "structure/figure_error.h"

namespace soma::cli {
namespace {

std::mutex standardInputInUse;

// The names under which a user reaches standard input: `-`, and the paths
// the system gives it, which read the same pipe or terminal. Other paths to
// it (/proc/PID/fd/0) are taken for files: nobody types them by chance.
bool namesStandardInput(const std::string& name) {
  return name == "-" || name == "/dev/stdin" || name == "/dev/fd/0" || name == "/proc/self/fd/0";
}

FigureFile readNamedFigure(const std::string& name, CubeLimit limit) {
  if (namesStandardInput(name)) {
    // Held until the parse returns, so a second reader waits for the whole figure, not just one
    // read.
    const std::lock_guard lock(standardInputInUse);
    return readFigureFile(name, pieceLetters, limit);
  }
  return readFigureFile(name, pieceLetters, limit);
}

bool namesNoFile(const std::string& name) {
  std::error_code unknown;
  // When the lookup itself fails, say for lack of permission, the name is not called missing, so
  // it is read as a file.
  return !namesStandardInput(name) && !std::filesystem::exists(name, unknown) && !unknown;
}

}  // namespace

std::string diagnosticOf(const FigureProblem& problem, const std::string& name) {
  return diagnosticLine(shownName(name), problem.line, problem.column, problem.what);
}

std::optional<FigureProblem> repeatedStandardInput(std::span<const std::string> names,
                                                   std::size_t index) {
  const auto first = std::find_if(names.begin(), names.end(), namesStandardInput);
  // Once names[index] passes the first test, `first` cannot be the end, so reading *first below is
  // valid. For {"a", "-", "/dev/stdin"}, index 1 gives nothing and index 2 the problem.
  if (!namesStandardInput(names[index]) || first == names.begin() + index) {
    return std::nullopt;
  }
  if (*first == "-") {
    return FigureProblem{"standard input was named already; it is read once, by the first '-'"};
  }
  return FigureProblem{"standard input was named already, as " + soma::quoted(*first) +
                       "; it is read once"};
}

FigureReading readFigureInput(const std::string& name, const PieceSet& pieces) {
  return readFigureFor([&name](CubeLimit limit) { return readNamedFigure(name, limit); }, pieces);
}

FigureReading readFigureOrCode(const std::string& name, const PieceSet& pieces) {
  // The file system is asked only about names that look like a code.
  if (!looksLikeCode(name) || !namesNoFile(name)) {
    return readFigureInput(name, pieces);
  }
  FigureFile file;
  try {
    file.figure = figureOfCode(name);
  } catch (const std::invalid_argument& fault) {
    return FigureProblem{std::string("no such file, and not a figure's code: ") + fault.what()};
  }
  return checkFigureFor(std::move(file), pieces);
}

}  // namespace soma::cli
