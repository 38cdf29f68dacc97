// Completion checks on the pairing graph (see the header).

#include "engine/uDutchComplete.h"

#include <algorithm>

namespace dutch {

using pairing::NoVertex;
using pairing::TVertex;

// Turns the players still to pair into vertices of a graph, with the bye as an extra vertex, and
// answers questions from one maximum matching of it. The constructor gives the matcher a colour
// class and a list of barred partners for each vertex. Perfect runs the matching on its first call
// and keeps the pair count. Exposable calls it itself, but Unpaired reads the mates as they stand,
// so Perfect must come first.
TCompletion::TCompletion(const TRoundState& round, const std::vector<std::int32_t>& players, bool bye, TPoints byeScore,
                         bool byeAtMost, const std::vector<std::pair<std::int32_t, std::int32_t>>& apart)
    : R(round), Players(players), Bye(bye), ByeScore(byeScore), ByeAtMost(byeAtMost) {
  // The bye goes last, so its vertex is n - 1 and the loop below has filled notTaking before
  // reaching it.
  if (Bye) Players.push_back(-1);
  const std::size_t n = Players.size();
  // Stays -1 for players outside this graph, whose meetings are then skipped.
  std::vector<std::int32_t> local(static_cast<std::size_t>(R.Count()), -1);
  for (std::size_t v = 0; v < n; ++v)
    if (Players[v] >= 0) local[static_cast<std::size_t>(Players[v])] = static_cast<std::int32_t>(v);
  pairing::TGraphInput input;
  input.Colours.resize(n);
  input.UpperFirst.assign(n, 0);
  input.UpperEnd.assign(n, 0);
  for (std::size_t v = 0; v < n; ++v) {
    pairing::TColourClass c = pairing::ccBoth;
    if (Players[v] >= 0) {
      const TState& s = R.At(Players[v]);
      // Two players who are not topscorers and must both have the same colour may not meet.
      if (!s.Top && s.Strength == stAbsolute) c = s.Pref == clWhite ? pairing::ccWhite : pairing::ccBlack;
    }
    input.Colours[v] = c;
  }
  Graph = std::make_unique<pairing::TMatcher>(std::move(input));
  std::vector<std::vector<TVertex>> extra(n);
  for (const auto& [a, b] : apart) {
    const std::int32_t x = local[static_cast<std::size_t>(a)], y = local[static_cast<std::size_t>(b)];
    if (x < 0 || y < 0) continue;
    extra[static_cast<std::size_t>(x)].push_back(y);
    extra[static_cast<std::size_t>(y)].push_back(x);
  }
  const TVertex byeVertex = Bye ? static_cast<TVertex>(n - 1) : NoVertex;
  std::vector<TVertex> met, notTaking;
  for (std::size_t v = 0; v < n; ++v) {
    met.clear();
    if (Players[v] >= 0) {
      for (std::int32_t o : R.At(Players[v]).Met) {
        const std::int32_t y = local[static_cast<std::size_t>(o)];
        if (y >= 0) met.push_back(y);
      }
      // The bar is entered on both sides: here for the player, and through notTaking for the bye.
      if (Bye && !TakesBye(Players[v])) {
        met.push_back(byeVertex);
        notTaking.push_back(static_cast<TVertex>(v));
      }
    } else {
      met = notTaking;
    }
    met.insert(met.end(), extra[v].begin(), extra[v].end());
    Graph->AddMeetings(static_cast<TVertex>(v), met);
  }
}

TCompletion::~TCompletion() = default;

bool TCompletion::TakesBye(std::int32_t player) const {
  const TState& s = R.At(player);
  // With ByeScore 4, an eligible player on 3 qualifies only when ByeAtMost is set.
  return s.PabEligible && (ByeAtMost ? s.PairScore <= ByeScore : s.PairScore == ByeScore);
}

bool TCompletion::Perfect() {
  if (Pairs < 0) Pairs = Graph->Maximise();
  // An odd number of vertices never passes: 7 allow at most 3 pairs, and 6 is not 7.
  return 2 * Pairs == static_cast<std::int32_t>(Players.size());
}

std::vector<std::int32_t> TCompletion::Unpaired() const {
  std::vector<std::int32_t> out;
  for (std::size_t v = 0; v < Players.size(); ++v)
    if (Graph->Mate[v] == NoVertex) out.push_back(Players[v]);
  return out;
}

std::vector<std::int32_t> TCompletion::Exposable() {
  Perfect();
  std::vector<std::int32_t> out;
  TVertex root = NoVertex;
  for (std::size_t v = 0; v < Players.size(); ++v)
    if (Graph->Mate[v] == NoVertex) {
      // The empty result also stands for a perfect matching, so callers cannot tell the two apart.
      if (root != NoVertex) return out; // more than one: not the case this answers
      root = static_cast<TVertex>(v);
    }
  if (root == NoVertex) return out;
  pairing::TSearch search(*Graph);
  search.StartTargeted(root, NoVertex);
  search.Run();
  std::vector<TVertex> outer;
  // An outer vertex ends an even alternating path from root; swapping the path's edges frees it
  // instead, with as many pairs.
  search.OuterVertices(outer);
  for (TVertex v : outer) out.push_back(Players[static_cast<std::size_t>(v)]);
  return out;
}

bool TCompletion::JoinsAny(std::int32_t player, const std::vector<std::int32_t>& exposable) const {
  // The bye's -1 is no state index, so it must be sorted out before MayMeet. Pairs given as
  // `apart` are not consulted here.
  for (std::int32_t u : exposable)
    if (u < 0 ? TakesBye(player) : R.MayMeet(player, u)) return true;
  return false;
}

} // namespace dutch
