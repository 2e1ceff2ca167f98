// A figure held as the smallest box of unit cells that contains it, one bit
// per cell: a set bit is a cube of the figure, a clear bit empty space.
//
// Cell (x, y, z) has the linear index (x * dimY + y) * dimZ + z, x slowest and
// z fastest. The placement matrix, the decoded solutions and the printed
// layers all number cells this way, so a cell has one number everywhere.
//
// The cell operations trust their caller to stay inside the box: they sit on
// the hot path of the placement enumeration and are a single bit test.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

namespace soma {

// Every figure the seven pieces can build has exactly this many cubes; the
// readers, the parity test, the matrix and the solvers all count with it.
inline constexpr std::int32_t figureCubeCount = 27;

class Structure {
 public:
  // A writable view of one cell's bit: read, assigned, or or-ed with a bool.
  class CellRef {
   public:
    CellRef(std::uint32_t& word, std::uint32_t mask) : word_(&word), mask_(mask) {}
    operator bool() const { return (*word_ & mask_) != 0; }
    CellRef& operator=(bool filled) {
      *word_ = filled ? (*word_ | mask_) : (*word_ & ~mask_);
      return *this;
    }
    CellRef& operator=(const CellRef& other) { return *this = static_cast<bool>(other); }
    CellRef& operator|=(bool filled) {
      if (filled) {
        *word_ |= mask_;
      }
      return *this;
    }

   private:
    std::uint32_t* word_;
    std::uint32_t mask_;
  };

  // The empty box: all extents 0, no cells.
  Structure() = default;
  // A box of dimX * dimY * dimZ cells, every one set to `fill`. Throws
  // std::invalid_argument for a negative extent, or extents whose cells a
  // 32-bit cell index cannot number: cellIndex and cellCount trust them.
  Structure(std::int32_t dimX, std::int32_t dimY, std::int32_t dimZ, bool fill = false);
  // Reads a figure file in the dialogue's strict coordinate format
  // (coordinate_file.h). Throws std::runtime_error("File does not exist or
  // cannot be read!") when the file cannot be opened for reading and
  // std::invalid_argument("File format not valid!") for any fault of its
  // content; the readers of coordinate_file.h and figure_file.h say where.
  explicit Structure(const std::string& fileName);

  std::int32_t dimX() const { return dimX_; }
  std::int32_t dimY() const { return dimY_; }
  std::int32_t dimZ() const { return dimZ_; }

  std::int32_t cellIndex(std::int32_t x, std::int32_t y, std::int32_t z) const {
    return (x * dimY_ + y) * dimZ_ + z;
  }
  std::int32_t cellCount() const { return dimX_ * dimY_ * dimZ_; }
  // The (x, y, z) of cell `index`: the inverse of cellIndex.
  std::array<std::int32_t, 3> cellCoordinates(std::int32_t index) const {
    assert(index >= 0 && index < cellCount());
    return {index / (dimY_ * dimZ_), index / dimZ_ % dimY_, index % dimZ_};
  }

  bool isFilled(std::int32_t x, std::int32_t y, std::int32_t z) const {
    return isFilled(cellIndex(x, y, z));
  }
  bool isFilled(std::int32_t index) const {
    assert(index >= 0 && index < cellCount());
    const auto bit = static_cast<std::uint32_t>(index);
    return (cells_[bit / 32] >> (bit % 32) & 1U) != 0;
  }
  CellRef cell(std::int32_t x, std::int32_t y, std::int32_t z) {
    const std::int32_t index = cellIndex(x, y, z);
    assert(index >= 0 && index < cellCount());
    const auto bit = static_cast<std::uint32_t>(index);
    return CellRef(cells_[bit / 32], 1U << (bit % 32));
  }

  // Number of set bits among the cells of the box.
  std::int32_t filledCount() const;

  friend bool operator==(const Structure& a, const Structure& b);

 private:
  std::int32_t dimX_ = 0;
  std::int32_t dimY_ = 0;
  std::int32_t dimZ_ = 0;
  // Packed 32 cells to a word, least significant bit first. Bits beyond
  // cellCount() in the last word are kept clear so that equality and counts
  // can work on whole words.
  std::vector<std::uint32_t> cells_;
};

}  // namespace soma
