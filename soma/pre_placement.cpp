// Recognising a piece from its cells: move the cells to the low corner of
// their bounding box and compare them, as a set, with every orientation of
// the piece in the table. The table's entries are anchored the same way (on
// each axis some cube has offset 0), so a placement and its entry then hold
// the very same offsets.
#include "soma/pre_placement.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <tuple>

#include "soma/orientation_table.h"
#include "soma/pieces.h"

namespace soma {
namespace {

std::string notThePiece(char letter, std::size_t cellCount) {
  const std::string cells = cellCount == 1 ? " cell" : " cells";
  const std::string verb = cellCount == 1 ? " is" : " are";
  // Said aloud, A and L start with a vowel.
  const std::string article = letter == 'A' || letter == 'L' ? " not an " : " not a ";
  return "the " + std::to_string(cellCount) + cells + " marked " + letter + verb + article + letter;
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

}  // namespace

PrePlacement PrePlacement::fromMarks(const Structure& figure, const Marks& marks) {
  PrePlacement fixed;
  for (const auto& [mark, cells] : marks) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(mark)));
    const std::optional<std::uint8_t> piece = pieceOfLetter(letter);
    if (!piece) {
      throw std::invalid_argument(std::string("'") + mark + "' is not a piece letter");
    }
    if (fixed.fixed_[*piece]) {
      throw std::invalid_argument(std::string("the piece ") + letter + " is marked twice");
    }
    std::vector<std::int32_t> distinct = cells;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const std::int32_t cell : distinct) {
      if (cell < 0 || cell >= figure.cellCount() || !figure.isFilled(cell)) {
        throw std::invalid_argument(std::string("a cell marked ") + letter +
                                    " is not a cube of the figure");
      }
    }
    const auto offsets = distinct.size() == cubesOfPiece(*piece) && !distinct.empty()
                             ? offsetsFromCorner(figure, distinct)
                             : std::nullopt;
    if (!offsets || !isOrientationOf(*piece, *offsets)) {
      throw std::invalid_argument(notThePiece(letter, distinct.size()));
    }
    fixed.fixed_[*piece] = placementOf(*piece, distinct);
  }
  return fixed;
}

bool PrePlacement::empty() const {
  return std::none_of(fixed_.begin(), fixed_.end(),
                      [](const std::optional<Placement>& fixed) { return fixed.has_value(); });
}

bool PrePlacement::overlaps(const Placement& placement) const {
  const auto cubes = placement.cubes();
  return std::any_of(fixed_.begin(), fixed_.end(), [&](const std::optional<Placement>& fixed) {
    return fixed && std::any_of(cubes.begin(), cubes.end(), [&](std::uint32_t cell) {
             const auto fixedCubes = fixed->cubes();
             return std::find(fixedCubes.begin(), fixedCubes.end(), cell) != fixedCubes.end();
           });
  });
}

}  // namespace soma
