// PLACEHOLDER: public interface of the dancing-links solver; the dlx/ module
// owns this file and may add private members.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace soma {

// A decoded solution: piece letter -> ascending cell indices it covers.
using PieceCells = std::map<char, std::vector<std::uint32_t>>;

class DlxSolver {
 public:
  static constexpr std::uint32_t kAllSolutions = 4294967295U;

  // Validates the rows (throws std::invalid_argument with
  // "Argument data is not a valid SOMA exact cover problem matrix!") and links the mesh.
  DlxSolver(const std::vector<std::vector<bool>>& rows, std::uint32_t maxSolutions);
  DlxSolver(const DlxSolver&) = delete;
  DlxSolver& operator=(const DlxSolver&) = delete;

  void search();

  std::uint32_t maxSolutions() const;
  std::uint32_t solutionCount() const;
  // Row indices of stored solution `index` (0-based), in the order chosen.
  std::span<const std::uint32_t> solution(std::uint32_t index) const;
  // Throws std::out_of_range("Solution index not in range").
  PieceCells decodeSolution(std::int32_t index) const;

  std::uint64_t searchCalls() const;
  std::uint64_t linkUpdates() const;
};

}  // namespace soma
