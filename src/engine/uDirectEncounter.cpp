// Direct encounter among a group of tied players, on the games between them.

#include "engine/uDirectEncounter.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/uTieBreakRounds.h"

namespace {

std::size_t Idx(std::int64_t i) {
  return static_cast<std::size_t>(i);
}

// Points are compared in tenths times a multiple of every count of games two players can have met
// in (up to 16), so averages stay exact.
constexpr std::int64_t Scale = 720720;

} // namespace

TDirectEncounter::TDirectEncounter(const TTour& tour, const TTieBreakField& field)
    : Field(field),
      CountedGames(static_cast<std::uint16_t>(TTieBreakField::rfPlayed |
                                              (tour.TieBreaks.Settings.ForfeitsInDirectEncounter ? TTieBreakField::rfForfeit : 0))),
      Rounds(field.Rounds), MemberOf(Idx(field.Players), -1) {
  const std::array<std::int32_t, 3> results = {tour.Scores[WinScore], tour.Scores[DrawScore],
                                               tour.Scores[LoseScore]};
  Lowest = *std::min_element(results.begin(), results.end()) * Scale;
  Highest = *std::max_element(results.begin(), results.end()) * Scale;
}

void TDirectEncounter::Order(std::span<const std::int32_t> group, std::span<std::int64_t> key,
                             std::span<std::int64_t> points) {
  const auto size = static_cast<std::int32_t>(group.size());
  if (size == 2) {
    // The usual tie: whoever scored more in their games is ahead; never met, still tied.
    std::int64_t sum[2] = {0, 0};
    std::int32_t games = 0;
    for (std::int32_t r = 0; r < Rounds; ++r) {
      const std::size_t at = Field.At(group[0], r);
      if (!Counts(at) || Field.Opponent[at] != group[1]) continue;
      sum[0] += Field.Points[at];
      sum[1] += Field.Points[Field.At(group[1], r)];
      ++games;
    }
    for (std::size_t m = 0; m < 2; ++m) {
      points[m] = games > 0 ? RoundDiv(sum[m] * 10, games) : 0;
      key[m] = sum[m] > sum[1 - m] ? 2 : 1;
    }
    return;
  }
  for (std::int32_t a = 0; a < size; ++a) MemberOf[Idx(group[Idx(a)])] = a;
  Pairs.clear();
  for (std::int32_t a = 0; a < size; ++a)
    for (std::int32_t r = 0; r < Rounds; ++r) {
      const std::size_t at = Field.At(group[Idx(a)], r);
      if (!Counts(at)) continue;
      const std::int32_t b = MemberOf[Idx(Field.Opponent[at])];
      if (b >= 0 && b != a) Pairs.push_back({a, b, Field.Points[at], 1});
    }
  for (std::int32_t a = 0; a < size; ++a) MemberOf[Idx(group[Idx(a)])] = -1;
  // Players tied in a large field have often never met: nothing to order.
  if (Pairs.empty()) {
    std::fill(key.begin(), key.end(), 1);
    std::fill(points.begin(), points.end(), 0);
    return;
  }
  // One pair per two members that met, with the average of their games.
  std::sort(Pairs.begin(), Pairs.end(),
            [](const TPair& x, const TPair& y) { return x.A != y.A ? x.A < y.A : x.B < y.B; });
  std::size_t kept = 0;
  for (std::size_t g = 0; g < Pairs.size(); ++g)
    if (kept > 0 && Pairs[kept - 1].A == Pairs[g].A && Pairs[kept - 1].B == Pairs[g].B) {
      Pairs[kept - 1].Points += Pairs[g].Points;
      ++Pairs[kept - 1].Games;
    } else {
      Pairs[kept++] = Pairs[g];
    }
  Pairs.resize(kept);
  for (TPair& pair : Pairs)
    pair.Points = Scale % pair.Games == 0 ? pair.Points * (Scale / pair.Games)
                                          : RoundDiv(pair.Points * Scale, pair.Games);
  In.assign(group.size(), 0);
  Worst.resize(group.size());
  Best.resize(group.size());
  Points.resize(group.size());
  Met.resize(group.size());
  std::vector<std::int32_t> members(group.size());
  std::iota(members.begin(), members.end(), 0);
  const auto places = Places(members);
  // The shown points are those of the whole group.
  Separate(members);
  for (std::size_t place = 0; place < places.size(); ++place)
    for (std::int32_t a : places[place]) {
      key[Idx(a)] = static_cast<std::int64_t>(places.size() - place);
      points[Idx(a)] = RoundDiv(Points[Idx(a)] * 10, Scale);
    }
}

std::vector<std::vector<std::int32_t>> TDirectEncounter::Places(const std::vector<std::int32_t>& members) {
  if (members.size() < 2) return {members};
  Separate(members);
  const auto size = static_cast<std::int32_t>(members.size());
  const bool complete =
      std::all_of(members.begin(), members.end(), [&](std::int32_t a) { return Met[Idx(a)] == size - 1; });
  std::vector<std::int32_t> sorted = members;
  std::vector<std::vector<std::int32_t>> result;
  if (complete) {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::int32_t a, std::int32_t b) { return Points[Idx(a)] > Points[Idx(b)]; });
    std::vector<std::vector<std::int32_t>> parts;
    for (std::int32_t a : sorted) {
      if (parts.empty() || Points[Idx(a)] != Points[Idx(parts.back().front())]) parts.emplace_back();
      parts.back().push_back(a);
    }
    if (parts.size() == 1) return parts;
    for (const auto& part : parts)
      for (auto& place : Places(part)) result.push_back(std::move(place));
    return result;
  }
  // Ahead whatever the missing games bring: the worst case of the first must beat the best case of
  // everyone still behind it.
  for (std::int32_t a : members) {
    const std::int64_t missing = size - 1 - Met[Idx(a)];
    Worst[Idx(a)] = Points[Idx(a)] + missing * Lowest;
    Best[Idx(a)] = Points[Idx(a)] + missing * Highest;
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](std::int32_t a, std::int32_t b) { return Worst[Idx(a)] > Worst[Idx(b)]; });
  std::vector<std::int32_t> byBest = members;
  std::sort(byBest.begin(), byBest.end(), [&](std::int32_t a, std::int32_t b) { return Best[Idx(a)] > Best[Idx(b)]; });
  std::vector<char> placed(In.size(), 0);
  std::size_t next = 0, bestAt = 0;
  while (sorted.size() - next >= 2) {
    const std::int32_t candidate = sorted[next];
    while (placed[Idx(byBest[bestAt])]) ++bestAt;
    std::size_t rival = bestAt;
    if (byBest[rival] == candidate) do
        ++rival;
      while (placed[Idx(byBest[rival])]);
    if (Worst[Idx(candidate)] <= Best[Idx(byBest[rival])]) break;
    placed[Idx(candidate)] = 1;
    result.push_back({candidate});
    ++next;
  }
  if (next == 0) return {members};
  const std::vector<std::int32_t> rest(sorted.begin() + static_cast<std::ptrdiff_t>(next), sorted.end());
  for (auto& place : Places(rest)) result.push_back(std::move(place));
  return result;
}

// The separate standings of the members: points against each other and opponents met.
void TDirectEncounter::Separate(const std::vector<std::int32_t>& members) {
  for (std::int32_t a : members) {
    In[Idx(a)] = 1;
    Points[Idx(a)] = 0;
    Met[Idx(a)] = 0;
  }
  for (const TPair& pair : Pairs)
    if (In[Idx(pair.A)] && In[Idx(pair.B)]) {
      Points[Idx(pair.A)] += pair.Points;
      ++Met[Idx(pair.A)];
    }
  for (std::int32_t a : members) In[Idx(a)] = 0;
}
