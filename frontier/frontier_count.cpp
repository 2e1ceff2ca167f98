// The frontier programme's cell order, state encoding and tables.
//
// A state is one 64-bit key: the frontier in its low width - 1 bits (bit k:
// the cell k places after the first open one is covered; the first open one
// itself is never covered, so it needs no bit), then one small field per
// piece holding the copies left (as many bits as the set's copies need, none
// for a piece outside the set). Placing a copy is then one subtraction, and
// "a copy left" one mask test.
//
// The tables are open-addressed with linear probing, a key and its 128-bit
// count side by side, 24 bytes a slot, at most three quarters full.
#include "frontier/frontier_count.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <vector>

#include "soma/cell_order.h"
#include "soma/parity.h"
#include "soma/set_parity.h"

namespace soma {
namespace {

constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

class StateTable {
 public:
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return slots_.size(); }
  // The memory the table holds: its allocation, which a reset to fewer slots keeps.
  std::size_t bytes() const { return slots_.capacity() * sizeof(Slot); }
  static constexpr std::size_t bytesFor(std::size_t capacity) { return capacity * sizeof(Slot); }

  // Empties the table into `capacity` slots (a power of two), holding no more than `room`
  // bytes at any moment: the memory it has is reused when it is enough and fits, and let go
  // before new slots are taken otherwise. False, nothing taken, when they would not fit.
  bool resetWithin(std::size_t capacity, std::size_t room) {
    if (capacity > slots_.capacity() || bytes() > room) {
      slots_ = std::vector<Slot>();
      if (bytesFor(capacity) > room) {
        return false;
      }
    }
    slots_.assign(capacity, Slot{});
    size_ = 0;
    shift_ = static_cast<std::uint32_t>(64 - std::countr_zero(capacity));
    return true;
  }

  // Whether `waiting` more states might pass the load limit (three quarters).
  bool full(std::size_t waiting = 0) const { return 4 * (size_ + waiting + 1) > 3 * capacity(); }

  // Adds `value` to the count of `key`; the caller makes room first.
  void add(std::uint64_t key, Count128 value) { addFrom(slotOf(key), key, value); }

  // The same, the probe starting at `slot` (slotOf(key), worked out earlier
  // so that its cache line could be fetched meanwhile).
  void addFrom(std::size_t slot, std::uint64_t key, Count128 value) {
    const std::size_t mask = capacity() - 1;
    for (;; slot = (slot + 1) & mask) {
      Slot& at = slots_[slot];
      if (at.key == key) {
        at.set(at.count() + value);
        return;
      }
      if (at.key == kEmpty) {
        at.key = key;
        at.set(value);
        ++size_;
        return;
      }
    }
  }

  // The bytes held while the table grows: its own and its successor's, both alive until the
  // states are moved over.
  std::size_t bytesWhileGrowing() const { return bytes() + bytesFor(2 * capacity()); }

  // Twice the slots, every state moved over; the caller has checked bytesWhileGrowing().
  void grow() {
    StateTable bigger;
    bigger.resetWithin(2 * capacity(), bytesFor(2 * capacity()));
    forEach([&](std::uint64_t key, Count128 value) { bigger.add(key, value); });
    *this = std::move(bigger);
  }

  Count128 find(std::uint64_t key) const {
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (capacity() - 1)) {
      if (slots_[slot].key == key) {
        return slots_[slot].count();
      }
      if (slots_[slot].key == kEmpty) {
        return 0;
      }
    }
  }

  // Fibonacci hashing: the key times 2^64 / golden ratio, its top bits.
  std::size_t slotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  void prefetch(std::size_t slot) const { __builtin_prefetch(&slots_[slot], 1); }

  template <class Visit>
  void forEach(Visit&& visit) const {
    for (const Slot& slot : slots_) {
      if (slot.key != kEmpty) {
        visit(slot.key, slot.count());
      }
    }
  }

 private:
  // Key and count side by side, so that an addition touches one cache line;
  // the count in two words keeps a slot at 24 bytes, where a 128-bit member
  // would align it to 32.
  struct Slot {
    std::uint64_t key = kEmpty;
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    Count128 count() const { return Count128{high} << 64 | low; }
    void set(Count128 count) {
      low = static_cast<std::uint64_t>(count);
      high = static_cast<std::uint64_t>(count >> 64);
    }
  };

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::uint32_t shift_ = 64;
};

// A placement as the programme uses it: its cells relative to its lowest.
struct Start {
  std::uint64_t cells = 0;
  std::uint8_t piece = 0;
  std::int8_t balance = 0;  // black minus white cells it covers
};

// The fields of the copies left, above the frontier's width - 1 bits.
struct PieceFields {
  std::array<std::uint64_t, pieceCount> one{};   // 1 in the piece's field
  std::array<std::uint64_t, pieceCount> mask{};  // the piece's whole field
  std::uint64_t full = 0;                        // every copy left
  std::uint32_t bits = 0;                        // frontier and fields together
};

PieceFields pieceFields(const PieceSet& pieces, std::uint32_t frontierBits) {
  PieceFields fields;
  std::uint32_t shift = frontierBits;
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    const auto width = static_cast<std::uint32_t>(std::bit_width(pieces.copies(piece)));
    if (shift + width <= 64) {
      fields.one[piece] = width == 0 ? 0 : std::uint64_t{1} << shift;
      fields.mask[piece] = width == 0 ? 0 : ((std::uint64_t{1} << width) - 1) << shift;
      fields.full += fields.one[piece] * pieces.copies(piece);
    }
    shift += width;
  }
  fields.bits = shift;
  return fields;
}

std::vector<std::vector<Start>> startsByRank(const SomaMatrix& matrix, const CellOrder& order,
                                             std::size_t cellCount) {
  std::vector<std::vector<Start>> starts(cellCount);
  for (const Placement& placement : matrix.placements()) {
    std::uint32_t low = kNoRank;
    for (const std::uint32_t cell : placement.cubes()) {
      low = std::min(low, order.rank[cell]);
    }
    Start start;
    start.piece = placement.piece;
    for (const std::uint32_t cell : placement.cubes()) {
      start.cells |= std::uint64_t{1} << (order.rank[cell] - low);
      const std::array<std::int32_t, 3> at =
          matrix.structure().cellCoordinates(static_cast<std::int32_t>(cell));
      start.balance = static_cast<std::int8_t>(start.balance + cellBalance(at[0], at[1], at[2]));
    }
    starts[low].push_back(start);
  }
  return starts;
}

std::size_t bytesOf(const std::vector<std::vector<Start>>& starts) {
  std::size_t bytes = starts.capacity() * sizeof(std::vector<Start>);
  for (const std::vector<Start>& atRank : starts) {
    bytes += atRank.capacity() * sizeof(Start);
  }
  return bytes;
}

// The colour check of a state: the cells still open must have a balance
// (black minus white) that the pieces left can make, or no filling of them
// exists. The balances each count of pieces left can make are worked out once
// for every value of the fields, when they are narrow enough for a table and
// the table fits in the memory budget; otherwise the states go unchecked,
// which only keeps some that have no completion.
constexpr std::uint32_t kMaxCheckedFieldBits = 20;

struct ColourCheck {
  bool enabled = false;
  std::int32_t figureBalance = 0;
  std::vector<std::int32_t> coveredBefore;  // balance of the ranks below r
  std::vector<std::uint64_t> blackAhead;    // bit k: rank r + k is black
  std::vector<Count128> reachable;          // BalanceSums::asWord() by the fields' value

  // The balance of the open cells of a state at `rank`.
  std::int32_t openBalance(std::size_t rank, std::uint64_t frontier) const {
    if (!enabled) {
      return 0;
    }
    const auto covered = static_cast<std::int32_t>(2 * std::popcount(frontier & blackAhead[rank]) -
                                                   std::popcount(frontier));
    return figureBalance - coveredBefore[rank] - covered;
  }

  std::size_t bytes() const {
    return coveredBefore.capacity() * sizeof(std::int32_t) +
           blackAhead.capacity() * sizeof(std::uint64_t) + reachable.capacity() * sizeof(Count128);
  }

  bool admits(std::int32_t openBalance, std::uint64_t fieldsValue) const {
    // Every sum lies in the word, so a balance outside it is one that no pieces left make:
    // masking its bit keeps the shift defined without a branch, and whatever the bit says
    // there, the state has no completion to lose or to add.
    const auto bit = static_cast<std::uint32_t>(openBalance + BalanceSums::kWordBias) & 127U;
    return !enabled || (reachable[fieldsValue] >> bit & 1) != 0;
  }
};

ColourCheck colourCheck(const SomaMatrix& matrix, const CellOrder& order, const PieceFields& fields,
                        std::uint32_t frontierBits, std::size_t room) {
  ColourCheck check;
  const std::uint32_t fieldBits = fields.bits - frontierBits;
  const Structure& box = matrix.structure();
  const auto cellCount = static_cast<std::size_t>(box.filledCount());
  if (fieldBits > kMaxCheckedFieldBits ||
      (cellCount + 1) * (sizeof(std::int32_t) + sizeof(std::uint64_t)) +
              (std::size_t{1} << fieldBits) * sizeof(Count128) >
          room) {
    return check;
  }
  std::vector<std::int32_t> colour(cellCount, 0);
  for (std::int32_t cell = 0; cell < box.cellCount(); ++cell) {
    if (order.rank[static_cast<std::size_t>(cell)] != kNoRank) {
      const std::array<std::int32_t, 3> at = box.cellCoordinates(cell);
      colour[order.rank[static_cast<std::size_t>(cell)]] = cellBalance(at[0], at[1], at[2]);
    }
  }
  check.coveredBefore.assign(cellCount + 1, 0);
  check.blackAhead.assign(cellCount + 1, 0);
  for (std::size_t rank = 0; rank < cellCount; ++rank) {
    check.coveredBefore[rank + 1] = check.coveredBefore[rank] + colour[rank];
    check.figureBalance += colour[rank];
    for (std::size_t k = 0; k < frontierBits && rank + k < cellCount; ++k) {
      check.blackAhead[rank] |= colour[rank + k] > 0 ? std::uint64_t{1} << k : 0;
    }
  }
  // Every value of the fields, as the copies left of each piece.
  check.reachable.resize(std::size_t{1} << fieldBits);
  for (std::size_t value = 0; value < check.reachable.size(); ++value) {
    const std::uint64_t key = std::uint64_t{value} << frontierBits;
    std::array<std::uint32_t, pieceCount> copies{};
    for (std::size_t piece = 0; piece < pieceCount; ++piece) {
      if (fields.one[piece] != 0) {
        copies[piece] = static_cast<std::uint32_t>((key & fields.mask[piece]) / fields.one[piece]);
      }
    }
    const std::optional<Count128> sums = BalanceSums(copies).asWord();
    if (!sums) {
      return ColourCheck{};  // sums too far out for a word, left unchecked as wide fields are
    }
    check.reachable[value] = *sums;
  }
  check.enabled = true;
  return check;
}

// The additions to the next table wait in a short queue, their slots'
// cache lines fetched meanwhile: an addition is a random access into a large
// table, and without the queue the programme spends most of its time waiting
// for memory.
class PendingAdds {
 public:
  // The table may hold `room` bytes, growing included.
  PendingAdds(StateTable& table, std::size_t room) : table_(table), room_(room) {}

  // The most the table held at once.
  std::size_t peakBytes() const { return peakBytes_; }

  // False when the table would have to grow past its room.
  bool add(std::uint64_t key, Count128 value) {
    if (table_.full(queued_)) {
      flush();
      const std::size_t bytes = table_.bytesWhileGrowing();
      if (bytes > room_) {
        return false;
      }
      peakBytes_ = std::max(peakBytes_, bytes);
      table_.grow();
    }
    if (queued_ == kDepth) {
      const Entry& oldest = queue_[head_];
      table_.addFrom(oldest.slot, oldest.key, oldest.value);
      head_ = (head_ + 1) % kDepth;
      --queued_;
    }
    Entry& entry = queue_[(head_ + queued_) % kDepth];
    entry = {key, table_.slotOf(key), value};
    table_.prefetch(entry.slot);
    ++queued_;
    return true;
  }

  void flush() {
    for (; queued_ > 0; --queued_, head_ = (head_ + 1) % kDepth) {
      table_.addFrom(queue_[head_].slot, queue_[head_].key, queue_[head_].value);
    }
  }

 private:
  static constexpr std::size_t kDepth = 16;
  struct Entry {
    std::uint64_t key = 0;
    std::size_t slot = 0;
    Count128 value = 0;
  };
  StateTable& table_;
  std::size_t room_ = 0;
  std::size_t peakBytes_ = 0;
  std::array<Entry, kDepth> queue_{};
  std::size_t head_ = 0;
  std::size_t queued_ = 0;
};

// Moves the table's states one cell on into `next`, growing it within `room`
// bytes as needed; false when that would pass them. `peakBytes` is the most
// `next` held at once.
bool step(const StateTable& current, StateTable& next, const std::vector<Start>& starts,
          const PieceFields& fields, std::uint64_t frontierMask, const ColourCheck& colours,
          std::size_t rank, std::uint32_t frontierBits, std::size_t room, std::size_t& peakBytes) {
  bool withinBudget = true;
  PendingAdds pending(next, room);
  const auto add = [&](std::uint64_t key, Count128 value) {
    withinBudget = withinBudget && pending.add(key, value);
  };
  current.forEach([&](std::uint64_t key, Count128 value) {
    if (!withinBudget) {
      return;
    }
    const std::uint64_t frontier = key & frontierMask;
    const std::uint64_t left = key & ~frontierMask;
    if ((frontier & 1) != 0) {
      add(frontier >> 1 | left, value);
      return;
    }
    const std::int32_t open = colours.openBalance(rank, frontier);
    for (const Start& start : starts) {
      if ((frontier & start.cells) == 0 && (left & fields.mask[start.piece]) != 0) {
        const std::uint64_t kept = left - fields.one[start.piece];
        if (colours.admits(open - start.balance, kept >> frontierBits)) {
          add((frontier | start.cells) >> 1 | kept, value);
        }
      }
    }
  });
  pending.flush();
  peakBytes = std::max(next.bytes(), pending.peakBytes());
  return withinBudget;
}

// What the budget leaves beside `held` bytes.
std::size_t roomBeside(std::size_t budget, std::size_t held) {
  return held < budget ? budget - held : 0;
}

// The steps from the first cell to the last, `result` filled as they go.
FrontierOutcome countSteps(const SomaMatrix& matrix, const FrontierLimits& limits,
                           FrontierCount& result) {
  const CellOrder order = limits.axes ? orderCells(matrix, *limits.axes) : narrowestOrder(matrix);
  const std::uint32_t frontierBits = order.width - 1;
  const PieceFields fields = pieceFields(matrix.pieces(), frontierBits);
  result.width = order.width;
  if (fields.bits > 63) {
    return FrontierOutcome::TooWide;  // a key stays below the empty slot's
  }
  const auto cellCount = static_cast<std::size_t>(matrix.structure().filledCount());
  // The placements and the colour check are weighed with the states: a few kilobytes and up
  // to 16 MiB.
  const std::vector<std::vector<Start>> starts = startsByRank(matrix, order, cellCount);
  const std::size_t startBytes = bytesOf(starts);
  const std::uint64_t frontierMask = (std::uint64_t{1} << frontierBits) - 1;
  const ColourCheck colours =
      colourCheck(matrix, order, fields, frontierBits, roomBeside(limits.memoryBudget, startBytes));
  const std::size_t fixedBytes = startBytes + colours.bytes();
  const std::size_t budget = roomBeside(limits.memoryBudget, fixedBytes);

  StateTable current;
  StateTable next;
  if (!current.resetWithin(16, budget)) {
    return FrontierOutcome::OverBudget;
  }
  current.add(fields.full, 1);
  result.peakBytes = fixedBytes + current.bytes();
  for (std::size_t cell = 0; cell < cellCount; ++cell) {
    if (limits.stopRequested && limits.stopRequested()) {
      return FrontierOutcome::Stopped;
    }
    // A table sized for about as many states as this step holds; it grows if the next step
    // holds more. What the budget leaves beside the step's own table is the next one's room,
    // its old slots and, while it grows, its new ones included.
    const std::size_t room = roomBeside(budget, current.bytes());
    std::size_t nextBytes = 0;
    if (!next.resetWithin(std::max<std::size_t>(16, std::bit_ceil(2 * current.size() + 1)), room) ||
        !step(current, next, starts[cell], fields, frontierMask, colours, cell, frontierBits, room,
              nextBytes)) {
      return FrontierOutcome::OverBudget;
    }
    result.peakBytes = std::max(result.peakBytes, fixedBytes + current.bytes() + nextBytes);
    result.states += next.size();
    result.peakStates = std::max<std::uint64_t>(result.peakStates, next.size());
    std::swap(current, next);
    if (current.size() == 0) {
      return FrontierOutcome::Counted;
    }
  }
  result.solutions = current.find(0);
  return FrontierOutcome::Counted;
}

}  // namespace

FrontierCount countByFrontier(const SomaMatrix& matrix, const FrontierLimits& limits) {
  FrontierCount result;
  if (matrix.parityRejected() || matrix.placements().empty()) {
    return result;
  }
  // The budget bounds what the programme asks for; the system may still refuse it (a limit
  // on the address space, other processes), and that too is a count given up, not an abort.
  try {
    result.outcome = countSteps(matrix, limits, result);
  } catch (const std::bad_alloc&) {
    result.outcome = FrontierOutcome::OutOfMemory;
  }
  return result;
}

}  // namespace soma
