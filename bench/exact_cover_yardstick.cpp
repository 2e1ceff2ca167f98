// A yardstick for the command line's count: a plain, generic exact-cover solver (Algorithm X
// on dancing links, as in the textbook, nothing specific to figures) that counts every
// solution of a figure's matrix, as a whole process.
//
//   exact_cover_yardstick figures/cube.txt     # prints 11520
//
// It reads the figure with the dialogue's reader and takes the packed rows of the same
// matrix, so that it solves exactly what the program solves; every column with a 1 must be
// covered. Timed against `soma count` and `soma --version` with hyperfine (docs/performance.md).
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

#include "soma/soma_matrix.h"
#include "structure/structure.h"

namespace {

class ExactCover {
 public:
  explicit ExactCover(const std::vector<std::vector<bool>>& rows) {
    const std::size_t width = rows.empty() ? 0 : rows.front().size();
    std::vector<bool> used(width, false);
    for (const auto& row : rows) {
      for (std::size_t c = 0; c < width; ++c) {
        used[c] = used[c] || row[c];
      }
    }
    // Node 0 is the root, then one header per used column, then the ones of the rows.
    std::vector<int> headerOf(width, 0);
    addNode(0, 0);
    for (std::size_t c = 0; c < width; ++c) {
      if (used[c]) {
        const int header = addNode(0, 0);
        headerOf[c] = header;
        column_[header] = header;
        left_[header] = header - 1;
        right_[header - 1] = header;
      }
    }
    right_.back() = 0;
    left_[0] = static_cast<int>(left_.size()) - 1;
    for (const auto& row : rows) {
      int first = -1;
      for (std::size_t c = 0; c < width; ++c) {
        if (!row[c]) {
          continue;
        }
        const int header = headerOf[c];
        const int node = addNode(up_[header], header);
        column_[node] = header;
        down_[up_[header]] = node;
        up_[header] = node;
        ++size_[header];
        if (first < 0) {
          first = node;
        } else {
          left_[node] = node - 1;
          right_[node - 1] = node;
          right_[node] = first;
          left_[first] = node;
        }
      }
    }
  }

  std::uint64_t countSolutions() {
    if (right_[0] == 0) {
      return 1;
    }
    int best = right_[0];
    for (int c = right_[best]; c != 0; c = right_[c]) {
      if (size_[c] < size_[best]) {
        best = c;
      }
    }
    std::uint64_t count = 0;
    cover(best);
    for (int r = down_[best]; r != best; r = down_[r]) {
      for (int j = right_[r]; j != r; j = right_[j]) {
        cover(column_[j]);
      }
      count += countSolutions();
      for (int j = left_[r]; j != r; j = left_[j]) {
        uncover(column_[j]);
      }
    }
    uncover(best);
    return count;
  }

 private:
  int addNode(int up, int down) {
    const int node = static_cast<int>(left_.size());
    left_.push_back(node);
    right_.push_back(node);
    up_.push_back(up == 0 && down == 0 ? node : up);
    down_.push_back(up == 0 && down == 0 ? node : down);
    column_.push_back(0);
    size_.push_back(0);
    return node;
  }

  void cover(int c) {
    right_[left_[c]] = right_[c];
    left_[right_[c]] = left_[c];
    for (int i = down_[c]; i != c; i = down_[i]) {
      for (int j = right_[i]; j != i; j = right_[j]) {
        up_[down_[j]] = up_[j];
        down_[up_[j]] = down_[j];
        --size_[column_[j]];
      }
    }
  }

  void uncover(int c) {
    for (int i = up_[c]; i != c; i = up_[i]) {
      for (int j = left_[i]; j != i; j = left_[j]) {
        ++size_[column_[j]];
        up_[down_[j]] = j;
        down_[up_[j]] = j;
      }
    }
    right_[left_[c]] = c;
    left_[right_[c]] = c;
  }

  std::vector<int> left_, right_, up_, down_, column_, size_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: exact_cover_yardstick FIGURE\n");
    return 2;
  }
  try {
    const soma::SomaMatrix matrix{soma::Structure(argv[1])};
    ExactCover problem(matrix.rows());
    std::printf("%llu\n", static_cast<unsigned long long>(problem.countSolutions()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
