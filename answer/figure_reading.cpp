/*
 * Turns a figure file and a piece set into either a figure ready to be admitted or one problem to
 * report. readFigureFor chains the two halves: readFileFor runs the caller's reader and converts
 * its exceptions, then checkFigureFor builds the placements and compares the figure with the set.
 * The first fault found ends the chain, and admitRead takes over only what came through it.
 */
#include "answer/figure_reading.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "soma/pieces.h"
#include "structure/figure_error.h"

namespace soma {
namespace {

// The cube count is judged before the letters, so a figure with both faults is told only of its
// count. Both problems carry line and column 0, as they concern the whole figure.
std::optional<FigureProblem> misfit(const FigureFile& file, const PieceSet& pieces) {
  const std::int32_t cubes = file.figure.filledCount();
  if (!pieces.hasCubes(cubes)) {
    const auto wanted = static_cast<std::int64_t>(pieces.cubeCount());
    return FigureProblem{cubeCountText(cubes, wanted) + " for the pieces " + pieces.letters() +
                             " (" + std::to_string(wanted) + " cubes)",
                         0, 0, FigureProblem::Kind::CubeCount};
  }
  // A letter that pieceOfLetter does not know is passed over here; only a known piece with zero
  // copies in the set is a fault.
  for (const auto& [letter, cells] : file.marks) {
    const std::optional<std::uint8_t> piece = pieceOfLetter(letter);
    if (piece && pieces.copies(*piece) == 0) {
      return FigureProblem{std::string("the file places ") + articleOf(letter) + " " + letter +
                               ", which is not among the pieces " + pieces.letters(),
                           0, 0, FigureProblem::Kind::Absent};
    }
  }
  return std::nullopt;
}

}  // namespace

CubeLimit cubeLimitOf(const PieceSet& pieces) {
  return pieces.isOneFullSet() ? CubeLimit{} : anyFileCubes;
}

FigureReading checkFigureFor(FigureFile file, const PieceSet& pieces) {
  PrePlacement fixed;
  try {
    // This runs before misfit, so a fault thrown here is told ahead of a wrong cube count.
    fixed = PrePlacement::fromMarks(file.figure, file.marks, file.lowerCase, pieces);
  } catch (const std::invalid_argument& error) {
    // A pre-placed piece that is not that piece: the fault of a whole letter, not of one
    // position.
    return FigureProblem{error.what(), 0, 0, FigureProblem::Kind::Marks};
  }
  if (std::optional<FigureProblem> problem = misfit(file, pieces)) {
    return std::move(*problem);
  }
  // The file is moved only now, because both checks above read it.
  return ReadFigure{std::move(file), std::move(fixed)};
}

std::variant<FigureFile, FigureProblem> readFileFor(
    const std::function<FigureFile(CubeLimit)>& read, const PieceSet& pieces) {
  try {
    return read(cubeLimitOf(pieces));
  } catch (const FigureError& error) {
    if (error.line() == 0) {
      return FigureProblem{error.what()};
    }
    return FigureProblem{error.message(), static_cast<std::uint32_t>(error.line()),
                         static_cast<std::uint32_t>(error.column())};
  } catch (const FileAccessError& error) {
    return FigureProblem{error.what()};
  }
}

FigureReading readFigureFor(const std::function<FigureFile(CubeLimit)>& read,
                            const PieceSet& pieces) {
  std::variant<FigureFile, FigureProblem> file = readFileFor(read, pieces);
  if (auto* problem = std::get_if<FigureProblem>(&file)) {
    return std::move(*problem);
  }
  // Taking the file out of a moved variant hands it on without copying it.
  return checkFigureFor(std::get<FigureFile>(std::move(file)), pieces);
}

FigureAnswer admitRead(ReadFigure figure, const PieceSet& pieces) {
  const CubePosition origin = figure.file.origin;
  return admitFigure(std::move(figure.file.figure), std::move(figure.fixed), pieces,
                     {origin.x, origin.y, origin.z});
}

std::string cubeCountText(std::int64_t cubes, std::int64_t wanted) {
  // The difference is signed: 30 cubes against 27 wanted give -3, told as 3 too many.
  const std::int64_t missing = wanted - cubes;
  if (missing > 0) {
    return cubesText(cubes) + ": " + std::to_string(missing) + " to add";
  }
  if (missing < 0) {
    return cubesText(cubes) + ": " + std::to_string(-missing) + " too many";
  }
  return cubesText(cubes);
}

}  // namespace soma
