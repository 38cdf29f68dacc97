#pragma once
// Maximum-weight matching in a general graph (the primal-dual blossom method, cubic in the
// vertices), over integer weights of any width. The Dutch pairing states its criteria as an order
// of priorities; each criterion is a bit field of one wide weight, the most important one highest,
// so that the heaviest matching is the pairing that is best by the criteria in their order.

#include <array>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

namespace dutch {

// A signed two's-complement integer of Words 64-bit words.
template <int Words> struct TWide {
  std::array<std::uint64_t, Words> Word{};

  static TWide FromInt(std::int64_t value) {
    TWide w;
    w.Word[0] = static_cast<std::uint64_t>(value);
    const std::uint64_t fill = value < 0 ? ~std::uint64_t{0} : 0;
    for (int i = 1; i < Words; ++i) w.Word[static_cast<std::size_t>(i)] = fill;
    return w;
  }
  // value * 2^bit; the bits beyond the width are dropped.
  static TWide Shifted(std::int64_t value, int bit) {
    TWide w = FromInt(value);
    w.ShiftLeft(bit);
    return w;
  }
  void ShiftLeft(int bit) {
    const int words = bit / 64, bits = bit % 64;
    for (int i = Words - 1; i >= 0; --i) {
      const int from = i - words;
      std::uint64_t v = from >= 0 ? Word[static_cast<std::size_t>(from)] << bits : 0;
      if (bits && from - 1 >= 0) v |= Word[static_cast<std::size_t>(from - 1)] >> (64 - bits);
      Word[static_cast<std::size_t>(i)] = v;
    }
  }
  TWide& operator+=(const TWide& o) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < Words; ++i) {
      const std::uint64_t a = Word[i], s = a + o.Word[i];
      const std::uint64_t c1 = s < a;
      const std::uint64_t s2 = s + carry;
      Word[i] = s2;
      carry = c1 | (s2 < s);
    }
    return *this;
  }
  TWide& operator-=(const TWide& o) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < Words; ++i) {
      const std::uint64_t a = Word[i], d = a - o.Word[i];
      const std::uint64_t b1 = a < o.Word[i];
      const std::uint64_t d2 = d - borrow;
      Word[i] = d2;
      borrow = b1 | (d < borrow);
    }
    return *this;
  }
  friend TWide operator+(TWide a, const TWide& b) { return a += b; }
  friend TWide operator-(TWide a, const TWide& b) { return a -= b; }
  bool Negative() const { return static_cast<std::int64_t>(Word[Words - 1]) < 0; }
  bool Zero() const {
    for (std::uint64_t w : Word)
      if (w) return false;
    return true;
  }
  // Exact for the even values the method halves.
  TWide Half() const {
    TWide h;
    for (std::size_t i = 0; i < Words; ++i) {
      std::uint64_t v = Word[i] >> 1;
      if (i + 1 < Words) v |= Word[i + 1] << 63;
      else if (Negative()) v |= std::uint64_t{1} << 63;
      h.Word[i] = v;
    }
    return h;
  }
  friend bool operator==(const TWide& a, const TWide& b) { return a.Word == b.Word; }
  friend bool operator<(const TWide& a, const TWide& b) {
    const auto ta = static_cast<std::int64_t>(a.Word[Words - 1]), tb = static_cast<std::int64_t>(b.Word[Words - 1]);
    if (ta != tb) return ta < tb;
    for (int i = Words - 2; i >= 0; --i)
      if (a.Word[static_cast<std::size_t>(i)] != b.Word[static_cast<std::size_t>(i)])
        return a.Word[static_cast<std::size_t>(i)] < b.Word[static_cast<std::size_t>(i)];
    return false;
  }
  friend bool operator<=(const TWide& a, const TWide& b) { return !(b < a); }
  // The field of `width` bits at `bit`, read as a signed value (for tests and diagnostics).
  std::int64_t Field(int bit, int width) const {
    std::int64_t v = 0;
    for (int k = width - 1; k >= 0; --k) {
      const int b = bit + k;
      const std::uint64_t one = (Word[static_cast<std::size_t>(b / 64)] >> (b % 64)) & 1U;
      v = v * 2 + static_cast<std::int64_t>(one);
    }
    if (width < 64 && (v >> (width - 1)) & 1) v -= std::int64_t{1} << width;
    return v;
  }
};

// Thrown out of a search when the caller's hook asks it to stop.
struct TCancelled {};

using TCancelHook = std::function<bool()>;

// The heaviest matching of a graph with integer edge weights (any sign); vertices 0 .. n-1.
template <class W> class TWeightedMatching {
public:
  explicit TWeightedMatching(int vertices);
  void AddEdge(int u, int v, const W& weight);
  // The partner of every vertex (-1: none). The hook, when given, is asked once per stage.
  std::vector<int> Solve(const TCancelHook* cancel = nullptr);

private:
  W Slack(int k) const;
  void Leaves(int b, std::vector<int>& out) const;
  void AssignLabel(int w, int t, int p);
  int ScanBlossom(int v, int w);
  void AddBlossom(int base, int k);
  void ExpandBlossom(int b, bool endStage);
  void AugmentBlossom(int b, int v);
  void AugmentMatching(int k);
  int ChildIndex(int b, int child) const;
  std::tuple<int, int, int> EvenWay(int b, int j) const;
  int Wrap(int b, int j) const;

  int N;
  std::vector<int> EdgeEnd;  // endpoint p: vertex EdgeEnd[p]; edge k has endpoints 2k and 2k+1
  std::vector<W> Weight;     // per edge
  std::vector<std::vector<int>> NeighbourEnds; // per vertex: the remote endpoints of its edges
  std::vector<int> Mate, Label, LabelEnd, InBlossom, BlossomParent, BlossomBase, BestEdge;
  std::vector<std::vector<int>> Childs, Ends, BlossomBestEdges;
  std::vector<char> HasBestEdges;
  std::vector<int> Unused;
  std::vector<W> Dual;
  std::vector<char> AllowEdge;
  std::vector<int> Queue;
};

} // namespace dutch
