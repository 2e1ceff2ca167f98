#include "cli/figure_input.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "cli/file_name.h"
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
    const std::lock_guard lock(standardInputInUse);
    return readFigureFile(name, pieceLetters, limit);
  }
  return readFigureFile(name, pieceLetters, limit);
}

}  // namespace

std::string InputProblem::diagnostic(const std::string& name) const {
  std::ostringstream text;
  text << shownName(name);
  if (line != 0) {
    text << ':' << line;
    if (column != 0) {
      text << ':' << column;
    }
  }
  text << ": " << what;
  return text.str();
}

std::optional<InputProblem> repeatedStandardInput(std::span<const std::string> names,
                                                  std::size_t index) {
  const auto first = std::find_if(names.begin(), names.end(), namesStandardInput);
  if (!namesStandardInput(names[index]) || first == names.begin() + index) {
    return std::nullopt;
  }
  if (*first == "-") {
    return InputProblem{"standard input was named already; it is read once, by the first '-'"};
  }
  return InputProblem{"standard input was named already, as " + soma::quoted(*first) +
                      "; it is read once"};
}

InputResult readFigureInput(const std::string& name, CubeLimit limit, const PieceSet& pieces) {
  try {
    FigureFile file = readNamedFigure(name, limit);
    PrePlacement fixed = PrePlacement::fromMarks(file.figure, file.marks, file.lowerCase, pieces);
    return FigureInput{std::move(file), std::move(fixed)};
  } catch (const FigureError& error) {
    if (error.line() == 0) {
      return InputProblem{error.what()};
    }
    return InputProblem{error.message(), static_cast<std::uint32_t>(error.line()),
                        static_cast<std::uint32_t>(error.column())};
  } catch (const FileAccessError& error) {
    return InputProblem{error.what()};
  } catch (const std::invalid_argument& error) {
    // A pre-placed piece that is not that piece: the fault of a whole letter,
    // not of one position.
    return InputProblem{error.what()};
  }
}

}  // namespace soma::cli
