#include "answer/play_position.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <span>
#include <stdexcept>
#include <utility>

#include "soma/pieces.h"
#include "soma/pre_placement.h"

namespace soma {
namespace {

// The figure with `placed` pre-placed, answered as `request` asks.
FigureAnswer answeredWith(const Structure& figure, const FigureMarks& placed,
                          std::array<std::int32_t, 3> origin, const FigureRequest& request) {
  FigureAnswer answer =
      admitFigure(figure, PrePlacement::fromMarks(figure, placed), PieceSet(), origin);
  answerFigure(answer, request);
  return answer;
}

std::size_t distinctCells(std::vector<std::int32_t> cells) {
  std::sort(cells.begin(), cells.end());
  return static_cast<std::size_t>(std::unique(cells.begin(), cells.end()) - cells.begin());
}

// Splits the marks into the pieces in place and the letters still being chosen.
FigureMarks piecesInPlace(const FigureFile& file, std::vector<UnfinishedPiece>& unfinished) {
  FigureMarks placed;
  for (const auto& [letter, cells] : file.marks) {
    try {
      PrePlacement::fromMarks(file.figure, {{letter, cells}});
      placed.emplace(letter, cells);
    } catch (const std::invalid_argument& error) {
      const std::optional<std::uint8_t> piece = pieceOfLetter(letter);
      unfinished.push_back(
          {letter, distinctCells(cells), piece ? cubesOfPiece(*piece) : 0, error.what()});
    }
  }
  return placed;
}

// The first piece not in place none of whose rows keeps clear of the cubes in place.
std::optional<char> pieceWithNoRoom(const SomaMatrix& matrix, const FigureMarks& placed) {
  std::vector<bool> taken(static_cast<std::size_t>(matrix.structure().cellCount()));
  for (const auto& [letter, cells] : placed) {
    for (const std::int32_t cell : cells) {
      taken[static_cast<std::size_t>(cell)] = true;
    }
  }
  std::array<bool, pieceCount> room{};
  for (const Placement& placement : matrix.placements()) {
    const auto cells = placement.cubes();
    room[placement.piece] =
        room[placement.piece] ||
        std::none_of(cells.begin(), cells.end(), [&](std::uint32_t cell) { return taken[cell]; });
  }
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    if (!room[piece] && !placed.contains(letterOfPiece(piece))) {
      return letterOfPiece(piece);
    }
  }
  return std::nullopt;
}

// The rows of the figure's own matrix (nothing placed) that place the pieces in place.
std::vector<std::uint32_t> rowsInPlace(const SomaMatrix& figure, const PrePlacement& fixed) {
  std::vector<std::uint32_t> rows;
  const std::vector<Placement>& placements = figure.placements();
  for (std::uint32_t row = 0; row < placements.size(); ++row) {
    const std::span<const Placement> fixedOfPiece = fixed.of(placements[row].piece);
    if (std::find(fixedOfPiece.begin(), fixedOfPiece.end(), placements[row]) !=
        fixedOfPiece.end()) {
      rows.push_back(row);
    }
  }
  return rows;
}

// The first solution of the figure alone, in the dialogue's order, that keeps every piece in
// place. Searching the figure with the pieces pre-placed would find one too, but its tree is
// another and so is its first solution; the first of the figure's own order stays the first
// as its pieces go in, so that hint after hint follows one solution.
PieceCells firstSolutionKeeping(const PlayPosition& position) {
  const FigureAnswer& placed = position.answer;
  FigureAnswer figure =
      admitFigure(placed.matrix->structure(), PrePlacement(), PieceSet(), placed.origin);
  if (position.placed.empty()) {
    answerFigure(figure, {.mode = AnswerMode::Keep, .limit = 1, .first = 1});
    return figure.matrix->decode(figure.solutions.front());
  }
  const std::vector<std::uint32_t> wanted =
      rowsInPlace(*figure.matrix, placed.matrix->prePlacement());
  SolutionRows first;
  // The walk cannot stop at the first that keeps them: it goes on to the end, a few
  // milliseconds for the cube's 11520.
  answerFigure(
      figure,
      {.mode = AnswerMode::Stream, .visit = [&](std::span<const std::uint32_t> rows) {
         if (first.empty() && std::all_of(wanted.begin(), wanted.end(), [&](std::uint32_t row) {
               return std::find(rows.begin(), rows.end(), row) != rows.end();
             })) {
           first.assign(rows.begin(), rows.end());
         }
       }});
  assert(!first.empty() && "a position with ways to finish has a solution that keeps it");
  return figure.matrix->decode(first);
}

struct TakeBack {
  std::string letters;
  std::uint64_t ways = 0;
};

// The fewest pieces in place whose removal leaves a way to finish, the most ways among them.
// Nothing when even the bare figure has no solution.
std::optional<TakeBack> bestTakeBack(const PlayPosition& position) {
  const Structure& figure = position.answer.matrix->structure();
  const std::array<std::int32_t, 3> origin = position.answer.origin;
  const auto waysWith = [&](const FigureMarks& placed) {
    return answeredWith(figure, placed, origin, {.mode = AnswerMode::Count}).solutionCount;
  };
  if (waysWith({}) == 0) {
    return std::nullopt;
  }
  const std::vector<std::pair<char, std::vector<std::int32_t>>> pieces(position.placed.begin(),
                                                                       position.placed.end());
  const unsigned subsets = 1U << pieces.size();
  for (std::size_t size = 1; size <= pieces.size(); ++size) {
    std::optional<TakeBack> best;
    for (unsigned taken = 1; taken < subsets; ++taken) {
      if (static_cast<std::size_t>(std::popcount(taken)) != size) {
        continue;
      }
      FigureMarks kept;
      std::string letters;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if ((taken >> i & 1U) != 0) {
          letters += pieces[i].first;
        } else {
          kept.insert(pieces[i]);
        }
      }
      const std::uint64_t ways = waysWith(kept);
      if (ways > 0 && (!best || ways > best->ways)) {
        best = TakeBack{letters, ways};
      }
    }
    if (best) {
      return best;
    }
  }
  return std::nullopt;
}

}  // namespace

bool PlayPosition::solved() const {
  return placed.size() == pieceCount && ways() > 0;
}

std::variant<PlayPosition, FigureProblem> playPosition(FigureFile file) {
  PlayPosition position;
  position.placed = piecesInPlace(file, position.unfinished);
  file.marks = position.placed;
  file.lowerCase.clear();
  FigureReading reading = checkFigureFor(std::move(file), PieceSet());
  if (auto* problem = std::get_if<FigureProblem>(&reading)) {
    return std::move(*problem);
  }
  position.answer = admitRead(std::get<ReadFigure>(std::move(reading)), PieceSet());
  answerFigure(position.answer, {.mode = AnswerMode::Count});
  if (position.answer.status == FigureStatus::Admitted && position.ways() == 0) {
    position.noRoomFor = pieceWithNoRoom(*position.answer.matrix, position.placed);
  }
  return position;
}

PlayHint playHint(const PlayPosition& position) {
  PlayHint hint;
  if (position.answer.status != FigureStatus::Admitted) {
    return hint;
  }
  if (position.solved()) {
    hint.kind = PlayHint::Kind::Solved;
    return hint;
  }
  if (position.ways() > 0) {
    hint.kind = PlayHint::Kind::Place;
    hint.solution = firstSolutionKeeping(position);
    return hint;
  }
  if (const std::optional<TakeBack> takeBack = bestTakeBack(position)) {
    hint.kind = PlayHint::Kind::TakeBack;
    hint.takeBack = takeBack->letters;
    hint.waysAfter = takeBack->ways;
  }
  return hint;
}

}  // namespace soma
