// The canonical form by trying the isometries that give an ascending box, and the code as the
// canonical box's cells, five bits to a character.
#include "soma/figure_code.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <stdexcept>

#include "soma/symmetry.h"

namespace soma {
namespace {

using Extents = std::array<std::int32_t, 3>;

// Crockford's base 32 in lower case: no i, l, o or u, which read as 1, 1, 0 and v.
constexpr std::string_view codeSymbols = "0123456789abcdefghjkmnpqrstvwxyz";
constexpr std::uint32_t bitsPerSymbol = 5;
// No figure file holds a box of more cells than this; a code may not claim one either, so that
// reading a code never allocates more than a figure could need.
constexpr std::int64_t mostCodeCells = std::int64_t{1} << 24;

Extents imageExtents(const AxisIsometry& isometry, const Extents& extents) {
  return {extents[isometry.sourceAxis[0]], extents[isometry.sourceAxis[1]],
          extents[isometry.sourceAxis[2]]};
}

// An isometry as what it does to a cell index: the image of the cube (x, y, z), relative to the
// low corner, is cell base + x * step[0] + y * step[1] + z * step[2] of the image's box. Worked
// out once per isometry, it makes an image three multiplications a cube.
struct IndexMap {
  std::int32_t base = 0;
  Extents step{0, 0, 0};

  std::uint32_t operator()(const CubePosition& cube) const {
    return static_cast<std::uint32_t>(base + cube.x * step[0] + cube.y * step[1] +
                                      cube.z * step[2]);
  }
};

IndexMap indexMapOf(const AxisIsometry& isometry, const Extents& extents) {
  const Extents image = imageExtents(isometry, extents);
  const Extents stride{image[1] * image[2], image[2], 1};
  IndexMap map;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t from = isometry.sourceAxis[k];
    map.step[from] = isometry.reversed[k] ? -stride[k] : stride[k];
    map.base += isometry.reversed[k] ? (image[k] - 1) * stride[k] : 0;
  }
  return map;
}

// Images of a box of at most 64 cells: one word, bit i for cell i. For two sets of as many
// cells, the one holding the lowest cell where they differ has the lesser ascending list, so
// the words give the same order as the lists, without a sort.
struct WordImages {
  using Image = std::uint64_t;

  static void make(const IndexMap& map, std::span<const CubePosition> cubes, Image& image) {
    image = 0;
    for (const CubePosition& cube : cubes) {
      image |= Image{1} << map(cube);
    }
  }
  static bool less(Image a, Image b) {
    const Image differ = a ^ b;
    return (a & differ & (~differ + 1)) != 0;
  }
  static void cellsOf(Image image, std::vector<std::uint32_t>& cells) {
    cells.clear();
    for (; image != 0; image &= image - 1) {
      cells.push_back(static_cast<std::uint32_t>(std::countr_zero(image)));
    }
  }
};

// Images of a larger box: the cell indices, ascending.
struct ListImages {
  using Image = std::vector<std::uint32_t>;

  static void make(const IndexMap& map, std::span<const CubePosition> cubes, Image& image) {
    image.clear();
    for (const CubePosition& cube : cubes) {
      image.push_back(map(cube));
    }
    std::sort(image.begin(), image.end());
  }
  static bool less(const Image& a, const Image& b) { return a < b; }
  static void cellsOf(const Image& image, std::vector<std::uint32_t>& cells) { cells = image; }
};

// Cubes relative to their low corner, and the extents of their box.
Extents shiftToOrigin(std::span<const CubePosition> cubes, std::vector<CubePosition>& shifted) {
  const CubePosition low = lowCorner(cubes);
  Extents extents{1, 1, 1};
  shifted.clear();
  for (const CubePosition& cube : cubes) {
    const CubePosition moved{cube.x - low.x, cube.y - low.y, cube.z - low.z};
    extents = {std::max(extents[0], moved.x + 1), std::max(extents[1], moved.y + 1),
               std::max(extents[2], moved.z + 1)};
    shifted.push_back(moved);
  }
  return extents;
}

// The least image of one kind (turns or mirrors) and the isometries that give it.
template <class Images>
struct LeastImage {
  typename Images::Image image{};
  std::uint64_t isometries = 0;
  bool found = false;

  void offer(const typename Images::Image& candidate, std::size_t isometry) {
    if (!found || Images::less(candidate, image)) {
      image = candidate;
      isometries = 0;
      found = true;
    }
    if (candidate == image) {
      isometries |= std::uint64_t{1} << isometry;
    }
  }
};

std::uint32_t bitCount(std::uint64_t bits) {
  return static_cast<std::uint32_t>(std::popcount(bits));
}

[[maybe_unused]] std::uint64_t mirrorBits() {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < axisIsometryCount; ++i) {
    bits |= axisIsometries()[i].isMirror() ? std::uint64_t{1} << i : 0;
  }
  return bits;
}

// The canonical form with images of one kind. The isometries tried are those that give an
// ascending box; when the figure's own box is ascending, they are exactly those that keep it,
// the identity first, so the same pass finds the symmetries (the images equal to the figure's
// own); otherwise a second pass tries those that keep its box.
template <class Images>
void canonicaliseWith(std::span<const CubePosition> cubes, const Extents& extents,
                      CanonicalForm& form) {
  Extents ascending = extents;
  std::sort(ascending.begin(), ascending.end());
  const bool ownIsAscending = ascending == extents;
  typename Images::Image candidate{};
  typename Images::Image own{};
  LeastImage<Images> turns;
  LeastImage<Images> mirrors;
  std::uint64_t symmetries = 0;
  for (std::size_t i = 0; i < axisIsometryCount; ++i) {
    const AxisIsometry& isometry = axisIsometries()[i];
    if (imageExtents(isometry, extents) != ascending) {
      continue;
    }
    Images::make(indexMapOf(isometry, extents), cubes, candidate);
    if (ownIsAscending) {
      own = i == 0 ? candidate : own;
      symmetries |= candidate == own ? std::uint64_t{1} << i : 0;
    }
    (isometry.isMirror() ? mirrors : turns).offer(candidate, i);
  }
  for (std::size_t i = 0; !ownIsAscending && i < axisIsometryCount; ++i) {
    const AxisIsometry& isometry = axisIsometries()[i];
    if (imageExtents(isometry, extents) == extents) {
      Images::make(indexMapOf(isometry, extents), cubes, i == 0 ? own : candidate);
      symmetries |= i == 0 || candidate == own ? std::uint64_t{1} << i : 0;
    }
  }
  const bool achiral = turns.image == mirrors.image;
  Images::cellsOf(turns.image, form.cells);
  Images::cellsOf(mirrors.image, form.mirrorCells);
  form.box = ascending;
  form.turns = bitCount(turns.isometries);
  form.mirrors = achiral ? bitCount(mirrors.isometries) : 0;
  form.toCanonical = turns.isometries | (achiral ? mirrors.isometries : 0);
  form.symmetries = symmetries;
  assert(bitCount(form.symmetries & ~mirrorBits()) == form.turns);
  assert(bitCount(form.symmetries & mirrorBits()) == form.mirrors);
}

// "v1": built by appending, as GCC 12 warns of a false overlap in a chain of + here.
std::string versionTag() {
  std::string tag("v");
  tag.append(std::to_string(figureCodeVersion));
  return tag;
}

std::string boxText(const Extents& box) {
  return std::to_string(box[0]) + "x" + std::to_string(box[1]) + "x" + std::to_string(box[2]);
}

std::string codeOfCells(const Extents& box, const std::vector<std::uint32_t>& cells, bool achiral) {
  const std::int64_t cellCount = std::int64_t{box[0]} * box[1] * box[2];
  std::string code = versionTag();
  code.append(achiral ? "-a-" : "-c-").append(boxText(box)).push_back('-');
  std::size_t next = 0;
  for (std::int64_t first = 0; first < cellCount; first += bitsPerSymbol) {
    std::uint32_t symbol = 0;
    for (std::int64_t cell = first; cell < first + bitsPerSymbol; ++cell) {
      const bool cube = next < cells.size() && cells[next] == cell;
      next += cube ? 1 : 0;
      symbol = symbol << 1 | (cube ? 1U : 0U);
    }
    code += codeSymbols[symbol];
  }
  return code;
}

// The text up to the next '-', taken off the front of `rest`.
std::string_view takeField(std::string_view& rest) {
  const std::size_t dash = rest.find('-');
  const std::string_view field = rest.substr(0, dash);
  rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
  return field;
}

[[noreturn]] void refuse(const std::string& why) {
  throw std::invalid_argument(why);
}

std::int32_t extentOf(std::string_view text) {
  std::int32_t extent = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), extent);
  if (fault != std::errc() || end != text.data() + text.size() || extent < 1 ||
      text.front() == '0') {
    refuse("the box " + std::string(text) + " is not a whole number of cells from 1");
  }
  return extent;
}

Extents boxOfCode(std::string_view text) {
  Extents box{};
  std::string_view rest = text;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t cross = rest.find('x');
    if ((cross == std::string_view::npos) != (k == 2)) {
      refuse("the box " + std::string(text) + " is not three extents such as 3x3x4");
    }
    box[k] = extentOf(rest.substr(0, cross));
    rest = k == 2 ? std::string_view() : rest.substr(cross + 1);
  }
  if (!std::is_sorted(box.begin(), box.end())) {
    refuse("the box " + std::string(text) + " is not in ascending order, as a code writes it");
  }
  if (std::int64_t{box[0]} * box[1] * box[2] > mostCodeCells) {
    refuse("the box " + std::string(text) + " has more cells than any figure");
  }
  return box;
}

std::vector<CubePosition> cubesOfCells(const Extents& box, std::string_view symbols) {
  const std::int64_t cellCount = std::int64_t{box[0]} * box[1] * box[2];
  const std::int64_t wanted = (cellCount + bitsPerSymbol - 1) / bitsPerSymbol;
  if (static_cast<std::int64_t>(symbols.size()) != wanted) {
    refuse("a box of " + std::to_string(cellCount) + " cells takes " + std::to_string(wanted) +
           " characters of cells, not " + std::to_string(symbols.size()));
  }
  std::vector<CubePosition> cubes;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::size_t symbol = codeSymbols.find(symbols[i]);
    if (symbol == std::string_view::npos) {
      refuse(std::string("'") + symbols[i] + "' is not a character of a code's cells");
    }
    for (std::uint32_t bit = 0; bit < bitsPerSymbol; ++bit) {
      const std::int64_t cell = static_cast<std::int64_t>(i) * bitsPerSymbol + bit;
      if ((symbol >> (bitsPerSymbol - 1 - bit) & 1U) == 0) {
        continue;
      }
      if (cell >= cellCount) {
        refuse("the last character of the cells sets a bit past the box's last cell");
      }
      const auto c = static_cast<std::int32_t>(cell);
      cubes.push_back({c / (box[1] * box[2]), c / box[2] % box[1], c % box[2]});
    }
  }
  return cubes;
}

}  // namespace

void canonicalise(std::span<const CubePosition> cubes, CanonicalForm& form) {
  assert(!cubes.empty());
  thread_local std::vector<CubePosition> shifted;
  const Extents extents = shiftToOrigin(cubes, shifted);
  if (std::int64_t{extents[0]} * extents[1] * extents[2] <= 64) {
    canonicaliseWith<WordImages>(shifted, extents, form);
  } else {
    canonicaliseWith<ListImages>(shifted, extents, form);
  }
}

CanonicalForm canonicalForm(const Structure& figure) {
  std::vector<CubePosition> cubes;
  for (std::int32_t cell = 0; cell < figure.cellCount(); ++cell) {
    if (figure.isFilled(cell)) {
      const std::array<std::int32_t, 3> at = figure.cellCoordinates(cell);
      cubes.push_back({at[0], at[1], at[2]});
    }
  }
  CanonicalForm form;
  if (!cubes.empty()) {
    canonicalise(cubes, form);
  }
  return form;
}

std::string codeOf(const CanonicalForm& form) {
  return codeOfCells(form.box, form.cells, !form.chiral());
}

std::string mirrorCodeOf(const CanonicalForm& form) {
  return codeOfCells(form.box, form.mirrorCells, !form.chiral());
}

Structure canonicalFigure(const CanonicalForm& form) {
  Structure figure(form.box[0], form.box[1], form.box[2]);
  for (const std::uint32_t cell : form.cells) {
    const std::array<std::int32_t, 3> at = figure.cellCoordinates(static_cast<std::int32_t>(cell));
    figure.cell(at[0], at[1], at[2]) = true;
  }
  return figure;
}

Structure figureOfCode(std::string_view code) {
  std::string_view rest = code;
  const std::string_view version = takeField(rest);
  if (version != versionTag()) {
    refuse(looksLikeCode(code)
               ? "version " + std::string(version.substr(1)) +
                     " is not a version this program reads (it reads " + versionTag() + ")"
               : "a code begins with " + versionTag() + "-");
  }
  const std::string_view kind = takeField(rest);
  if (kind != "a" && kind != "c") {
    refuse("after v1- comes a (its own mirror image) or c (chiral), not '" + std::string(kind) +
           "'");
  }
  const Extents box = boxOfCode(takeField(rest));
  const std::vector<CubePosition> cubes = cubesOfCells(box, rest);
  if (cubes.empty()) {
    refuse("its cells hold no cube");
  }
  CanonicalForm form;
  canonicalise(cubes, form);
  const std::string written = codeOf(form);
  if (form.box != box) {
    refuse("its cubes fill only a " + boxText(form.box) + " box of the " + boxText(box) +
           " it names: no code has empty faces");
  }
  if (written != code) {
    refuse("it is not the code this figure is written as: " + written);
  }
  return canonicalFigure(form);
}

bool looksLikeCode(std::string_view text) {
  std::size_t digits = 1;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    ++digits;
  }
  return text.size() > digits && text.front() == 'v' && digits > 1 && text[digits] == '-';
}

namespace {

// What kind of motion an isometry is, from its matrix's trace and determinant.
struct ElementCounts {
  std::uint32_t order = 0;
  std::uint32_t turns = 0;
  std::uint32_t fourFold = 0;  // quarter turns
  bool inversion = false;      // the point reflection through the centre
  bool rotoreflection4 = false;
};

ElementCounts elementsOf(std::uint64_t symmetries) {
  ElementCounts counts;
  for (std::size_t i = 0; i < axisIsometryCount; ++i) {
    if ((symmetries >> i & 1U) == 0) {
      continue;
    }
    const AxisIsometry& isometry = axisIsometries()[i];
    std::int32_t trace = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      trace += isometry.sourceAxis[k] != k ? 0 : (isometry.reversed[k] ? -1 : 1);
    }
    ++counts.order;
    if (!isometry.isMirror()) {
      ++counts.turns;
      counts.fourFold += trace == 1 ? 1 : 0;
    } else {
      counts.inversion = counts.inversion || trace == -3;
      counts.rotoreflection4 = counts.rotoreflection4 || trace == -1;
    }
  }
  return counts;
}

// The group of turns: its order names it but for 4, where a quarter turn tells C4 from D2.
std::string turnGroupOf(const ElementCounts& counts) {
  switch (counts.turns) {
    case 1:
      return "C1";
    case 2:
      return "C2";
    case 3:
      return "C3";
    case 4:
      return counts.fourFold > 0 ? "C4" : "D2";
    case 6:
      return "D3";
    case 8:
      return "D4";
    case 12:
      return "T";
    default:
      return "O";
  }
}

}  // namespace

std::string symmetryClassOf(std::uint64_t symmetries) {
  const ElementCounts counts = elementsOf(symmetries);
  const std::string turns = turnGroupOf(counts);
  if (counts.order == counts.turns) {
    return turns;
  }
  // With mirrors, the group is the turns' group and one more coset: a centre of symmetry
  // gives the "h" and "i" groups; otherwise a four-fold rotoreflection or mirror planes.
  if (turns == "C1") {
    return counts.inversion ? "Ci" : "Cs";
  }
  if (turns == "C2") {
    return counts.inversion ? "C2h" : counts.rotoreflection4 ? "S4" : "C2v";
  }
  if (turns == "C3") {
    return counts.inversion ? "S6" : "C3v";
  }
  if (turns == "C4") {
    return counts.inversion ? "C4h" : "C4v";
  }
  if (turns == "D2") {
    return counts.inversion ? "D2h" : "D2d";
  }
  if (turns == "D3") {
    return "D3d";  // D3h needs a six-fold rotoreflection, which no axis isometry is
  }
  if (turns == "T") {
    return counts.inversion ? "Th" : "Td";
  }
  return turns == "D4" ? "D4h" : "Oh";
}

}  // namespace soma
