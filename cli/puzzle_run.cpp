/*
 * Takes a figure from its name to a finished puzzle and renders that as picture text. runPuzzle
 * reads, admits and solves, then collectPlaced records the placed pieces and their letter marks
 * through addCopy. puzzlePicture draws from those marks, so it needs a run that runPuzzle
 * returned.
 */
#include "cli/puzzle_run.h"

#include <utility>
#include <variant>

#include "answer/figure_reading.h"
#include "cli/figure_input.h"
#include "cli/figure_report.h"
#include "cli/file_name.h"
#include "render/puzzle_text.h"
#include "soma/pieces.h"
#include "structure/figure_writer.h"

namespace soma::cli {
namespace {

// The copy number is how many pieces with this letter are already in run.placed, so the order of
// calls decides the case. Two V pieces get copies 0 and 1: marks['V'] ends with all 6 cells,
// lowerCase['V'] with the second piece's 3.
void addCopy(PuzzleRun& run, const Placement& placement) {
  const char letter = letterOfPiece(placement.piece);
  std::uint8_t copy = 0;
  for (const PieceCopy& placed : run.placed) {
    copy += placed.letter == letter ? 1 : 0;
  }
  const std::span<const std::uint32_t> cubes = placement.cubes();
  run.placed.push_back({letter, copy, {cubes.begin(), cubes.end()}});
  std::vector<std::int32_t>& marked = run.marks[letter];
  marked.insert(marked.end(), cubes.begin(), cubes.end());
  if (copy > 0) {
    run.lowerCase[letter].assign(cubes.begin(), cubes.end());
  }
}

// The file's own pieces first, then the given ones, so that a file's piece keeps its case.
void collectPlaced(PuzzleRun& run) {
  const PrePlacement& fixed = run.figure.matrix->prePlacement();
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    for (const Placement& placement : fixed.of(piece)) {
      addCopy(run, placement);
    }
  }
  for (const std::uint32_t row : run.puzzle.given) {
    addCopy(run, run.figure.matrix->placements()[row]);
  }
  // Copies of a letter were appended one after another, so the joined list need not be ascending
  // until now.
  for (auto& [letter, cells] : run.marks) {
    std::sort(cells.begin(), cells.end());
  }
}

}  // namespace

std::optional<PuzzleRun> runPuzzle(const std::string& name, const PieceSet& pieces, unsigned jobs,
                                   CommandIo& io, PuzzleFault* fault) {
  FigureReading reading = readFigureOrCode(name, pieces);
  if (const auto* problem = std::get_if<FigureProblem>(&reading)) {
    writeLine(io.err, diagnosticOf(*problem, name));
    io.raise(kBadInput);
    if (fault != nullptr) {
      *fault = {problem->what, std::nullopt};
    }
    return std::nullopt;
  }
  PuzzleRun run;
  run.name = name;
  run.figure = admitRead(std::get<ReadFigure>(std::move(reading)), pieces);
  const PuzzleAnswer answer = makePuzzle(run.figure, jobs);
  // An empty text means a puzzle was made. A refusal here can report the solution count, which the
  // reading failure above does not have.
  const std::string why = puzzleRefusalText(answer, run.figure);
  if (!why.empty()) {
    writeLine(io.err, shownName(name) + ": " + why);
    io.raise(kBadInput);
    if (fault != nullptr) {
      *fault = {why, answer.puzzle.solutions};
    }
    return std::nullopt;
  }
  run.puzzle = answer.puzzle;
  // Comes after both figure and puzzle are set, since it looks up the given rows in the figure's
  // matrix.
  collectPlaced(run);
  return run;
}

std::string puzzlePicture(const PuzzleRun& run, const PieceSet& pieces) {
  const Puzzle& puzzle = run.puzzle;
  const SomaMatrix& matrix = *run.figure.matrix;
  std::string comment =
      "; a puzzle of " + shownName(run.name) + ": " + puzzleGivenText(puzzle, matrix) + "\n";
  // With nothing given there are no smaller sets to rule out, so the proof line is left out.
  if (!puzzle.given.empty()) {
    comment += "; " + puzzleProofText(puzzle) + "\n";
  }
  return comment + writePicture(run.figure.matrix->structure(), run.marks, cubeLimitOf(pieces),
                                run.lowerCase);
}

}  // namespace soma::cli
