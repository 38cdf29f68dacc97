// Field layout and width choice for the lexicographic weights (see the header).

#include "engine/uDutchWeights.h"

#include <stdexcept>

namespace dutch {

std::int32_t TWeightLayout::Add(std::int64_t bound) {
  std::int32_t width = 0;
  for (std::uint64_t b = static_cast<std::uint64_t>(bound < 1 ? 1 : bound); b; b >>= 1) ++width;
  Widths.push_back(width);
  return static_cast<std::int32_t>(Widths.size()) - 1;
}

std::int32_t TWeightLayout::AddSet(std::int32_t bits) {
  Widths.push_back(bits + 1);
  return static_cast<std::int32_t>(Widths.size()) - 1;
}

void TWeightLayout::Finish() {
  // The last field added is the least important and sits at bit 0. A field of sums up to B in
  // magnitude takes the bits of B, one for the sign and one to spare.
  Offsets.assign(Widths.size(), 0);
  std::int32_t bit = 0;
  for (std::size_t k = Widths.size(); k-- > 0;) {
    Offsets[k] = bit;
    bit += Widths[k] + 2;
  }
  // Room above the top field for the dual values of the method.
  TotalBits = bit + 4;
}

void TWeightedGraph::StartEdge(std::int32_t u, std::int32_t v) { Edges.push_back({u, v, Terms.size()}); }

void TWeightedGraph::Term(std::int32_t field, std::int64_t value, std::int32_t shift) {
  if (value != 0) Terms.push_back({field, shift, value});
}

template <int Words>
std::vector<std::int32_t> TWeightedGraph::SolveWith(const TWeightLayout& layout, const TCancelHook* cancel) const {
  using W = TWide<Words>;
  TWeightedMatching<W> matching(Vertices);
  for (std::size_t e = 0; e < Edges.size(); ++e) {
    const std::size_t end = e + 1 < Edges.size() ? Edges[e + 1].FirstTerm : Terms.size();
    W w = W::FromInt(0);
    for (std::size_t t = Edges[e].FirstTerm; t < end; ++t)
      w += W::Shifted(Terms[t].Value, layout.Offset(Terms[t].Field) + Terms[t].Shift);
    matching.AddEdge(Edges[e].U, Edges[e].V, w);
  }
  return matching.Solve(cancel);
}

std::vector<std::int32_t> TWeightedGraph::Solve(const TWeightLayout& layout, const TCancelHook* cancel) const {
  const std::int32_t words = (layout.Bits() + 63) / 64;
  if (words <= 1) return SolveWith<1>(layout, cancel);
  if (words <= 2) return SolveWith<2>(layout, cancel);
  if (words <= 4) return SolveWith<4>(layout, cancel);
  if (words <= 8) return SolveWith<8>(layout, cancel);
  if (words <= 16) return SolveWith<16>(layout, cancel);
  if (words <= 32) return SolveWith<32>(layout, cancel);
  if (words <= 64) return SolveWith<64>(layout, cancel);
  if (words <= 128) return SolveWith<128>(layout, cancel);
  throw std::length_error("pairing weights too wide");
}

} // namespace dutch
