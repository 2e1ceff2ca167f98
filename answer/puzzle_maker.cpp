#include "answer/puzzle_maker.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string>

#include "parallel/ordered_work.h"

namespace soma {
namespace {

// Bit i stands for the i-th row of one solution.
using PieceMask = std::uint64_t;

// The solutions that hold each row of the matrix, ascending: a run of indices per row, all in
// one array (4 bytes per placement of each solution).
class PlacementIndex {
 public:
  PlacementIndex(std::size_t rowCount, std::span<const SolutionRows> solutions)
      : start_(rowCount + 1, 0) {
    for (const SolutionRows& rows : solutions) {
      for (const std::uint32_t row : rows) {
        ++start_[row + 1];
      }
    }
    for (std::size_t row = 0; row < rowCount; ++row) {
      start_[row + 1] += start_[row];
    }
    holders_.resize(start_.back());
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t s = 0; s < solutions.size(); ++s) {
      for (const std::uint32_t row : solutions[s]) {
        holders_[next[row]++] = static_cast<std::uint32_t>(s);
      }
    }
  }

  std::span<const std::uint32_t> holdersOf(std::uint32_t row) const {
    return {holders_.data() + start_[row], holders_.data() + start_[row + 1]};
  }

 private:
  std::vector<std::size_t> start_;
  std::vector<std::uint32_t> holders_;
};

bool inside(PieceMask mask, const std::vector<PieceMask>& shared) {
  return std::any_of(shared.begin(), shared.end(),
                     [mask](PieceMask within) { return (mask & ~within) == 0; });
}

// Only the masks that lie inside no other, of distinct masks: a set inside a smaller mask is
// inside a larger one.
void keepLargest(std::vector<PieceMask>& masks) {
  std::sort(masks.begin(), masks.end(), [](PieceMask a, PieceMask b) {
    const int sizeA = std::popcount(a);
    const int sizeB = std::popcount(b);
    return sizeA != sizeB ? sizeA > sizeB : a < b;
  });
  std::vector<PieceMask> largest;
  for (const PieceMask mask : masks) {
    if (!inside(mask, largest)) {
      largest.push_back(mask);
    }
  }
  masks = std::move(largest);
}

// The most pieces for which the distinct masks are found with a table of every mask (64 KB)
// rather than by sorting: a solution meets thousands of others, but shares few masks with them.
constexpr std::size_t kMostTabledPieces = 16;

// What one solution shares with the others: the largest masks of the placements it shares with
// some other solution, and with some solution before it in the list.
struct SharedMasks {
  std::vector<PieceMask> any;
  std::vector<PieceMask> earlier;
};

class SharingScan {
 public:
  SharingScan(const PlacementIndex& index, std::size_t solutionCount, std::size_t pieces)
      : index_(index),
        shared_(solutionCount, 0),
        seen_(pieces <= kMostTabledPieces ? std::size_t{1} << pieces : 0, 0) {}

  const SharedMasks& of(std::uint32_t solution, const SolutionRows& rows) {
    touched_.clear();
    for (std::size_t piece = 0; piece < rows.size(); ++piece) {
      for (const std::uint32_t other : index_.holdersOf(rows[piece])) {
        if (other == solution) {
          continue;
        }
        if (shared_[other] == 0) {
          touched_.push_back(other);
        }
        shared_[other] |= PieceMask{1} << piece;
      }
    }
    masks_.any.clear();
    masks_.earlier.clear();
    for (const std::uint32_t other : touched_) {
      add(shared_[other], other < solution);
      shared_[other] = 0;
    }
    distinct(masks_.any);
    distinct(masks_.earlier);
    keepLargest(masks_.any);
    keepLargest(masks_.earlier);
    return masks_;
  }

 private:
  static constexpr std::uint8_t kSeenAny = 1;
  static constexpr std::uint8_t kSeenEarlier = 2;

  // With a table, each mask is listed once as it comes; without, distinct() sorts them.
  void add(PieceMask mask, bool earlier) {
    if (seen_.empty()) {
      masks_.any.push_back(mask);
      if (earlier) {
        masks_.earlier.push_back(mask);
      }
      return;
    }
    std::uint8_t& seen = seen_[mask];
    if ((seen & kSeenAny) == 0) {
      seen |= kSeenAny;
      masks_.any.push_back(mask);
    }
    if (earlier && (seen & kSeenEarlier) == 0) {
      seen |= kSeenEarlier;
      masks_.earlier.push_back(mask);
    }
  }

  void distinct(std::vector<PieceMask>& masks) {
    if (seen_.empty()) {
      std::sort(masks.begin(), masks.end());
      masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
      return;
    }
    for (const PieceMask mask : masks) {
      seen_[mask] = 0;
    }
  }

  const PlacementIndex& index_;
  std::vector<PieceMask> shared_;   // 0 outside a scan
  std::vector<std::uint8_t> seen_;  // 0 outside a scan
  std::vector<std::uint32_t> touched_;
  SharedMasks masks_;
};

// The next mask of as many bits, in increasing order (Gosper's hack); 0 past the last of 64 bits.
PieceMask nextOfSameSize(PieceMask mask) {
  const PieceMask lowest = mask & (~mask + 1);
  const PieceMask raised = mask + lowest;
  if (raised == 0) {
    return 0;
  }
  return raised | (((mask ^ raised) >> 2) / lowest);
}

// A pinning set, with what the choice between sets of one size weighs.
struct Candidate {
  std::uint32_t cubes = 0;
  std::string letters;  // in piece order
  std::uint64_t solution = 0;
  std::vector<std::uint32_t> rows;  // ascending

  // Gives less away, or ties and comes first.
  bool before(const Candidate& other) const {
    if (cubes != other.cubes) {
      return cubes < other.cubes;
    }
    if (letters != other.letters) {
      return letters < other.letters;
    }
    if (solution != other.solution) {
      return solution < other.solution;
    }
    return rows < other.rows;
  }
};

Candidate candidateOf(const SomaMatrix& matrix, std::uint64_t solution, const SolutionRows& rows,
                      PieceMask mask) {
  Candidate candidate;
  candidate.solution = solution;
  std::vector<std::uint8_t> pieces;
  for (std::size_t piece = 0; piece < rows.size(); ++piece) {
    if ((mask >> piece & 1) != 0) {
      const Placement& placement = matrix.placements()[rows[piece]];
      candidate.cubes += placement.cubeCount;
      candidate.rows.push_back(rows[piece]);
      pieces.push_back(placement.piece);
    }
  }
  std::sort(pieces.begin(), pieces.end());
  for (const std::uint8_t piece : pieces) {
    candidate.letters.push_back(letterOfPiece(piece));
  }
  std::sort(candidate.rows.begin(), candidate.rows.end());
  return candidate;
}

// The search by size over every solution, and what it has found so far.
class PinningSearch {
 public:
  PinningSearch(const SomaMatrix& matrix, std::size_t pieces)
      : matrix_(matrix), bestSize_(pieces), firstSets_(pieces + 1, 0) {}

  // The masks of `rows` by size, up to the best size so far, stopping at the first size that
  // pins the solution.
  void examine(std::uint64_t solution, const SolutionRows& rows, const SharedMasks& shared) {
    const std::size_t pieces = rows.size();
    for (std::size_t size = 1; size <= bestSize_; ++size) {
      bool pinned = false;
      const PieceMask end = PieceMask{1} << (pieces - 1) << 1;  // pieces may be 64
      for (PieceMask mask = (PieceMask{1} << (size - 1) << 1) - 1;
           mask != 0 && (pieces == kMostPuzzlePieces || mask < end); mask = nextOfSameSize(mask)) {
        if (!inside(mask, shared.earlier)) {
          ++firstSets_[size];
        }
        if (!inside(mask, shared.any)) {
          pinned = true;
          offer(size, candidateOf(matrix_, solution, rows, mask));
        }
        if (size == pieces) {
          break;  // the one mask of every piece; the next would pass 64 bits
        }
      }
      if (pinned) {
        return;
      }
    }
  }

  Puzzle result(std::uint64_t solutions) const {
    Puzzle puzzle;
    puzzle.solutions = solutions;
    puzzle.solution = best_.solution;
    puzzle.given = best_.rows;
    std::stable_sort(puzzle.given.begin(), puzzle.given.end(),
                     [this](std::uint32_t a, std::uint32_t b) {
                       return matrix_.placements()[a].piece < matrix_.placements()[b].piece;
                     });
    puzzle.cubesGiven = best_.cubes;
    puzzle.smallerSets.assign(firstSets_.begin(),
                              firstSets_.begin() + static_cast<std::ptrdiff_t>(bestSize_));
    if (!puzzle.smallerSets.empty()) {
      puzzle.smallerSets[0] = 1;  // the empty set, which every solution holds
    }
    puzzle.tiedSets = tied_;
    return puzzle;
  }

  // Takes in what another search found over other solutions of the same list: the sets of
  // fewer pieces add up, and the better answer wins (the order is total, so the whole is the
  // same however the solutions were shared out).
  void merge(PinningSearch& other) {
    for (std::size_t size = 0; size < firstSets_.size(); ++size) {
      firstSets_[size] += other.firstSets_[size];
    }
    if (other.tied_ == 0) {
      return;
    }
    if (tied_ == 0 || other.bestSize_ < bestSize_) {
      bestSize_ = other.bestSize_;
      best_ = std::move(other.best_);
      tied_ = other.tied_;
      return;
    }
    if (other.bestSize_ == bestSize_) {
      tied_ += other.tied_;
      if (other.best_.before(best_)) {
        best_ = std::move(other.best_);
      }
    }
  }

 private:
  void offer(std::size_t size, Candidate candidate) {
    if (size < bestSize_ || tied_ == 0) {
      bestSize_ = size;
      best_ = std::move(candidate);
      tied_ = 1;
      return;
    }
    ++tied_;
    if (candidate.before(best_)) {
      best_ = std::move(candidate);
    }
  }

  const SomaMatrix& matrix_;
  std::size_t bestSize_;
  std::vector<std::uint64_t> firstSets_;
  Candidate best_;
  std::uint64_t tied_ = 0;
};

}  // namespace

Puzzle findPuzzle(const SomaMatrix& matrix, std::span<const SolutionRows> solutions,
                  unsigned jobs) {
  if (solutions.size() <= 1) {
    Puzzle puzzle;
    puzzle.solutions = solutions.size();
    return puzzle;
  }
  std::size_t pieces = 0;
  for (const SolutionRows& rows : solutions) {
    pieces = std::max(pieces, rows.size());
  }
  if (pieces > kMostPuzzlePieces) {
    throw std::invalid_argument("a solution of " + std::to_string(pieces) +
                                " pieces: the puzzle maker takes at most " +
                                std::to_string(kMostPuzzlePieces));
  }
  const PlacementIndex index(matrix.placements().size(), solutions);
  // Runs of solutions, a few per thread so that a slow run holds no thread idle; each has its
  // own scan (a mask per solution) and search, merged in order.
  const std::size_t runs = std::min<std::size_t>(solutions.size(), std::size_t{jobs} * 4);
  std::vector<std::unique_ptr<PinningSearch>> found(runs);
  PinningSearch search(matrix, pieces);
  runInOrder(
      runs, jobs,
      [&](std::size_t run) {
        SharingScan sharing(index, solutions.size(), pieces);
        found[run] = std::make_unique<PinningSearch>(matrix, pieces);
        const std::size_t end = solutions.size() * (run + 1) / runs;
        for (std::size_t s = solutions.size() * run / runs; s < end; ++s) {
          found[run]->examine(s, solutions[s],
                              sharing.of(static_cast<std::uint32_t>(s), solutions[s]));
        }
      },
      [&](std::size_t run) {
        search.merge(*found[run]);
        found[run].reset();
      });
  return search.result(solutions.size());
}

PuzzleAnswer makePuzzle(FigureAnswer& figure, unsigned jobs, std::uint64_t mostSolutions) {
  PuzzleAnswer answer;
  if (figure.status != FigureStatus::Admitted || figure.obstacle) {
    return answer;
  }
  // One full set keeps every solution without a bound (its figures have some thousands at most):
  // its count, which costs milliseconds, is the bound's test.
  if (figure.matrix->pieces().isOneFullSet()) {
    answerFigure(figure, {.mode = AnswerMode::Count});
    if (figure.solutionCount > mostSolutions) {
      answer.refusal = PuzzleRefusal::TooMany;
      answer.puzzle.solutions = figure.solutionCount;
      return answer;
    }
  }
  answerFigure(figure, {.mode = AnswerMode::Keep, .mostKept = mostSolutions, .jobs = jobs});
  if (figure.keepRefused) {
    answer.refusal = PuzzleRefusal::TooMany;
    answer.puzzle.solutions = figure.solutionCount;
    return answer;
  }
  answer.puzzle = findPuzzle(*figure.matrix, figure.solutions, jobs);
  return answer;
}

}  // namespace soma
