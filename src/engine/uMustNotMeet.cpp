// Pairs that must not be paired, and the same-club option.

#include "engine/uMustNotMeet.h"

#include <algorithm>
#include <unordered_map>

#include "engine/uTour.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"
#include "text/uStrings.h"

namespace {

std::size_t Idx(std::int32_t i) {
  return static_cast<std::size_t>(i);
}

bool IsPlayer(const TTour& tour, std::int32_t player) {
  return player >= 0 && player < tour.PlayerCount && Idx(player) < tour.Players.size();
}

TForbiddenPair Ordered(std::int32_t a, std::int32_t b) {
  return a < b ? TForbiddenPair{a, b} : TForbiddenPair{b, a};
}

// The key clubs are compared by: the same text without regard to case.
std::string ClubKey(const std::string& club) {
  return UpperCaseCP(Trim(club));
}

} // namespace

bool AvoidsSameClub(const TTour& tour, std::int32_t round) {
  return round >= 0 && round < tour.MustNotMeet.SameClubRounds;
}

bool RestrictsRound(const TTour& tour, std::int32_t round) {
  return !tour.MustNotMeet.Pairs.empty() || AvoidsSameClub(tour, round);
}

bool MustNotMeet(const TTour& tour, std::int32_t a, std::int32_t b, std::int32_t round) {
  const auto& pairs = tour.MustNotMeet.Pairs;
  if (!pairs.empty() && std::binary_search(pairs.begin(), pairs.end(), Ordered(a, b))) return true;
  if (!AvoidsSameClub(tour, round) || !IsPlayer(tour, a) || !IsPlayer(tour, b) || a == b) return false;
  const std::string& x = tour.Players[Idx(a)].Club;
  const std::string& y = tour.Players[Idx(b)].Club;
  return !Trim(x).empty() && ClubKey(x) == ClubKey(y);
}

std::vector<std::vector<std::int32_t>> MustNotMeetLists(const TTour& tour, std::int32_t round) {
  const std::int32_t count =
      std::min<std::int32_t>(tour.PlayerCount, static_cast<std::int32_t>(tour.Players.size()));
  std::vector<std::vector<std::int32_t>> lists(Idx(std::max(count, 0)));
  for (const TForbiddenPair& pair : tour.MustNotMeet.Pairs)
    if (IsPlayer(tour, pair.First) && IsPlayer(tour, pair.Second) && pair.First != pair.Second) {
      lists[Idx(pair.First)].push_back(pair.Second);
      lists[Idx(pair.Second)].push_back(pair.First);
    }
  if (AvoidsSameClub(tour, round)) {
    std::unordered_map<std::string, std::vector<std::int32_t>> clubs;
    for (std::int32_t i = 0; i < count; ++i)
      if (const std::string& club = tour.Players[Idx(i)].Club; !Trim(club).empty())
        clubs[ClubKey(club)].push_back(i);
    for (const auto& [key, members] : clubs)
      for (std::int32_t i : members)
        for (std::int32_t j : members)
          if (i != j) lists[Idx(i)].push_back(j);
  }
  for (auto& list : lists) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return lists;
}

std::string Forbid(TTour& tour, std::int32_t a, std::int32_t b) {
  for (std::int32_t p : {a, b})
    if (!IsPlayer(tour, p))
      return ReplaceParams(Translate("There is no player %1."), {"#" + std::to_string(p + 1)});
  if (a == b) return Translate("A player cannot be kept apart from himself.");
  auto& pairs = tour.MustNotMeet.Pairs;
  const TForbiddenPair pair = Ordered(a, b);
  auto it = std::lower_bound(pairs.begin(), pairs.end(), pair);
  if (it != pairs.end() && *it == pair)
    return ReplaceParams(Translate("%1 and %2 are kept apart already."),
                         {tour.Players[Idx(a)].Name, tour.Players[Idx(b)].Name});
  pairs.insert(it, pair);
  return {};
}

std::string Allow(TTour& tour, std::int32_t a, std::int32_t b) {
  auto& pairs = tour.MustNotMeet.Pairs;
  const TForbiddenPair pair = Ordered(a, b);
  auto it = std::lower_bound(pairs.begin(), pairs.end(), pair);
  if (it == pairs.end() || !(*it == pair)) {
    auto name = [&](std::int32_t p) {
      return IsPlayer(tour, p) ? tour.Players[Idx(p)].Name : "#" + std::to_string(p + 1);
    };
    return ReplaceParams(Translate("%1 and %2 are not kept apart."), {name(a), name(b)});
  }
  pairs.erase(it);
  return {};
}

void SortMustNotMeet(TMustNotMeet& rules) {
  for (TForbiddenPair& pair : rules.Pairs) pair = Ordered(pair.First, pair.Second);
  std::sort(rules.Pairs.begin(), rules.Pairs.end());
  rules.Pairs.erase(std::unique(rules.Pairs.begin(), rules.Pairs.end()), rules.Pairs.end());
}

void RenumberMustNotMeet(TMustNotMeet& rules, const std::vector<std::int32_t>& newIndex) {
  // A pair naming a player beyond the list keeps that number: check reports it as it was.
  auto removed = [&](std::int32_t& p) {
    if (p < 0 || Idx(p) >= newIndex.size()) return false;
    p = newIndex[Idx(p)];
    return p < 0;
  };
  std::erase_if(rules.Pairs, [&](TForbiddenPair& pair) {
    const bool first = removed(pair.First);
    const bool second = removed(pair.Second);
    return first || second;
  });
  SortMustNotMeet(rules);
}

std::vector<std::string> MustNotMeetProblems(const TTour& tour) {
  std::vector<std::string> problems;
  for (const TForbiddenPair& pair : tour.MustNotMeet.Pairs)
    for (std::int32_t p : {pair.First, pair.Second})
      if (!IsPlayer(tour, p))
        problems.push_back(
            ReplaceParams(Translate("A pair that must not meet names player %1, who does not exist."),
                          {"#" + std::to_string(static_cast<std::int64_t>(p) + 1)}));
  return problems;
}
