// Recognising a piece from its cells: move the cells to the low corner of
// their bounding box and compare them, as a set, with every orientation of
// the piece in the table. The table's entries are anchored the same way (on
// each axis some cube has offset 0), so a placement and its entry then hold
// the very same offsets.
#include "soma/pre_placement.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>

#include "soma/orientation_table.h"
#include "soma/pieces.h"

namespace soma {
namespace {

// `written` is the letter as the file wrote it, `letter` the piece's own.
std::string notThePiece(char written, char letter, std::size_t cellCount) {
  const std::string cells = cellCount == 1 ? " cell" : " cells";
  const std::string verb = cellCount == 1 ? " is" : " are";
  return "the " + std::to_string(cellCount) + cells + " marked " + written + verb + " not " +
         articleOf(letter) + " " + letter;
}

// The cells as offsets from the low corner of their bounding box, sorted;
// nothing when they spread beyond the three cells an orientation can span.
std::optional<std::vector<Offset>> offsetsFromCorner(const Structure& box,
                                                     const std::vector<std::int32_t>& cells) {
  std::vector<std::array<std::int32_t, 3>> points;
  for (const std::int32_t cell : cells) {
    points.push_back(box.cellCoordinates(cell));
  }
  std::array<std::int32_t, 3> low = points.front();
  for (const auto& point : points) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], point[axis]);
    }
  }
  std::vector<Offset> offsets;
  for (const auto& point : points) {
    const std::int32_t dx = point[0] - low[0];
    const std::int32_t dy = point[1] - low[1];
    const std::int32_t dz = point[2] - low[2];
    if (dx > 2 || dy > 2 || dz > 2) {
      return std::nullopt;
    }
    offsets.push_back({static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy),
                       static_cast<std::uint8_t>(dz)});
  }
  std::sort(offsets.begin(), offsets.end(), [](const Offset& a, const Offset& b) {
    return std::tie(a.dx, a.dy, a.dz) < std::tie(b.dx, b.dy, b.dz);
  });
  return offsets;
}

bool isOrientationOf(std::uint8_t piece, const std::vector<Offset>& offsets) {
  for (const Orientation& entry : orientationTable) {
    if (entry.piece != piece || entry.cubeCount != offsets.size()) {
      continue;
    }
    if (std::all_of(offsets.begin(), offsets.end(), [&](const Offset& cube) {
          const auto cubes = entry.cubes();
          return std::find(cubes.begin(), cubes.end(), cube) != cubes.end();
        })) {
      return true;
    }
  }
  return false;
}

// `cells` ascending, as a Placement holds them.
Placement placementOf(std::uint8_t piece, const std::vector<std::int32_t>& cells) {
  Placement placement;
  placement.piece = piece;
  placement.cubeCount = static_cast<std::uint8_t>(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    placement.cells[i] = static_cast<std::uint32_t>(cells[i]);
  }
  return placement;
}

// The one placement of `piece` that `cells` (marked `written`, as the file
// wrote the letter) must be; throws std::invalid_argument otherwise.
// `twoCopies`: the set holds more than one copy, so that the reason the
// cells of two copies in one case are refused can be told.
Placement markedPlacement(const Structure& figure, std::uint8_t piece, char written,
                          std::vector<std::int32_t> cells, bool twoCopies) {
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  for (const std::int32_t cell : cells) {
    if (cell < 0 || cell >= figure.cellCount() || !figure.isFilled(cell)) {
      throw std::invalid_argument(std::string("a cell marked ") + written +
                                  " is not a cube of the figure");
    }
  }
  const auto offsets = cells.size() == cubesOfPiece(piece) && !cells.empty()
                           ? offsetsFromCorner(figure, cells)
                           : std::nullopt;
  if (!offsets || !isOrientationOf(piece, *offsets)) {
    std::string reason = notThePiece(written, letterOfPiece(piece), cells.size());
    if (twoCopies && cells.size() == 2 * cubesOfPiece(piece)) {
      reason += std::string("; two ") + letterOfPiece(piece) +
                "'s are told apart by case, one in upper case and one in lower";
    }
    throw std::invalid_argument(reason);
  }
  return placementOf(piece, cells);
}

// `cells` less `taken`.
std::vector<std::int32_t> without(std::vector<std::int32_t> cells,
                                  std::vector<std::int32_t> taken) {
  std::sort(cells.begin(), cells.end());
  std::sort(taken.begin(), taken.end());
  std::vector<std::int32_t> rest;
  std::set_difference(cells.begin(), cells.end(), taken.begin(), taken.end(),
                      std::back_inserter(rest));
  return rest;
}

char lowerCaseOf(char letter) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

}  // namespace

PrePlacement PrePlacement::fromMarks(const Structure& figure, const Marks& marks,
                                     const Marks& lowerCase, const PieceSet& pieces) {
  PrePlacement fixed;
  for (const auto& [mark, cells] : marks) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(mark)));
    const std::optional<std::uint8_t> piece = pieceOfLetter(letter);
    if (!piece) {
      throw std::invalid_argument(std::string("'") + mark + "' is not a piece letter");
    }
    if (fixed.copies_[*piece] != 0) {
      throw std::invalid_argument(std::string("the piece ") + letter + " is marked twice");
    }
    const bool twoCopies = pieces.copies(*piece) >= kMostMarkedCopies;
    const auto lower = lowerCase.find(letter);
    // With one copy the case tells nothing apart: the letter's cells are the piece.
    if (!twoCopies || lower == lowerCase.end() || lower->second.empty()) {
      fixed.fix(*piece, markedPlacement(figure, *piece, letter, cells, twoCopies));
      continue;
    }
    const std::vector<std::int32_t> upper = without(cells, lower->second);
    if (!upper.empty()) {
      fixed.fix(*piece, markedPlacement(figure, *piece, letter, upper, twoCopies));
    }
    fixed.fix(*piece,
              markedPlacement(figure, *piece, lowerCaseOf(letter), lower->second, twoCopies));
  }
  return fixed;
}

void PrePlacement::fix(std::uint8_t piece, const Placement& placement) {
  fixed_[piece][copies_[piece]++] = placement;
}

bool PrePlacement::empty() const {
  return std::all_of(copies_.begin(), copies_.end(),
                     [](std::uint8_t copies) { return copies == 0; });
}

bool PrePlacement::isFixed(const Placement& placement) const {
  const std::span<const Placement> fixed = of(placement.piece);
  return std::find(fixed.begin(), fixed.end(), placement) != fixed.end();
}

bool PrePlacement::overlaps(const Placement& placement) const {
  const auto cubes = placement.cubes();
  for (std::uint8_t piece = 0; piece < pieceCount; ++piece) {
    for (const Placement& fixed : of(piece)) {
      const auto fixedCubes = fixed.cubes();
      if (std::any_of(cubes.begin(), cubes.end(), [&](std::uint32_t cell) {
            return std::find(fixedCubes.begin(), fixedCubes.end(), cell) != fixedCubes.end();
          })) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace soma
