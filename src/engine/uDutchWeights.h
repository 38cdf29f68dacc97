#pragma once
// Lexicographic edge weights for the blossom method: a weight is a list of signed fields, the
// first the most important; each field is wide enough that its sum over any matching never
// reaches the field above it. Solving picks the integer width the fields need.

#include <cstdint>
#include <vector>

#include "engine/uDutchMatching.h"

namespace dutch {

class TWeightLayout {
public:
  // A new field below the ones added so far, for sums over a matching of at most `bound` in
  // magnitude; returns its number.
  std::int32_t Add(std::int64_t bound);
  // A field for a set of up to `bits` members held as bits (2^member), added or taken away.
  std::int32_t AddSet(std::int32_t bits);
  std::int32_t Count() const { return static_cast<std::int32_t>(Widths.size()); }
  // Bit offsets, once every field is added.
  void Finish();
  std::int32_t Offset(std::int32_t field) const { return Offsets[static_cast<std::size_t>(field)]; }
  std::int32_t Bits() const { return TotalBits; }

private:
  std::vector<std::int32_t> Widths; // magnitude bits of each field
  std::vector<std::int32_t> Offsets;
  std::int32_t TotalBits = 0;
};

// The edges of one weighted problem: each edge's weight is the sum of its terms, a term being
// Value * 2^Shift in a field (Shift lets one field hold a set as bits).
class TWeightedGraph {
public:
  explicit TWeightedGraph(std::int32_t vertices) : Vertices(vertices) {}
  void StartEdge(std::int32_t u, std::int32_t v);
  void Term(std::int32_t field, std::int64_t value, std::int32_t shift = 0);
  // The heaviest matching: each vertex's partner, or -1.
  std::vector<std::int32_t> Solve(const TWeightLayout& layout, const TCancelHook* cancel) const;
  std::int32_t VertexCount() const { return Vertices; }

private:
  struct TEdge {
    std::int32_t U, V;
    std::size_t FirstTerm;
  };
  struct TTerm {
    std::int32_t Field;
    std::int32_t Shift;
    std::int64_t Value;
  };
  template <int Words> std::vector<std::int32_t> SolveWith(const TWeightLayout& layout, const TCancelHook* cancel) const;

  std::int32_t Vertices;
  std::vector<TEdge> Edges;
  std::vector<TTerm> Terms;
};

} // namespace dutch
