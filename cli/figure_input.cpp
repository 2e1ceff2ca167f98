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

FigureFile readNamedFigure(const std::string& name, CubeLimit limit) {
  if (name == "-") {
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
  if (names[index] != "-" || std::find(names.begin(), names.end(), "-") == names.begin() + index) {
    return std::nullopt;
  }
  return InputProblem{"standard input was named already; it is read once, by the first '-'"};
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
